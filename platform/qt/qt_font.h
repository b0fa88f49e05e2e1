#pragma once
// Conversion of host font descriptions to Qt fonts.

#include <QFont>

#include "platform/host/font.h"

namespace platform::qt {

// A QFont for `font_spec` at `dpi` pixels per inch, sized in whole pixels as the
// platform's font creation rounds them, with the classic face names mapped to
// their metric-compatible stand-ins.
QFont ToQFont(const FontSpec& font_spec, int dpi);

// The same with an explicit pixel height (a negative or zero height is
// replaced by one pixel).
QFont ToQFontPixels(const FontSpec& font_spec, int pixel_height);

// The vertical metrics of a font as the platform's text calls report them:
// ascent and descent each rounded up to whole pixels, the height their sum.
// (Rounding each to nearest, as QFontMetrics does, makes lines a pixel short
// at small sizes, and a text laid out on screen then runs longer on paper.)
struct CellMetrics {
  int ascent = 0;
  int descent = 0;
  int height = 0;
};
CellMetrics CellMetricsOf(const QFont& font);
// Whether fontconfig knows any installed face: without one Qt lays text out
// on a stand-in face and draws nothing.
bool AnyFaceInstalled();

}  // namespace platform::qt
