#pragma once
// Units of the in-memory host: positions are kept in twips and read and
// written in the scale mode of the object's container.

#include <cstdint>

#include "platform/host/variant.h"

namespace platform::forms {

// Scale modes as the host numbers them.
inline constexpr int16_t kScaleUser = 0;
inline constexpr int16_t kScaleTwips = 1;
inline constexpr int16_t kScalePoints = 2;
inline constexpr int16_t kScalePixels = 3;
inline constexpr int16_t kScaleCharacters = 4;
inline constexpr int16_t kScaleInches = 5;
inline constexpr int16_t kScaleMillimeters = 6;
inline constexpr int16_t kScaleCentimeters = 7;

// The in-memory host's screen: 96 pixels per inch, 15 twips per pixel.
inline constexpr double kScreenTwipsPerPixel = 15.0;
inline constexpr int kScreenDpi = 96;

enum class Axis { X, Y };

// Whether a scale mode can be selected (0 to 7). A user scale (0) keeps the
// unit in force when it is chosen, as the host does until ScaleWidth or
// ScaleHeight define another; this host keeps no such custom scale, so a
// user scale counts in twips.
bool IsSupportedScaleMode(int32_t mode);
// Twips in one unit of `mode` along `axis` (characters are 120 twips wide and
// 240 twips high). Unsupported modes count as twips.
double TwipsPerUnit(int16_t mode, Axis axis);
// A twips value expressed in the units of `mode`.
double TwipsToUnits(double twips, int16_t mode, Axis axis);
// A value given in the units of `mode`, as whole twips (nearest, halves to
// even); type mismatch for non-numbers, overflow beyond 32 bits.
Result<int32_t> UnitsToTwips(const Variant& value, int16_t mode, Axis axis);

// A process-unique, non-zero stand-in for a window or device-context handle.
int32_t NewHandle();

}  // namespace platform::forms
