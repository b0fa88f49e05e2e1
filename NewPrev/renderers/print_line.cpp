#include "NewPrev/renderers/print_line.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "NewPrev/control/pagora.h"
#include "NewPrev/job/print_job.h"
#include "NewPrev/state.h"
#include "NewPrev/store/page_store.h"
#include "platform/device/device_context.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"

namespace newprev {

namespace {

using platform::MemberKey;
using platform::ObjectRef;
using platform::TryAssign;
using platform::TryGet;

const MemberKey kBorderColor(u"BorderColor");
const MemberKey kBorderStyle(u"BorderStyle");
const MemberKey kBorderWidth(u"BorderWidth");
const MemberKey kScaleMode(u"ScaleMode");
const MemberKey kTag(u"Tag");
const MemberKey kTextHeight(u"TextHeight");
const MemberKey kX1(u"X1");
const MemberKey kX2(u"X2");
const MemberKey kY1(u"Y1");
const MemberKey kY2(u"Y2");

constexpr int16_t kScalePixels = 3;

// Nearest whole number, halves to even.
int32_t Nearest(double x) { return platform::RoundToInt32(x); }

int32_t ResolveColor(int32_t color) {
  if (color < 0) return static_cast<int32_t>(platform::SysColor(SysColorIndex(color)));
  return color;
}

// TextHeight("A") of the print control's own surface, in pixels like the
// pen: the surface is switched to pixels for the measure and back. Returns
// whether it measured.
bool FaceLineHeight(PrintJob& job, double& height) {
  platform::ControlSite* site = job.control().site();
  ObjectRef surface = site != nullptr ? site->Surface() : nullptr;
  if (!surface) return false;
  int16_t scale_mode = 0;
  const bool switched = TryGet(scale_mode, surface, kScaleMode) && scale_mode != kScalePixels &&
                        surface->Let(kScaleMode, platform::Variant(kScalePixels)).ok();
  const bool measured = TryAssign(height, surface->Call(kTextHeight, platform::Index(u"A")));
  if (switched) platform::IgnoreError(surface->Let(kScaleMode, platform::Variant(scale_mode)));
  return measured;
}

}  // namespace

void PrintLine(PrintJob& job) {
  const ObjectRef& control = job.Entry().Control;
  if (!control) return;
  const ControlEntry& entry = job.Entry();
  const PrintModule& module = job.module();
  const double tpp = module.Geometry.TwipsPerPixel;
  const double zoom = job.ZoomFactor;

  int32_t color = 0;
  if (TryGet(color, control, kBorderColor)) color = ResolveColor(color);

  job.CurrentY = Nearest(entry.TopGap / tpp * zoom + job.CurrentY);

  // A line breaks only when its top lies more than 6 pixels into the foot
  // margin, or when it asks for a new page; its own height is not tested.
  // An unreadable tag asks for nothing.
  std::u16string tag;
  TryGet(tag, control, kTag);
  if (job.CurrentY + job.FootMarginPx - 6 > module.Geometry.PagePixelHeight ||
      (job.CurrentIndex > 0 && tag == u"newpage")) {
    job.NewPage();
    // Clear of the new page's top title line by one line of text.
    double line_height = 0;
    if (job.CurrentY < job.TopMarginPx + 30 && FaceLineHeight(job, line_height)) {
      job.CurrentY = Nearest(job.TopMarginPx + line_height);
    }
    if (job.StopRequested) return;
  }

  // The vertical extent: AbsTop holds the upper end point, Extent minus the
  // lower one.
  const int32_t len = Nearest(std::abs(entry.AbsTop / tpp - std::abs(entry.Extent) / tpp) * zoom);

  // The record keeps the direction the control is drawn in.
  int32_t y1 = 0;
  int32_t y2 = 0;
  double control_y1 = 0;
  double control_y2 = 0;
  if (TryGet(control_y1, control, kY1) && TryGet(control_y2, control, kY2)) {
    if (control_y2 < control_y1) {
      y1 = job.CurrentY + len;
      y2 = job.CurrentY;
    } else {
      y1 = job.CurrentY;
      y2 = job.CurrentY + len;
    }
  }

  // The margin is added after the zoom; the end points are not rounded.
  auto page_x = [&](double x) {
    return static_cast<float>((x + entry.AbsLeft) / tpp * zoom + job.LeftMarginPx);
  };
  LineItem& line = job.store().AppendLine();
  double x = 0;
  if (TryGet(x, control, kX1)) line.X1 = page_x(x);
  if (TryGet(x, control, kX2)) line.X2 = page_x(x);
  line.Y1 = static_cast<float>(y1);
  line.Y2 = static_cast<float>(y2);
  float style = 0;
  if (TryGet(style, control, kBorderStyle)) line.BorderStyle = style;
  line.BorderColor = color;
  double width = 0;
  if (TryGet(width, control, kBorderWidth)) line.BorderWidth = static_cast<float>(width * zoom);
}

}  // namespace newprev
