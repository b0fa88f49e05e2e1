#pragma once
// Whole-number conversion as the host environment does it: nearest, halves to
// even, with overflow reported for 16-bit and 32-bit targets.

#include <cmath>
#include <cstdint>

#include "platform/host/error.h"

namespace platform {

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Uses the current rounding mode, which is round-to-nearest-even by default.
inline double RoundHalfEven(double x) { return std::nearbyint(x); }

// 16-bit conversion; error 6 when the rounded value does not fit.
Result<int16_t> ToInt16(double x);
// 32-bit conversion; error 6 when the rounded value does not fit.
Result<int32_t> ToInt32(double x);

// Rounded 32-bit value for layout arithmetic that is known to stay in range;
// saturates instead of failing.
int32_t RoundToInt32(double x);

}  // namespace platform
