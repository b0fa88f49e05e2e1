#include "NewPrev/renderers/print_shape.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "NewPrev/control/pagora.h"
#include "NewPrev/job/print_job.h"
#include "NewPrev/state.h"
#include "NewPrev/store/page_store.h"
#include "NewPrev/store/print_errors.h"
#include "platform/device/device_context.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"

namespace newprev {

namespace {

using platform::As;
using platform::HostError;
using platform::MemberKey;
using platform::ObjectRef;
using platform::Read;
using platform::Status;
using platform::TryGet;

const MemberKey kBackColor(u"BackColor");
const MemberKey kBackStyle(u"BackStyle");
const MemberKey kBorderColor(u"BorderColor");
const MemberKey kBorderStyle(u"BorderStyle");
const MemberKey kBorderWidth(u"BorderWidth");
const MemberKey kFillColor(u"FillColor");
const MemberKey kFillStyle(u"FillStyle");
const MemberKey kHeight(u"Height");
const MemberKey kShape(u"Shape");
const MemberKey kTag(u"Tag");

constexpr int32_t kWhite = 0xFFFFFF;

// Nearest whole number, halves to even.
int32_t Nearest(double x) { return platform::RoundToInt32(x); }

// The renderer's steps; the first host error is returned and ends them. A
// record already appended keeps the fields written before the error.
Status RenderShape(PrintJob& job) {
  const ControlEntry& entry = job.Entry();
  const ObjectRef& control = entry.Control;
  const double tpp = job.module().Geometry.TwipsPerPixel;
  const double zoom = job.ZoomFactor;
  auto advance = [&] { job.AdvanceToControl(); };

  advance();

  // A shape breaks when one line of text no longer fits below its top; its
  // own height is not tested. On the new page the gap is applied again.
  HOST_ASSIGN_OR_RETURN(const double line_height, job.FaceLineHeight());
  HOST_ASSIGN_OR_RETURN(const std::u16string tag, Read<std::u16string>(control, kTag));
  if (line_height + job.CurrentY + job.FootMarginPx > job.module().Geometry.PagePixelHeight ||
      (job.CurrentIndex > 0 && tag == u"newpage")) {
    job.NewPage();
    advance();
    if (job.StopRequested) return Status::Ok();
  }

  // Clear of the page's top title line.
  if (line_height + job.TopMarginPx > job.CurrentY) {
    job.CurrentY = Nearest(job.TopMarginPx + line_height);
  }

  // Monochrome output whitens the background only; border and fill keep
  // their colours.
  HOST_ASSIGN_OR_RETURN(int32_t back, Read<int32_t>(control, kBackColor));
  back = ResolveSysColor(back);
  if (job.ColorOutput != 2) back = kWhite;
  HOST_ASSIGN_OR_RETURN(int32_t border, Read<int32_t>(control, kBorderColor));
  border = ResolveSysColor(border);
  HOST_ASSIGN_OR_RETURN(int32_t fill, Read<int32_t>(control, kFillColor));
  fill = ResolveSysColor(fill);

  // Placed by the control's left edge like every control. Nothing is
  // rounded.
  ShapeItem& shape = job.store().AppendShape();
  shape.Left = static_cast<float>(job.ControlLeftPx());
  shape.Top = static_cast<float>(job.CurrentY);
  shape.Width = static_cast<float>(entry.RightEdge / tpp * zoom);
  HOST_ASSIGN_OR_RETURN(const double height, Read<double>(control, kHeight));
  shape.Height = static_cast<float>(std::abs(height / tpp) * zoom);
  HOST_ASSIGN_OR_RETURN(shape.Shape, Read<float>(job.CurrentControl, kShape));
  shape.BackColor = back;
  HOST_ASSIGN_OR_RETURN(shape.BackStyle, Read<float>(control, kBackStyle));
  shape.BorderColor = border;
  HOST_ASSIGN_OR_RETURN(shape.BorderStyle, Read<float>(control, kBorderStyle));
  HOST_ASSIGN_OR_RETURN(const double border_width, Read<double>(control, kBorderWidth));
  shape.BorderWidth = static_cast<float>(border_width * zoom);
  HOST_ASSIGN_OR_RETURN(shape.FillStyle, Read<float>(control, kFillStyle));
  shape.FillColor = fill;
  return Status::Ok();
}

}  // namespace

void PrintShape(PrintJob& job) {
  if (!job.Entry().Control) return;
  if (Status s = RenderShape(job); !s.ok()) {
    ReportPrintError(job.module(), s.error().number, s.error().message);
  }
}

}  // namespace newprev
