// Placing the progress window over the host form at the start of a walk.

#include <QImage>

#include "NewPrev/control/pagora.h"
#include "NewPrev/job/interin.h"
#include "NewPrev/job/print_job.h"
#include "NewPrev/job/walker.h"
#include "platform/device/picture_holder.h"
#include "platform/host/steps.h"
#include "platform/ui/ui.h"

namespace newprev {

namespace {

const platform::MemberKey kCaption(u"Caption");
const platform::MemberKey kHeight(u"Height");
const platform::MemberKey kImage(u"Image");
const platform::MemberKey kLeft(u"Left");
const platform::MemberKey kMdiChild(u"MDIChild");
const platform::MemberKey kTop(u"Top");
const platform::MemberKey kWidth(u"Width");

// A picture of the host form, where the host can give one: its Image member
// holding a picture object. Hosts without one leave the window white.
QImage HostFormImage(const platform::ObjectRef& form) {
  auto image = platform::Read<platform::ObjectRef>(form, kImage);
  if (!image.ok() || !*image) return {};
  auto picture = platform::PictureOf(*image);
  if (!picture) return {};
  QImage out(picture->width(), picture->height(), QImage::Format_ARGB32);
  for (int32_t y = 0; y < picture->height(); ++y) {
    auto* line = reinterpret_cast<uint32_t*>(out.scanLine(y));
    for (int32_t x = 0; x < picture->width(); ++x) line[x] = picture->pixel(x, y);
  }
  return out;
}

}  // namespace

void ShowProgressWindow(PrintJob& job) {
  Interin& window = Interin::Instance();
  const platform::ObjectRef& form = job.HostForm;
  const platform::ScreenMetrics screen = platform::CurrentUi().Screen();

  // Every step runs even when an earlier one failed.
  int32_t left = 0, top = 0, width = 0, height = 0;
  platform::TryGet(left, form, kLeft);
  platform::TryGet(top, form, kTop);
  platform::TryGet(width, form, kWidth);
  platform::TryGet(height, form, kHeight);
  bool mdi_child = false;
  platform::TryGet(mdi_child, form, kMdiChild);

  const int32_t rect_left = static_cast<int32_t>(left / screen.twips_per_pixel_x);
  const int32_t rect_top = static_cast<int32_t>(top / screen.twips_per_pixel_y);
  window.Move(rect_left, rect_top, 1100, 403);

  std::u16string caption;
  if (platform::ControlSite* site = job.control().site()) {
    platform::TryGet(caption, site->ParentForm(), kCaption);
  }
  window.SetCaption(caption);

  job.Yield();
  window.ClearImage();
  window.Move(window.Left(), -200, window.Width(), window.Height());
  if (QImage image = HostFormImage(form); !image.isNull()) window.SetImage(image);

  // The window covers the host form (an MDI child is covered the same way,
  // at its own place) with the stop button centred in its upper third.
  (void)mdi_child;
  window.Move(left, top, width, height + 18);
  window.MoveStoper(window.Width() / 2 - window.StoperWidth() / 2, window.Height() / 3);

  job.Yield();
  window.ShowModeless();
}

}  // namespace newprev
