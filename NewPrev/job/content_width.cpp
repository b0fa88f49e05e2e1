#include "NewPrev/job/content_width.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "NewPrev/control/pagora.h"
#include "NewPrev/job/driver.h"
#include "NewPrev/job/print_job.h"
#include "NewPrev/job/renderer_set.h"
#include "NewPrev/job/walker.h"
#include "NewPrev/state.h"
#include "platform/host/steps.h"

namespace newprev {

namespace {

const platform::MemberKey kX1(u"X1");

// One margin unit is this many layout pixels at zoom 100 %.
constexpr double kMarginUnit = 50.33;

bool SplitToThePage(PrintKind kind, const Pagora& control) {
  const bool grid =
      kind == PrintKind::FlexGrid || kind == PrintKind::DataGrid || kind == PrintKind::ListView;
  return grid && control.GridToFit() != ToFit::None;
}

}  // namespace

ContentWidth CheckContentWidth(PrintJob& job) {
  ContentWidth out;
  Pagora& control = job.control();
  const PageGeometry& geo = job.module().Geometry;
  const double tpp = geo.TwipsPerPixel;
  const double zoom = job.ZoomFactor;
  const double printable_right = geo.PagePixelWidth - job.RightMarginPx;
  // The print scale per Zoom point (0.01, divided by a resize control's
  // factor).
  const double zoom_per_setting = control.Zoom() != 0 ? zoom / control.Zoom() : 0.01;
  const double margins = (control.LeftMargin() + control.RightMargin()) * kMarginUnit;

  double fitting = std::numeric_limits<double>::infinity();
  for (const ControlEntry& e : job.ControlTable) {
    const PrintKind kind = ClassifyControl(*e.Control);
    if (SplitToThePage(kind, control) || IsLeftOut(*e.Control)) continue;
    // A line's entry holds its container's left and its X2; its right end is
    // the larger of its two ends.
    double right_twips = static_cast<double>(e.AbsLeft) + e.RightEdge;
    if (kind == PrintKind::Line) {
      double x1 = e.RightEdge;
      platform::TryGet(x1, e.Control, kX1);
      right_twips = e.AbsLeft + std::max<double>(x1, e.RightEdge);
    }
    if (job.LeftPx(right_twips) > printable_right + 0.5) {
      ++out.ControlsPastWidth;
    }
    // Right edge and both margins grow with the print scale.
    const double at_scale_one = right_twips / tpp + margins;
    if (at_scale_one > 0) fitting = std::min(fitting, geo.PagePixelWidth / at_scale_one);
  }
  if (out.ControlsPastWidth == 0) {
    out.FittingZoom = control.Zoom();
    return out;
  }
  const double setting = std::floor(fitting / zoom_per_setting);
  out.FittingZoom = static_cast<int16_t>(
      std::clamp(setting, static_cast<double>(kMinZoom), static_cast<double>(kMaxZoom)));
  return out;
}

ContentWidth MeasureContentWidth(Pagora& control) {
  PrintModule& module = Module();
  const bool aborted = module.Job.JobAborted;
  PrintJob job(control, module);
  if (!SetUpJobValues(control, job)) {
    // Nothing fits between margins that leave no room; the job says so.
    ContentWidth none;
    none.FittingZoom = control.Zoom();
    return none;
  }
  ApplyPrinterOrientation(control);
  // No renderer: the walk collects and measures the controls and prints none.
  const RendererSet none;
  const ScopedRenderers measuring(none);
  PrintFormControls(job);
  module.Job.JobAborted = aborted;
  return module.Job.Width;
}

}  // namespace newprev
