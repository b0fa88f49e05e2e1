#include "NewPrev/preview/page_painter.h"

#include <algorithm>

#include "NewPrev/preview/preview_state.h"
#include "NewPrev/state.h"
#include "NewPrev/store/printed_items.h"
#include "platform/device/picture.h"
#include "platform/device/picture_holder.h"
#include "platform/device/text_layout.h"
#include "platform/host/font.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"

namespace newprev {

namespace {

using platform::HostError;
using platform::Status;

int32_t Nearest(double x) { return platform::RoundToInt32(x); }

constexpr int32_t kWhiteFill = 0xFFFFFF;
constexpr int32_t kBlackFill = 0;

// Twips per layout pixel, the unit the printer scale converts from.
constexpr double kLayoutTwips = 14.7;

// Stored text boxes are slightly taller on screen than on paper: labels and
// text boxes at three-quarter size by 7 %, everything else by 9 %.
double HeightFactor(double zoom, int16_t height_tag) {
  return (zoom == 0.75 && height_tag == 100) ? 1.07 : 1.09;
}

class PagePainter {
 public:
  PagePainter(PreviewValues& values, PreviewPaintTarget& target, PrintModule& module)
      : v_(values), target_(target), module_(module), store_(module.Store) {}

  Status Paint();

 private:
  Status PaintItems(int16_t page);
  Status PaintPageItems(int16_t page);
  Status PaintText(const TextItem& t);
  void PaintLine(const LineItem& l);
  void PaintShape(const ShapeItem& s);
  Status PaintPicture(const PictureItem& q);
  void PaintRichText(const RichTextItem& r);

  OffScreenDC& surface() { return *v_.PreviewSurface; }

  PreviewValues& v_;
  PreviewPaintTarget& target_;
  PrintModule& module_;
  const PageStore& store_;
};

Status PagePainter::Paint() {
  const bool fit = v_.ZoomMode == 0;
  const int pages_to_draw = (fit && v_.TwoPages) ? 2 : 1;
  const int32_t canvas_width = v_.CanvasWidth > 0 ? v_.CanvasWidth : v_.SurfaceWidth;
  const int32_t canvas_height = v_.CanvasHeight > 0 ? v_.CanvasHeight : v_.SurfaceHeight;

  if (!v_.SurfaceReady || !v_.PreviewSurface || !v_.PreviewSurface->HasDc() ||
      v_.PreviewSurface->Width() != canvas_width || v_.PreviewSurface->Height() != canvas_height) {
    v_.PreviewSurface = std::make_unique<OffScreenDC>(target_.SurfaceFactory(), module_);
    if (Status s = v_.PreviewSurface->Initialize(target_.ViewDc(), canvas_width, canvas_height, 2);
        !s) {
      v_.PreviewSurface.reset();
      v_.SurfaceReady = false;
      return s;
    }
    v_.SurfaceReady = true;
  }

  // Two sheets side by side: the second one a gap right of the first, or,
  // in a right-to-left window, the first one on the right.
  const int32_t first_left = v_.PageLeft;
  const int32_t pitch = Nearest(v_.PreviewZoom * v_.SurfaceWidth) + kSheetGap;
  if (target_.RightToLeft() && pages_to_draw == 2) v_.PageLeft = first_left + pitch;

  // The desk around the sheets.
  const int32_t desk = target_.DeskColor();
  if (desk == kWhiteFill) {
    surface().Cls(canvas_width, canvas_height, kWhiteFill, 0, 0);
  } else {
    platform::IgnoreError(surface().memory_dc()->FillRect(
        platform::Rect{0, 0, canvas_width, canvas_height},
        platform::Brush::Solid(static_cast<platform::Color>(desk))));
  }

  for (int n = 0; n < pages_to_draw; ++n) {
    const int32_t p = v_.CurrentPage + n;
    if (p < 0 || p >= static_cast<int32_t>(store_.Pages().size())) {
      return HostError::Of(platform::kErrSubscript);
    }
    const double z = v_.PreviewZoom;
    // The dark edge: one pixel left of, two above, and two right of and
    // below the sheet.
    surface().Cls(Nearest(z * v_.SurfaceWidth + 3), Nearest(z * v_.SurfaceHeight + 4), kBlackFill,
                  v_.PageLeft - 1, v_.PageTop - 2);
    surface().Cls(Nearest(z * v_.SurfaceWidth), Nearest(z * v_.SurfaceHeight), kWhiteFill,
                  v_.PageLeft, v_.PageTop);
    if (Status s = PaintItems(static_cast<int16_t>(p)); !s) return s;

    if (v_.CurrentPage + 1 >= store_.PageCount()) break;
    // The place of the second page.
    v_.PageLeft = target_.RightToLeft() ? first_left : first_left + pitch;
  }
  return Status::Ok();
}

Status PagePainter::PaintItems(int16_t page) {
  // The page's positions start where the printer's do: at the corner of its
  // printable area, inside the sheet.
  const platform::PrintableMargins& margins = module_.Geometry.SheetMargins;
  const int32_t sheet_left = v_.PageLeft;
  const int32_t sheet_top = v_.PageTop;
  v_.PageLeft = sheet_left + Nearest(margins.left / kLayoutTwips * v_.PreviewZoom);
  v_.PageTop = sheet_top + Nearest(margins.top / kLayoutTwips * v_.PreviewZoom);
  const Status painted = PaintPageItems(page);
  v_.PageLeft = sheet_left;
  v_.PageTop = sheet_top;
  return painted;
}

Status PagePainter::PaintPageItems(int16_t page) {
  const PageEntry& entry = store_.Pages()[static_cast<size_t>(page)];
  const auto& items = store_.PageItems();
  if (entry.FirstItem < 0 || entry.EndItem > static_cast<int32_t>(items.size())) {
    return HostError::Of(platform::kErrSubscript);
  }
  // The first of the three items the page decoration closes a page with is
  // a blank white band over the header; the preview leaves it out.
  const int32_t header_band = entry.EndItem - 3;
  for (int32_t i = entry.FirstItem; i < entry.EndItem; ++i) {
    if (i == header_band) continue;
    const PageItem& item = items[static_cast<size_t>(i)];
    const auto index = static_cast<size_t>(item.Index);
    switch (item.Kind) {
      case ItemText:
        if (index >= store_.TextItems().size()) return HostError::Of(platform::kErrSubscript);
        if (Status s = PaintText(store_.TextItems()[index]); !s) return s;
        break;
      case ItemLine:
        if (index >= store_.LineItems().size()) return HostError::Of(platform::kErrSubscript);
        PaintLine(store_.LineItems()[index]);
        break;
      case ItemShape:
        if (index >= store_.ShapeItems().size()) return HostError::Of(platform::kErrSubscript);
        PaintShape(store_.ShapeItems()[index]);
        break;
      case ItemPicture:
        if (index >= store_.PictureItems().size()) return HostError::Of(platform::kErrSubscript);
        if (Status s = PaintPicture(store_.PictureItems()[index]); !s) return s;
        break;
      case ItemRichText:
        if (index >= store_.RichTextItems().size()) {
          return HostError::Of(platform::kErrSubscript);
        }
        PaintRichText(store_.RichTextItems()[index]);
        break;
      default:
        break;
    }
  }
  return Status::Ok();
}

Status PagePainter::PaintText(const TextItem& t) {
  const double z = v_.PreviewZoom;
  const double tpp = module_.Geometry.TwipsPerPixel;
  if (t.FontName < 0 || t.FontName >= store_.FontNameCount()) {
    return HostError::Of(platform::kErrSubscript);
  }
  // The printer this page is laid out for: its twips per pixel and the pen
  // scale of its text boxes.
  const double prn_scale = module_.Geometry.PrnScale > 0 ? module_.Geometry.PrnScale : 14.7 / 2.4;
  const double paper_tpp = kLayoutTwips / prn_scale;
  const int paper_dpi = std::max(1, Nearest(1440 / paper_tpp));
  const double s = 7.4 / paper_tpp;

  // The font as the printer gets it, in printer pixels: the caption is laid
  // out with it, so its lines break at the printer's words.
  platform::FontSpec font_spec;
  font_spec.name = store_.FontNames()[static_cast<size_t>(t.FontName)];
  font_spec.size = static_cast<float>(t.FontSize);
  font_spec.bold = t.Bold;
  font_spec.weight = static_cast<int16_t>(t.Bold ? 700 : 400);
  font_spec.italic = t.Italic;
  font_spec.underline = t.Underline;
  font_spec.strikethrough = t.Strikethrough;
  font_spec.charset = static_cast<int16_t>(Nearest(t.Charset));
  const platform::Font font = platform::Font::FromSpec(font_spec, paper_dpi);

  module_.Replay.FrameColor = t.FrameColor;
  surface().SetTextColor(t.ForeColor);
  surface().NFont(font);
  const double factor = HeightFactor(z, t.HeightTag);
  surface().SetBackColor(t.BackColor);

  // The box as the printer draws it, and where that puts the caption.
  PrintedBox printed;
  printed.Left = Nearest(t.Left / paper_tpp);
  printed.Top = Nearest(t.Top / paper_tpp);
  printed.Width = Nearest(t.Width / paper_tpp);
  printed.Height = Nearest(t.Height / paper_tpp);
  printed.Caption = t.Caption;
  printed.CaptionAlign = t.CaptionAlign;
  printed.Frame = t.Frame;
  printed.WordWrap = t.WordWrap;
  printed.Transparent = t.Transparent;
  printed.RightToLeft = t.RightToLeft;
  printed.AccessKey = t.AccessKey;
  platform::DeviceContext* dc = surface().memory_dc();
  if (dc == nullptr) return HostError::Of(platform::kErrInvalidCall);
  const PrintedCaption place = PlacePrintedCaption(
      printed, t.WordWrap ? platform::TextSize{} : dc->TextExtent(t.Caption), s);

  // A printer pixel on the surface.
  PrintedLayout layout;
  layout.scale = paper_tpp / tpp * z;
  layout.origin_x = v_.PageLeft;
  layout.origin_y = v_.PageTop;
  layout.format = place.format;
  if (t.WordWrap) {
    layout.text = place.text;
  } else {
    // One line written at the printer's point, clipped to its rectangle.
    layout.text = platform::Rect{place.x, place.y, place.x + (1 << 20), place.y + (1 << 20)};
    layout.format = platform::kDtSingleLine | platform::kDtNoPrefix | platform::kDtNoClip |
                    (place.format & platform::kDtRtlReading);
  }
  // The access key is drawn by prefix processing, underlined.
  const std::u16string marked =
      t.AccessKey >= 0 ? platform::MarkAccessKey(t.Caption, t.AccessKey) : std::u16string();
  if (t.AccessKey >= 0) layout.format &= ~platform::kDtNoPrefix;
  layout.clip = place.text;
  surface().FillRect(Nearest(t.Left / tpp * z + v_.PageLeft), Nearest(t.Top / tpp * z + v_.PageTop),
                     Nearest(t.Width / tpp * z), Nearest(t.Height / tpp * z * factor),
                     t.AccessKey >= 0 ? marked : t.Caption, t.CaptionAlign, t.Frame, t.WordWrap,
                     t.Transparent, &layout);
  return Status::Ok();
}

void PagePainter::PaintLine(const LineItem& l) {
  const double z = v_.PreviewZoom;
  surface().DrawLine(
      static_cast<float>(l.X1 * z + v_.PageLeft), static_cast<float>(l.Y1 * z + v_.PageTop),
      static_cast<float>(l.X2 * z + v_.PageLeft), static_cast<float>(l.Y2 * z + v_.PageTop),
      l.BorderStyle, l.BorderColor, static_cast<float>(l.BorderWidth * z));
}

void PagePainter::PaintShape(const ShapeItem& s) {
  const double z = v_.PreviewZoom;
  surface().Shape(Nearest(s.Left * z + v_.PageLeft), Nearest(s.Top * z + v_.PageTop),
                  Nearest(s.Width * z), Nearest(s.Height * z), Nearest(s.Shape), s.BackColor,
                  Nearest(s.BackStyle), s.BorderColor, Nearest(s.BorderStyle),
                  Nearest(s.BorderWidth * z), Nearest(s.FillStyle), s.FillColor);
}

Status PagePainter::PaintPicture(const PictureItem& q) {
  const double z = v_.PreviewZoom;
  if (q.Picture < 0 || q.Picture >= store_.PictureObjectCount()) {
    return HostError::Of(platform::kErrSubscript);
  }
  const std::shared_ptr<platform::Picture> picture =
      platform::PictureOf(store_.PictureObjects()[static_cast<size_t>(q.Picture)]);
  target_.HoldPicture(picture);
  // A picture object that holds no pixels leaves nothing to draw.
  if (!picture) return Status::Ok();
  return surface().Printpic(*picture, z, Nearest(q.Left * z + v_.PageLeft),
                            Nearest(q.Top * z + v_.PageTop));
}

void PagePainter::PaintRichText(const RichTextItem& r) {
  // The slice's text is laid out again from the box it was measured from, on
  // the sheet. A box that cannot be read leaves the slice blank.
  const platform::ObjectRef& source = r.Source ? r.Source : module_.Replay.RichTextSource;
  if (source) {
    // At the scale of the page's text boxes, from the sheet's corner.
    RichTextPlacement at;
    if (r.Source) {
      at.source_left = r.SourceLeft;
      at.zoom = r.Zoom;
    }
    at.origin_x = v_.PageLeft;
    at.origin_y = v_.PageTop;
    at.twips_per_pixel = module_.Geometry.TwipsPerPixel / v_.PreviewZoom;
    platform::IgnoreError(surface().CDRTF(source, r.Top, r.Left, r.Bottom, r.FirstChar, true, at));
  }
}

}  // namespace

CanvasSize CanvasFor(const PreviewValues& values, double zoom, int pages) {
  const int32_t sheet_width = Nearest(zoom * values.SurfaceWidth);
  const int32_t sheet_height = Nearest(zoom * values.SurfaceHeight);
  CanvasSize size;
  size.width = 2 * values.PageLeft + pages * sheet_width + (pages - 1) * kSheetGap + 2;
  size.height = 2 * values.PageTop + sheet_height + 2;
  return size;
}

bool PageHasRichText(const PageStore& store, int16_t page) {
  if (page < 0 || page >= store.PageCount()) return false;
  for (const PageItem& item : store.ItemsOfPage(page)) {
    if (item.Kind == ItemRichText) return true;
  }
  return false;
}

platform::Status PrintPage(PreviewValues& values, PreviewPaintTarget& target, PrintModule& module) {
  return PagePainter(values, target, module).Paint();
}

platform::Status PrintPage(PreviewPaintTarget& target) {
  return PrintPage(PreviewState(), target, Module());
}

}  // namespace newprev
