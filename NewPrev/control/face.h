#pragma once
// The print control's face: two picture buttons, preview and print, side by
// side (or the print button alone when the preview button is hidden).

#include <memory>

#include "platform/device/picture.h"

namespace newprev {

// The buttons' pictures: a page under a magnifying glass, and a printer.
std::shared_ptr<platform::Picture> PreviewGlyph();
std::shared_ptr<platform::Picture> PrintGlyph();

// The face's measures, in twips.
inline constexpr int32_t kFaceWidthBoth = 721;
inline constexpr int32_t kFaceWidthPrintOnly = 363;
inline constexpr int32_t kFaceHeight = 375;
inline constexpr int32_t kFaceButtonWidth = 356;

}  // namespace newprev
