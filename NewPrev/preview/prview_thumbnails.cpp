// The strip of page thumbnails beside the page area, painted a few at a time
// where the user looks.

#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "NewPrev/control/print_bas.h"
#include "NewPrev/preview/page_painter.h"
#include "NewPrev/preview/preview_state.h"
#include "NewPrev/preview/prview.h"
#include "NewPrev/preview/prview_detail.h"
#include "NewPrev/preview/prview_widget.h"
#include "NewPrev/state.h"
#include "platform/host/rounding.h"
#include "platform/qt/qt_device_context.h"
#include "platform/ui/ui.h"

namespace newprev {

using namespace prview_detail;

namespace {

// A thumbnail's painter: its own values and surface, a white desk.
class ThumbnailTarget : public PreviewPaintTarget {
 public:
  // This one-pixel context only fills the view's role. The thumbnail's picture is taken from the
  // preview surface in PaintSomeThumbnails.
  platform::DeviceContext& ViewDc() override { return view_; }
  MemoryDcFactory SurfaceFactory() override {
    // The surface takes its resolution from the context it is asked to match and starts white; the
    // last argument has no effect here.
    return [](const platform::DeviceContext& compatible, int32_t width, int32_t height,
              bool) -> std::unique_ptr<platform::DeviceContext> {
      return std::make_unique<platform::qt::RasterDeviceContext>(
          width, height, compatible.PixelsPerInchY(), platform::kWhite);
    };
  }
  bool RightToLeft() const override { return false; }
  // Sharing ownership keeps the picture alive until another replaces it or the target is
  // destroyed.
  void HoldPicture(const std::shared_ptr<platform::Picture>& picture) override { held_ = picture; }

 private:
  platform::qt::RasterDeviceContext view_{1, 1, ScreenDpi()};
  std::shared_ptr<platform::Picture> held_;
};

}  // namespace

// --- Thumbnails -----------------------------------------------------------------

void Prview::Thumbs_Click() {
  if (!widget_) return;
  PrviewWidget& w = *widget_;
  w.strip->setVisible(w.thumbs->isChecked());
  // The strip takes width from the page area or gives it back, so the areas are laid out before
  // any zoom or bar is computed from them.
  LayoutPageArea();
  if (!w.strip->isHidden()) {
    SelectThumbnail();
    // A zero timeout lets the event loop handle pending events first, so the click returns before
    // any thumbnail is painted.
    w.thumbnail_timer.start(0);
  }
  if (PreviewState().ZoomMode == 0 || PreviewState().ZoomMode == kZoomFitWidth) {
    Zoomim();
  } else {
    LayoutScrollBars();
  }
}

void Prview::Strip_Click(int index) { GoToPage(index); }

void Prview::FillThumbnailStrip() {
  PrviewWidget& w = *widget_;
  w.strip->clear();
  const PageGeometry& g = Module().Geometry;
  // The height follows the paper's shape: 794 by 1123 pixels gives 110 * 1123 / 794, rounded to
  // 156. With no width known, a square stands in and the division by zero is avoided.
  const int height = g.PagePixelWidth > 0
                         ? static_cast<int>(std::lround(static_cast<double>(kThumbnailWidth) *
                                                        g.PagePixelHeight / g.PagePixelWidth))
                         : kThumbnailWidth;
  w.strip->setIconSize(QSize(kThumbnailWidth + 3, height + 4));
  // The blank has the full icon size, so an unpainted page already takes its final place in the
  // strip.
  QPixmap blank(kThumbnailWidth + 3, height + 4);
  blank.fill(Qt::white);
  const int16_t count = Module().Store.PageCount();
  for (int16_t p = 0; p < count; ++p) {
    auto* item = new QListWidgetItem(QIcon(blank),
                                     QString::number(Module().Job.FirstPageNumber + p), w.strip);
    item->setData(Qt::UserRole, false);  // not painted yet
  }
  // A hidden strip is filled but not painted; Thumbs_Click starts the timer when the strip is
  // shown.
  if (!w.strip->isHidden()) w.thumbnail_timer.start(0);
}

// Paints at most four thumbnails in a call, so the window can answer input between calls. The
// result tells whether anything was painted; false means no page near the visible part was
// waiting, or painting was not possible.
bool Prview::PaintSomeThumbnails() {
  if (!widget_ || widget_->strip->isHidden() || !Module().Job.PreviewActive) return false;
  PrviewWidget& w = *widget_;
  const PageGeometry& g = Module().Geometry;
  if (g.PagePixelWidth <= 0 || g.PagePixelHeight <= 0) return false;
  ThumbnailTarget target;
  // Separate values keep the main preview's page, zoom and surface out of this work.
  PreviewValues values;
  values.SurfaceWidth = g.PagePixelWidth;
  values.SurfaceHeight = g.PagePixelHeight;
  values.ZoomMode = 2;
  values.PreviewZoom = static_cast<double>(kThumbnailWidth) / g.PagePixelWidth;
  // Only the thumbnails in view, and a view's height above and below it, are
  // painted: a long document costs pictures only where the user looks.
  const QRect viewport = w.strip->viewport()->rect();
  // With a viewport 600 pixels high this reaches from 600 above its top to 600 below its bottom,
  // three heights in all.
  const QRect near = viewport.adjusted(0, -viewport.height(), 0, viewport.height());
  int painted = 0;
  for (int i = 0; i < w.strip->count() && painted < 4; ++i) {
    QListWidgetItem* item = w.strip->item(i);
    if (item->data(Qt::UserRole).toBool()) continue;
    if (!w.strip->visualItemRect(item).intersects(near)) continue;
    values.CurrentPage = static_cast<int16_t>(i);
    values.PageLeft = 1;
    values.PageTop = 2;
    const CanvasSize canvas = CanvasFor(values, values.PreviewZoom, 1);
    values.CanvasWidth = canvas.width - 1;
    values.CanvasHeight = canvas.height - 2;
    const double zoom = values.PreviewZoom;
    platform::Status s = newprev::PrintPage(values, target, Module());
    // The zoom is put back after painting, so each thumbnail starts from the same scale.
    values.PreviewZoom = zoom;
    // The mark is set even if painting failed. Such a page keeps its blank icon and is not tried
    // again until the strip is refilled; otherwise it would use up the four places on every call.
    item->setData(Qt::UserRole, true);
    ++painted;
    if (!s || !values.PreviewSurface) continue;
    // Only a raster context has an image to read; with another kind the blank stays. The pixmap is
    // a copy, so painting the next page does not disturb it.
    if (auto* raster =
            dynamic_cast<platform::qt::RasterDeviceContext*>(values.PreviewSurface->memory_dc())) {
      item->setIcon(QIcon(QPixmap::fromImage(raster->image())));
    }
  }
  if (values.PreviewSurface) values.PreviewSurface->Finale();
  return painted > 0;
}

void Prview::SelectThumbnail() {
  if (!widget_ || widget_->strip->isHidden()) return;
  QListWidget* strip = widget_->strip;
  const int row = PreviewState().CurrentPage;
  if (row < 0 || row >= strip->count()) return;
  // The selection follows the page here, so the strip's signals are held back lest the change be
  // taken for a choice by the user.
  const QSignalBlocker quiet(strip);
  strip->setCurrentRow(row);
  strip->scrollToItem(strip->item(row));
}

}  // namespace newprev
