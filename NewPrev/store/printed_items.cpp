#include "NewPrev/store/printed_items.h"

#include <algorithm>

#include "NewPrev/state.h"
#include "platform/device/device_context.h"
#include "platform/device/printer.h"
#include "platform/device/text_layout.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"

namespace newprev {

namespace {

using platform::BackgroundMode;
using platform::DeviceContext;
using platform::Rect;
using platform::Status;

// Nearest whole number, halves to even.
int32_t Nearest(double x) { return platform::RoundToInt32(x); }

// Text formats of the three alignments: word break, tab expansion and no
// prefix processing; left-aligned text also keeps the font's external leading.
constexpr uint32_t kFormatLeft = platform::kDtNoPrefix | platform::kDtExternalLeading |
                                 platform::kDtExpandTabs | platform::kDtWordBreak |
                                 platform::kDtLeft;  // 2640
constexpr uint32_t kFormatRight = platform::kDtNoPrefix | platform::kDtExpandTabs |
                                  platform::kDtWordBreak | platform::kDtRight;  // 2130
constexpr uint32_t kFormatCentre = platform::kDtNoPrefix | platform::kDtExpandTabs |
                                   platform::kDtWordBreak | platform::kDtCenter;  // 2129

constexpr uint32_t kOpaqueClipped = platform::kTextOutOpaque | platform::kTextOutClipped;

// Paints a box's background: an opaque text-out of the blank line clipped to
// `r` at (x, y). The spaces themselves leave no mark unless the font draws an
// underline or a strike-out line through them, so a plain font fills the
// rectangle in the background colour directly; the platform would otherwise
// shape and write every space of the line into the document.
Status FillBackground(DeviceContext& dc, int32_t x, int32_t y, const std::u16string& blank,
                      const Rect& r) {
  const platform::Font& font = dc.CurrentFont();
  if (font.underline || font.strike_out) return dc.TextOut(x, y, blank, kOpaqueClipped, r);
  return dc.FillRect(r, platform::Brush::Solid(dc.BackColor()));
}

// The drawing of one box; the caller puts the background mode back.
Status DrawBox(DeviceContext& dc, PrintModule& module, const PrintedBox& box, double s) {
  const std::u16string& blank = module.Replay.BlankLine;
  // A wrapped caption places itself: the caption is measured only for one
  // line.
  const PrintedCaption place =
      PlacePrintedCaption(box, box.WordWrap ? platform::TextSize{} : dc.TextExtent(box.Caption), s);

  if (box.Transparent) dc.SetBackMode(BackgroundMode::Transparent);

  if (!box.Transparent) HOST_TRY(FillBackground(dc, box.Left - 3, box.Top, blank, place.box));

  Rect r = place.text;
  if (box.AccessKey >= 0) {
    // The access key is drawn by prefix processing, underlined. A one-line
    // caption is written at its point over its rectangle's background, as
    // the opaque text-out below writes it.
    const std::u16string marked = platform::MarkAccessKey(box.Caption, box.AccessKey);
    uint32_t format = place.format & ~platform::kDtNoPrefix;
    if (!box.WordWrap) {
      HOST_TRY(dc.FillRect(r, platform::Brush::Solid(dc.BackColor())));
      r = Rect{place.x, place.y, r.right, r.bottom};
      format = platform::kDtSingleLine | platform::kDtLeft | (format & platform::kDtRtlReading);
    }
    dc.SetBackMode(BackgroundMode::Transparent);
    HOST_TRY(dc.DrawText(marked, r, format));
  } else if (!box.WordWrap) {
    // An opaque text-out: the text rectangle takes the background colour even
    // in a transparent box.
    HOST_TRY(dc.TextOut(place.x, place.y, box.Caption,
                        kOpaqueClipped | (box.RightToLeft ? platform::kTextOutRtlReading : 0u), r));
  } else {
    dc.SetBackMode(BackgroundMode::Transparent);
    HOST_TRY(dc.DrawText(box.Caption, r, place.format));
  }

  // The frame comes last, as four bands around the background: the frame
  // band of a box is also the line between it and the box above or to its
  // left, and painted last it is covered by nothing of its own box. A
  // document viewed at a lower resolution than it was laid out for snaps
  // every filled rectangle to whole pixels; a thin band between two
  // background fills could snap away entirely there, while a band filled on
  // its own keeps at least one pixel.
  if (box.Frame == 1) {
    const Rect& frame = place.frame;
    const Rect& in = place.box;
    const Rect bands[] = {{frame.left, frame.top, frame.right, in.top},
                          {frame.left, in.bottom, frame.right, frame.bottom},
                          {frame.left, in.top, in.left, in.bottom},
                          {in.right, in.top, frame.right, in.bottom}};
    if (box.Transparent && box.FrameWidth <= 1) {
      HOST_TRY(dc.FrameRect(frame, platform::Brush::Solid(platform::kBlack)));
    } else if (box.Transparent) {
      // A wide outline: the bands in black.
      for (const Rect& band : bands) {
        if (!band.empty()) HOST_TRY(dc.FillRect(band, platform::Brush::Solid(platform::kBlack)));
      }
    } else {
      const platform::Color saved =
          dc.SetBackColor(static_cast<platform::Color>(module.Replay.FrameColor));
      Status framed = Status::Ok();
      for (const Rect& band : bands) {
        if (band.empty()) continue;
        framed = FillBackground(dc, 0, 0, blank, band);
        if (!framed) break;
      }
      dc.SetBackColor(saved);
      HOST_TRY(framed);
    }
  }
  return Status::Ok();
}

}  // namespace

PrintedCaption PlacePrintedCaption(const PrintedBox& box, platform::TextSize extent, double s) {
  const int32_t l = box.Left;
  const int32_t t = box.Top;
  const int32_t w = box.Width;
  const int32_t h = box.Height;
  PrintedCaption place;

  // Placement of a one-line caption, and the format of a wrapped one.
  int32_t x = 0;
  int32_t y = 0;
  switch (box.CaptionAlign) {
    case 0:
    case 4:
    case 7:
      x = l + 1;
      place.format = kFormatLeft;
      break;
    case 1:
    case 5:
    case 8:
      x = Nearest(l + w - 1 - extent.width - 11 * s);
      place.format = kFormatRight;
      break;
    case 2:
    case 3:
    case 6:
      x = l + (w - extent.width) / 2;
      place.format = kFormatCentre;
      break;
    default:
      break;
  }
  if (box.CaptionAlign >= 0 && box.CaptionAlign <= 8) y = t + (h - extent.height) / 2;
  if (box.RightToLeft) place.format |= platform::kDtRtlReading;

  Rect r{l, t, l + w, t + h};
  if (box.Frame == 1) {
    r.top = Nearest(t - s);
    // Below about 97 dots per inch the pen scale is under half a pixel and
    // would round every side of the frame to nothing: each side keeps at
    // least one printer pixel.
    r.top = std::min(r.top, t - 1);
    place.frame = r;
    r.bottom = std::min(Nearest(r.bottom - s), t + h - 1);
    r.left = std::max(Nearest(r.left + s), l + 1);
    r.right = std::min(Nearest(r.right - s), l + w - 1);
    r.top = std::max(Nearest(r.top + s), place.frame.top + 1);
    if (box.FrameWidth > 0) {
      // A wider frame keeps the background where it is and grows outward.
      const int32_t fw = box.FrameWidth;
      place.frame = Rect{std::min(place.frame.left, r.left - fw), std::min(place.frame.top, r.top - fw),
                         std::max(place.frame.right, r.right + fw),
                         std::max(place.frame.bottom, r.bottom + fw)};
    }
  }
  place.box = r;

  r.right = Nearest(r.right - 8 * s);
  if (!box.WordWrap) {
    r.top = Nearest(t - 5 * s);
  } else {
    r.bottom = Nearest(r.bottom + 3 * s);
    r.left = Nearest(r.left + 2 * s);
    r.right = Nearest(r.right + 7 * s);
  }
  r.right = Nearest(r.right + s);
  if (!box.WordWrap) {
    r.top = Nearest(r.top + 5 * s);
    r.right = Nearest(r.right + 5 * s);
  }
  place.text = r;
  place.x = Nearest(x + 4 * s);
  place.y = Nearest(y - 2 * s);
  return place;
}

Status PrnFillRect(platform::PrinterDevice& printer, PrintModule& module, const PrintedBox& box) {
  HOST_ASSIGN_OR_RETURN(DeviceContext * dc, printer.Dc());
  HOST_ASSIGN_OR_RETURN(double twips_per_pixel_x, printer.TwipsPerPixelX());
  const double s = 7.4 / twips_per_pixel_x;
  module.Geometry.PenScale = s;
  Status drawn = DrawBox(*dc, module, box, s);
  dc->SetBackMode(BackgroundMode::Opaque);
  return drawn;
}

Status PrnPicture(platform::PrinterDevice& printer, const platform::Picture& picture, double scale,
                  int32_t left, int32_t top) {
  const int32_t w = picture.width();
  const int32_t h = picture.height();
  HOST_ASSIGN_OR_RETURN(double twips_per_pixel_x, printer.TwipsPerPixelX());
  HOST_ASSIGN_OR_RETURN(double twips_per_pixel_y, printer.TwipsPerPixelY());
  HOST_ASSIGN_OR_RETURN(int32_t printed_w, platform::ToInt32(w * scale * 13.5 / twips_per_pixel_x));
  HOST_ASSIGN_OR_RETURN(int32_t printed_h, platform::ToInt32(h * scale * 14.6 / twips_per_pixel_y));
  HOST_TRY(printer.Print(u" "));
  if (w <= 0 || h <= 0) return Status::Ok();
  HOST_ASSIGN_OR_RETURN(DeviceContext * dc, printer.Dc());
  return dc->StretchBlt(Rect{left, top, left + printed_w, top + printed_h}, picture,
                        Rect{0, 0, w, h}, platform::RasterOp::SrcCopy);
}

}  // namespace newprev
