#include "platform/pdf/pdf_device_context.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/device/picture.h"
#include "platform/device/text_layout.h"
#include "platform/device/text_metrics.h"
#include "platform/host/steps.h"

namespace platform::pdf {

namespace {

constexpr double kKappa = 0.5522847498;  // control point distance of a quarter circle

void AppendColor(std::string& out, Color c, const char* op) {
  char buf[3 * kMaxNumberChars + 8];
  char* p = PutReal(buf, RedOf(c) / 255.0);
  *p++ = ' ';
  p = PutReal(p, GreenOf(c) / 255.0);
  *p++ = ' ';
  p = PutReal(p, BlueOf(c) / 255.0);
  *p++ = ' ';
  *p++ = op[0];
  *p++ = op[1];
  *p++ = '\n';
  out.append(buf, p);
}

void AppendPoint(std::string& out, double x, double y) {
  AppendReal(out, x);
  out.push_back(' ');
  AppendReal(out, y);
  out.push_back(' ');
}

void EllipsePath(std::string& out, double l, double t, double w, double h) {
  const double rx = w / 2, ry = h / 2, cx = l + rx, cy = t + ry;
  const double kx = rx * kKappa, ky = ry * kKappa;
  AppendPoint(out, cx + rx, cy);
  out += "m\n";
  AppendPoint(out, cx + rx, cy + ky);
  AppendPoint(out, cx + kx, cy + ry);
  AppendPoint(out, cx, cy + ry);
  out += "c\n";
  AppendPoint(out, cx - kx, cy + ry);
  AppendPoint(out, cx - rx, cy + ky);
  AppendPoint(out, cx - rx, cy);
  out += "c\n";
  AppendPoint(out, cx - rx, cy - ky);
  AppendPoint(out, cx - kx, cy - ry);
  AppendPoint(out, cx, cy - ry);
  out += "c\n";
  AppendPoint(out, cx + kx, cy - ry);
  AppendPoint(out, cx + rx, cy - ky);
  AppendPoint(out, cx + rx, cy);
  out += "c h\n";
}

void RoundRectPath(std::string& out, double l, double t, double w, double h, double rx, double ry) {
  rx = std::min(rx, w / 2);
  ry = std::min(ry, h / 2);
  const double r = l + w, b = t + h, kx = rx * kKappa, ky = ry * kKappa;
  AppendPoint(out, l + rx, t);
  out += "m\n";
  AppendPoint(out, r - rx, t);
  out += "l\n";
  AppendPoint(out, r - rx + kx, t);
  AppendPoint(out, r, t + ry - ky);
  AppendPoint(out, r, t + ry);
  out += "c\n";
  AppendPoint(out, r, b - ry);
  out += "l\n";
  AppendPoint(out, r, b - ry + ky);
  AppendPoint(out, r - rx + kx, b);
  AppendPoint(out, r - rx, b);
  out += "c\n";
  AppendPoint(out, l + rx, b);
  out += "l\n";
  AppendPoint(out, l + rx - kx, b);
  AppendPoint(out, l, b - ry + ky);
  AppendPoint(out, l, b - ry);
  out += "c\n";
  AppendPoint(out, l, t + ry);
  out += "l\n";
  AppendPoint(out, l, t + ry - ky);
  AppendPoint(out, l + rx - kx, t);
  AppendPoint(out, l + rx, t);
  out += "c h\n";
}

}  // namespace

PdfDeviceContext::PdfDeviceContext(int32_t dpi, int32_t width, int32_t height)
    : dpi_(dpi), width_(width), height_(height) {}

void PdfDeviceContext::BeginPage(PdfDocument* document, int32_t width, int32_t height,
                                 double width_pt, double height_pt, double origin_x_pt,
                                 double origin_y_pt) {
  origin_x_pt_ = origin_x_pt;
  origin_y_pt_ = origin_y_pt;
  document_ = document;
  page_open_ = document != nullptr;
  width_ = width;
  height_ = height;
  page_ = PageContent();
  page_.width_pt = width_pt;
  page_.height_pt = height_pt;
  page_.ops.reserve(1 << 16);
  fill_.reset();
  stroke_.reset();
  fill_end_ = std::string::npos;
  // Device pixels, y down, from the printable area's top left.
  const double s = 72.0 / dpi_;
  page_.ops += "q\n";
  AppendReal(page_.ops, s);
  page_.ops += " 0 0 ";
  AppendReal(page_.ops, -s);
  page_.ops += " ";
  AppendReal(page_.ops, origin_x_pt_);
  page_.ops += " ";
  AppendReal(page_.ops, page_.height_pt - origin_y_pt_);
  page_.ops += " cm\n";
}

PageContent PdfDeviceContext::TakePage() {
  page_.ops += "Q\n";
  PageContent out = std::move(page_);
  page_ = PageContent();
  page_open_ = false;
  return out;
}

Status PdfDeviceContext::Ready() const {
  if (document_ == nullptr)
    return HostError::Of(kErrPrinter, u"The device context has no open page");
  return Status::Ok();
}

Color PdfDeviceContext::Device(Color c) const {
  if (!grayscale_) return c & 0xFFFFFF;
  const int g = (RedOf(c) * 11 + GreenOf(c) * 16 + BlueOf(c) * 5) / 32;
  return Rgb(static_cast<uint8_t>(g), static_cast<uint8_t>(g), static_cast<uint8_t>(g));
}

void PdfDeviceContext::FillColor(Color c) {
  c = Device(c);
  if (fill_ && *fill_ == c) return;
  AppendColor(page_.ops, c, "rg");
  fill_ = c;
}

void PdfDeviceContext::StrokeColor(Color c) {
  c = Device(c);
  if (stroke_ && *stroke_ == c) return;
  AppendColor(page_.ops, c, "RG");
  stroke_ = c;
}

bool PdfDeviceContext::FillBrush(const Brush& brush) {
  switch (brush.style) {
    case BrushStyle::Hollow:
      return false;
    case BrushStyle::Solid:
      FillColor(brush.color);
      return true;
    case BrushStyle::Hatched: {
      std::optional<Color> gap;
      if (BackMode() == BackgroundMode::Opaque) gap = Device(BackColor());
      const int32_t p = document_->PatternFor(brush.hatch, Device(brush.color), gap, origin_x_pt_,
                                              page_.height_pt - origin_y_pt_, 72.0 / dpi_);
      page_.ops += "/Pattern cs /P";
      AppendInt(page_.ops, p);
      page_.ops += " scn\n";
      fill_.reset();
      return true;
    }
  }
  return false;
}

void PdfDeviceContext::AddRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  char buf[4 * kMaxNumberChars + 8];
  char* p = PutInt(buf, x);
  *p++ = ' ';
  p = PutInt(p, y);
  *p++ = ' ';
  p = PutInt(p, w);
  *p++ = ' ';
  p = PutInt(p, h);
  std::memcpy(p, " re\n", 4);
  page_.ops.append(buf, p + 4);
}

void PdfDeviceContext::FillBox(int32_t x, int32_t y, int32_t w, int32_t h, Color c) {
  if (w <= 0 || h <= 0) return;
  std::string& o = page_.ops;
  // A box inside the one just filled in the same colour is painted already
  // (the background of a caption inside its box's). Each box is a path of its
  // own: a viewer at a lower resolution keeps at least one pixel of a thin
  // filled rectangle, which it does not for one among others in a path.
  if (fill_end_ == o.size() && fill_ && *fill_ == Device(c)) {
    const Rect& last = last_fill_;
    if (x >= last.left && y >= last.top && x + w <= last.right && y + h <= last.bottom) return;
  }
  FillColor(c);
  AddRect(x, y, w, h);
  o += "f\n";
  fill_end_ = o.size();
  last_fill_ = Rect{x, y, x + w, y + h};
}

void PdfDeviceContext::PushClip(const Rect& r) {
  page_.ops += "q ";
  AddRect(r.left, r.top, std::max(0, r.width()), std::max(0, r.height()));
  page_.ops += "W n\n";
}

void PdfDeviceContext::PopClip() {
  page_.ops += "Q\n";
  // The colours set inside the saved state are forgotten with it.
  fill_.reset();
  stroke_.reset();
}

void PdfDeviceContext::StrokeSetup(const Pen& pen) {
  const int w = std::max(1, pen.width);
  StrokeColor(pen.color);
  std::string& o = page_.ops;
  AppendInt(o, w);
  o += " w 0 J 0 j ";
  // Styled pens are one pixel wide; wider ones draw solid.
  const char* dash = "[]";
  if (w == 1) {
    switch (pen.style) {
      case PenStyle::Dash:
        dash = "[18 6]";
        break;
      case PenStyle::Dot:
        dash = "[3 3]";
        break;
      case PenStyle::DashDot:
        dash = "[9 6 3 6]";
        break;
      case PenStyle::DashDotDot:
        dash = "[9 3 3 3 3 3]";
        break;
      default:
        break;
    }
  }
  o += dash;
  o += " 0 d\n";
}

Status PdfDeviceContext::FillRect(const Rect& r, const Brush& brush) {
  HOST_TRY(Ready());
  if (r.empty()) return Status::Ok();
  if (brush.style == BrushStyle::Solid) {
    FillBox(r.left, r.top, r.width(), r.height(), brush.color);
    return Status::Ok();
  }
  if (!FillBrush(brush)) return Status::Ok();
  AddRect(r.left, r.top, r.width(), r.height());
  page_.ops += "f\n";
  return Status::Ok();
}

Status PdfDeviceContext::FrameRect(const Rect& r, const Brush& brush) {
  HOST_TRY(Ready());
  if (r.empty()) return Status::Ok();
  if (!FillBrush(brush)) return Status::Ok();
  for (const Rect& band : FrameBands(r)) AddRect(band.left, band.top, band.width(), band.height());
  page_.ops += "f\n";
  return Status::Ok();
}

Status PdfDeviceContext::LineTo(int32_t x, int32_t y) {
  HOST_TRY(Ready());
  const Point from = CurrentPosition();
  BasicDeviceContext::MoveTo(x, y);
  const Pen& pen = CurrentPen();
  if (pen.style == PenStyle::Null) return Status::Ok();
  const int w = std::max(1, pen.width);
  const bool solid = pen.style == PenStyle::Solid || pen.style == PenStyle::InsideFrame || w > 1;
  if (solid && (from.y == y || from.x == x)) {
    if (const auto run = AxisLineRun(from, Point{x, y}, w)) {
      FillBox(run->left, run->top, run->width(), run->height(), pen.color);
    }
    return Status::Ok();
  }
  std::string line;
  AppendPoint(line, from.x + 0.5, from.y + 0.5);
  line += "m ";
  AppendPoint(line, x + 0.5, y + 0.5);
  line += "l S\n";
  if (!solid && BackMode() == BackgroundMode::Opaque) {
    // The gaps of a styled line show the background colour.
    StrokeSetup(Pen::Solid(1, BackColor()));
    page_.ops += line;
  }
  StrokeSetup(pen);
  page_.ops += line;
  return Status::Ok();
}

template <class PathFn>
void PdfDeviceContext::DrawShape(double fl, double ft, double fw, double fh, double pl, double pt,
                                 double pw, double ph, PathFn path) {
  if (fw > 0 && fh > 0 && FillBrush(CurrentBrush())) {
    path(page_.ops, fl, ft, fw, fh);
    page_.ops += "f\n";
  }
  const Pen& pen = CurrentPen();
  if (pen.style != PenStyle::Null && pw > 0 && ph > 0) {
    const bool styled = std::max(1, pen.width) == 1 && pen.style != PenStyle::Solid &&
                        pen.style != PenStyle::InsideFrame;
    if (styled && BackMode() == BackgroundMode::Opaque) {
      StrokeSetup(Pen::Solid(1, BackColor()));
      path(page_.ops, pl, pt, pw, ph);
      page_.ops += "S\n";
    }
    StrokeSetup(pen);
    path(page_.ops, pl, pt, pw, ph);
    page_.ops += "S\n";
  }
}

Status PdfDeviceContext::Rectangle(const Rect& r) {
  HOST_TRY(Ready());
  if (r.empty()) return Status::Ok();
  const Pen& pen = CurrentPen();
  if (pen.style == PenStyle::Null) {
    // Without an outline the fill leaves out the right and bottom edges.
    return FillRect(Rect{r.left, r.top, r.right - 1, r.bottom - 1}, CurrentBrush());
  }
  const int w = std::max(1, pen.width);
  const bool solid = pen.style == PenStyle::Solid || pen.style == PenStyle::InsideFrame || w > 1;
  HOST_TRY(FillRect(Rect{r.left + w, r.top + w, r.right - w, r.bottom - w}, CurrentBrush()));
  if (solid) {
    const int wx = std::min(w, r.width());
    const int wy = std::min(w, r.height());
    FillColor(pen.color);
    AddRect(r.left, r.top, r.width(), wy);
    AddRect(r.left, r.bottom - wy, r.width(), wy);
    AddRect(r.left, r.top, wx, r.height());
    AddRect(r.right - wx, r.top, wx, r.height());
    page_.ops += "f\n";
    return Status::Ok();
  }
  auto path = [](std::string& o, double l, double t, double pw, double ph) {
    AppendPoint(o, l, t);
    AppendPoint(o, pw, ph);
    o += "re\n";
  };
  const Brush saved = SelectBrush(Brush::Hollow());
  DrawShape(0, 0, 0, 0, r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1, path);
  SelectBrush(saved);
  return Status::Ok();
}

Status PdfDeviceContext::Ellipse(const Rect& r) {
  HOST_TRY(Ready());
  if (r.empty()) return Status::Ok();
  const double w = CurrentPen().style == PenStyle::Null ? 0 : std::max(1, CurrentPen().width);
  const double shrink = w == 0 ? 1 : 0;
  DrawShape(r.left, r.top, r.width() - shrink, r.height() - shrink, r.left + w / 2, r.top + w / 2,
            r.width() - w, r.height() - w, EllipsePath);
  return Status::Ok();
}

Status PdfDeviceContext::RoundRect(const Rect& r, int32_t ew, int32_t eh) {
  HOST_TRY(Ready());
  if (r.empty()) return Status::Ok();
  const double w = CurrentPen().style == PenStyle::Null ? 0 : std::max(1, CurrentPen().width);
  const double shrink = w == 0 ? 1 : 0;
  const double rx = std::min(std::abs(ew), r.width()) / 2.0;
  const double ry = std::min(std::abs(eh), r.height()) / 2.0;
  DrawShape(r.left, r.top, r.width() - shrink, r.height() - shrink, r.left + w / 2, r.top + w / 2,
            r.width() - w, r.height() - w,
            [rx, ry](std::string& o, double l, double t, double pw, double ph) {
              RoundRectPath(o, l, t, pw, ph, rx, ry);
            });
  return Status::Ok();
}

const PdfDeviceContext::FontInfo& PdfDeviceContext::CurrentFontInfo() {
  const Font& selected = CurrentFont();
  for (size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i]->font == selected) {
      if (i > 0) std::swap(fonts_[i], fonts_[0]);
      return *fonts_[0];
    }
  }
  auto fi = std::make_unique<FontInfo>();
  fi->font = selected;
  fi->face = document_ != nullptr ? document_->fonts().FaceFor(selected) : nullptr;
  int32_t em = 0;
  if (selected.height < 0) {
    em = -selected.height;
  } else if (selected.height == 0) {
    em = TextMetrics::PixelHeight(8.25f, dpi_);
  } else if (fi->face != nullptr) {
    // A cell height: the character height that makes ascent + descent fit.
    const int32_t h = selected.height;
    const int32_t cell = static_cast<int32_t>(std::ceil(fi->face->ascent() * h - 1e-3) +
                                              std::ceil(fi->face->descent() * h - 1e-3));
    em = cell > 0 ? static_cast<int32_t>(std::lround(static_cast<double>(h) * h / cell)) : h;
  } else {
    em = selected.height;
  }
  em = std::max(1, em);
  Font sized = selected;
  sized.height = -em;
  fi->font_spec = sized.ToSpec(dpi_);
  fi->em = em;
  fi->ascent =
      fi->face != nullptr ? static_cast<int32_t>(std::ceil(fi->face->ascent() * em - 1e-3)) : em;
  TextMetrics& metrics = SystemTextMetrics();
  fi->line_height = metrics.Extent(fi->font_spec, u"", dpi_).height;
  if (fi->face != nullptr && fi->face->plain_latin()) {
    fi->advances.assign(0x300, -1);
    for (char32_t c = 0x20; c < 0x300; ++c) {
      const uint32_t g = fi->face->NominalGlyph(c);
      if (g != 0) fi->advances[c] = fi->face->Advance64(g, em);
    }
    // The face's widths stand in for the platform's only where they agree.
    static const std::u16string_view kSamples[] = {
        u"The quick brown fox jumps over the lazy dog. 0123456789",
        u"WAVE Ta To fi fl ffi, (Alpha) [Beta] {Gamma} & 50% = $1.20",
        u"\u00c0\u00c9\u00ce\u00d5\u00dc \u00e0\u00e9\u00ee\u00f5\u00fc \u00df\u00ff "
        u"\u0141\u0105\u017e\u0151"};
    fi->own_widths = true;
    for (std::u16string_view sample : kSamples) {
      const std::optional<int32_t> own = OwnWidth(*fi, sample);
      if (!own || *own != metrics.Extent(fi->font_spec, sample, dpi_).width) fi->own_widths = false;
    }
  }
  constexpr size_t kKept = 16;
  if (fonts_.size() == kKept) fonts_.pop_back();
  fonts_.insert(fonts_.begin(), std::move(fi));
  return *fonts_[0];
}

int32_t PdfDeviceContext::InkMargin(const FontInfo& fi) {
  // Upright glyphs reach at most about a twentieth of the em past their
  // advances (the hook of a j, the arm of an f); slanted ones further.
  return fi.font.italic ? fi.em / 4 : fi.em / 8;
}

std::optional<int32_t> PdfDeviceContext::OwnWidth(const FontInfo& fi,
                                                  std::u16string_view text) const {
  if (fi.advances.empty()) return std::nullopt;
  int64_t sum = 0;
  for (char16_t c : text) {
    if (c >= fi.advances.size()) return std::nullopt;
    const int32_t a = fi.advances[c];
    if (a < 0) return std::nullopt;
    sum += a;
  }
  // Whole pixels, halves up, as the platform rounds its fixed-point sums.
  return static_cast<int32_t>((sum + 32) >> 6);
}

int32_t PdfDeviceContext::Measure(const FontInfo& fi, std::u16string_view text) {
  if (fi.own_widths) {
    if (const std::optional<int32_t> own = OwnWidth(fi, text)) return *own;
  }
  return SystemTextMetrics().Extent(fi.font_spec, text, dpi_).width;
}

TextSize PdfDeviceContext::TextExtent(std::u16string_view text) {
  const FontInfo& fi = CurrentFontInfo();
  return TextSize{Measure(fi, text), fi.line_height};
}

void PdfDeviceContext::AddText(int32_t x, int32_t y, std::u16string_view text, const FontInfo& fi,
                               bool right_to_left) {
  if (fi.face == nullptr) return;
  FillColor(TextColor());
  TextPiece piece;
  piece.bold = fi.font.weight > 550;
  // Stroked (synthetic bold) glyphs need the stroke in the text colour.
  if (piece.bold) StrokeColor(TextColor());
  piece.at = page_.ops.size();
  // The text goes in at this place of the stream: no later fill may reopen a
  // path that ends here.
  fill_end_ = std::string::npos;
  piece.face = fi.face;
  piece.size = fi.em;
  piece.x = x;
  piece.y = y + fi.ascent;
  piece.italic = fi.font.italic;
  piece.direction = right_to_left ? ParagraphDirection::RightToLeft : ParagraphDirection::FromText;
  piece.text = std::u16string(text);
  page_.texts.push_back(std::move(piece));
}

void PdfDeviceContext::Decorations(int32_t x, int32_t y, int32_t width, const FontInfo& fi) {
  if (!fi.font.underline && !fi.font.strike_out) return;
  if (fi.face == nullptr || width <= 0) return;
  const double baseline = y + fi.ascent;
  const double thickness = std::max(1.0, fi.face->underline_size() * fi.em);
  FillColor(TextColor());
  std::string& o = page_.ops;
  auto bar = [&](double centre) {
    AppendPoint(o, x, centre - thickness / 2);
    AppendPoint(o, width, thickness);
    o += "re f\n";
  };
  if (fi.font.underline) bar(baseline + fi.face->underline_offset() * fi.em + thickness / 2);
  if (fi.font.strike_out) bar(baseline - fi.ascent / 3.0);
}

Status PdfDeviceContext::CheckFace(const FontInfo& fi, std::u16string_view text) {
  if (fi.face != nullptr && fi.face->HasGlyphs()) return Status::Ok();
  if (std::none_of(text.begin(), text.end(), [](char16_t c) { return c > u' '; })) {
    return Status::Ok();
  }
  // No installed face answers for the text at all: printing on would leave
  // the text out of the page without a word.
  return HostError::Of(kErrPrinter, u"no font to print " + fi.font.face + u" with");
}

Status PdfDeviceContext::TextOut(int32_t x, int32_t y, std::u16string_view text, uint32_t options,
                                 const std::optional<Rect>& clip) {
  HOST_TRY(Ready());
  if ((options & kTextOutOpaque) && clip && !clip->empty()) {
    FillBox(clip->left, clip->top, clip->width(), clip->height(), BackColor());
  }
  if (text.empty()) return Status::Ok();
  const FontInfo& fi = CurrentFontInfo();
  HOST_TRY(CheckFace(fi, text));
  bool clipped = (options & kTextOutClipped) && clip;
  const bool fill_back = BackMode() == BackgroundMode::Opaque && !(options & kTextOutOpaque);
  int32_t width = 0;
  if (clipped || fill_back || fi.font.underline || fi.font.strike_out) {
    width = Measure(fi, text);
  }
  if (clipped) {
    // A text well inside its rectangle needs no clip (most cells of a table).
    const int32_t margin = InkMargin(fi);
    clipped = !(x - margin >= clip->left && x + width + margin <= clip->right && y >= clip->top &&
                y + fi.line_height <= clip->bottom);
  }
  if (clipped) PushClip(*clip);
  if (fill_back) FillBox(x, y, width, fi.line_height, BackColor());
  AddText(x, y, text, fi, (options & kTextOutRtlReading) != 0);
  Decorations(x, y, width, fi);
  if (clipped) PopClip();
  return Status::Ok();
}

Result<int32_t> PdfDeviceContext::DrawText(std::u16string_view text, Rect& rect, uint32_t format) {
  // Wrapped on the face's own advances where they give the platform's
  // widths: the text metrics shape only what the table does not cover.
  const FontInfo& fi = CurrentFontInfo();
  if (!(format & kDtCalcRect)) HOST_TRY(CheckFace(fi, text));
  TextMetrics& metrics = SystemTextMetrics();
  const int32_t line_height =
      fi.line_height + ((format & kDtExternalLeading) ? metrics.Leading(fi.font_spec, dpi_) : 0);
  const TextPlacement placed = PlaceText(
      text, rect, format, [&](std::u16string_view t) { return Measure(fi, t); }, line_height);
  if (format & kDtCalcRect) {
    rect.right = rect.left + placed.max_width;
    rect.bottom = rect.top + placed.height;
    return placed.height;
  }
  HOST_TRY(Ready());
  // Lines well inside the rectangle need no clip (most cells of a table).
  bool clipped = !(format & kDtNoClip);
  if (clipped) {
    const int32_t margin = InkMargin(fi);
    bool inside = true;
    for (const auto& line : placed.lines) {
      inside = inside && line.x - margin >= rect.left &&
               line.x + line.width + margin <= rect.right && line.y >= rect.top &&
               line.y + line_height <= rect.bottom;
    }
    clipped = !inside;
  }
  if (clipped) PushClip(rect);
  for (const auto& line : placed.lines) {
    if (BackMode() == BackgroundMode::Opaque) {
      FillBox(line.x, line.y, line.width, line_height, BackColor());
    }
    if (line.text.empty()) continue;
    AddText(line.x, line.y, line.text, fi, (format & kDtRtlReading) != 0);
    Decorations(line.x, line.y, line.width, fi);
    if (line.access_key >= 0 && fi.face != nullptr) {
      // The access key underlined as the font underlines text.
      const std::u16string_view t(line.text);
      const auto key = static_cast<size_t>(line.access_key);
      const int32_t x0 = line.x + Measure(fi, t.substr(0, key));
      const int32_t x1 = line.x + Measure(fi, t.substr(0, key + 1));
      const double thickness = std::max(1.0, fi.face->underline_size() * fi.em);
      const double centre =
          line.y + fi.ascent + fi.face->underline_offset() * fi.em + thickness / 2;
      FillColor(TextColor());
      AppendPoint(page_.ops, x0, centre - thickness / 2);
      AppendPoint(page_.ops, x1 - x0, thickness);
      page_.ops += "re f\n";
    }
  }
  if (clipped) PopClip();
  return placed.height;
}

Status PdfDeviceContext::BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const Picture& picture,
                                int32_t src_x, int32_t src_y, RasterOp op) {
  return StretchBlt(Rect{x, y, x + w, y + h}, picture, Rect{src_x, src_y, src_x + w, src_y + h},
                    op);
}

Status PdfDeviceContext::StretchBlt(const Rect& dest, const Picture& picture, const Rect& src,
                                    RasterOp op) {
  HOST_TRY(Ready());
  if (dest.width() == 0 || dest.height() == 0) return Status::Ok();
  const Rect d{std::min(dest.left, dest.right), std::min(dest.top, dest.bottom),
               std::max(dest.left, dest.right), std::max(dest.top, dest.bottom)};
  if (op == RasterOp::Blackness || op == RasterOp::Whiteness) {
    FillBox(d.left, d.top, d.width(), d.height(), op == RasterOp::Blackness ? kBlack : kWhite);
    return Status::Ok();
  }
  if (op != RasterOp::SrcCopy) {
    // Bitwise combination needs a device whose pixels can be read back.
    return HostError::Of(kErrInvalidCall, u"This raster operation is not supported on the device");
  }
  if (src.width() == 0 || src.height() == 0 || picture.width() == 0 || picture.height() == 0) {
    return Status::Ok();
  }
  const bool flip_x = (dest.width() < 0) != (src.width() < 0);
  const bool flip_y = (dest.height() < 0) != (src.height() < 0);
  const double sx = static_cast<double>(d.width()) / std::abs(src.width());
  const double sy = static_cast<double>(d.height()) / std::abs(src.height());
  const int32_t src_left = std::min(src.left, src.right);
  const int32_t src_top = std::min(src.top, src.bottom);
  // The whole picture is stored once; the source block is what the clip
  // lets through of it, placed and scaled onto the destination.
  double a = picture.width() * sx;
  double e = d.left - src_left * sx;
  double full_h = picture.height() * sy;
  double dd = -full_h;
  double f = d.top - src_top * sy + full_h;
  if (flip_x) {
    a = -a;
    e = d.left + d.right - e;
  }
  if (flip_y) {
    dd = -dd;
    f = d.top + d.bottom - f;
  }
  const int32_t image = document_->ImageFor(picture, grayscale_);
  PushClip(d);
  std::string& o = page_.ops;
  AppendReal(o, a);
  o += " 0 0 ";
  AppendReal(o, dd);
  o.push_back(' ');
  AppendReal(o, e);
  o.push_back(' ');
  AppendReal(o, f);
  o += " cm /Im";
  AppendInt(o, image);
  o += " Do\n";
  PopClip();
  return Status::Ok();
}

}  // namespace platform::pdf
