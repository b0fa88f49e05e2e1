#include "platform/host/rounding.h"

#include <limits>

namespace platform {

Result<int16_t> ToInt16(double x) {
  const double r = RoundHalfEven(x);
  if (!(r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max())) {
    return HostError::Of(kErrOverflow);
  }
  return static_cast<int16_t>(r);
}

Result<int32_t> ToInt32(double x) {
  const double r = RoundHalfEven(x);
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) {
    return HostError::Of(kErrOverflow);
  }
  return static_cast<int32_t>(r);
}

int32_t RoundToInt32(double x) {
  const double r = RoundHalfEven(x);
  if (r != r) return 0;
  if (r <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (r >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

}  // namespace platform
