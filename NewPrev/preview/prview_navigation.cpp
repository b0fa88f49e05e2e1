// Moving through the pages of the preview: the page buttons, the page box,
// the status line, the keys and the wheel.

#include <QLayout>
#include <QLineEdit>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>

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

// --- Values read by the handlers -------------------------------------------------

int32_t Prview::WindowWidthPx() const { return widget_ ? widget_->frameGeometry().width() : 0; }
int32_t Prview::WindowHeightPx() const { return widget_ ? widget_->frameGeometry().height() : 0; }
// These two give the inside of the window; the two above include its frame and title bar. All four
// answer 0 while there is no widget.
int32_t Prview::ScaleWidthPx() const { return widget_ ? widget_->width() : 0; }
int32_t Prview::ScaleHeightPx() const { return widget_ ? widget_->height() : 0; }

// CurrentPage counts from 0. With 3 pages, page 1 has a later one (2 < 3) and page 2 has none; an
// empty store gives false as well.
bool Prview::LaterPageExists() const {
  return PreviewState().CurrentPage + 1 < Module().Store.PageCount();
}

// The sum is made in double so that it cannot wrap before the range check. A first number of 32760
// with page index 10 gives 32770, which does not fit in 16 bits, and the caller gets an error
// instead of a number.
platform::Result<int16_t> Prview::CurrentPageNumber() const {
  return platform::ToInt16(static_cast<double>(Module().Job.FirstPageNumber) +
                           PreviewState().CurrentPage);
}

// The entry is looked up by its text, and a number not in the list leaves the box as it is.
// Setting the index from code does not emit activated, so Comb_Click does not run a second time.
// The caller must have checked widget_.
void Prview::ShowPageNumber(int16_t number) {
  const QString text = QString::number(number);
  const int index = widget_->comb->findText(text);
  if (index >= 0) widget_->comb->setCurrentIndex(index);
}

void Prview::UpdateStatus() {
  if (!widget_) return;
  const PreviewValues& v = PreviewState();
  const int32_t first = Module().Job.FirstPageNumber;
  // This is the last page's number, not the count: 4 pages starting at 5 end at 8, and index 2
  // reads "Page 7 of 8". An empty store counts as one page, so last never falls below first.
  const int32_t last = first + std::max<int32_t>(Module().Store.PageCount(), 1) - 1;
  const int32_t shown = first + v.CurrentPage;
  // A pair is named only when a second page really stands beside the first; the last page alone in
  // two-page mode reads as a single page.
  const bool pair = v.ZoomMode == 0 && v.TwoPages && LaterPageExists();
  QString status = pair ? QStringLiteral("Pages %1-%2 of %3").arg(shown).arg(shown + 1).arg(last)
                        : QStringLiteral("Page %1 of %2").arg(shown).arg(last);
  // A job cut at ToPage says so: the form has more than these pages.
  if (Module().Job.EndedAtToPage) status += QStringLiteral(", job ended at page %1").arg(last);
  widget_->status->setText(status);
  widget_->zoom_label->setText(
      QStringLiteral("%1 %").arg(static_cast<int>(std::lround(v.PreviewZoom * 100))));
  // The new texts may need other widths. Activating the layout places the labels now instead of at
  // a later layout event.
  widget_->statusbar->layout()->activate();
}

// --- Page navigation ------------------------------------------------------------

void Prview::Down_Click() {
  if (!widget_) return;
  PreviewValues& v = PreviewState();
  int16_t page = v.CurrentPage;
  const int16_t count = Module().Store.PageCount();
  bool moved = false;
  if (page + 1 < count) {
    ++page;
    // Two-page mode moves by a pair, but not past the end: with 5 pages index 0 goes to 2 and then
    // 4, while index 3 goes to 4 only.
    if (v.ZoomMode == 0 && v.TwoPages && page + 1 < count) ++page;
    moved = true;
  }
  // The page number is worked out before anything is stored, so a failure leaves the page, the
  // buttons and the box as they were.
  auto number = platform::ToInt16(static_cast<double>(Module().Job.FirstPageNumber) + page);
  if (!number) return;  // overflow: the page stays
  v.CurrentPage = page;
  if (moved) widget_->up->setEnabled(true);
  if (!LaterPageExists()) widget_->down->setEnabled(false);
  ShowPageNumber(*number);
  Zoomim();
}

void Prview::Up_Click() {
  if (!widget_) return;
  PreviewValues& v = PreviewState();
  int16_t page = v.CurrentPage;
  bool moved = false;
  if (page > 0) {
    --page;
    // Going back by a pair stops at the first page: index 4 goes to 2 and then 0, and index 1 goes
    // to 0.
    if (v.ZoomMode == 0 && v.TwoPages && page > 0) --page;
    moved = true;
  }
  auto number = platform::ToInt16(static_cast<double>(Module().Job.FirstPageNumber) + page);
  if (!number) return;  // overflow: the page stays
  v.CurrentPage = page;
  if (moved) widget_->down->setEnabled(true);
  if (v.CurrentPage == 0) widget_->up->setEnabled(false);
  ShowPageNumber(*number);
  Zoomim();
}

void Prview::Comb_Click() {
  if (!widget_) return;
  PreviewValues& v = PreviewState();
  const int index = widget_->comb->currentIndex();
  // The position in the list is taken as the page index, so entries must stay in page order, one
  // for each page. The index is -1 when nothing is selected.
  if (index < 0 || index >= Module().Store.PageCount()) return;
  v.CurrentPage = static_cast<int16_t>(index);
  widget_->up->setEnabled(v.CurrentPage >= 1);
  widget_->down->setEnabled(LaterPageExists());
  Zoomim();
}

// setCurrentIndex does not emit activated, so Comb_Click is called by hand to do what a choice by
// the user would do.
void Prview::GoToPage(int index) {
  if (!widget_ || index < 0 || index >= Module().Store.PageCount()) return;
  widget_->comb->setCurrentIndex(index);
  Comb_Click();
}

void Prview::Comb_Typed() {
  if (!widget_) return;
  bool ok = false;
  const int number = widget_->comb->lineEdit()->text().toInt(&ok);
  // With a first page number of 5, a typed 7 means index 2. Text that is no number converts to 0,
  // so ok is tested before the index is believed.
  const int index = number - Module().Job.FirstPageNumber;
  if (ok && index >= 0 && index < Module().Store.PageCount()) {
    // Typing the number of the page already shown costs no redraw; only the focus moves back to
    // the window.
    if (index != PreviewState().CurrentPage) GoToPage(index);
    // The keys page and scroll again.
    if (widget_) widget_->setFocus();
    return;
  }
  // Not a page of the document: the box shows the current page again.
  if (auto current = CurrentPageNumber()) {
    widget_->comb->setEditText(QString::number(*current));
  }
}

// --- Keys and the wheel ---------------------------------------------------------

bool Prview::OnKey(int key, bool ctrl) {
  if (!widget_) return false;
  PrviewWidget& w = *widget_;
  // click runs the same connected handler as the mouse. The hidden test is needed because click
  // would still work on a button that is enabled but not shown.
  auto click_if_enabled = [](QPushButton* b) {
    if (!b->isEnabled() || b->isHidden()) return false;
    b->click();
    return true;
  };
  switch (key) {
    case Qt::Key_PageDown:
      // On the last page the key counts as handled although nothing moves, so it is not passed on
      // to the focused widget.
      if (!LaterPageExists()) return true;
      // The bar goes back to the top before the page changes, so the new page is placed from its
      // beginning.
      w.vscrl->setValue(0);
      Down_Click();
      return true;
    case Qt::Key_PageUp:
      if (PreviewState().CurrentPage == 0) return true;
      w.vscrl->setValue(0);
      Up_Click();
      return true;
    case Qt::Key_Home:
      if (ctrl) {
        GoToPage(0);
      } else {
        w.vscrl->setValue(0);
      }
      return true;
    case Qt::Key_End:
      if (ctrl) {
        GoToPage(Module().Store.PageCount() - 1);
      } else {
        w.vscrl->setValue(w.vscrl->maximum());
      }
      return true;
    case Qt::Key_Down:
      // The bar limits the value to its own range, so the arrow keys need no check at either end.
      // The change signal then moves and redraws the view.
      w.vscrl->setValue(w.vscrl->value() + kArrowStep);
      return true;
    case Qt::Key_Up:
      w.vscrl->setValue(w.vscrl->value() - kArrowStep);
      return true;
    case Qt::Key_Right:
      w.hscrl->setValue(w.hscrl->value() + kArrowStep);
      return true;
    case Qt::Key_Left:
      w.hscrl->setValue(w.hscrl->value() - kArrowStep);
      return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      click_if_enabled(w.zoomin);
      return true;
    case Qt::Key_Minus:
      click_if_enabled(w.zoomout);
      return true;
    case Qt::Key_P:
      // A plain P is left for the widget with the focus; only Ctrl+P prints.
      if (!ctrl) return false;
      click_if_enabled(w.printbt);
      return true;
    case Qt::Key_Escape:
      Closebtn_Click();
      return true;
    default:
      return false;
  }
}

bool Prview::OnWheel(int delta, bool ctrl) {
  if (!widget_ || delta == 0) return false;
  PrviewWidget& w = *widget_;
  if (ctrl) {
    if (delta > 0 && w.zoomin->isEnabled()) Zoomin_Click();
    if (delta < 0 && w.zoomout->isEnabled()) Zoomout_Click();
    return true;
  }
  QScrollBar* bar = w.vscrl;
  // A page that fits the window has no bar to move, so the wheel goes straight to turning pages.
  const bool scrolls = !bar->isHidden() && bar->maximum() > 0;
  const bool at_end = delta < 0 ? bar->value() >= bar->maximum() : bar->value() <= 0;
  if (scrolls && !at_end) {
    // A part of a notch saved at one end of the page must not count later, after the user has
    // scrolled away.
    wheel_rest_ = 0;
    // One notch is 120 units: a delta of -120 adds 60 pixels to the value, and a fine step of 30
    // takes off 15.
    bar->setValue(bar->value() - delta * kWheelStep / 120);
    return true;
  }
  // At the end of a page the wheel turns to the next (or the previous) one,
  // a notch at a time.
  wheel_rest_ += delta;
  // Fine wheels and touchpads send parts of a notch. Three steps of 40 add up to 120 and turn one
  // page; steps in opposite directions cancel out.
  if (std::abs(wheel_rest_) < 120) return true;
  wheel_rest_ = 0;
  if (delta < 0 && LaterPageExists()) {
    Down_Click();
    // Forward, the next page starts at its top.
    if (widget_) widget_->vscrl->setValue(0);
  } else if (delta > 0 && PreviewState().CurrentPage > 0) {
    Up_Click();
    // Backward, the previous page starts at its bottom, so reading goes on where it left off. The
    // maximum is read after the turn because the layout may have changed it.
    if (widget_) widget_->vscrl->setValue(widget_->vscrl->maximum());
  }
  return true;
}

}  // namespace newprev
