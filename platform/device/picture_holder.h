#pragma once
// Reaching the pixels behind a host's picture object. A host's picture
// objects implement PictureHolder; components ask PictureOf, which answers
// null for objects that hold no picture or are of another kind.

#include <memory>

#include "platform/device/picture.h"
#include "platform/host/host_object.h"

namespace platform {

class PictureHolder {
 public:
  virtual ~PictureHolder() = default;
  virtual std::shared_ptr<Picture> held_picture() const = 0;
};

inline std::shared_ptr<Picture> PictureOf(const ObjectRef& object) {
  if (auto* holder = dynamic_cast<PictureHolder*>(object.get())) return holder->held_picture();
  return nullptr;
}

}  // namespace platform
