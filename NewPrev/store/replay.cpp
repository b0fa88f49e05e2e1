#include "NewPrev/store/replay.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "NewPrev/state.h"
#include "NewPrev/store/offscreen_dc.h"
#include "NewPrev/store/page_store.h"
#include "NewPrev/store/print_errors.h"
#include "NewPrev/store/printed_items.h"
#include "platform/device/picture_holder.h"
#include "platform/device/printer.h"
#include "platform/host/font.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/ui/ui.h"

namespace newprev {

namespace {

using platform::BackgroundMode;
using platform::Brush;
using platform::Color;
using platform::DeviceContext;
using platform::HostError;
using platform::Pen;
using platform::PrinterDevice;
using platform::Rect;
using platform::Status;

const platform::MemberKey kHwnd(u"hWnd");
const platform::MemberKey kLeft(u"Left");
const platform::MemberKey kWidth(u"Width");

// Half a point in twips: the thinnest line that prints.
constexpr double kHalfPointTwips = 10;

// A rich-text slice continues where the previous one stopped.
constexpr int32_t kContinueRichText = -999;

// Nearest whole number, halves to even.
int32_t Nearest(double x) { return platform::RoundToInt32(x); }

// A record colour as a device colour; a system colour reference that reached
// the store unresolved prints as the colour it names.
Color DeviceColor(int32_t color) {
  if (color < 0) return platform::SysColor(SysColorIndex(color));
  return static_cast<Color>(color);
}

// The pen style of a border style number: 1 solid .. 5 dash-dot-dot; 0 and 6
// are the null pen.
int32_t PenStyleOf(int32_t border_style) {
  const int32_t style = border_style - 1;
  return style == -1 ? static_cast<int32_t>(platform::PenStyle::Null) : style;
}

// The replay of the whole store onto one printer document.
class PrinterReplay {
 public:
  PrinterReplay(PrinterDevice& printer, PrintModule& module, size_t first, size_t last)
      : printer_(printer), module_(module), store_(module.Store), first_(first), last_(last) {}

  // The first failure that ended the replay; `reported` tells whether the
  // user has been told already.
  struct Outcome {
    Status status;
    bool reported = false;
  };

  Outcome Run() {
    auto twips_per_pixel = printer_.TwipsPerPixelX();
    if (!twips_per_pixel) return {twips_per_pixel.status()};
    module_.Geometry.TwipsPerPixel = *twips_per_pixel;

    if (!PrnStartDoc(printer_)) return {HostError::Of(platform::kErrPrinter), true};
    Yield();

    const auto& pages = store_.Pages();
    for (size_t p = first_; p < pages.size() && p <= last_; ++p) {
      if (p > first_) {
        font_set_ = false;
        if (Status s = printer_.NewPage(); !s) return {s};
        if (Status s = printer_.Print(u" "); !s) return {s};
      }
      for (const PageItem& item : store_.ItemsOfPage(static_cast<int16_t>(p))) {
        if (Status s = ReplayItem(item); !s) return {s};
        Yield();
      }
    }
    return {printer_.EndDoc()};
  }

 private:
  // Yields when some milliseconds have passed since the replay last did.
  void Yield() { yield_(); }

  // Layout pixels to printer pixels.
  int32_t Scaled(float layout_pixels) const {
    return Nearest(layout_pixels * module_.Geometry.PrnScale);
  }
  // A line, border or frame `layout_width` layout pixels wide prints as wide,
  // relative to the page, as the preview shows it at full size (printers of
  // 600 dots per inch and more would otherwise print hairlines), and never
  // thinner than half a point. The stored width itself is left as it is.
  int32_t PaperLineWidth(double layout_width) const {
    const double half_point = kHalfPointTwips / module_.Geometry.TwipsPerPixel;
    return std::max(Nearest(layout_width * module_.Geometry.PrnScale), Nearest(half_point));
  }
  // Twips to printer pixels.
  int32_t FromTwips(int32_t twips) const { return Nearest(twips / module_.Geometry.TwipsPerPixel); }

  template <class Records>
  static platform::Result<const typename Records::value_type*> At(const Records& records,
                                                                  int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= records.size()) {
      return HostError::Of(platform::kErrSubscript);
    }
    return &records[static_cast<size_t>(index)];
  }

  Status ReplayItem(const PageItem& item) {
    // Other items may draw with fonts of their own.
    if (item.Kind != ItemText) font_set_ = false;
    switch (item.Kind) {
      case ItemText: {
        HOST_ASSIGN_OR_RETURN(const TextItem* t, At(store_.TextItems(), item.Index));
        return ReplayText(*t);
      }
      case ItemLine: {
        HOST_ASSIGN_OR_RETURN(const LineItem* l, At(store_.LineItems(), item.Index));
        return PrnLine(printer_, Scaled(l->X1), Scaled(l->Y1), Scaled(l->X2), Scaled(l->Y2),
                       Nearest(l->BorderStyle), l->BorderColor, PaperLineWidth(l->BorderWidth));
      }
      case ItemShape: {
        HOST_ASSIGN_OR_RETURN(const ShapeItem* h, At(store_.ShapeItems(), item.Index));
        PrintedShape shape;
        shape.Left = Scaled(h->Left);
        shape.Top = Scaled(h->Top);
        shape.Width = Scaled(h->Width);
        shape.Height = Scaled(h->Height);
        shape.Shape = Nearest(h->Shape);
        shape.BackColor = h->BackColor;
        shape.BackStyle = Nearest(h->BackStyle);
        shape.BorderColor = h->BorderColor;
        shape.BorderStyle = Nearest(h->BorderStyle);
        shape.BorderWidth = PaperLineWidth(h->BorderWidth);
        shape.FillStyle = Nearest(h->FillStyle);
        shape.FillColor = h->FillColor;
        return PrnShape(printer_, module_, shape);
      }
      case ItemPicture: {
        HOST_ASSIGN_OR_RETURN(const PictureItem* q, At(store_.PictureItems(), item.Index));
        HOST_ASSIGN_OR_RETURN(const platform::ObjectRef* object,
                              At(store_.PictureObjects(), q->Picture));
        // The record's own scale is not applied on paper.
        const std::shared_ptr<platform::Picture> picture = platform::PictureOf(*object);
        if (!picture) return Status::Ok();  // an object without pixels prints nothing
        return PrnPicture(printer_, *picture, 1.0, Scaled(q->Left), Scaled(q->Top));
      }
      case ItemRichText: {
        HOST_ASSIGN_OR_RETURN(const RichTextItem* r, At(store_.RichTextItems(), item.Index));
        // Each slice prints from the box it was measured from.
        const platform::ObjectRef& source = r->Source ? r->Source : module_.Replay.RichTextSource;
        if (!source) return Status::Ok();
        return PrnRichText(printer_, module_, source, r->Top, r->Left, r->Bottom, r->FirstChar,
                           r->Source ? std::optional<int32_t>(r->SourceLeft) : std::nullopt,
                           r->Source ? r->Zoom : 1.0);
      }
      default:
        return Status::Ok();  // an unknown kind is skipped
    }
  }

  // The font fields of the text record the printer's font was last set from,
  // while nothing else has been printed since.
  struct FontKey {
    int16_t name;
    bool bold, italic, strikethrough, underline;
    double size;
    float charset;
    friend bool operator==(const FontKey&, const FontKey&) = default;
  };

  Status ReplayText(const TextItem& t) {
    const FontKey key{t.FontName,  t.Bold,     t.Italic, t.Strikethrough,
                      t.Underline, t.FontSize, t.Charset};
    // The commonest run of items, a table's cells, shares one font: setting
    // it again would change nothing.
    if (!font_set_ || !(last_font_ == key)) HOST_TRY(SetFont(t));
    last_font_ = key;
    font_set_ = true;
    module_.Replay.FrameColor = t.FrameColor;

    // The box prints in its own colours, as the preview shows it, so that no
    // colour left by an earlier item carries over.
    HOST_ASSIGN_OR_RETURN(DeviceContext * dc, printer_.Dc());
    dc->SetTextColor(DeviceColor(t.ForeColor));
    dc->SetBackColor(DeviceColor(t.BackColor));

    PrintedBox box;
    box.Left = FromTwips(t.Left);
    box.Top = FromTwips(t.Top);
    box.Width = FromTwips(t.Width);
    box.Height = FromTwips(t.Height);
    box.Caption = t.Caption;
    box.CaptionAlign = t.CaptionAlign;
    box.Frame = t.Frame;
    // The frame is one layout pixel wide, as the preview draws it.
    box.FrameWidth = PaperLineWidth(1);
    box.WordWrap = t.WordWrap;
    box.Transparent = t.Transparent;
    box.RightToLeft = t.RightToLeft;
    box.AccessKey = t.AccessKey;
    return PrnFillRect(printer_, module_, box);
  }

  Status SetFont(const TextItem& t) {
    HOST_ASSIGN_OR_RETURN(const std::u16string* face, At(store_.FontNames(), t.FontName));
    platform::FontSpec font;
    font.bold = t.Bold;
    font.weight = t.Bold ? 700 : 400;
    font.italic = t.Italic;
    font.name = *face;
    font.size = static_cast<float>(t.FontSize);
    font.strikethrough = t.Strikethrough;
    font.underline = t.Underline;
    font.charset = static_cast<int16_t>(Nearest(t.Charset));
    return printer_.SetFont(font);
  }

  PrinterDevice& printer_;
  PrintModule& module_;
  const PageStore& store_;
  size_t first_;
  size_t last_;
  platform::PacedYield yield_;
  FontKey last_font_{};
  bool font_set_ = false;
};

}  // namespace

void PrintStoredPages() { PrintStoredPages(0, INT16_MAX); }

void PrintStoredPages(int16_t first, int16_t last) {
  PrintModule& module = Module();
  PrinterDevice* printer = platform::CurrentPrinters().Current();
  if (printer == nullptr) {
    ReportPrintError(module, platform::kErrPrinter);
    return;
  }
  const PrinterReplay::Outcome outcome =
      PrinterReplay(*printer, module, static_cast<size_t>(std::max<int16_t>(first, 0)),
                    static_cast<size_t>(std::max<int16_t>(last, 0)))
          .Run();
  if (outcome.status.ok()) return;
  // A replay that stopped part way leaves no half document behind.
  CancelPrintJob();
  if (!outcome.reported) {
    ReportPrintError(module, outcome.status.number(), outcome.status.error().message);
  }
}

bool PrnStartDoc(PrinterDevice& printer) {
  const Status started = printer.Print(u" ");
  if (started.ok()) return true;
  // The printer's own words say what to mend (a folder that is missing, a
  // file that is read-only, a queue that is stopped).
  std::u16string text = u"The printer is not ready: the document cannot be started.";
  if (!started.error().message.empty()) text += u"\n" + started.error().message;
  platform::CurrentUi().MessageBox(text, platform::MessageIcon::Critical);
  platform::IgnoreError(printer.KillDoc());
  return false;
}

LineBrushCache& PrinterLineBrush() { return Module().Replay.LineBrushes; }

Status PrnLine(PrinterDevice& printer, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
               int32_t style, int32_t color, int32_t width) {
  HOST_ASSIGN_OR_RETURN(DeviceContext * dc_pointer, printer.Dc());
  DeviceContext& dc = *dc_pointer;

  if (x1 == x2 || y1 == y2) {
    // Horizontal lines grow downward from the line, vertical ones (and
    // points) to its left. A line drawn right to left or bottom to top prints
    // as the same line drawn the other way.
    Rect r;
    if (x1 != x2) {
      r = {std::min(x1, x2) - 1, y1, std::max(x1, x2), y2 + width};
    } else {
      r = {x1 - width, std::min(y1, y2), x2, std::max(y1, y2) - 1};
    }
    LineBrushCache& cache = PrinterLineBrush();
    if (!cache.LineBrush || color != cache.LineBrushColor) {
      cache.LineBrush = Brush::Solid(DeviceColor(color));
      ++cache.BrushesMade;
    }
    HOST_TRY(dc.FillRect(r, *cache.LineBrush));
    cache.LineBrushColor = color;
    return Status::Ok();
  }

  const Pen previous = dc.SelectPen(Pen::FromStyle(PenStyleOf(style), width, DeviceColor(color)));
  dc.MoveTo(x1, y1);
  const Status drawn = dc.LineTo(x2, y2);
  dc.SelectPen(previous);
  return drawn;
}

Status PrnShape(PrinterDevice& printer, const PrintModule& module, const PrintedShape& shape) {
  HOST_ASSIGN_OR_RETURN(const double twips_per_pixel_y, printer.TwipsPerPixelY());
  HOST_ASSIGN_OR_RETURN(DeviceContext * dc_pointer, printer.Dc());
  DeviceContext& dc = *dc_pointer;
  const double t = twips_per_pixel_y / 7.2;
  const double s = module.Geometry.PenScale;

  // A transparent shape paints the gaps of its hatch and border in its back
  // colour; the device gets its own colour and mode back afterwards, so later
  // items do not inherit them.
  const Color saved_back_color = dc.BackColor();
  const BackgroundMode saved_back_mode = dc.BackMode();
  if (shape.BackStyle == 0) {
    dc.SetBackMode(BackgroundMode::Opaque);
    dc.SetBackColor(DeviceColor(shape.BackColor));
  }

  const Pen previous_pen = dc.SelectPen(Pen::FromStyle(
      PenStyleOf(shape.BorderStyle), shape.BorderWidth, DeviceColor(shape.BorderColor)));
  const Brush previous_brush = dc.CurrentBrush();
  if (shape.FillStyle == 0) {
    dc.SelectBrush(Brush::Solid(DeviceColor(shape.FillColor)));
  } else if (shape.FillStyle == 1) {
    dc.SelectBrush(Brush::Hollow());
  } else if (shape.FillStyle >= 2 && shape.FillStyle <= 7) {
    dc.SelectBrush(Brush::Hatched(static_cast<platform::HatchStyle>(shape.FillStyle - 2),
                                  DeviceColor(shape.FillColor)));
  }

  int32_t l = shape.Left;
  int32_t top = shape.Top;
  int32_t w = shape.Width;
  int32_t h = shape.Height;
  // A square, circle or rounded square is centred in the shape's box.
  auto centre_square = [&] {
    if (h > w) {
      top = Nearest(top + (h - w) / 2.0);
      h = w;
    } else {
      l = Nearest(l + (w - h) / 2.0);
      w = h;
    }
  };
  Status drawn = Status::Ok();
  switch (shape.Shape) {
    case 0:
    case 1: {
      if (shape.Shape == 1) w = h = std::min(w, h);
      const int32_t left = Nearest(l - 2 * s);
      drawn = dc.Rectangle(Rect{left, top, left + w, top + h});
      break;
    }
    case 2:
    case 3:
      if (shape.Shape == 3) centre_square();
      drawn = dc.Ellipse(Rect{l, Nearest(top + 3 * s), l + w, Nearest(top + h - s)});
      break;
    case 4:
    case 5:
      if (shape.Shape == 5) centre_square();
      drawn = dc.RoundRect(Rect{l, Nearest(top - 7 * t), l + w, Nearest(top + h - 7 * t)}, 8, 8);
      break;
    default:
      break;
  }

  dc.SelectPen(previous_pen);
  dc.SelectBrush(previous_brush);
  dc.SetBackColor(saved_back_color);
  dc.SetBackMode(saved_back_mode);
  return drawn;
}

Status PrnRichText(PrinterDevice& printer, PrintModule& module, const platform::ObjectRef& source,
                   int32_t top, int32_t left, int32_t bottom, int32_t first_char,
                   std::optional<int32_t> source_left, double zoom) {
  if (!source) return HostError::Of(platform::kErrNoObject);
  HOST_ASSIGN_OR_RETURN(int32_t box_left, platform::Read<int32_t>(source, kLeft));
  if (source_left) box_left = *source_left;
  HOST_ASSIGN_OR_RETURN(int32_t source_width, platform::Read<int32_t>(source, kWidth));
  HOST_TRY(source->Get(kHwnd));
  auto* formatter = dynamic_cast<platform::RichTextFormatter*>(source.get());
  if (formatter == nullptr) return HostError::Of(platform::kErrMemberNotFound);

  // The rectangle is in twips of the page, as on the preview surface; the
  // layout turns it into the printer's pixels.
  platform::RichTextRange range;
  range.format_twips = RichTextRect(top, left, bottom, box_left, source_width, zoom);
  range.zoom = zoom;
  range.page_twips = Rect{1000, 2500, 1440, bottom};
  range.first_char = first_char == kContinueRichText ? module.Replay.RtfNextChar : first_char;
  range.last_char = -1;
  HOST_ASSIGN_OR_RETURN(DeviceContext * dc, printer.Dc());
  HOST_ASSIGN_OR_RETURN(const platform::RichTextFormatted done,
                        formatter->FormatRange(*dc, range, true));
  module.Replay.RtfNextChar = done.next_char;
  return Status::Ok();
}

}  // namespace newprev
