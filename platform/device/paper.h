#pragma once
// Paper sizes and print-quality codes shared by the printer devices.

#include <cstdint>
#include <optional>

#include "platform/device/printer.h"

namespace platform {

struct PaperTwips {
  int32_t width = 0;  // portrait
  int32_t height = 0;
};

// The portrait size in twips (points x 20) of a paper number: Letter
// 12240 x 15840, Legal 12240 x 20160, A3 16840 x 23820, A4 11900 x 16840,
// A5 8400 x 11900; nothing for a number the printers do not know.
std::optional<PaperTwips> PaperSizeTwips(int16_t paper);

// Dots per inch for a print quality: a positive value is the resolution
// itself (72 to 2400), the classic codes -1 draft, -2 low, -3 medium and
// -4 high give 150, 300, 600 and 1200; nothing for other values.
std::optional<int32_t> QualityDpi(int16_t quality);

}  // namespace platform
