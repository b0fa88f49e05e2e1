#include "NewPrev/store/offscreen_dc.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "NewPrev/state.h"
#include "platform/device/picture.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"

namespace newprev {

namespace {

using platform::Brush;
using platform::Color;
using platform::Rect;

// Nearest whole number, halves to even, saturated to 32 bits.
int32_t Nearest(double x) { return platform::RoundToInt32(x); }
// The same for a value computed in single precision.
int32_t NearestF(float x) { return platform::RoundToInt32(static_cast<double>(x)); }

Color ToColor(int32_t rgb) { return static_cast<Color>(rgb); }

// Text formats of the framed box by caption alignment: no prefix processing
// and word break, aligned left, right or centred.
constexpr uint32_t kFormatLeft = 2064;
constexpr uint32_t kFormatRight = 2066;
constexpr uint32_t kFormatCenter = 2065;

// A rich-text slice that continues where the previous one stopped.
constexpr int32_t kContinueRichText = -999;

}  // namespace

OffScreenDC::OffScreenDC(MemoryDcFactory factory) : OffScreenDC(std::move(factory), Module()) {}

OffScreenDC::OffScreenDC(MemoryDcFactory factory, PrintModule& module)
    : factory_(std::move(factory)), module_(&module) {}

// The release at destruction does Finale's work only while a device context
// is held, so nothing is released twice.
OffScreenDC::~OffScreenDC() {
  if (memory_dc_) Finale();
}

int32_t OffScreenDC::BackColor() const {
  return memory_dc_ ? static_cast<int32_t>(memory_dc_->BackColor()) : 0;
}

void OffScreenDC::SetBackColor(int32_t rgb_new) {
  if (memory_dc_) memory_dc_->SetBackColor(ToColor(rgb_new));
}

int32_t OffScreenDC::TextColor() const {
  return memory_dc_ ? static_cast<int32_t>(memory_dc_->TextColor()) : 0;
}

void OffScreenDC::SetTextColor(int32_t rgb_new) {
  if (memory_dc_) memory_dc_->SetTextColor(ToColor(rgb_new));
}

void OffScreenDC::NFont(const platform::Font& new_font) {
  if (!memory_dc_) return;
  // Fonts are values on the platform, so "releasing" the previous font is
  // replacing it: the surface holds the selected font and the one before.
  previous_font_ = memory_dc_->SelectFont(new_font);
}

platform::Status OffScreenDC::Initialize(platform::DeviceContext& ctl_hdc, int32_t ctl_width,
                                         int32_t ctl_height, int32_t colors) {
  if (memory_dc_) Finale();
  target_dc_ = &ctl_hdc;
  width_ = ctl_width;
  height_ = ctl_height;
  if (ctl_width <= 0 || ctl_height <= 0 || !factory_) {
    return platform::HostError::Of(platform::kErrInvalidCall);
  }
  memory_dc_ = factory_(ctl_hdc, ctl_width, ctl_height, colors == 2);
  if (!memory_dc_) return platform::HostError::Of(platform::kErrOutOfMemory);
  previous_font_ = memory_dc_->CurrentFont();
  return memory_dc_->FillRect(Rect{0, 0, ctl_width, ctl_height}, Brush::Solid(platform::kWhite));
}

void OffScreenDC::PaintRect(const Rect& r, Color color) {
  const Color saved = memory_dc_->SetBackColor(color);
  memory_dc_->TextOut(r.left, r.top, u"", platform::kTextOutOpaque, r);
  memory_dc_->SetBackColor(saved);
}

void OffScreenDC::FillRect(int32_t n_left, int32_t n_top, int32_t nn_width, int32_t n_height,
                           const std::u16string& s_caption, int16_t caption_align, int16_t frame,
                           bool wr, bool transpar, const PrintedLayout* printed) {
  if (!memory_dc_) return;
  platform::DeviceContext& dc = *memory_dc_;
  const int32_t w = nn_width;
  if (transpar) dc.SetBackMode(platform::BackgroundMode::Transparent);

  // Caption placement: one-line captions are centred vertically and placed
  // by alignment; a wrapped caption uses the matching text format.
  int32_t x = 0;
  int32_t y = 0;
  uint32_t format = 0;
  if (!s_caption.empty() && printed == nullptr) {
    const platform::TextSize extent = dc.TextExtent(s_caption);
    const int32_t cx = extent.width;
    const int32_t cy = extent.height;
    switch (caption_align) {
      case 0:
      case 4:
      case 7:
        format = kFormatLeft;
        x = n_left + 1;
        break;
      case 1:
      case 5:
      case 8:
        format = kFormatRight;
        x = n_left + w - cx - 6;
        break;
      case 2:
      case 3:
      case 6:
        format = kFormatCenter;
        x = n_left + (w - cx) / 2;
        break;
      default:
        break;
    }
    if (caption_align >= 0 && caption_align <= 8) y = n_top + (n_height - cy) / 2;
  }

  Rect r{n_left - 1, n_top - 2, n_left + w, n_top + n_height - 1};
  const Rect outer = r;
  if (frame == 1) {
    r = Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  } else {
    r.right += 2;
    r.top += 1;
  }

  if (!transpar) dc.TextOut(x, y, u"", platform::kTextOutOpaque | platform::kTextOutClipped, r);
  const Rect inner = r;

  // The frame comes last, one pixel wide around the background, so that
  // nothing of the box itself covers it: a caption's clip may reach below
  // the background when the box is drawn shorter than on paper, and the
  // frame's bottom is the grid's bottom line under its last row.
  const auto draw_frame = [&] {
    if (frame != 1) return;
    if (transpar) {
      dc.FrameRect(outer, Brush::Solid(platform::kBlack));
      return;
    }
    const Color saved = dc.SetBackColor(ToColor(module_->Replay.FrameColor));
    const Rect bands[] = {{outer.left, outer.top, outer.right, inner.top},
                          {outer.left, inner.bottom, outer.right, outer.bottom},
                          {outer.left, inner.top, inner.left, inner.bottom},
                          {inner.right, inner.top, outer.right, inner.bottom}};
    for (const Rect& band : bands) {
      // An opaque text-out of no text fills its rectangle.
      if (!band.empty()) {
        dc.TextOut(band.left, band.top, u"", platform::kTextOutOpaque | platform::kTextOutClipped,
                   band);
      }
    }
    dc.SetBackColor(saved);
  };

  if (printed != nullptr) {
    DrawPrintedCaption(s_caption, r, *printed, wr);
    draw_frame();
    dc.SetBackMode(platform::BackgroundMode::Opaque);
    return;
  }

  // The text rectangle.
  r.left += 4;
  r.right -= 2;
  r.bottom -= 2;
  if (frame == 0) r.right -= 2;

  if (wr) {
    dc.DrawText(s_caption, r, format);
  } else {
    // An opaque text-out paints the text rectangle's background even for a
    // transparent box.
    dc.TextOut(x + 3, y - 1, s_caption, platform::kTextOutOpaque | platform::kTextOutClipped, r);
  }
  draw_frame();
  dc.SetBackMode(platform::BackgroundMode::Opaque);
}

void OffScreenDC::DrawPrintedCaption(const std::u16string& caption, const Rect& box,
                                     const PrintedLayout& printed, bool wr) {
  platform::DeviceContext& dc = *memory_dc_;
  const double k = printed.scale;
  // The printer's clip on the surface, kept inside the box so the frame
  // stays whole. Below, it reaches the bottom of the box, which the surface
  // draws taller than the paper, so a last line's descenders are never cut
  // shorter than on paper.
  const Rect clip{
      std::max(box.left,
               static_cast<int32_t>(std::floor(printed.origin_x + printed.clip.left * k))),
      std::max(box.top, static_cast<int32_t>(std::floor(printed.origin_y + printed.clip.top * k))),
      std::min(box.right,
               static_cast<int32_t>(std::ceil(printed.origin_x + printed.clip.right * k)) + 1),
      std::max(box.bottom,
               static_cast<int32_t>(std::ceil(printed.origin_y + printed.clip.bottom * k)))};
  if (!wr) {
    // A one-line caption paints its rectangle's background even in a
    // transparent box, as the paper's opaque text-out does.
    dc.TextOut(clip.left, clip.top, u"", platform::kTextOutOpaque | platform::kTextOutClipped,
               clip);
  }
  dc.SetBackMode(platform::BackgroundMode::Transparent);
  platform::IgnoreError(dc.DrawTextScaled(caption, printed.text, printed.format, k,
                                          printed.origin_x, printed.origin_y, clip));
}

platform::Status OffScreenDC::BlastToScreen(int32_t left, int32_t top, int32_t& width,
                                            int32_t& height) {
  if (width == -1) width = width_;
  if (height == -1) height = height_;
  if (!memory_dc_ || !target_dc_) return platform::HostError::Of(platform::kErrInvalidCall);
  // Only the part of the rectangle that lies on the surface has pixels to
  // copy, and only the part on the target can receive them; the rest of the
  // target is left as it is.
  const Rect wanted{left, top, left + width, top + height};
  const Rect r{std::max(wanted.left, 0), std::max(wanted.top, 0),
               std::min({wanted.right, width_, target_dc_->WidthPx()}),
               std::min({wanted.bottom, height_, target_dc_->HeightPx()})};
  if (r.empty()) return platform::Status::Ok();
  return target_dc_->CopyFrom(r.left, r.top, r.width(), r.height(), *memory_dc_, r.left, r.top);
}

void OffScreenDC::Finale() {
  memory_dc_.reset();
  previous_font_ = platform::Font();
}

void OffScreenDC::DrawLine(float from_x, float from_y, float to_x, float to_y, float style,
                           int32_t bord_color, float t_width) {
  if (!memory_dc_) return;
  platform::DeviceContext& dc = *memory_dc_;
  if (from_x == to_x || from_y == to_y) {
    // An axis-parallel line is an opaque rectangle. Its end points are put in
    // ascending order first, so a line drawn right to left or bottom to top
    // covers the same pixels as the same line drawn the other way instead of
    // giving an empty rectangle.
    if (from_x == to_x) {
      if (to_y < from_y) std::swap(from_y, to_y);
    } else if (to_x < from_x) {
      std::swap(from_x, to_x);
    }
    Rect r;
    if (from_x == to_x) {
      r = Rect{NearestF(from_x - t_width), NearestF(from_y - 1.0f), NearestF(to_x), NearestF(to_y)};
    } else {
      r = Rect{NearestF(from_x - 1.0f), NearestF(from_y - t_width), NearestF(to_x + 1.0f),
               NearestF(to_y)};
    }
    PaintRect(r, ToColor(bord_color));
    return;
  }
  const platform::Pen old_pen =
      dc.SelectPen(platform::Pen::Solid(NearestF(t_width), ToColor(bord_color)));
  dc.MoveTo(NearestF(from_x), NearestF(from_y));
  dc.LineTo(NearestF(to_x), NearestF(to_y));
  dc.SelectPen(old_pen);
}

void OffScreenDC::Shape(int32_t t_left, int32_t st_top, int32_t t_width, int32_t t_height,
                        int32_t shape, int32_t backolor, int32_t back_style, int32_t border_color,
                        int32_t border_style, int32_t border_width, int32_t fill_style,
                        int32_t fill_color) {
  if (!memory_dc_) return;
  platform::DeviceContext& dc = *memory_dc_;
  // The gaps of hatched fills show the background colour. Every later item
  // sets the colour it paints with, so it needs no restoring here.
  dc.SetBackColor(ToColor(backolor));

  // The fill brush stays selected until the next shape replaces it. A fill
  // style without a brush (outside 0 to 7) keeps the brush of the last shape.
  if (fill_style == 1) {
    dc.SelectBrush(Brush::Hollow());
  } else if (fill_style == 0) {
    dc.SelectBrush(Brush::Solid(ToColor(fill_color)));
  } else if (fill_style >= 2 && fill_style <= 7) {
    dc.SelectBrush(
        Brush::Hatched(static_cast<platform::HatchStyle>(fill_style - 2), ToColor(fill_color)));
  }

  const platform::Pen old_pen =
      dc.SelectPen(platform::Pen::Solid(border_width, ToColor(border_color)));
  int32_t l = t_left;
  int32_t t = st_top;
  int32_t w = t_width;
  int32_t h = t_height;
  switch (shape) {
    case 0:
      dc.Rectangle(Rect{l, t, l + w, t + h});
      break;
    case 1: {
      const int32_t side = std::min(w, h);
      dc.Rectangle(Rect{l, t, l + side, t + side});
      break;
    }
    case 2:
      dc.Ellipse(Rect{l, t, l + w, t + h + 1});
      break;
    case 3:
      if (h > w) {
        t = Nearest(t + (h - w) / 2.0);
        h = w - 1;
        l = Nearest(l + 0.5);
      } else {
        l = Nearest(l + (w - h) / 2.0);
        w = h;
      }
      dc.Ellipse(Rect{l, t, l + w, t + h + 1});
      break;
    case 4:
      dc.RoundRect(Rect{l, t, l + w, t + h}, 8, 8);
      break;
    case 5:
      if (h > w) {
        t = Nearest(t + (h - w) / 2.0);
        h = w;
      } else {
        l = Nearest(l + (w - h) / 2.0);
        w = h;
      }
      dc.RoundRect(Rect{l, t, l + w, t + h}, 8, 8);
      break;
    default:
      break;
  }
  dc.SelectPen(old_pen);
}

void OffScreenDC::FillShape(int32_t t_left, int32_t st_top, int32_t t_width, int32_t t_height,
                            bool no_filled) {
  if (!memory_dc_) return;
  const Rect r{t_left, st_top, t_left + t_width, st_top + t_height};
  PaintRect(r, platform::kBlack);
  if (no_filled)
    PaintRect(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, platform::kWhite);
}

platform::Status OffScreenDC::Printpic(const platform::Picture& fo, double scalefactor,
                                       int32_t left, int32_t top) {
  if (!memory_dc_) return platform::HostError::Of(platform::kErrInvalidCall);
  const int32_t w = fo.width();
  const int32_t h = fo.height();
  // The screen's picture correction: slightly larger than the zoom, a little
  // more so vertically.
  HOST_ASSIGN_OR_RETURN(const int32_t target_w, platform::ToInt32(w * scalefactor * 16 / 15.9));
  HOST_ASSIGN_OR_RETURN(const int32_t target_h, platform::ToInt32(h * scalefactor * 16 / 15.8));
  return memory_dc_->StretchBlt(Rect{left, top, left + target_w, top + target_h}, fo,
                                Rect{0, 0, w, h});
}

platform::Rect RichTextRect(int32_t top, int32_t left_margin, int32_t bottom, int32_t box_left,
                            int32_t box_width, double zoom) {
  const int32_t left = left_margin + box_left - 20;
  return Rect{left, top + 80, left + platform::RoundToInt32(box_width * zoom), bottom};
}

platform::Result<platform::RichTextFormatted> OffScreenDC::CDRTF(const platform::ObjectRef& source,
                                                                 int32_t topi, int32_t lefi,
                                                                 int32_t t_height,
                                                                 int32_t next_char, bool render,
                                                                 const RichTextPlacement& at) {
  static const platform::MemberKey kBackColorKey(u"BackColor"), kLeftKey(u"Left"),
      kWidthKey(u"Width"), kHwndKey(u"hWnd");
  if (!memory_dc_) return platform::HostError::Of(platform::kErrInvalidCall);
  if (!source) return platform::HostError::Of(platform::kErrNoObject);
  HOST_ASSIGN_OR_RETURN(const int32_t back, platform::Read<int32_t>(source, kBackColorKey));
  memory_dc_->SetBackColor(ToColor(ResolveSysColor(back)));
  HOST_ASSIGN_OR_RETURN(int32_t left, platform::Read<int32_t>(source, kLeftKey));
  if (at.source_left) left = *at.source_left;
  HOST_ASSIGN_OR_RETURN(const int32_t width, platform::Read<int32_t>(source, kWidthKey));
  HOST_TRY(source->Get(kHwndKey));
  auto* formatter = dynamic_cast<platform::RichTextFormatter*>(source.get());
  if (formatter == nullptr) return platform::HostError::Of(platform::kErrMemberNotFound);

  platform::RichTextRange range;
  range.format_twips = RichTextRect(topi, lefi, t_height, left, width, at.zoom);
  range.zoom = at.zoom;
  range.page_twips = Rect{1000, 2500, 1440, t_height};
  range.first_char = next_char == kContinueRichText ? module_->Replay.RtfNextChar : next_char;
  range.last_char = -1;
  range.origin_px = platform::Point{at.origin_x, at.origin_y};
  range.twips_per_pixel = at.twips_per_pixel;
  HOST_ASSIGN_OR_RETURN(const platform::RichTextFormatted done,
                        formatter->FormatRange(*memory_dc_, range, render));
  module_->Replay.RtfNextChar = done.next_char;
  return done;
}

void OffScreenDC::Cls(int32_t ctl_width, int32_t ctl_height, int32_t colors, int32_t offset,
                      int32_t voffset) {
  if (!memory_dc_) return;
  memory_dc_->SetBackColor(ToColor(colors));
  memory_dc_->FillRect(Rect{offset, voffset, offset + ctl_width, voffset + ctl_height},
                       Brush::Solid(colors != 0 ? platform::kWhite : platform::kBlack));
}

}  // namespace newprev
