#pragma once
// The picture object a control answers for its Picture member.

#include <memory>

#include "platform/device/picture.h"
#include "platform/device/picture_holder.h"
#include "platform/host/host_object.h"
#include "platform/host/member_table.h"

namespace platform::forms {

// Wraps a picture (or none) as the host's picture object: Handle (the default
// member; 0 for no picture), Width and Height in HiMetric units (0.01 mm, at
// the screen's 96 dpi) as the host reports them, and Type (0 none, 1 bitmap).
class PictureObject : public HostObject, public PictureHolder {
 public:
  explicit PictureObject(std::shared_ptr<Picture> picture) : picture_(std::move(picture)) {}
  static std::shared_ptr<PictureObject> Make(std::shared_ptr<Picture> picture) {
    return std::make_shared<PictureObject>(std::move(picture));
  }

  std::u16string TypeName() const override { return u"Picture"; }
  const std::shared_ptr<Picture>& picture() const { return picture_; }
  std::shared_ptr<Picture> held_picture() const override { return picture_; }
  int32_t handle() const { return picture_ ? picture_->handle() : 0; }

  static const MemberTable<PictureObject>& Table();

 protected:
  Result<Variant> GetMember(MemberKey member, Args args) override;
  Status LetMember(MemberKey member, Args args, const Variant& value) override;

 private:
  std::shared_ptr<Picture> picture_;
};

// The value a Picture member answers: a picture object, with Handle 0 when the
// slot holds no picture.
Variant PictureValue(const std::shared_ptr<Picture>& picture);
// Assigns a Picture member: a picture object (any object that holds a
// picture) takes its picture; Nothing, Empty
// or the number 0 clears the slot. Another object is a type mismatch and
// another number an invalid value.
Status AssignPicture(std::shared_ptr<Picture>& slot, const Variant& value);

}  // namespace platform::forms
