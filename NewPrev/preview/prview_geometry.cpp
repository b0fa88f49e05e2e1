// The page area of the preview window: where the thumbnail strip, the page
// area and the status line lie, the fitted zooms, the scroll bars and the
// place of the view.

#include <QRect>
#include <QSize>
#include <algorithm>

#include "NewPrev/control/print_bas.h"
#include "NewPrev/preview/page_painter.h"
#include "NewPrev/preview/preview_geometry.h"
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

namespace {

QRect ToQRect(const PixelRect& r) { return QRect(r.left, r.top, r.width, r.height); }

}  // namespace

// The strip, page area and status line get their places from one calculation, so they cannot
// disagree about the space. The strip's own isHidden flag is read, which does not depend on
// whether the window around it is on screen yet.
void Prview::LayoutPageArea() {
  PrviewWidget& w = *widget_;
  const PageAreaLayout layout =
      LayOutPageArea({w.width(), w.height()}, PxY(kBack.top), w.statusbar->sizeHint().height(),
                     !w.strip->isHidden(), right_to_left_);
  w.strip->setGeometry(ToQRect(layout.strip));
  w.back->setGeometry(ToQRect(layout.page_area));
  w.statusbar->setGeometry(ToQRect(layout.status));
}

QSize Prview::Viewport() const {
  const PrviewWidget& w = *widget_;
  // Only bars that are not hidden take room: a page area 600 pixels wide with a 17 pixel bar
  // leaves 583. The lower bound of 0 covers a window smaller than its bars.
  return QSize(std::max(0, w.back->width() - (w.vscrl->isHidden() ? 0 : w.vscrl->width())),
               std::max(0, w.back->height() - (w.hscrl->isHidden() ? 0 : w.hscrl->height())));
}

double Prview::FitZoom(bool two_pages) const {
  const PreviewValues& v = PreviewState();
  const PrviewWidget& w = *widget_;
  // The whole page area is measured, with no room taken off for scroll bars. SurfaceWidth and
  // SurfaceHeight must be filled in before; Form_Resize does that.
  return newprev::FitZoom({w.back->width(), w.back->height()}, {v.SurfaceWidth, v.SurfaceHeight},
                          two_pages);
}

double Prview::FitWidthZoom() const {
  const PrviewWidget& w = *widget_;
  // The bar's size hint is used instead of its width, so the zoom comes out the same whether the
  // bar is hidden, shown or not laid out yet.
  return newprev::FitWidthZoom(w.back->width(), w.vscrl->sizeHint().width(),
                               PreviewState().SurfaceWidth);
}

void Prview::Form_Resize() {
  if (!Module().Job.PreviewActive || !widget_) return;
  PreviewValues& v = PreviewState();
  const PageGeometry& g = Module().Geometry;
  // One sheet in the paper's shape.
  v.SurfaceWidth = g.PagePixelWidth;
  v.SurfaceHeight = g.PagePixelHeight;
  // The order matters: the fitted zooms read the size of the page area set here, and
  // LayoutScrollBars then compares that area with the view.
  LayoutPageArea();
  // Only the fitted modes depend on the window's size. In other modes the zoom stays, and just the
  // bars and the view's place follow the resize.
  if (v.ZoomMode == 0 || v.ZoomMode == kZoomFitWidth) Zoomim();
  LayoutScrollBars();
}

// --- Scroll bars and navigation buttons -----------------------------------------

void Prview::LayoutNavigation() {
  PrviewWidget& w = *widget_;
  if (Module().Store.PageCount() > 1) {
    // With several pages the buttons are only switched on here. Switching one off at the first or
    // last page is done by Down_Click, Up_Click and Comb_Click.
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

  // Thickness comes from the size hints because a hidden bar's current geometry says nothing
  // useful. The view must already have its size for the present zoom.
  const ScrollLayout s = LayOutScrollBars(
      {w.back->width(), w.back->height()}, {w.view->width(), w.view->height()},
      {w.vscrl->sizeHint().width(), w.hscrl->sizeHint().height()}, v.ZoomMode == 0, right_to_left_);
  // Visibility is settled before PlaceView runs, since Viewport and PlaceView both read the hidden
  // flags.
  w.hscrl->setVisible(s.horizontal);
  w.vscrl->setVisible(s.vertical);
  w.corner->setVisible(s.horizontal && s.vertical);
  w.vscrl->setGeometry(ToQRect(s.vertical_bar));
  w.hscrl->setGeometry(ToQRect(s.horizontal_bar));
  w.corner->setGeometry(ToQRect(s.corner));
  w.hscrl->setRange(0, s.horizontal_maximum);
  w.hscrl->setPageStep(s.horizontal_page_step);
  w.hscrl->setSingleStep(10);
  w.vscrl->setRange(0, s.vertical_maximum);
  w.vscrl->setPageStep(s.vertical_page_step);
  w.vscrl->setSingleStep(10);
  if (right_to_left_ && v.ZoomMode == 0) w.hscrl->setLayoutDirection(Qt::RightToLeft);
  // Each layout starts again at horizontal value 0, while the vertical value is kept as far as the
  // new range allows. If this changes the value, HScrl_Change runs at once; if it was 0 already no
  // signal comes, so PlaceView is called below in either case.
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
  // With a maximum of 400, a right-to-left value of 0 gives a scrolled distance of 400, and a
  // value of 100 gives 300. Left to right, the value is passed on unchanged.
  const PixelPoint at =
      PlaceViewIn({viewport.width(), viewport.height()}, {w.view->width(), w.view->height()},
                  !w.hscrl->isHidden(), scrolled, !w.vscrl->isHidden(), w.vscrl->value(),
                  w.vscrl->width(), right_to_left_);
  w.view->move(at.x, at.y);
}

// Moving the view does not draw the page, so the handler places the view first and then draws for
// the new position.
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
