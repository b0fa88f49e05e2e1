#include "NewPrev/renderers/print_frame.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "NewPrev/job/print_job.h"
#include "NewPrev/renderers/caption_fit.h"
#include "NewPrev/state.h"
#include "NewPrev/store/page_store.h"
#include "platform/device/device_context.h"
#include "platform/device/text_layout.h"
#include "platform/host/font.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"

namespace newprev {

namespace {

using platform::MemberKey;
using platform::ObjectRef;
using platform::TryGet;

const MemberKey kBackColor(u"BackColor");
const MemberKey kBorderStyle(u"BorderStyle");
const MemberKey kCaption(u"Caption");
const MemberKey kFont(u"Font");
const MemberKey kForeColor(u"ForeColor");
const MemberKey kHeight(u"Height");
const MemberKey kRightToLeft(u"RightToLeft");
const MemberKey kTag(u"Tag");

constexpr int32_t kWhite = 0xFFFFFF;
// The border in colour: a dark grey, which shows on white paper as on the
// screen (the lighter shadow grey of the screen's frames fades on paper).
constexpr int32_t kBorderGrey = 0x404040;
// The caption starts this many layout pixels right of the frame's left edge.
constexpr double kCaptionIndent = 6;

// Nearest whole number, halves to even.
int32_t Nearest(double x) { return platform::RoundToInt32(x); }

}  // namespace

void PrintFrame(PrintJob& job) {
  const ObjectRef& control = job.Entry().Control;
  if (!control) return;
  const ControlEntry& entry = job.Entry();
  PrintModule& module = job.module();
  const double tpp = module.Geometry.TwipsPerPixel;
  const double zoom = job.ZoomFactor;
  const int32_t page_height = module.Geometry.PagePixelHeight;

  job.AdvanceToControl();

  // A frame breaks, like a shape, when one line of text no longer fits below
  // its top, or when it asks for a new page.
  const double face_line = job.FaceLineHeight().value_or(0);
  std::u16string tag;
  TryGet(tag, control, kTag);
  if (face_line + job.CurrentY + job.FootMarginPx > page_height ||
      (job.CurrentIndex > 0 && tag == u"newpage")) {
    job.NewPage();
    job.AdvanceToControl();
    if (job.StopRequested) return;
  }
  if (face_line + job.TopMarginPx > job.CurrentY) {
    job.CurrentY = Nearest(job.TopMarginPx + face_line);
  }

  // A monochrome job prints black on white; a colour job the frame's own
  // text colour on the page's white, or on the frame's own background where
  // its text colour is white.
  const bool colour = job.ColorOutput == 2;
  int32_t fore = 0;
  int32_t back = kWhite;
  if (colour) {
    int32_t own_back = kWhite;
    if (TryGet(fore, control, kForeColor)) fore = ResolveSysColor(fore);
    if (TryGet(own_back, control, kBackColor)) own_back = ResolveSysColor(own_back);
    const CaptionColors readable = ReadableCaption(fore, own_back);
    fore = readable.fore;
    back = readable.back;
  }

  std::u16string raw_caption;
  TryGet(raw_caption, control, kCaption);
  // The caption as the form shows it: "&" prefixes taken out, the access key
  // underlined.
  const platform::AccessKeyText shown = platform::StripAccessKey(raw_caption);
  const std::u16string& caption = shown.text;
  platform::FontSpec font;
  ObjectRef font_object;
  const bool has_font = TryGet(font_object, control, kFont) && font_object;
  if (has_font) font = platform::ReadFontSpec(font_object);
  font.size = static_cast<float>(font.size * zoom);

  // The caption's box, sized to the caption on paper; the border runs
  // through the middle of its first line.
  const CaptionBox box = FitCaption(font, caption.empty() ? u" " : caption, false, 0,
                                    PrinterOfJob(tpp / module.Geometry.PrnScale));
  const double caption_height = box.height_twips / tpp;
  const double left = job.ControlLeftPx();
  const double border_top = job.CurrentY + caption_height / 2;

  int16_t border_style = 1;
  TryGet(border_style, control, kBorderStyle);
  double height = 0;
  if (border_style != 0 && TryGet(height, control, kHeight)) {
    // The border stops at the foot margin: the frame's controls that do not
    // fit continue on the next page without it.
    const double bottom = std::min(job.CurrentY + height / tpp * zoom,
                                   static_cast<double>(page_height - job.FootMarginPx));
    ShapeItem& border = job.store().AppendShape();
    border.Left = static_cast<float>(left);
    border.Top = static_cast<float>(border_top);
    border.Width = static_cast<float>(entry.RightEdge / tpp * zoom);
    border.Height = static_cast<float>(std::max(bottom - border_top, 0.0));
    border.Shape = 0;
    border.BackStyle = 0;
    border.BackColor = kWhite;
    border.FillStyle = 1;  // the controls inside show through
    border.FillColor = kWhite;
    border.BorderStyle = 1;
    border.BorderWidth = 1;
    border.BorderColor = colour ? kBorderGrey : 0;
  }

  if (caption.empty()) return;
  PageStore& store = job.store();
  std::optional<int16_t> font_name;
  if (auto r = store.AddFontName(font.name); r.ok()) font_name = *r;
  TextItem& t = store.AppendText();
  if (font_name) t.FontName = *font_name;
  t.Bold = font.bold;
  t.Italic = font.italic;
  t.Underline = font.underline;
  t.Strikethrough = font.strikethrough;
  t.FontSize = font.size;
  t.Charset = font.charset;
  t.Weight = font.weight;
  // On a right-to-left form the caption stands at the frame's right end.
  bool right_to_left = false;
  TryGet(right_to_left, job.HostForm, kRightToLeft);
  t.CaptionAlign = right_to_left ? 1 : 0;
  t.Caption = caption;
  t.ForeColor = fore;
  t.BackColor = back;
  t.FrameColor = 0;
  t.Frame = 0;
  t.WordWrap = true;
  t.Transparent = false;  // the caption interrupts the border
  t.HeightTag = 0;
  t.RightToLeft = job.ReadsRightToLeft(job.CurrentControl);
  t.AccessKey = shown.access_key;
  const double indent = kCaptionIndent * zoom;
  const double caption_left =
      right_to_left ? left + entry.RightEdge / tpp * zoom - indent - box.width_twips / tpp
                    : left + indent;
  t.Left = Nearest(caption_left * tpp);
  t.Top = Nearest(job.CurrentY * tpp);
  t.Width = box.width_twips;
  t.Height = box.height_twips;
}

}  // namespace newprev
