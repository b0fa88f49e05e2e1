#include "NewPrev/renderers/print_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "NewPrev/control/pagora.h"
#include "NewPrev/job/print_job.h"
#include "NewPrev/state.h"
#include "NewPrev/store/page_store.h"
#include "platform/device/picture.h"
#include "platform/device/picture_holder.h"
#include "platform/device/std_picture.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/ui/clipboard_capture.h"
#include "platform/ui/ui.h"

namespace newprev {

namespace {

using platform::MemberKey;
using platform::ObjectRef;
using platform::Picture;
using platform::TryGet;

const MemberKey kEditCopy(u"EditCopy");
const MemberKey kHeight(u"Height");
const MemberKey kPicture(u"Picture");
const MemberKey kStretch(u"Stretch");
const MemberKey kTag(u"Tag");
const MemberKey kWidth(u"Width");

// A picture w x h pixels prints 14.6 h twips high, whatever the job's zoom:
// its height in layout pixels.
constexpr double kPrintedTwipsPerPictureRow = 14.6;

// The largest picture a control is shown as, in pixels each way.
constexpr int32_t kMaxShownPixels = 8192;

int32_t Nearest(double x) { return platform::RoundToInt32(x); }

// The chart's picture, drawn by its EditCopy into a private clipboard.
// A chart that cannot be drawn is left out of the job, which says so.
std::shared_ptr<Picture> ChartPicture(PrintJob& job, const ObjectRef& chart) {
  platform::ScopedClipboardCapture capture;
  if (auto copied = chart->Call(kEditCopy); !copied.ok()) {
    job.SkipControl(chart, copied.error());
    return nullptr;
  }
  return capture.picture();
}

// The picture as the form shows it in a control of `width` x `height` screen
// pixels: stretched to the control for an image that stretches, otherwise
// cut at the control's right and bottom edges. The picture itself when it
// already looks so (nothing is copied then).
std::shared_ptr<Picture> AsShown(const std::shared_ptr<Picture>& picture, int32_t width,
                                 int32_t height, bool stretch) {
  if (width <= 0 || height <= 0) return picture;
  if (stretch) {
    if (picture->width() == width && picture->height() == height) return picture;
    auto out = Picture::Make(width, height);
    for (int32_t y = 0; y < height; ++y) {
      const int32_t sy = static_cast<int32_t>(static_cast<int64_t>(y) * picture->height() / height);
      for (int32_t x = 0; x < width; ++x) {
        const int32_t sx = static_cast<int32_t>(static_cast<int64_t>(x) * picture->width() / width);
        out->set_pixel(x, y, picture->pixel(sx, sy));
      }
    }
    return out;
  }
  if (picture->width() <= width && picture->height() <= height) return picture;
  return nullptr;  // cut below
}

// The top `rows` rows of the picture, no wider than `width` columns.
std::shared_ptr<Picture> Cut(const std::shared_ptr<Picture>& picture, int32_t width, int32_t rows) {
  width = std::clamp(width, 1, picture->width());
  rows = std::clamp(rows, 1, picture->height());
  if (width == picture->width() && rows == picture->height()) return picture;
  auto out = Picture::Make(width, rows);
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < width; ++x) out->set_pixel(x, y, picture->pixel(x, y));
  }
  return out;
}

}  // namespace

void PrintPicture(PrintJob& job) {
  const ControlEntry& entry = job.Entry();
  const ObjectRef& control = entry.Control;
  if (!control) return;
  PageStore& store = job.store();
  const PageGeometry& geo = job.module().Geometry;
  const ObjectRef& holder = job.control().baki();

  // The scratch holder takes the control's size and picture.
  double width_tw = 0;
  double height_tw = 0;
  TryGet(height_tw, control, kHeight);
  TryGet(width_tw, control, kWidth);
  if (holder) {
    platform::IgnoreError(holder->Let(kHeight, platform::Variant(height_tw)));
    platform::IgnoreError(holder->Let(kWidth, platform::Variant(width_tw)));
  }

  std::shared_ptr<Picture> picture;
  if (control->TypeName() == u"MSChart") {
    picture = ChartPicture(job, control);
  } else {
    ObjectRef object;
    if (TryGet(object, control, kPicture)) picture = platform::PictureOf(object);
  }

  job.AdvanceToControl();
  std::u16string tag;
  TryGet(tag, control, kTag);
  if (job.CurrentIndex > 0 && tag == u"newpage") job.NewPage();

  // A control that holds no picture prints nothing.
  if (!picture || picture->width() <= 0 || picture->height() <= 0) return;

  // What the form shows: the picture in the control's size in screen pixels.
  const platform::ScreenMetrics screen = platform::CurrentUi().Screen();
  // (No sheet is wider or taller than kMaxShownPixels screen pixels, so a
  // control larger than that is not drawn larger.)
  const int32_t shown_w = std::min(Nearest(width_tw / screen.twips_per_pixel_x), kMaxShownPixels);
  const int32_t shown_h = std::min(Nearest(height_tw / screen.twips_per_pixel_y), kMaxShownPixels);
  bool stretch = false;
  TryGet(stretch, control, kStretch);
  std::shared_ptr<Picture> shown = AsShown(picture, shown_w, shown_h, stretch);
  if (!shown) {
    shown = Cut(picture, std::min(picture->width(), shown_w), std::min(picture->height(), shown_h));
  }

  // Rows in layout pixels, and the room a page has for them.
  const double layout_px_per_row = kPrintedTwipsPerPictureRow / geo.TwipsPerPixel;
  const auto printed_height = [&](int32_t rows) { return rows * layout_px_per_row; };
  const int32_t page_foot = geo.PagePixelHeight - job.FootMarginPx;
  const bool fits_here = job.CurrentY + printed_height(shown->height()) <= page_foot;
  if (!fits_here && job.CurrentY > job.TopMarginPx) {
    // Too low on this page: a fresh page has more room.
    job.NewPage();
    if (job.StopRequested || job.JobAborted()) return;
  }
  if (job.CurrentY + printed_height(shown->height()) > page_foot) {
    // Taller than a page: the part that fits, cut at the foot.
    const int32_t rows =
        static_cast<int32_t>(std::floor((page_foot - job.CurrentY) / layout_px_per_row));
    shown = Cut(shown, shown->width(), std::max(rows, 1));
  }

  if (holder) platform::IgnoreError(holder->Set(kPicture, platform::StdPicture::Make(shown)));

  auto index = store.AddPictureObject(platform::StdPicture::Make(shown));
  if (index.ok()) {
    PictureItem& item = store.AppendPicture();
    item.Picture = *index;
    item.Left = static_cast<float>(Nearest(job.LeftPx(entry.AbsLeft)));
    item.Top = static_cast<float>(job.CurrentY - 1);
    item.Scale = job.control().ScalePrnGrph() * job.ZoomFactor;
  }

  if (holder) platform::IgnoreError(holder->Let(kPicture, platform::Variant(int32_t{0})));

  // The pen stays at the picture's top, so the next control keeps its
  // distance from the picture as on the form; where the printed picture
  // reaches lower than the control does at this zoom, the pen moves down by
  // the difference so that nothing below lands on the picture.
  const double form_height = height_tw / geo.TwipsPerPixel * job.ZoomFactor;
  const double overhang = printed_height(shown->height()) - form_height;
  if (overhang > 0) job.CurrentY += static_cast<int32_t>(std::ceil(overhang));
}

}  // namespace newprev
