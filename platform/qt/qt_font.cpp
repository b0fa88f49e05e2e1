#include "platform/qt/qt_font.h"

#include <fontconfig/fontconfig.h>

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "platform/device/text_metrics.h"

namespace platform::qt {

QFont ToQFontPixels(const FontSpec& font_spec, int pixel_height) {
  const std::u16string face = MapFaceName(font_spec.name);
  QFont f(QString::fromUtf16(face.data(), static_cast<qsizetype>(face.size())));
  f.setPixelSize(pixel_height > 0 ? pixel_height : 1);
  int weight = font_spec.weight > 0 ? font_spec.weight : (font_spec.bold ? 700 : 400);
  if (font_spec.bold && weight < 700) weight = 700;
  f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
  f.setItalic(font_spec.italic);
  f.setUnderline(font_spec.underline);
  f.setStrikeOut(font_spec.strikethrough);
  f.setKerning(false);  // classic text extents have no kerning
  f.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
  return f;
}

CellMetrics CellMetricsOf(const QFont& font) {
  const QFontMetricsF fm(font);
  CellMetrics m;
  // A hair of tolerance keeps exact whole values from rounding up.
  m.ascent = static_cast<int>(std::ceil(fm.ascent() - 1e-3));
  m.descent = static_cast<int>(std::ceil(fm.descent() - 1e-3));
  m.height = m.ascent + m.descent;
  return m;
}

QFont ToQFont(const FontSpec& font_spec, int dpi) {
  return ToQFontPixels(font_spec, TextMetrics::PixelHeight(font_spec.size, dpi));
}

bool AnyFaceInstalled() {
  if (FcInit() != FcTrue) return false;
  const FcFontSet* set = FcConfigGetFonts(nullptr, FcSetSystem);
  return set != nullptr && set->nfont > 0;
}

}  // namespace platform::qt
