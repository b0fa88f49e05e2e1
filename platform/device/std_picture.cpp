#include "platform/device/std_picture.h"

#include "platform/host/rounding.h"

namespace platform {

namespace {

// HiMetric units (0.01 mm) of `pixels` at 96 pixels per inch.
int32_t HiMetric(int32_t pixels) { return RoundToInt32(pixels * 2540.0 / 96.0); }

}  // namespace

Result<Variant> StdPicture::GetMember(MemberKey member, Args) {
  static const MemberKey kHandle(u"Handle"), kWidth(u"Width"), kHeight(u"Height"), kType(u"Type");
  if (member == DefaultMember() || member == kHandle) {
    return Variant(picture_ ? picture_->handle() : int32_t{0});
  }
  if (member == kWidth) return Variant(picture_ ? HiMetric(picture_->width()) : int32_t{0});
  if (member == kHeight) return Variant(picture_ ? HiMetric(picture_->height()) : int32_t{0});
  if (member == kType) return Variant(int16_t{picture_ ? int16_t{1} : int16_t{0}});
  return HostError::Of(kErrMemberNotFound);
}

Status StdPicture::LetMember(MemberKey member, Args, const Variant&) {
  static const MemberKey kHandle(u"Handle"), kWidth(u"Width"), kHeight(u"Height"), kType(u"Type");
  if (member == DefaultMember() || member == kHandle || member == kWidth || member == kHeight ||
      member == kType) {
    return HostError::Of(kErrReadOnly);
  }
  return HostError::Of(kErrMemberNotFound);
}

}  // namespace platform
