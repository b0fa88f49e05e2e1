#include "platform/forms/units.h"

#include <atomic>

#include "platform/host/rounding.h"

namespace platform::forms {

bool IsSupportedScaleMode(int32_t mode) { return mode >= kScaleUser && mode <= kScaleCentimeters; }

double TwipsPerUnit(int16_t mode, Axis axis) {
  switch (mode) {
    case kScalePoints:
      return 20.0;
    case kScalePixels:
      return kScreenTwipsPerPixel;
    case kScaleCharacters:
      return axis == Axis::X ? 120.0 : 240.0;
    case kScaleInches:
      return 1440.0;
    case kScaleMillimeters:
      return 1440.0 / 25.4;
    case kScaleCentimeters:
      return 1440.0 / 2.54;
    default:
      return 1.0;
  }
}

double TwipsToUnits(double twips, int16_t mode, Axis axis) {
  if (mode == kScaleTwips) return twips;
  return twips / TwipsPerUnit(mode, axis);
}

Result<int32_t> UnitsToTwips(const Variant& value, int16_t mode, Axis axis) {
  auto v = value.ToDouble();
  if (!v) return v.error();
  return ToInt32(*v * TwipsPerUnit(mode, axis));
}

int32_t NewHandle() {
  // Handles look like the platform's: multiples of four, well above zero.
  static std::atomic<int32_t> next{0x10004};
  return next.fetch_add(4);
}

}  // namespace platform::forms
