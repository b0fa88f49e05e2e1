#pragma once
// A host-independent picture object: what a component hands a host control's
// Picture member when it makes a picture itself (the face's button glyphs).
// Handle (the default member; 0 for no picture), Width and Height (HiMetric,
// 0.01 mm at 96 dpi) and Type (0 none, 1 bitmap).

#include <memory>

#include "platform/device/picture_holder.h"
#include "platform/host/host_object.h"

namespace platform {

class StdPicture : public HostObject, public PictureHolder {
 public:
  explicit StdPicture(std::shared_ptr<Picture> picture) : picture_(std::move(picture)) {}
  static std::shared_ptr<StdPicture> Make(std::shared_ptr<Picture> picture) {
    return std::make_shared<StdPicture>(std::move(picture));
  }

  std::u16string TypeName() const override { return u"Picture"; }
  std::shared_ptr<Picture> held_picture() const override { return picture_; }

 protected:
  Result<Variant> GetMember(MemberKey member, Args args) override;
  Status LetMember(MemberKey member, Args args, const Variant& value) override;

 private:
  std::shared_ptr<Picture> picture_;
};

}  // namespace platform
