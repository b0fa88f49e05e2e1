// The page area of the preview window: where the thumbnail strip, the page
// area and the status line lie, the fitted zooms, the scroll bars and the
// place of the view.

#include <QSize>
#include <algorithm>

#include "NewPrev/control/print_bas.h"
#include "NewPrev/preview/page_painter.h"
#include "NewPrev/preview/preview_state.h"
#include "NewPrev/preview/prview.h"
#include "NewPrev/preview/prview_detail.h"
#include "NewPrev/preview/prview_widget.h"
#include "NewPrev/state.h"
#include "platform/host/rounding.h"
#include "platform/ui/ui.h"

namespace newprev {

using namespace prview_detail;

// --- Resize and the page area ------------------------------------------------------

void Prview::LayoutPageArea() {
  PrviewWidget& w = *widget_;
  const int width = std::max(0, w.width());
  const int height = std::max(0, w.height());
  const int top = PxY(kBack.top);
  const int status_height = w.statusbar->sizeHint().height();
  const int strip = w.strip->isHidden() ? 0 : std::min(kStripWidth, width / 3);
  const int area = std::max(0, height - top - status_height);
  w.strip->setGeometry(right_to_left_ ? width - strip : 0, top, strip, area);
  w.back->setGeometry(right_to_left_ ? 0 : strip, top, std::max(0, width - strip), area);
  w.statusbar->setGeometry(0, height - status_height, width, status_height);
}

QSize Prview::Viewport() const {
  const PrviewWidget& w = *widget_;
  return QSize(std::max(0, w.back->width() - (w.vscrl->isHidden() ? 0 : w.vscrl->width())),
               std::max(0, w.back->height() - (w.hscrl->isHidden() ? 0 : w.hscrl->height())));
}

double Prview::FitZoom(bool two_pages) const {
  const PreviewValues& v = PreviewState();
  const PrviewWidget& w = *widget_;
  const int pages = two_pages ? 2 : 1;
  // Room for the sheets with their edges and the margins around them.
  const double across = w.back->width() - 2.0 * kSheetLeft - (pages - 1) * kSheetGap - 2;
  const double down = w.back->height() - 2.0 * kSheetTop - 2;
  const double zoom = std::min(across / (pages * v.SurfaceWidth), down / v.SurfaceHeight);
  return std::max(zoom, 0.02);
}

double Prview::FitWidthZoom() const {
  const PreviewValues& v = PreviewState();
  const PrviewWidget& w = *widget_;
  const double across = w.back->width() - w.vscrl->sizeHint().width() - 2.0 * kSheetLeft - 2;
  return std::max(across / v.SurfaceWidth, 0.02);
}

void Prview::Form_Resize() {
  if (!Module().Job.PreviewActive || !widget_) return;
  PreviewValues& v = PreviewState();
  const PageGeometry& g = Module().Geometry;
  // One sheet in the paper's shape.
  v.SurfaceWidth = g.PagePixelWidth;
  v.SurfaceHeight = g.PagePixelHeight;
  LayoutPageArea();
  if (v.ZoomMode == 0 || v.ZoomMode == kZoomFitWidth) Zoomim();
  LayoutScrollBars();
}

// --- Scroll bars and navigation buttons -----------------------------------------

void Prview::LayoutNavigation() {
  PrviewWidget& w = *widget_;
  if (Module().Store.PageCount() > 1) {
    if (LaterPageExists()) w.down->setEnabled(true);
    if (PreviewState().CurrentPage > 0) w.up->setEnabled(true);
    w.comb->show();
  } else {
    w.down->setEnabled(false);
    w.up->setEnabled(false);
    w.comb->hide();
  }
}

void Prview::LayoutScrollBars() {
  if (!Module().Job.PreviewActive || !widget_) return;
  PreviewValues& v = PreviewState();
  PrviewWidget& w = *widget_;
  w.printbt->setVisible(Module().Mirror.PrevPrintVisible);
  LayoutNavigation();

  // The scroll bars the view needs in the page area: a vertical one when it
  // is taller, a horizontal one when it is wider than what is left beside
  // the vertical one. A fitted page needs none.
  const int area_width = w.back->width();
  const int area_height = w.back->height();
  const int bar_width = w.vscrl->sizeHint().width();
  const int bar_height = w.hscrl->sizeHint().height();
  const int content_width = w.view->width();
  const int content_height = w.view->height();
  bool vertical = content_height > area_height;
  bool horizontal = content_width > area_width - (vertical ? bar_width : 0);
  if (horizontal && !vertical) vertical = content_height > area_height - bar_height;
  if (v.ZoomMode == 0) vertical = horizontal = false;

  const int view_width = std::max(0, area_width - (vertical ? bar_width : 0));
  const int view_height = std::max(0, area_height - (horizontal ? bar_height : 0));
  w.hscrl->setVisible(horizontal);
  w.vscrl->setVisible(vertical);
  w.corner->setVisible(horizontal && vertical);
  const int bar_left = right_to_left_ ? 0 : area_width - bar_width;
  w.vscrl->setGeometry(bar_left, 0, bar_width, view_height);
  w.hscrl->setGeometry(right_to_left_ && vertical ? bar_width : 0, area_height - bar_height,
                       view_width, bar_height);
  w.corner->setGeometry(bar_left, area_height - bar_height, bar_width, bar_height);
  w.hscrl->setRange(0, std::max(0, content_width - view_width));
  w.hscrl->setPageStep(std::max(1, view_width - kArrowStep));
  w.hscrl->setSingleStep(10);
  w.vscrl->setRange(0, std::max(0, content_height - view_height));
  w.vscrl->setPageStep(std::max(1, view_height - kArrowStep));
  w.vscrl->setSingleStep(10);
  if (right_to_left_ && v.ZoomMode == 0) w.hscrl->setLayoutDirection(Qt::RightToLeft);
  w.hscrl->setValue(0);
  w.vscrl->raise();
  w.hscrl->raise();
  w.corner->raise();
  PlaceView();
}

void Prview::PlaceView() {
  PrviewWidget& w = *widget_;
  const QSize viewport = Viewport();
  // A right-to-left scroll bar starts at the right: its value counts from
  // the view's right edge.
  const int scrolled =
      w.hscrl->isRightToLeft() ? w.hscrl->maximum() - w.hscrl->value() : w.hscrl->value();
  const int x =
      w.hscrl->isHidden() ? std::max(0, (viewport.width() - w.view->width()) / 2) : -scrolled;
  const int y = w.vscrl->isHidden() ? std::max(0, (viewport.height() - w.view->height()) / 2)
                                    : -w.vscrl->value();
  w.view->move((right_to_left_ && !w.vscrl->isHidden()) ? x + w.vscrl->width() : x, y);
}

void Prview::HScrl_Change() {
  if (!widget_) return;
  PlaceView();
  DrawIntoScrn();
}

void Prview::VScrl_Change() {
  if (!widget_) return;
  PlaceView();
  DrawIntoScrn();
}

}  // namespace newprev
