#include "NewPrev/renderers/print_text_control.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "NewPrev/control/pagora.h"
#include "NewPrev/job/print_job.h"
#include "NewPrev/job/walker.h"
#include "NewPrev/renderers/caption_fit.h"
#include "NewPrev/state.h"
#include "NewPrev/store/page_store.h"
#include "platform/device/device_context.h"
#include "platform/device/text_layout.h"
#include "platform/device/text_metrics.h"
#include "platform/host/font.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"

namespace newprev {

namespace {

using platform::MemberKey;
using platform::ObjectRef;
using platform::TryAssign;
using platform::TryGet;

const MemberKey kAlignment(u"Alignment");
const MemberKey kAutoSize(u"AutoSize");
const MemberKey kBackColor(u"BackColor");
const MemberKey kBackStyle(u"BackStyle");
const MemberKey kBorderStyle(u"BorderStyle");
const MemberKey kCaption(u"Caption");
const MemberKey kUseMnemonic(u"UseMnemonic");
const MemberKey kFont(u"Font");
const MemberKey kForeColor(u"ForeColor");
const MemberKey kHeight(u"Height");
const MemberKey kHwnd(u"hWnd");
const MemberKey kMultiLine(u"MultiLine");
const MemberKey kRightToLeft(u"RightToLeft");
const MemberKey kSendMessage(u"SendMessage");
const MemberKey kTag(u"Tag");
const MemberKey kText(u"Text");
const MemberKey kWidth(u"Width");
const MemberKey kWordWrap(u"WordWrap");

// Edit-control messages: the number of lines, the first character of a line.
constexpr int32_t kEmGetLineCount = 186;
constexpr int32_t kEmLineIndex = 187;
// Text is measured as on the screen.
constexpr int kMeasureDpi = 96;
// Items of this renderer carry this height tag (the preview's height rule).
constexpr int16_t kTextControlHeightTag = 100;

// Nearest whole number, halves to even.
int32_t Nearest(double x) { return platform::RoundToInt32(x); }

// Whether a colour shows on white paper: its contrast with white (the ratio
// of their relative luminances, each plus 0.05) reaches 1.5. White, pale
// yellow and pale grey do not.
bool ShowsOnWhite(int32_t color) {
  const auto linear = [](int32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double luminance = 0.2126 * linear(color & 0xFF) + 0.7152 * linear((color >> 8) & 0xFF) +
                           0.0722 * linear((color >> 16) & 0xFF);
  return 1.05 / (luminance + 0.05) >= 1.5;
}

int32_t FloorDiv(double a, int32_t b) { return static_cast<int32_t>(std::floor(a / b)); }

class TextControlRenderer {
 public:
  explicit TextControlRenderer(PrintJob& job)
      : job_(job),
        module_(job.module()),
        control_(job.CurrentControl),
        kind_(ClassifyControl(*control_)),
        tpp_(module_.Geometry.TwipsPerPixel),
        zoom_(job.ZoomFactor) {}

  void Run() {
    const int32_t page_height = module_.Geometry.PagePixelHeight;

    double height = 0;
    TryGet(height, control_, kHeight);
    scaled_height_ = height / tpp_ * zoom_;
    module_.Replay.FrameColor = 0;
    int32_t h = Nearest(scaled_height_ - 2);

    // The control's own border, when the job frames text.
    if (kind_ != PrintKind::ComboBox) {
      int16_t border = 0;
      TryGet(border, control_, kBorderStyle);
      frame_ = job_.control().BorderText() ? border : int16_t{0};
    }

    if (kind_ == PrintKind::Label || kind_ == PrintKind::TextBox) {
      TryGet(align_, control_, kAlignment);
    } else {
      bool right_to_left = false;
      TryGet(right_to_left, job_.HostForm, kRightToLeft);
      align_ = right_to_left ? 1 : 0;
    }
    right_to_left_ = job_.ReadsRightToLeft(control_);

    job_.AdvanceToControl();

    std::u16string tag;
    TryGet(tag, control_, kTag);
    // The control's height on the page is zoomed, like its place.
    if (scaled_height_ + job_.CurrentY + job_.FootMarginPx > page_height ||
        (tag == u"newpage" && job_.CurrentIndex > 0)) {
      job_.NewPage();
      if (job_.StopRequested) return;
    }

    // Clear of the page's top title line: one line of the control's own face.
    const double clearance = job_.FaceLineHeight().value_or(0);
    if (job_.TopMarginPx + clearance > job_.CurrentY) {
      job_.CurrentY = Nearest(job_.TopMarginPx + clearance);
    }

    if (job_.ColorOutput == 2) {
      if (TryGet(back_color_, control_, kBackColor)) back_color_ = ResolveSysColor(back_color_);
      if (TryGet(fore_color_, control_, kForeColor)) fore_color_ = ResolveSysColor(fore_color_);
    }

    ReadFont();
    const bool has_text = TryGet(text_, control_, kText);
    if (!job_.JobAborted() && has_text) {
      // The height of the font's line, whatever the text: a long text is not
      // measured across for it.
      line_height_ = platform::SystemTextMetrics().Extent(font_, u"", kMeasureDpi).height;
    }
    // The text is drawn zoomed, and so are its lines on the page.
    line_height_ = Nearest(line_height_ * zoom_);

    bool multi_line = false;
    if (kind_ == PrintKind::TextBox) TryGet(multi_line, control_, kMultiLine);
    bool wrap = kind_ == PrintKind::Label || kind_ == PrintKind::MaskedEdit;
    int32_t lines = 0;
    if (multi_line) {
      int32_t hwnd = 0;
      if (TryGet(hwnd, control_, kHwnd) && hwnd != 0) {
        TryAssign(lines, control_->Call(kSendMessage, platform::Index(kEmGetLineCount, 0, 0)));
      }
      h = lines * line_height_;
      if (lines == 1) h = Nearest(scaled_height_);
      if (h <= scaled_height_) h = Nearest(scaled_height_ + 9);
      wrap = true;

      const bool fits = h + job_.CurrentY <= page_height - (job_.FootMarginPx + line_height_);
      if (!fits && lines >= 1 && line_height_ > 0) {
        Split(lines);
        return;
      }
    }

    std::u16string caption = text_;
    bool transparent = false;
    if (kind_ == PrintKind::Label) {
      caption.clear();
      TryGet(caption, control_, kCaption);
      // A label that shows access keys prints its caption as the form shows
      // it: "&" prefixes taken out, the key underlined.
      bool use_mnemonic = true;
      TryGet(use_mnemonic, control_, kUseMnemonic);
      if (use_mnemonic) {
        platform::AccessKeyText shown = platform::StripAccessKey(caption);
        caption = std::move(shown.text);
        access_key_ = shown.access_key;
      }
      int16_t back_style = 1;
      TryGet(back_style, control_, kBackStyle);
      transparent = back_style == 0;
    }
    double width = 0;
    TryGet(width, control_, kWidth);
    int32_t width_twips = Nearest(width * zoom_);
    const bool auto_sized = kind_ == PrintKind::Label && FitAutoSizeLabel(caption, width_twips, h);
    // h is in zoomed layout pixels already.
    const int32_t height_twips = Nearest(h * tpp_);
    if (!auto_sized && !multi_line) CondenseOneLineCaption(caption, width_twips, height_twips);
    if (!auto_sized && kind_ == PrintKind::Label && !printed_size_) {
      CondenseWrappedCaption(caption, width_twips, height_twips);
    }
    Append(caption, height_twips, width_twips, wrap, transparent);
  }

 private:
  void ReadFont() {
    ObjectRef font;
    if (TryGet(font, control_, kFont) && font) {
      font_ = platform::ReadFontSpec(font);
      has_font_ = true;
    }
  }

  // A label with AutoSize takes the size of its caption in the face and size
  // it is printed with, as the control does on the screen: as wide as its
  // widest line, or, with WordWrap, its own width and as high as the wrapped
  // caption. The box only grows in height, so nothing printed below it moves
  // closer.
  bool FitAutoSizeLabel(const std::u16string& caption, int32_t& width_twips, int32_t& h) {
    bool auto_size = false;
    TryGet(auto_size, control_, kAutoSize);
    if (!auto_size || !has_font_) return false;
    bool word_wrap = false;
    TryGet(word_wrap, control_, kWordWrap);
    platform::FontSpec printed = font_;
    printed.size = static_cast<float>(font_.size * zoom_);
    const double printer_tpp = tpp_ / module_.Geometry.PrnScale;
    const CaptionBox box =
        FitCaption(printed, caption, word_wrap, width_twips, PrinterOfJob(printer_tpp));
    width_twips = box.width_twips;
    h = std::max(h, static_cast<int32_t>(std::ceil(box.height_twips / tpp_ - 1e-6)));
    return true;
  }

  // A box one line high whose caption the printed face makes a little too
  // wide for it prints the caption slightly condensed, so that no word
  // wraps onto a clipped line or runs out of the box; the box keeps its size.
  void CondenseOneLineCaption(const std::u16string& caption, int32_t width_twips,
                              int32_t height_twips) {
    if (!has_font_) return;
    platform::FontSpec printed = font_;
    printed.size = static_cast<float>(font_.size * zoom_);
    const double printer_tpp = tpp_ / module_.Geometry.PrnScale;
    const float size =
        OneLineCaptionSize(printed, caption, width_twips, height_twips, PrinterOfJob(printer_tpp));
    if (size < printed.size) printed_size_ = size;
  }

  // A label two lines high or more whose printed face needs a line more
  // than the box holds prints its caption condensed as one-line captions
  // are; where that is not enough the job notes the label as cut.
  void CondenseWrappedCaption(const std::u16string& caption, int32_t width_twips,
                              int32_t height_twips) {
    if (!has_font_ || caption.empty()) return;
    platform::FontSpec printed = font_;
    printed.size = static_cast<float>(font_.size * zoom_);
    const CaptionDevice printer = PrinterOfJob(tpp_ / module_.Geometry.PrnScale);
    if (height_twips < 2 * FitCaption(printed, u"A", false, 0, printer).height_twips) return;
    bool cut = false;
    const float size =
        WrappedCaptionSize(printed, caption, width_twips, height_twips, printer, cut);
    if (size < printed.size) printed_size_ = size;
    if (cut) module_.Job.CutCaptions.push_back(job_.Entry().ControlName);
  }

  void Append(const std::u16string& caption, int32_t height_twips, int32_t width_twips, bool wrap,
              bool transparent) {
    PageStore& store = job_.store();
    const int32_t x = Nearest(job_.ControlLeftPx());
    std::optional<int16_t> font_name;
    if (has_font_) {
      if (auto r = store.AddFontName(font_.name); r.ok()) font_name = *r;
    }
    TextItem& t = store.AppendText();
    if (has_font_) {
      if (font_name) t.FontName = *font_name;
      t.Bold = font_.bold;
      t.Italic = font_.italic;
      t.Underline = font_.underline;
      t.Strikethrough = font_.strikethrough;
      t.FontSize = printed_size_ ? static_cast<double>(*printed_size_) : font_.size * zoom_;
      t.Charset = font_.charset;
      t.Weight = font_.weight;
    }
    t.CaptionAlign = align_;
    t.BackColor = back_color_;
    // A transparent box prints its caption on the paper, whatever colour the
    // form under it has on the screen: a caption that would not show on white
    // (white text designed over a coloured form) prints black. Text on a
    // printed fill keeps its colours.
    t.ForeColor = transparent && !ShowsOnWhite(fore_color_) ? 0 : fore_color_;
    t.FrameColor = 0;
    t.Caption = caption;
    t.Height = height_twips;
    t.Width = width_twips;
    t.Top = Nearest(job_.CurrentY * tpp_ + 1);
    t.Left = Nearest(x * tpp_);
    t.WordWrap = wrap;
    t.Frame = frame_;
    t.Transparent = transparent;
    t.HeightTag = kTextControlHeightTag;
    t.RightToLeft = right_to_left_;
    t.AccessKey = access_key_;
  }

  // The first character of `line` in the text followed by two line breaks:
  // the edit control answers for its own lines, the two empty lines the
  // breaks would add start two and four characters after the text. The host's
  // text itself is never changed.
  int32_t LineStart(int32_t line) const {
    const auto length = static_cast<int32_t>(text_.size());
    if (line == line_count_) return length + 2;
    if (line == line_count_ + 1) return length + 4;
    if (line > line_count_ + 1) return -1;
    int32_t start = -1;
    TryAssign(start, control_->Call(kSendMessage, platform::Index(kEmLineIndex, line, 0)));
    return start;
  }

  // A multi-line text box that does not fit on the rest of the page: one
  // record per page, each holding the next range of lines.
  void Split(int32_t lines) {
    line_count_ = lines;
    const std::u16string padded = text_ + u"\r\n\r\n";
    const int32_t last = lines - 1;  // index of the last line
    const int32_t page_height = module_.Geometry.PagePixelHeight;
    const int32_t lh = line_height_;
    int32_t seg_lines =
        FloorDiv(page_height - (job_.FootMarginPx + job_.CurrentY + 2.0 * lh), lh) - 2;
    int32_t page_lines =
        FloorDiv(page_height - (job_.TopMarginPx + job_.FootMarginPx + job_.CurrentY + 2.0 * lh),
                 lh) -
        2;
    // When not one line fits above the foot the text starts on the next page.
    seg_lines = std::max(seg_lines, -1);
    page_lines = std::max(page_lines, 0);
    int32_t start_line = 0;
    bool splitting = true;
    std::u16string segment;
    int32_t h = 0;
    double width = 0;
    TryGet(width, control_, kWidth);

    for (;;) {
      if (!splitting) {
        if (h > scaled_height_) job_.CurrentY = Nearest(job_.CurrentY + h - scaled_height_ - 20);
        return;
      }
      job_.Yield();
      if (job_.JobAborted()) return;
      seg_lines = std::min(seg_lines, page_lines);
      if (seg_lines >= 0) {
        const int32_t first = LineStart(start_line);
        const int32_t next = LineStart(start_line + seg_lines + 1);
        if (next > 0 && first >= 0 && next >= first) {
          segment = padded.substr(static_cast<size_t>(first), static_cast<size_t>(next - first));
        }
        // The last segment: the rest fits on a page, or this one reached
        // the last line (so no empty page follows).
        if (last - start_line < page_lines || start_line + seg_lines >= last) splitting = false;
        // The box holds every line of its segment (seg_lines + 1 of them), so
        // that none is clipped on screen or on paper.
        h = (seg_lines + 1) * lh;
        Append(segment, Nearest(h * tpp_), Nearest(width * zoom_), true, false);
      }
      if (splitting) {
        job_.NewPage();
        if (job_.StopRequested) return;
      }
      page_lines =
          std::max(FloorDiv(page_height - (job_.TopMarginPx + job_.FootMarginPx), lh) - 4, 0);
      start_line = start_line + seg_lines + 1;
      seg_lines = page_lines + 1 >= last - start_line ? std::abs(last - start_line) : page_lines;
    }
  }

  PrintJob& job_;
  PrintModule& module_;
  ObjectRef control_;
  PrintKind kind_;
  double tpp_;
  double zoom_;
  double scaled_height_ = 0;
  int16_t frame_ = 0;
  int16_t align_ = 0;
  bool right_to_left_ = false;  // the caption reads right to left
  int32_t access_key_ = -1;     // the caption's underlined character
  int32_t fore_color_ = 0;
  int32_t back_color_ = 0xFFFFFF;
  platform::FontSpec font_;
  bool has_font_ = false;
  // The size a one-line caption prints in when condensed to fit its box.
  std::optional<float> printed_size_;
  std::u16string text_;
  int32_t line_height_ = 0;
  int32_t line_count_ = 0;
};

}  // namespace

void PrintTextControl(PrintJob& job) {
  if (!job.CurrentControl) return;
  TextControlRenderer(job).Run();
}

}  // namespace newprev
