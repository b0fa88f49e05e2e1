#pragma once
// Conversion of host font descriptions to Qt fonts.

#include <QFont>

#include "platform/host/font.h"

namespace platform::qt {

// A QFont for `spec` at `dpi` pixels per inch, sized in whole pixels as the
// platform's font creation rounds them, with the classic face names mapped to
// their metric-compatible stand-ins.
QFont ToQFont(const FontSpec& spec, int dpi);

// The same with an explicit pixel height (a negative or zero height is
// replaced by one pixel).
QFont ToQFontPixels(const FontSpec& spec, int pixel_height);

}  // namespace platform::qt
