#include "platform/forms/picture_object.h"

#include "platform/forms/units.h"
#include "platform/host/rounding.h"

namespace platform::forms {

namespace {

int32_t HiMetric(int32_t pixels) { return RoundToInt32(pixels * 2540.0 / kScreenDpi); }

}  // namespace

const MemberTable<PictureObject>& PictureObject::Table() {
  static const MemberTable<PictureObject> table = [] {
    MemberTable<PictureObject> t;
    t.Property(u"Handle",
               [](PictureObject& p, Args) -> Result<Variant> { return Variant(p.handle()); });
    t.Property(u"Width", [](PictureObject& p, Args) -> Result<Variant> {
      return Variant(p.picture_ ? HiMetric(p.picture_->width()) : 0);
    });
    t.Property(u"Height", [](PictureObject& p, Args) -> Result<Variant> {
      return Variant(p.picture_ ? HiMetric(p.picture_->height()) : 0);
    });
    t.Property(u"Type", [](PictureObject& p, Args) -> Result<Variant> {
      return Variant(static_cast<int16_t>(p.picture_ ? 1 : 0));
    });
    return t;
  }();
  return table;
}

Result<Variant> PictureObject::GetMember(MemberKey member, Args args) {
  if (member == DefaultMember()) return Variant(handle());
  return Table().Get(*this, member, args);
}

Status PictureObject::LetMember(MemberKey member, Args args, const Variant& value) {
  if (member == DefaultMember()) return HostError::Of(kErrReadOnly);
  return Table().Let(*this, member, args, value);
}

Variant PictureValue(const std::shared_ptr<Picture>& picture) {
  return Variant(ObjectRef(PictureObject::Make(picture)));
}

Status AssignPicture(std::shared_ptr<Picture>& slot, const Variant& value) {
  if (value.IsEmpty()) {
    slot.reset();
    return Status::Ok();
  }
  if (value.IsObject()) {
    const ObjectRef& obj = value.object_ref();
    if (!obj) {
      slot.reset();
      return Status::Ok();
    }
    auto* p = dynamic_cast<PictureHolder*>(obj.get());
    if (!p) return HostError::Of(kErrTypeMismatch);
    slot = p->held_picture();
    return Status::Ok();
  }
  auto n = value.ToDouble();
  if (!n) return n.error();
  if (*n != 0) return HostError::Of(kErrInvalidValue);
  slot.reset();
  return Status::Ok();
}

}  // namespace platform::forms
