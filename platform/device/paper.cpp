#include "platform/device/paper.h"

namespace platform {

std::optional<PaperTwips> PaperSizeTwips(int16_t paper) {
  switch (paper) {
    case kPaperLetter:
      return PaperTwips{612 * 20, 792 * 20};
    case kPaperLegal:
      return PaperTwips{612 * 20, 1008 * 20};
    case kPaperA3:
      return PaperTwips{842 * 20, 1191 * 20};
    case kPaperA4:
      return PaperTwips{595 * 20, 842 * 20};
    case kPaperA5:
      return PaperTwips{420 * 20, 595 * 20};
    default:
      return std::nullopt;
  }
}

std::optional<int32_t> QualityDpi(int16_t quality) {
  switch (quality) {
    case -1:
      return 150;
    case -2:
      return 300;
    case -3:
      return 600;
    case -4:
      return 1200;
    default:
      break;
  }
  if (quality >= 72 && quality <= 2400) return quality;
  return std::nullopt;
}

}  // namespace platform
