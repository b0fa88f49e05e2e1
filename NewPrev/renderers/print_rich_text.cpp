#include "NewPrev/renderers/print_rich_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "NewPrev/job/print_job.h"
#include "NewPrev/preview/preview_state.h"
#include "NewPrev/state.h"
#include "NewPrev/store/offscreen_dc.h"
#include "NewPrev/store/page_store.h"
#include "platform/device/rich_text.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"

namespace newprev {

namespace {

using platform::MemberKey;
using platform::ObjectRef;
using platform::TryGet;

const MemberKey kHeight(u"Height");
const MemberKey kSendMessage(u"SendMessage");
const MemberKey kTag(u"Tag");
const MemberKey kText(u"Text");

constexpr int32_t kContinueRichText = -999;
constexpr int32_t kEmFormatRange = 1081;
// The measuring surface's resolution: the screen's.
constexpr int32_t kMeasureDpi = 96;
// Twips between the top of the foot line's box and the page's usable bottom
// above which it is drawn.
constexpr int32_t kFootLineTwips = 542;

int32_t Nearest(double x) { return platform::RoundToInt32(x); }

// A surface with a device context to measure on: the preview's when it has
// one, else one made for the job.
class MeasuringSurface {
 public:
  OffScreenDC& Get(PrintModule& module) {
    PreviewValues& preview = PreviewState();
    if (preview.PreviewSurface && preview.PreviewSurface->HasDc()) return *preview.PreviewSurface;
    if (!own_) {
      own_ = std::make_unique<OffScreenDC>(
          [](const platform::DeviceContext&, int32_t w, int32_t h, bool) {
            return platform::MakeMemoryDeviceContext(w, h, kMeasureDpi);
          },
          module);
      compatible_ = platform::MakeMemoryDeviceContext(1, 1, kMeasureDpi);
      // Without memory surfaces the surface stays without a device context,
      // and the text reports that it cannot be laid out.
      if (compatible_) platform::IgnoreError(own_->Initialize(*compatible_, 1, 1, 2));
    }
    return *own_;
  }

 private:
  std::unique_ptr<platform::DeviceContext> compatible_;
  std::unique_ptr<OffScreenDC> own_;
};

}  // namespace

void PrintRichText(PrintJob& job) {
  const ControlEntry& entry = job.Entry();
  const ObjectRef& box = entry.Control;
  if (!box) return;
  PrintModule& module = job.module();
  PageStore& store = job.store();
  const PageGeometry& geo = module.Geometry;
  const double tpp = geo.TwipsPerPixel;

  job.AdvanceToControl();
  std::u16string tag;
  TryGet(tag, box, kTag);
  if (job.CurrentY + 80 + job.FootMarginPx > geo.PagePixelHeight ||
      (job.CurrentIndex > 0 && tag == u"newpage")) {
    job.NewPage();
  }

  module.Replay.RtfNextChar = 0;
  module.Replay.RichTextSource = box;

  // The slice starts at the pen (which already stands below the top margin)
  // and ends at the page's usable bottom, above the foot line.
  int32_t top = Nearest(job.CurrentY * tpp) + 144;
  const int32_t left = Nearest(job.LeftMarginPx * tpp);
  const int32_t bottom = Nearest((geo.PagePixelHeight - job.FootMarginPx) * tpp) - kFootLineTwips;
  std::u16string text;
  TryGet(text, box, kText);
  const auto n = static_cast<int32_t>(text.size());
  // The box in its own place and width on the page, at the job's zoom, as
  // every other control: its left right of the left margin.
  const int32_t box_left = Nearest((job.ControlLeftPx() - job.LeftMarginPx) * tpp);

  MeasuringSurface measuring;
  OffScreenDC& surface = measuring.Get(module);
  int32_t text_bottom = top;
  for (;;) {
    RichTextItem& item = store.AppendRichText();
    item.Top = top;
    item.Left = left;
    item.Bottom = bottom;
    item.FirstChar = module.Replay.RtfNextChar;
    item.Source = box;
    item.SourceLeft = box_left;
    item.Zoom = static_cast<float>(job.ZoomFactor);

    const int32_t from = module.Replay.RtfNextChar;
    RichTextPlacement at;
    at.source_left = box_left;
    at.zoom = job.ZoomFactor;
    auto done = surface.CDRTF(box, top, left, bottom, kContinueRichText, false, at);
    if (!done.ok()) break;
    text_bottom = done->bottom_twips;
    if (module.Replay.RtfNextChar >= n) break;
    // Nothing fitted even on a page of its own: the rest cannot be printed.
    if (module.Replay.RtfNextChar <= from && top <= Nearest(job.TopMarginPx * tpp + 144)) break;
    job.NewPage();
    if (job.StopRequested || job.JobAborted()) break;
    top = Nearest(job.TopMarginPx * tpp + 144);
  }

  // The box lets go of the layout it kept for the measuring.
  platform::Variant release[3] = {platform::Variant(kEmFormatRange), platform::Variant(int32_t{0}),
                                  platform::Variant(int32_t{0})};
  if (!platform::IgnoreError(box->Call(kSendMessage, platform::Args(release, 3)))) {
    if (auto* formatter = dynamic_cast<platform::RichTextFormatter*>(box.get())) {
      formatter->ReleaseFormatting();
    }
  }

  // The pen stays where the last page break left it, so the next control
  // keeps its distance from the box's top as on the form; where the text runs
  // lower than the box reaches at this zoom, the pen moves down by the
  // difference, so that nothing below lands on the text.
  double box_height = 0;
  TryGet(box_height, box, kHeight);
  const double text_end = text_bottom / tpp;
  const double reach = job.CurrentY + box_height / tpp * job.ZoomFactor;
  if (text_end > reach) job.CurrentY += static_cast<int32_t>(std::ceil(text_end - reach));
}

}  // namespace newprev
