#include "platform/device/device_context.h"

#include <cmath>
#include <cstdlib>

#include "platform/device/picture.h"
#include "platform/device/text_layout.h"
#include "platform/device/text_metrics.h"

namespace platform {

Pen Pen::FromStyle(int32_t style, int32_t width, Color color) {
  if (style < 0 || style > 6 || style == static_cast<int32_t>(PenStyle::Null)) return NullPen();
  return Pen{static_cast<PenStyle>(style), width, color};
}

bool HatchCovers(HatchStyle hatch, int32_t x, int32_t y) {
  // Euclidean remainders, so the pattern continues left of and above the origin.
  auto mod8 = [](int32_t v) { return ((v % 8) + 8) % 8; };
  const bool row = mod8(y) == 0;
  const bool column = mod8(x) == 0;
  const bool falling = mod8(x - y) == 0;
  const bool rising = mod8(x + y) == 7;
  switch (hatch) {
    case HatchStyle::Horizontal:
      return row;
    case HatchStyle::Vertical:
      return column;
    case HatchStyle::ForwardDiagonal:
      return falling;
    case HatchStyle::BackwardDiagonal:
      return rising;
    case HatchStyle::Cross:
      return row || column;
    case HatchStyle::DiagonalCross:
      return falling || rising;
  }
  return false;
}

Font Font::FromSpec(const FontSpec& font_spec, int dpi) {
  Font f;
  f.height = -TextMetrics::PixelHeight(font_spec.size, dpi);
  f.weight = font_spec.weight > 0 ? font_spec.weight : 400;
  if (font_spec.bold && f.weight < 700) f.weight = 700;
  if (!font_spec.bold && f.weight > 550) f.weight = 400;
  f.italic = font_spec.italic;
  f.underline = font_spec.underline;
  f.strike_out = font_spec.strikethrough;
  f.charset = font_spec.charset;
  f.face = font_spec.name;
  return f;
}

FontSpec Font::ToSpec(int dpi) const {
  FontSpec font_spec;
  font_spec.name = face;
  const int32_t pixels = height != 0 ? std::abs(height) : TextMetrics::PixelHeight(8.25f, dpi);
  font_spec.size = dpi > 0 ? static_cast<float>(pixels * 72.0 / dpi) : 8.25f;
  font_spec.weight = static_cast<int16_t>(weight);
  font_spec.bold = weight > 550;
  font_spec.italic = italic;
  font_spec.underline = underline;
  font_spec.strikethrough = strike_out;
  font_spec.charset = charset;
  return font_spec;
}

Result<int32_t> DeviceContext::DrawTextScaled(std::u16string_view text, const Rect& layout,
                                              uint32_t format, double scale, double origin_x,
                                              double origin_y, const Rect& clip) {
  const TextPlacement placed = PlaceText(
      text, layout, format, [this](std::u16string_view t) { return TextExtent(t).width; },
      TextExtent(u"").height);
  const auto lines = static_cast<int32_t>(placed.lines.size());
  if (format & kDtCalcRect) return lines;
  // Devices without scalable text draw the lines in the nearest whole font
  // height at the nearest whole pixels.
  const Font layout_font = CurrentFont();
  Font scaled = layout_font;
  scaled.height = static_cast<int32_t>(std::lround(layout_font.height * scale));
  if (scaled.height == 0) scaled.height = layout_font.height < 0 ? -1 : 1;
  SelectFont(scaled);
  Status drawn = Status::Ok();
  for (const PlacedLine& line : placed.lines) {
    drawn = TextOut(static_cast<int32_t>(std::lround(origin_x + line.x * scale)),
                    static_cast<int32_t>(std::lround(origin_y + line.y * scale)), line.text,
                    kTextOutClipped | ((format & kDtRtlReading) ? kTextOutRtlReading : 0), clip);
    if (!drawn) break;
  }
  SelectFont(layout_font);
  if (!drawn) return drawn.error();
  return lines;
}

Color SysColor(int32_t index) {
  // The classic default scheme ("Windows Standard"), as 0x00BBGGRR.
  static constexpr Color kTable[] = {
      0xC0C0C0,  // 0 scroll bar
      0x808000,  // 1 desktop (teal)
      0x800000,  // 2 active caption (navy)
      0x808080,  // 3 inactive caption
      0xC0C0C0,  // 4 menu
      0xFFFFFF,  // 5 window
      0x000000,  // 6 window frame
      0x000000,  // 7 menu text
      0x000000,  // 8 window text
      0xFFFFFF,  // 9 caption text
      0xC0C0C0,  // 10 active border
      0xC0C0C0,  // 11 inactive border
      0x808080,  // 12 application workspace
      0x800000,  // 13 highlight (navy)
      0xFFFFFF,  // 14 highlight text
      0xC0C0C0,  // 15 button face
      0x808080,  // 16 button shadow
      0x808080,  // 17 grey text
      0x000000,  // 18 button text
      0xC0C0C0,  // 19 inactive caption text
      0xFFFFFF,  // 20 button highlight
      0x000000,  // 21 3-D dark shadow
      0xC0C0C0,  // 22 3-D light
      0x000000,  // 23 tooltip text
      0xE1FFFF,  // 24 tooltip background (pale yellow)
  };
  if (index < 0 || index >= static_cast<int32_t>(std::size(kTable))) return 0;
  return kTable[index];
}

Status DeviceContext::CopyFrom(int32_t x, int32_t y, int32_t w, int32_t h, DeviceContext& source,
                               int32_t src_x, int32_t src_y) {
  const std::shared_ptr<Picture> block = source.Grab(Rect{src_x, src_y, src_x + w, src_y + h});
  if (!block) return HostError::Of(kErrInvalidCall);
  return BitBlt(x, y, w, h, *block, 0, 0);
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t product = static_cast<int64_t>(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const uint64_t magnitude = static_cast<uint64_t>(product < 0 ? -product : product);
  const uint64_t divisor = static_cast<uint64_t>(c < 0 ? -static_cast<int64_t>(c) : c);
  // Half away from zero: add half the divisor to the magnitude.
  const uint64_t q = (magnitude + divisor / 2) / divisor;
  if (q > static_cast<uint64_t>(INT32_MAX) + (negative ? 1 : 0)) return -1;
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(q)) : static_cast<int32_t>(q);
}

std::array<Rect, 4> FrameBands(const Rect& r) {
  return {Rect{r.left, r.top, r.right, r.top + 1}, Rect{r.left, r.bottom - 1, r.right, r.bottom},
          Rect{r.left, r.top, r.left + 1, r.bottom}, Rect{r.right - 1, r.top, r.right, r.bottom}};
}

std::optional<Rect> AxisLineRun(Point from, Point to, int32_t width) {
  const int32_t w = std::max(1, width);
  if (from.y == to.y && from.x != to.x) {
    const int32_t x0 = to.x > from.x ? from.x : to.x + 1;
    const int32_t top = to.y - (w - 1) / 2;
    return Rect{x0, top, x0 + std::abs(to.x - from.x), top + w};
  }
  if (from.x == to.x && from.y != to.y) {
    const int32_t y0 = to.y > from.y ? from.y : to.y + 1;
    const int32_t left = to.x - (w - 1) / 2;
    return Rect{left, y0, left + w, y0 + std::abs(to.y - from.y)};
  }
  return std::nullopt;
}

}  // namespace platform
