#include "NewPrev/renderers/print_check_option.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "NewPrev/control/pagora.h"
#include "NewPrev/job/print_job.h"
#include "NewPrev/renderers/caption_fit.h"
#include "NewPrev/renderers/check_glyphs.h"
#include "NewPrev/state.h"
#include "NewPrev/store/page_store.h"
#include "NewPrev/store/print_errors.h"
#include "platform/device/device_context.h"
#include "platform/device/picture_holder.h"
#include "platform/device/printer.h"
#include "platform/device/text_layout.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"

namespace newprev {

namespace {

using platform::HostError;
using platform::MemberKey;
using platform::ObjectRef;
using platform::Read;
using platform::Status;

const MemberKey kAlignment(u"Alignment");
const MemberKey kBackColor(u"BackColor");
const MemberKey kBold(u"Bold");
const MemberKey kCaption(u"Caption");
const MemberKey kFont(u"Font");
const MemberKey kForeColor(u"ForeColor");
const MemberKey kHeight(u"Height");
const MemberKey kItalic(u"Italic");
const MemberKey kName(u"Name");
const MemberKey kPicture(u"Picture");
const MemberKey kRightToLeft(u"RightToLeft");
const MemberKey kSize(u"Size");
const MemberKey kStrikethrough(u"Strikethrough");
const MemberKey kTag(u"Tag");
const MemberKey kUnderline(u"Underline");
const MemberKey kValue(u"Value");
const MemberKey kWidth(u"Width");

// The page must hold this many layout pixels below the control's top.
constexpr int32_t kRoomBelowTop = 34;
// The caption starts this many layout pixels right of the glyph.
constexpr double kCaptionGap = 14;
// The caption box is this many layout pixels higher than the control.
constexpr double kExtraHeight = 4;
// The glyphs are printed 13.5 twips a pixel, 15 pixels wide unless the
// image's own picture says otherwise.
constexpr double kGlyphTwipsPerPixel = 13.5;
constexpr int32_t kGlyphPixels = 15;

// Nearest whole number, halves to even.
int32_t Nearest(double x) { return platform::RoundToInt32(x); }

// The caption's font as the control's Font answers it.
struct CaptionFont {
  std::u16string name;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  double size = 0;
};

platform::Result<CaptionFont> ReadCaptionFont(const ObjectRef& control) {
  CaptionFont f;
  HOST_ASSIGN_OR_RETURN(ObjectRef font, Read<ObjectRef>(control, kFont));
  HOST_ASSIGN_OR_RETURN(f.name, Read<std::u16string>(font, kName));
  HOST_ASSIGN_OR_RETURN(f.bold, Read<bool>(font, kBold));
  HOST_ASSIGN_OR_RETURN(f.italic, Read<bool>(font, kItalic));
  HOST_ASSIGN_OR_RETURN(f.underline, Read<bool>(font, kUnderline));
  HOST_ASSIGN_OR_RETURN(f.strikethrough, Read<bool>(font, kStrikethrough));
  HOST_ASSIGN_OR_RETURN(float size, Read<float>(font, kSize));
  f.size = size;
  return f;
}

// The caption box is three quarters of the control's width, which holds
// most captions. One that the printed face needs more room for is not cut: a
// control one line high prints it on one line, as the form shows it, and a
// taller one wraps it within the control's caption area, as high as its lines
// need.
void FitCaptionBox(PrintJob& job, const CaptionFont& font, const std::u16string& caption,
                   double control_width_px, TextItem& text) {
  if (caption.empty()) return;
  const double tpp = job.module().Geometry.TwipsPerPixel;
  platform::FontSpec printed;
  printed.name = font.name;
  printed.size = static_cast<float>(text.FontSize);
  printed.bold = font.bold;
  printed.italic = font.italic;
  printed.underline = font.underline;
  printed.strikethrough = font.strikethrough;
  printed.weight = static_cast<int16_t>(font.bold ? 700 : 400);
  const CaptionDevice printer = PrinterOfJob(tpp / job.module().Geometry.PrnScale);
  const CaptionBox one_line = FitCaption(printed, caption, false, 0, printer);
  if (one_line.width_twips <= text.Width) return;
  const CaptionBox letter = FitCaption(printed, u"A", false, 0, printer);
  if (text.Height < 2 * letter.height_twips) {
    text.Width = one_line.width_twips;
    text.Height = std::max(text.Height, one_line.height_twips);
    return;
  }
  // The caption area: the control's width right of the glyph.
  text.Width = std::max(text.Width, Nearest((control_width_px - kCaptionGap) * tpp));
  const CaptionBox wrapped = FitCaption(printed, caption, true, text.Width, printer);
  text.Height = std::max(text.Height, wrapped.height_twips);
}

// The first error ends the rendering; the caller reports it.
Status Render(PrintJob& job) {
  PrintModule& module = job.module();
  PageStore& store = job.store();
  const ControlEntry& entry = job.Entry();
  const ObjectRef& control = entry.Control;
  const double tpp = module.Geometry.TwipsPerPixel;
  const double zoom = job.ZoomFactor;

  module.Replay.FrameColor = 0;

  platform::PrinterDevice* printer = platform::CurrentPrinters().Current();
  if (printer == nullptr) return HostError::Of(platform::kErrPrinter);
  HOST_ASSIGN_OR_RETURN(double printer_twips_y, printer->TwipsPerPixelY());
  const double t = printer_twips_y / 7.2;
  HOST_ASSIGN_OR_RETURN(double height, Read<double>(control, kHeight));
  const int32_t h = Nearest(height / tpp * zoom + kExtraHeight);

  job.AdvanceToControl();

  HOST_ASSIGN_OR_RETURN(std::u16string tag, Read<std::u16string>(control, kTag));
  if (job.CurrentY + kRoomBelowTop + job.FootMarginPx > module.Geometry.PagePixelHeight ||
      (job.CurrentIndex > 0 && tag == u"newpage")) {
    job.NewPage();
    if (job.StopRequested) return Status::Ok();
  }

  HOST_ASSIGN_OR_RETURN(int16_t alignment, Read<int16_t>(control, kAlignment));
  // A control that reads right to left (its own RightToLeft where it has
  // one, the form's otherwise) reads its Alignment mirrored, as the form
  // shows it: with 0 the glyph stands at its right edge and the caption,
  // right-aligned, ends 14 pixels left of the glyph's right edge; with 1 the
  // glyph stands at its left edge with the caption right of it.
  HOST_ASSIGN_OR_RETURN(bool right_to_left, Read<bool>(job.HostForm, kRightToLeft));
  platform::TryGet(right_to_left, control, kRightToLeft);
  const int16_t caption_align = right_to_left ? 1 : 0;
  const bool mirrored = right_to_left && alignment != 1;
  const int32_t box_off = alignment == 1 && !right_to_left
                              ? Nearest(entry.RightEdge / tpp * zoom - 20 * t)
                              : int32_t{0};
  // The glyph's left edge; the box offset is zoomed already. Mirrored, the
  // edge the glyph and the caption are measured from is the right one.
  const double x0 = job.ControlLeftPx() + box_off;
  const double mirror_right = job.ControlLeftPx() + entry.RightEdge / tpp * zoom;

  // A monochrome job prints black on white. In a colour job the caption box
  // is white, unless the caption itself is white: then it keeps the
  // control's background, as on the form.
  CaptionColors colors;
  if (job.ColorOutput == 2) {
    HOST_ASSIGN_OR_RETURN(int32_t fore, Read<int32_t>(control, kForeColor));
    HOST_ASSIGN_OR_RETURN(int32_t back, Read<int32_t>(control, kBackColor));
    colors = ReadableCaption(ResolveSysColor(fore), ResolveSysColor(back));
  }

  job.YieldIfDue();
  if (job.JobAborted()) return Status::Ok();

  HOST_ASSIGN_OR_RETURN(CaptionFont font, ReadCaptionFont(job.CurrentControl));
  HOST_ASSIGN_OR_RETURN(int16_t font_name, store.AddFontName(font.name));
  HOST_ASSIGN_OR_RETURN(std::u16string raw_caption, Read<std::u16string>(control, kCaption));
  // The caption as the form shows it: "&" prefixes taken out, the access key
  // underlined.
  platform::AccessKeyText shown = platform::StripAccessKey(raw_caption);
  const std::u16string caption = std::move(shown.text);
  HOST_ASSIGN_OR_RETURN(double width, Read<double>(control, kWidth));

  TextItem& text = store.AppendText();
  text.FontName = font_name;
  text.Bold = font.bold;
  text.Italic = font.italic;
  text.Underline = font.underline;
  text.Strikethrough = font.strikethrough;
  text.FontSize = font.size * zoom;
  text.Charset = 0;
  text.Weight = 0;
  text.ForeColor = colors.fore;
  text.BackColor = colors.back;
  text.FrameColor = module.Replay.FrameColor;
  text.Frame = 0;
  text.WordWrap = true;
  text.Transparent = false;
  text.HeightTag = 0;
  text.Caption = caption;
  text.CaptionAlign = caption_align;
  text.Left = Nearest((x0 + kCaptionGap) * tpp);
  text.Top = Nearest(job.CurrentY * tpp);
  text.Width = Nearest(width / tpp * zoom * 0.75 * tpp);
  text.Height = Nearest(h * tpp);
  text.RightToLeft = right_to_left;
  text.AccessKey = shown.access_key;
  FitCaptionBox(job, font, caption, width / tpp * zoom, text);
  if (mirrored) text.Left = Nearest((mirror_right - kCaptionGap) * tpp) - text.Width;

  if (caption.empty()) return Status::Ok();

  Pagora& pagora = job.control();
  Glyph glyph = Glyph::Optino;
  if (control->Implements(platform::ControlKind::CheckBox)) {
    HOST_ASSIGN_OR_RETURN(int16_t value, Read<int16_t>(control, kValue));
    glyph = value != 0 ? Glyph::Check : Glyph::Unchek;
  } else {
    HOST_ASSIGN_OR_RETURN(bool value, Read<bool>(control, kValue));
    glyph = value ? Glyph::Optyes : Glyph::Optino;
  }
  const ObjectRef* image = nullptr;
  switch (glyph) {
    case Glyph::Check:
      image = &pagora.Check();
      break;
    case Glyph::Unchek:
      image = &pagora.Unchek();
      break;
    case Glyph::Optyes:
      image = &pagora.Optyes();
      break;
    case Glyph::Optino:
      image = &pagora.Optino();
      break;
  }
  EnsureGlyphPicture(*image, glyph);
  HOST_ASSIGN_OR_RETURN(ObjectRef picture, Read<ObjectRef>(*image, kPicture));
  HOST_ASSIGN_OR_RETURN(int16_t picture_index, store.AddPictureObject(picture));

  double glyph_left = x0;
  if (mirrored) {
    // The glyph prints 13.5 twips a pixel of its picture.
    const std::shared_ptr<platform::Picture> pixels = platform::PictureOf(picture);
    const int32_t glyph_pixels = pixels ? pixels->width() : kGlyphPixels;
    glyph_left = mirror_right - glyph_pixels * kGlyphTwipsPerPixel / tpp;
  }

  PictureItem& item = store.AppendPicture();
  item.Picture = picture_index;
  item.Scale = 1.0;
  item.Left = static_cast<float>(glyph_left);
  item.Top = static_cast<float>(job.CurrentY);
  return Status::Ok();
}

}  // namespace

void PrintCheckOption(PrintJob& job) {
  if (!job.CurrentControl) return;
  if (Status s = Render(job); !s.ok()) ReportPrintError(job.module(), s.number(), s.error().message);
}

}  // namespace newprev
