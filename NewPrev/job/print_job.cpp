#include "NewPrev/job/print_job.h"

#include "NewPrev/control/pagora.h"
#include "NewPrev/job/interin.h"
#include "NewPrev/store/print_errors.h"
#include "platform/host/font.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"
#include "platform/ui/ui.h"

namespace newprev {

namespace {

// Below this many bytes of available physical memory no further page starts.
constexpr int64_t kMemoryFloor = 2000;

}  // namespace

PrintJob::PrintJob(Pagora& control, PrintModule& module) : control_(control), module_(module) {}

void PrintJob::SkipControl(const platform::ObjectRef& control, const platform::HostError& why) {
  SkippedControl skipped;
  skipped.Number = why.number;
  skipped.Message = why.message;
  if (control) {
    static const platform::MemberKey kName(u"Name");
    static const platform::MemberKey kIndex(u"Index");
    if (!platform::TryGet(skipped.Name, control, kName) || skipped.Name.empty()) {
      skipped.Name = control->TypeName();
    } else if (int32_t index = -1; platform::TryGet(index, control, kIndex) && index >= 0) {
      skipped.Name += u"(" + platform::FormatNumber(index) + u")";
    }
  }
  module_.Job.Skipped.push_back(std::move(skipped));
}

void PrintJob::Yield() { platform::CurrentUi().Yield(); }

void PrintJob::YieldIfDue() { yield_(); }

void PrintJob::AdvanceToControl() {
  CurrentY = platform::RoundToInt32(Entry().TopGap / module_.Geometry.TwipsPerPixel * ZoomFactor +
                                    CurrentY);
}

bool PrintJob::ReadsRightToLeft(const platform::ObjectRef& control) const {
  static const platform::MemberKey kRightToLeft(u"RightToLeft");
  bool right_to_left = false;
  platform::TryGet(right_to_left, HostForm, kRightToLeft);
  if (control) platform::TryGet(right_to_left, control, kRightToLeft);
  return right_to_left;
}

double PrintJob::ControlLeftPx() const { return LeftPx(Entry().AbsLeft); }

double PrintJob::LeftPx(double left_twips) const {
  // The right offset was zoomed when the job turned it into twips: only the
  // form's own position is zoomed here.
  const double tpp = module_.Geometry.TwipsPerPixel;
  return (left_twips - RightOffsetTw) / tpp * ZoomFactor + RightOffsetTw / tpp + LeftMarginPx;
}

platform::Result<double> PrintJob::FaceLineHeight() {
  if (!face_line_height_) face_line_height_ = MeasureFaceLineHeight();
  return *face_line_height_;
}

platform::Result<double> PrintJob::MeasureFaceLineHeight() {
  static const platform::MemberKey kScaleMode(u"ScaleMode"), kTextHeight(u"TextHeight");
  constexpr int16_t kScalePixels = 3;
  platform::ControlSite* site = control_.site();
  const platform::ObjectRef surface = site != nullptr ? site->Surface() : nullptr;
  if (!surface) return platform::HostError::Of(platform::kErrNoObject);
  int16_t scale_mode = 0;
  const bool switched = platform::TryGet(scale_mode, surface, kScaleMode) &&
                        scale_mode != kScalePixels &&
                        surface->Let(kScaleMode, platform::Variant(kScalePixels)).ok();
  auto height = platform::As<double>(surface->Call(kTextHeight, platform::Index(u"A")));
  if (switched) platform::IgnoreError(surface->Let(kScaleMode, platform::Variant(scale_mode)));
  return height;
}

void PrintJob::SetProgress(int32_t page_number) {
  Interin::Instance().SetStoperCaption(control_.ClickToStop() + u"\n\n" + control_.PagesDef() +
                                       u" .... " + platform::FormatNumber(page_number) + u"\n");
}

void PrintJob::FailPage(int32_t error_number, std::u16string_view cause) {
  ReportPrintError(module_, error_number, cause);
}

void PrintJob::NewPage() {
  JobValues& job = module_.Job;
  // The page about to start is the first one kept: its count shows in black.
  if (job.LastPageIndex == JobFromPage - 2) Interin::Instance().SetStoperForeColor(0);
  if (job.LastPageIndex == INT16_MAX) {
    FailPage(platform::kErrOverflow);
    return;
  }
  ++job.LastPageIndex;

  // Past the last page asked for: the page in progress stays open and the
  // driver closes it after the walk.
  const int16_t to_page = control_.ToPage();
  if (to_page > 0 && job.LastPageIndex + 1 > to_page) {
    StopRequested = true;
    job.EndedAtToPage = true;
    --job.LastPageIndex;
    return;
  }

  SetProgress(job.LastPageIndex + 1);
  Yield();

  const int64_t available = platform::CurrentUi().AvailablePhysicalMemory();
  if (available > 0 && available < kMemoryFloor) {
    StopRequested = true;
    --job.LastPageIndex;
    platform::CurrentUi().MessageBox(u"Not enough Memory for Complete Preview");
    return;
  }

  CurrentY = TopMarginPx;

  // The page just finished lies before FromPage: it leaves no trace.
  if (job.LastPageIndex < JobFromPage) {
    PageStore& store = module_.Store;
    const int32_t kept_end = store.PageCount() > 0 ? store.Pages().back().EndItem : 0;
    store.TruncateItems(kept_end);
    return;
  }

  DecoratePage();
  if (platform::Status closed = module_.Store.ClosePage(); !closed.ok()) {
    FailPage(closed.number(), closed.error().message);
    return;
  }
  Interin::Instance().SetStoperForeColor(0);
}

void PrintJob::DecoratePage() {
  PageStore& store = module_.Store;
  const PageGeometry& geo = module_.Geometry;
  const int16_t align = static_cast<int16_t>(control_.TopFootAlignTxt());

  // The titles' font; a font that cannot be read leaves the font fields 0.
  const platform::ObjectRef& font = control_.TitlesFont();
  const bool has_font = font != nullptr;
  const platform::FontSpec font_spec = platform::ReadFontSpec(font);
  int16_t font_index = 0;
  if (has_font) {
    if (auto r = store.AddFontName(font_spec.name); r.ok()) font_index = *r;
  }
  // Appends one of the three items with what they share: the titles' font,
  // the alignment, a white box without frame, word wrap.
  auto append = [&](std::u16string caption, int32_t fore_color, bool transparent) -> TextItem& {
    TextItem& t = store.AppendText();
    if (has_font) {
      t.FontName = font_index;
      t.Bold = font_spec.bold;
      t.Italic = font_spec.italic;
      t.Underline = font_spec.underline;
      t.Strikethrough = font_spec.strikethrough;
      t.FontSize = font_spec.size;
      t.Charset = font_spec.charset;
    }
    t.Weight = 0;
    t.ForeColor = fore_color;
    t.BackColor = 0xFFFFFF;
    t.FrameColor = 0xFFFFFF;
    t.CaptionAlign = align;
    t.Caption = std::move(caption);
    t.Frame = 0;
    t.WordWrap = true;
    t.Transparent = transparent;
    return t;
  };

  // The white mask over the top strip, so that nothing printed there shows
  // under the title.
  TextItem& mask = append(module_.Replay.BlankLine, 0xFFFFFF, false);
  mask.Left = 0;
  mask.Top = 0;
  mask.Width = platform::RoundToInt32(geo.PagePixelWidth * 14.7);
  mask.Height = TopMarginPx * 12 - 3;

  TextItem& title = append(control_.TopTitle(), 0, false);
  title.Left = LeftMarginPx + 300;
  title.Top = 70;
  title.Width = geo.PagePixelWidth * 13;
  title.Height = TopMarginPx * 12 - 3;

  std::u16string foot;
  if (control_.PagesNumbers()) {
    foot = control_.FootTitle() + u" " +
           platform::FormatNumber(static_cast<int32_t>(JobFromPage) + module_.Job.DecoratedPages);
  }
  ++module_.Job.DecoratedPages;

  TextItem& line = append(std::move(foot), 0, true);
  line.Weight = has_font ? font_spec.weight : 0;
  line.Left = LeftMarginPx + 200;
  line.Top = (geo.PagePixelHeight - FootMarginPx) * 15 - 542;
  line.Width = geo.PagePixelWidth * 13 - 12;
  line.Height = TopMarginPx * 14 - 170;
}

void PrintJob::CloseLastPage() {
  DecoratePage();
  if (platform::Status closed = module_.Store.ClosePage(); !closed.ok()) {
    FailPage(closed.number(), closed.error().message);
  }
}

}  // namespace newprev
