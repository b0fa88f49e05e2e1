/*
 * Draws shapes, text and pictures through an attached QPainter, turning the current pen, brush,
 * font and colours into Qt objects as each call needs them. Drawing first passes Ready, which
 * fails until Attach has supplied an active painter, while text can be measured without one. Both
 * text-box methods share one cached font and the layout step PlaceText, then draw line by line.
 * Axis-parallel edges become plain rectangle fills; curved shapes go through DrawShape. Changes to
 * painter state while drawing sit under PainterGuard, so they don't reach the next call.
 * RasterDeviceContext adds an image with its own painter, attached from construction to
 * destruction.
 */
#include "platform/qt/qt_device_context.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "platform/device/picture.h"
#include "platform/device/text_layout.h"
#include "platform/device/text_metrics.h"
#include "platform/host/steps.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_font.h"
#include "platform/qt/qt_picture.h"

namespace platform::qt {

namespace {

// The length is passed along, so the view needs no terminating zero; fromUtf16 copies the
// characters.
QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Passes width and height because QRect's own right() is left + width - 1, whereas Rect's right
// and bottom lie one past the last pixel.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// A right-to-left paragraph when asked for; otherwise the text's first
// strong character decides, as the project's PDF printer decides.
Qt::LayoutDirection ParagraphDirection(bool right_to_left) {
  return right_to_left ? Qt::RightToLeft : Qt::LayoutDirectionAuto;
}

// Underlines the access key of a placed line, as the font underlines text:
// under the key's own advance in the line.
void UnderlineAccessKey(QPainter& painter, const QFontMetricsF& fm, const PlacedLine& line,
                        double baseline, const QColor& color) {
  // A negative index means the line has no access key.
  if (line.access_key < 0) return;
  const std::u16string_view text(line.text);
  const auto key = static_cast<size_t>(line.access_key);
  // Measures the text before the key and the text through the key, so the bar follows the key's
  // place in the running line. With advances of 10 and 13, the bar runs from line.x + 10 to line.x
  // + 13.
  const double x0 = line.x + fm.horizontalAdvance(ToQString(text.substr(0, key)));
  const double x1 = line.x + fm.horizontalAdvance(ToQString(text.substr(0, key + 1)));
  // At least one unit thick, since a small font can report a thinner line that might vanish.
  const double thickness = std::max(1.0, fm.lineWidth());
  painter.fillRect(QRectF(x0, baseline + fm.underlinePos() - thickness / 2, x1 - x0, thickness),
                   color);
}

// Restores the painter's own state (clip, composition mode) on every way out.
class PainterGuard {
 public:
  explicit PainterGuard(QPainter& p) : p_(p) { p_.save(); }
  ~PainterGuard() { p_.restore(); }

 private:
  // Held by reference, so the painter must outlive the guard.
  QPainter& p_;
};

}  // namespace

QtDeviceContext::QtDeviceContext(int32_t dpi_x, int32_t dpi_y, int32_t width, int32_t height)
    : dpi_x_(dpi_x), dpi_y_(dpi_y), width_(width), height_(height) {}

// The painter isn't owned: whoever attaches it must keep it alive until another, or null, is
// attached. Render hints and the brush origin belong to the painter, so they are set for each one
// that arrives. The origin at (0, 0) is what lines up the hatch tiles of neighbouring fills.
void QtDeviceContext::Attach(QPainter* painter, bool raster) {
  painter_ = painter;
  raster_ = raster;
  if (painter_ != nullptr) {
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->setBrushOrigin(0, 0);
  }
}

Status QtDeviceContext::Ready() const {
  // An attached painter can have been ended by its owner, so a non-null pointer alone isn't
  // enough.
  if (painter_ == nullptr || !painter_->isActive()) {
    return HostError::Of(kErrPrinter, u"The device context has no open page");
  }
  return Status::Ok();
}

QColor QtDeviceContext::QtColor(Color c) const {
  if (grayscale_) {
    // qGray weights the channels (11 red, 16 green, 5 blue, over 32), so pure red becomes 255 * 11
    // / 32 = 87 in all three.
    const int g = qGray(RedOf(c), GreenOf(c), BlueOf(c));
    return QColor(g, g, g);
  }
  return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// The result depends on the background mode, background colour and grayscale setting at the time
// of the call, so callers build it afresh for each drawing instead of keeping it.
QBrush QtDeviceContext::QtBrush(const Brush& brush) const {
  switch (brush.style) {
    case BrushStyle::Hollow:
      return QBrush(Qt::NoBrush);
    case BrushStyle::Solid:
      return QBrush(QtColor(brush.color));
    case BrushStyle::Hatched: {
      // An 8 x 8 tile aligned to the device origin; the gaps show the
      // background colour in opaque mode.
      QImage tile(8, 8, QImage::Format_ARGB32);
      const QRgb line = QtColor(brush.color).rgba();
      // In transparent mode the gaps have zero alpha and what lies beneath shows through; this is
      // why the tile needs a format with an alpha channel.
      const QRgb gap =
          BackMode() == BackgroundMode::Opaque ? QtColor(BackColor()).rgba() : qRgba(0, 0, 0, 0);
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          tile.setPixel(x, y, HatchCovers(brush.hatch, x, y) ? line : gap);
        }
      }
      return QBrush(tile);
    }
  }
  return QBrush(Qt::NoBrush);
}

QPen QtDeviceContext::QtPen(const Pen& pen) const {
  if (pen.style == PenStyle::Null) return QPen(Qt::NoPen);
  // Zero and negative widths count as one pixel, the same rule LineTo, Rectangle and the curved
  // shapes apply, so geometry and stroke agree.
  const int width = std::max(1, pen.width);
  QPen q(QtColor(pen.color));
  q.setWidth(width);
  // Flat caps end each dash at its exact length; square ones would reach into the gaps.
  q.setCapStyle(Qt::FlatCap);
  q.setJoinStyle(Qt::MiterJoin);
  // Styled pens are one pixel wide; wider ones draw solid.
  if (width == 1) {
    // Qt measures dash patterns in pen widths, so at width 1 the numbers are pixels: Dash draws 18
    // and skips 6, repeating every 24.
    switch (pen.style) {
      case PenStyle::Dash:
        q.setDashPattern({18, 6});
        break;
      case PenStyle::Dot:
        q.setDashPattern({3, 3});
        break;
      case PenStyle::DashDot:
        q.setDashPattern({9, 6, 3, 6});
        break;
      case PenStyle::DashDotDot:
        q.setDashPattern({9, 3, 3, 3, 3, 3});
        break;
      default:
        break;
    }
  }
  return q;
}

QFont QtDeviceContext::QtFont(const Font& font) const {
  const FontSpec font_spec = font.ToSpec(dpi_y_);
  // The sign of the height picks its meaning: negative is the character height itself, so -13 asks
  // for 13 pixels; zero takes a default of 8.25 points; positive is the height of the whole cell.
  if (font.height < 0) return ToQFontPixels(font_spec, -font.height);
  if (font.height == 0) return ToQFontPixels(font_spec, TextMetrics::PixelHeight(8.25f, dpi_y_));
  // A cell height: scale the character height so ascent + descent fits it.
  QFont probe = ToQFontPixels(font_spec, font.height);
  // Tries the cell height as a character height and measures the outcome. If 20 gives a cell of
  // 25, the font is rebuilt at 20 * 20 / 25 = 16, whose cell comes to about 20. A cell of zero or
  // less can't be divided by, so the probe is returned as it is.
  const int cell = CellMetricsOf(probe).height;
  if (cell <= 0) return probe;
  return ToQFontPixels(font_spec, static_cast<int>(std::lround(static_cast<double>(font.height) *
                                                               font.height / cell)));
}

// Rebuilds the Qt font only when the logical font differs from the cached one; the resolution is
// fixed at construction and needn't be part of the comparison. The returned reference is to the
// cache itself, so a later call after a font change alters what it refers to.
const QFont& QtDeviceContext::CurrentQtFont() {
  if (!cached_font_ || !(*cached_font_ == CurrentFont())) {
    // Has to come before the font work below, which relies on Qt's application object.
    EnsureApplication();
    cached_qfont_ = QtFont(CurrentFont());
    cached_font_ = CurrentFont();
    cached_font_usable_ = AnyFaceInstalled();
  }
  return cached_qfont_;
}

Status QtDeviceContext::CheckFace(std::u16string_view text) {
  // Called for its side effect: it brings cached_font_usable_ up to date for the current font.
  CurrentQtFont();
  if (cached_font_usable_) return Status::Ok();
  // Empty text, or text of spaces and control characters alone, has no glyphs to draw, so it
  // passes even with no face installed.
  if (std::none_of(text.begin(), text.end(), [](char16_t c) { return c > u' '; })) {
    return Status::Ok();
  }
  return HostError::Of(kErrPrinter, u"no font to print " + CurrentFont().face + u" with");
}

Status QtDeviceContext::FillRect(const Rect& r, const Brush& brush) {
  HOST_TRY(Ready());
  if (r.empty() || brush.style == BrushStyle::Hollow) return Status::Ok();
  painter_->fillRect(ToQRect(r), QtBrush(brush));
  return Status::Ok();
}

Status QtDeviceContext::FrameRect(const Rect& r, const Brush& brush) {
  HOST_TRY(Ready());
  if (r.empty() || brush.style == BrushStyle::Hollow) return Status::Ok();
  const QBrush b = QtBrush(brush);
  for (const Rect& band : FrameBands(r)) {
    painter_->fillRect(QRect(band.left, band.top, band.width(), band.height()), b);
  }
  return Status::Ok();
}

Status QtDeviceContext::LineTo(int32_t x, int32_t y) {
  HOST_TRY(Ready());
  // The start point must be read before MoveTo overwrites it. The position advances even with a
  // null pen, so a chain of LineTo calls stays connected.
  const Point from = CurrentPosition();
  BasicDeviceContext::MoveTo(x, y);
  const Pen& pen = CurrentPen();
  if (pen.style == PenStyle::Null) return Status::Ok();
  const int w = std::max(1, pen.width);
  const bool solid = pen.style == PenStyle::Solid || pen.style == PenStyle::InsideFrame || w > 1;
  // Horizontal and vertical solid lines are filled as pixel runs, leaving no rounding to the
  // stroker. Pens wider than one pixel count as solid whatever their style, matching QtPen.
  if (solid && (from.y == y || from.x == x)) {
    if (const auto run = AxisLineRun(from, Point{x, y}, w)) {
      painter_->fillRect(QRect(run->left, run->top, run->width(), run->height()),
                         QtColor(pen.color));
    }
    return Status::Ok();
  }
  PainterGuard guard(*painter_);
  // In opaque mode the gaps of a styled pen are painted in the background colour.
  painter_->setBackgroundMode(BackMode() == BackgroundMode::Opaque ? Qt::OpaqueMode
                                                                   : Qt::TransparentMode);
  painter_->setBackground(QtColor(BackColor()));
  painter_->setPen(QtPen(pen));
  // The half-pixel offset runs the line through pixel centres instead of along the borders between
  // pixels.
  painter_->drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(x + 0.5, y + 0.5));
  return Status::Ok();
}

// The shape is built twice by `add`, once per rectangle, because Qt centres a stroke on its path
// and the outline therefore needs a smaller rectangle than the fill. The fill comes first so the
// outline covers its edge. An empty rectangle skips its part: a pen as wide as the shape leaves
// just the fill.
void QtDeviceContext::DrawShape(const QRectF& fill_rect, const QRectF& pen_rect,
                                const std::function<void(QPainterPath&, const QRectF&)>& add) {
  PainterGuard guard(*painter_);
  painter_->setBackgroundMode(BackMode() == BackgroundMode::Opaque ? Qt::OpaqueMode
                                                                   : Qt::TransparentMode);
  painter_->setBackground(QtColor(BackColor()));
  if (CurrentBrush().style != BrushStyle::Hollow && !fill_rect.isEmpty()) {
    QPainterPath fill;
    add(fill, fill_rect);
    painter_->fillPath(fill, QtBrush(CurrentBrush()));
  }
  if (CurrentPen().style != PenStyle::Null && !pen_rect.isEmpty()) {
    QPainterPath outline;
    add(outline, pen_rect);
    painter_->strokePath(outline, QtPen(CurrentPen()));
  }
}

Status QtDeviceContext::Rectangle(const Rect& r) {
  HOST_TRY(Ready());
  if (r.empty()) return Status::Ok();
  const Pen& pen = CurrentPen();
  if (pen.style == PenStyle::Null) {
    // Without an outline the fill leaves out the right and bottom edges.
    return FillRect(Rect{r.left, r.top, r.right - 1, r.bottom - 1}, CurrentBrush());
  }
  // The fill is inset by the pen width, so fill and outline don't overlap. For a 10 x 10 rectangle
  // at the origin and a one-pixel pen, the fill covers pixels 1 to 8 and the edges take 0 and 9.
  const int w = std::max(1, pen.width);
  const bool solid = pen.style == PenStyle::Solid || pen.style == PenStyle::InsideFrame || w > 1;
  HOST_TRY(FillRect(Rect{r.left + w, r.top + w, r.right - w, r.bottom - w}, CurrentBrush()));
  if (solid) {
    const QColor c = QtColor(pen.color);
    // Bands are capped at the rectangle's size, so a thick pen doesn't paint outside it: a pen of
    // 8 on a width of 5 gives bands of 5.
    const int wx = std::min(w, r.width());
    const int wy = std::min(w, r.height());
    painter_->fillRect(QRect(r.left, r.top, r.width(), wy), c);
    painter_->fillRect(QRect(r.left, r.bottom - wy, r.width(), wy), c);
    painter_->fillRect(QRect(r.left, r.top, wx, r.height()), c);
    painter_->fillRect(QRect(r.right - wx, r.top, wx, r.height()), c);
    return Status::Ok();
  }
  PainterGuard guard(*painter_);
  painter_->setBackgroundMode(BackMode() == BackgroundMode::Opaque ? Qt::OpaqueMode
                                                                   : Qt::TransparentMode);
  painter_->setBackground(QtColor(BackColor()));
  painter_->setPen(QtPen(pen));
  painter_->setBrush(Qt::NoBrush);
  // One less in each direction, since the path runs through the centres of the edge pixels: a
  // width of 10 from 0 goes from 0.5 to 9.5.
  painter_->drawRect(QRectF(r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1));
  return Status::Ok();
}

Status QtDeviceContext::Ellipse(const Rect& r) {
  HOST_TRY(Ready());
  if (r.empty()) return Status::Ok();
  // Width 0 stands for no pen. The fill then loses one pixel at the right and bottom, as in
  // Rectangle. Otherwise the outline is inset by half the pen: on 20 x 10 with a pen of 4 it is 16
  // x 6 starting at (2, 2), and its stroke reaches exactly to the edges.
  const double w = CurrentPen().style == PenStyle::Null ? 0 : std::max(1, CurrentPen().width);
  const double shrink = w == 0 ? 1 : 0;
  DrawShape(QRectF(r.left, r.top, r.width() - shrink, r.height() - shrink),
            QRectF(r.left + w / 2, r.top + w / 2, r.width() - w, r.height() - w),
            [](QPainterPath& path, const QRectF& rect) { path.addEllipse(rect); });
  return Status::Ok();
}

Status QtDeviceContext::RoundRect(const Rect& r, int32_t ew, int32_t eh) {
  HOST_TRY(Ready());
  if (r.empty()) return Status::Ok();
  const double w = CurrentPen().style == PenStyle::Null ? 0 : std::max(1, CurrentPen().width);
  const double shrink = w == 0 ? 1 : 0;
  // The arguments are the full width and height of the corner ellipse, so they are halved into
  // radii. The sign is ignored and the size is capped at the rectangle: 30 on a width of 20 gives
  // a radius of 10.
  const double rx = std::min(std::abs(ew), r.width()) / 2.0;
  const double ry = std::min(std::abs(eh), r.height()) / 2.0;
  DrawShape(QRectF(r.left, r.top, r.width() - shrink, r.height() - shrink),
            QRectF(r.left + w / 2, r.top + w / 2, r.width() - w, r.height() - w),
            [rx, ry](QPainterPath& path, const QRectF& rect) {
              path.addRoundedRect(rect, rx, ry, Qt::AbsoluteSize);
            });
  return Status::Ok();
}

// Works without a painter, so text can be measured before a page is open. The height is that of
// the font's cell, whatever the text, even when it is empty.
TextSize QtDeviceContext::TextExtent(std::u16string_view text) {
  const QFont& font = CurrentQtFont();
  const QFontMetrics fm(font);
  return TextSize{fm.horizontalAdvance(ToQString(text)), CellMetricsOf(font).height};
}

Status QtDeviceContext::TextOut(int32_t x, int32_t y, std::u16string_view text, uint32_t options,
                                const std::optional<Rect>& clip) {
  HOST_TRY(Ready());
  PainterGuard guard(*painter_);
  // Comes before the empty-text return, so a call with no text can still be used to fill the
  // rectangle.
  if ((options & kTextOutOpaque) && clip && !clip->empty()) {
    painter_->fillRect(ToQRect(*clip), QtColor(BackColor()));
  }
  if ((options & kTextOutClipped) && clip) painter_->setClipRect(ToQRect(*clip));
  if (text.empty()) return Status::Ok();
  HOST_TRY(CheckFace(text));
  const QFont& font = CurrentQtFont();
  const QFontMetrics fm(font);
  const CellMetrics cell = CellMetricsOf(font);
  const QString s = ToQString(text);
  // Skipped when the caller asked for the opaque rectangle, which takes the place of the
  // background behind the text.
  if (BackMode() == BackgroundMode::Opaque && !(options & kTextOutOpaque)) {
    painter_->fillRect(QRect(x, y, fm.horizontalAdvance(s), cell.height), QtColor(BackColor()));
  }
  painter_->setFont(font);
  painter_->setPen(QtColor(TextColor()));
  painter_->setLayoutDirection(ParagraphDirection(options & kTextOutRtlReading));
  // y is the top of the cell but Qt places text by its baseline, hence the ascent: y = 100 with an
  // ascent of 12 draws at 112.
  painter_->drawText(QPoint(x, y + cell.ascent), s);
  return Status::Ok();
}

Result<int32_t> QtDeviceContext::DrawText(std::u16string_view text, Rect& rect, uint32_t format) {
  const QFont& font = CurrentQtFont();
  const QFontMetrics fm(font);
  const CellMetrics cell = CellMetricsOf(font);
  const int32_t line_height = cell.height + ((format & kDtExternalLeading) ? fm.leading() : 0);
  const TextPlacement placed = PlaceText(
      text, rect, format,
      [&fm](std::u16string_view t) { return fm.horizontalAdvance(ToQString(t)); }, line_height);
  // Measuring ends before Ready, so it needs no open page. Left and top stay as the anchor: from
  // (10, 20), text 80 wide and 32 high sets right to 90 and bottom to 52.
  if (format & kDtCalcRect) {
    rect.right = rect.left + placed.max_width;
    rect.bottom = rect.top + placed.height;
    return placed.height;
  }
  HOST_TRY(Ready());
  HOST_TRY(CheckFace(text));
  PainterGuard guard(*painter_);
  // Set before any line is drawn, so backgrounds and access key underlines are clipped as well.
  if (!(format & kDtNoClip)) painter_->setClipRect(ToQRect(rect));
  painter_->setFont(font);
  painter_->setPen(QtColor(TextColor()));
  painter_->setLayoutDirection(ParagraphDirection(format & kDtRtlReading));
  for (const auto& line : placed.lines) {
    if (BackMode() == BackgroundMode::Opaque) {
      painter_->fillRect(QRect(line.x, line.y, line.width, line_height), QtColor(BackColor()));
    }
    painter_->drawText(QPoint(line.x, line.y + cell.ascent), ToQString(line.text));
    UnderlineAccessKey(*painter_, QFontMetricsF(font), line, line.y + cell.ascent,
                       QtColor(TextColor()));
  }
  return placed.height;
}

Result<int32_t> QtDeviceContext::DrawTextScaled(std::u16string_view text, const Rect& layout,
                                                uint32_t format, double scale, double origin_x,
                                                double origin_y, const Rect& clip) {
  // The same measurements and line layout as DrawText, in the font's own
  // size; only the drawing is scaled.
  const QFont& font = CurrentQtFont();
  const QFontMetrics fm(font);
  const CellMetrics cell = CellMetricsOf(font);
  const int32_t line_height = cell.height + ((format & kDtExternalLeading) ? fm.leading() : 0);
  const TextPlacement placed = PlaceText(
      text, layout, format,
      [&fm](std::u16string_view t) { return fm.horizontalAdvance(ToQString(t)); }, line_height);
  // The result is the number of lines, unlike DrawText, which returns the height. Measuring, or a
  // scale of zero or less, yields the count without drawing.
  const auto lines = static_cast<int32_t>(placed.lines.size());
  if ((format & kDtCalcRect) || scale <= 0) return lines;
  HOST_TRY(Ready());
  HOST_TRY(CheckFace(text));
  PainterGuard guard(*painter_);
  // The clip is set before the transform and so is in device pixels, not in layout units.
  painter_->setClipRect(ToQRect(clip));
  // Translating first leaves the origin unscaled: a point lands at origin + point * scale, so x =
  // 40 with origin 100 and scale 0.5 is drawn at 120.
  painter_->translate(origin_x, origin_y);
  painter_->scale(scale, scale);
  painter_->setFont(font);
  painter_->setPen(QtColor(TextColor()));
  painter_->setLayoutDirection(ParagraphDirection(format & kDtRtlReading));
  for (const auto& line : placed.lines) {
    if (BackMode() == BackgroundMode::Opaque) {
      painter_->fillRect(QRectF(line.x, line.y, line.width, line_height), QtColor(BackColor()));
    }
    painter_->drawText(QPointF(line.x, line.y + cell.ascent), ToQString(line.text));
    UnderlineAccessKey(*painter_, QFontMetricsF(font), line, line.y + cell.ascent,
                       QtColor(TextColor()));
  }
  return lines;
}

Status QtDeviceContext::BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const Picture& picture,
                               int32_t src_x, int32_t src_y, RasterOp op) {
  // Both rectangles get the same size and sign, so the mirroring tests in StretchBlt cancel out
  // and a negative w or h doesn't flip the picture.
  return StretchBlt(Rect{x, y, x + w, y + h}, picture, Rect{src_x, src_y, src_x + w, src_y + h},
                    op);
}

Status QtDeviceContext::CopyFrom(int32_t x, int32_t y, int32_t w, int32_t h, DeviceContext& source,
                                 int32_t src_x, int32_t src_y) {
  auto* raster = dynamic_cast<RasterDeviceContext*>(&source);
  // Sources without a QImage take the general route, and so does copying from itself, where the
  // image read would also be the one being painted.
  if (raster == nullptr || raster == this) {
    return DeviceContext::CopyFrom(x, y, w, h, source, src_x, src_y);
  }
  HOST_TRY(Ready());
  if (w <= 0 || h <= 0) return Status::Ok();
  PainterGuard guard(*painter_);
  // Replaces the destination pixels outright instead of blending with them.
  painter_->setCompositionMode(QPainter::CompositionMode_Source);
  painter_->drawImage(QPoint(x, y), raster->image(), QRect(src_x, src_y, w, h));
  return Status::Ok();
}

Status QtDeviceContext::StretchBlt(const Rect& dest, const Picture& picture, const Rect& src,
                                   RasterOp op) {
  HOST_TRY(Ready());
  if (dest.width() == 0 || dest.height() == 0) return Status::Ok();
  // These two ignore the picture, so they are handled before the checks on the source and work on
  // devices that aren't raster images too. The corners are sorted first because the destination
  // may have a negative size.
  if (op == RasterOp::Blackness || op == RasterOp::Whiteness) {
    const Rect d{std::min(dest.left, dest.right), std::min(dest.top, dest.bottom),
                 std::max(dest.left, dest.right), std::max(dest.top, dest.bottom)};
    painter_->fillRect(ToQRect(d),
                       op == RasterOp::Blackness ? QColor(0, 0, 0) : QColor(255, 255, 255));
    return Status::Ok();
  }
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  switch (op) {
    case RasterOp::SrcCopy:
      break;
    case RasterOp::SrcPaint:
      mode = QPainter::RasterOp_SourceOrDestination;
      break;
    case RasterOp::SrcAnd:
      mode = QPainter::RasterOp_SourceAndDestination;
      break;
    case RasterOp::SrcInvert:
      mode = QPainter::RasterOp_SourceXorDestination;
      break;
    case RasterOp::NotSrcCopy:
      mode = QPainter::RasterOp_NotSource;
      break;
    default:
      break;
  }
  if (mode != QPainter::CompositionMode_SourceOver && !raster_) {
    // Bitwise combination needs a device whose pixels can be read back.
    return HostError::Of(kErrInvalidCall, u"This raster operation is not supported on the device");
  }
  if (src.width() == 0 || src.height() == 0 || picture.width() == 0) return Status::Ok();
  // Negative sizes mirror the picture, as they do for a stretched transfer.
  const bool flip_x = (dest.width() < 0) != (src.width() < 0);
  const bool flip_y = (dest.height() < 0) != (src.height() < 0);
  const QRect s(std::min(src.left, src.right), std::min(src.top, src.bottom), std::abs(src.width()),
                std::abs(src.height()));
  const QRect d(std::min(dest.left, dest.right), std::min(dest.top, dest.bottom),
                std::abs(dest.width()), std::abs(dest.height()));
  // Cropping comes first, so mirroring acts within the source rectangle and the later steps handle
  // no more pixels than needed.
  QImage image = ToQImage(picture).copy(s);
  if (flip_x || flip_y) image = image.mirrored(flip_x, flip_y);
  if (grayscale_) image = image.convertToFormat(QImage::Format_Grayscale8);
  PainterGuard guard(*painter_);
  painter_->setCompositionMode(mode);
  // Scales the crop to the destination; with smooth transforms turned off in Attach, pixels are
  // repeated or dropped, not blended.
  painter_->drawImage(d, image);
  return Status::Ok();
}

// Sizes below 1 are raised to 1, since a QImage with no pixels is null and can't be painted on.
// The base class gets the same values, so its reported size matches the image.
RasterDeviceContext::RasterDeviceContext(int32_t width, int32_t height, int32_t dpi, Color fill)
    : QtDeviceContext(dpi, dpi, std::max(width, 1), std::max(height, 1)),
      image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32) {
  EnsureApplication();
  // QImage keeps its resolution per metre: 96 / 0.0254 rounds to 3780.
  const int dots_per_meter = static_cast<int>(std::lround(dpi / 0.0254));
  image_.setDotsPerMeterX(dots_per_meter);
  image_.setDotsPerMeterY(dots_per_meter);
  image_.fill(QColor(RedOf(fill), GreenOf(fill), BlueOf(fill)));
  own_painter_ = std::make_unique<QPainter>(&image_);
  Attach(own_painter_.get(), true);
}

RasterDeviceContext::~RasterDeviceContext() {
  // Detaches first so the base class isn't left with a pointer to a painter about to go; painting
  // then ends while the image still exists.
  Attach(nullptr, true);
  own_painter_->end();
}

Color RasterDeviceContext::PixelAt(int32_t x, int32_t y) const {
  // The 0 returned outside the image is also the value of black, so callers who must tell them
  // apart have to check the bounds themselves.
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return 0;
  const QRgb p = image_.pixel(x, y);
  // Repacks the channels, as QRgb keeps red in the high byte and Color keeps it in the low one:
  // 0xFF112233 becomes 0x00332211.
  return Rgb(static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)),
             static_cast<uint8_t>(qBlue(p)));
}

Status RasterDeviceContext::SavePng(const std::u16string& path) const {
  // Pages are mostly white with text: the fastest deflate level (Qt's PNG
  // quality 85 maps to level 1) writes them several times faster than the
  // default level for files only slightly larger, and the pixels are the
  // same.
  constexpr int kFastPngQuality = 85;
  // The format is named outright, so the file is a PNG whatever extension the path has.
  if (!image_.save(ToQString(path), "PNG", kFastPngQuality)) {
    return HostError::Of(75, u"Cannot write " + path);
  }
  return Status::Ok();
}

std::shared_ptr<Picture> RasterDeviceContext::ToPicture() const { return FromQImage(image_); }

std::shared_ptr<Picture> RasterDeviceContext::Grab(const Rect& r) {
  // QImage::copy returns an image of the full requested size; parts of the rectangle beyond the
  // surface come out as zero pixels, which are black here.
  return FromQImage(image_.copy(ToQRect(r)));
}

}  // namespace platform::qt
