// What a test or a script does to the preview window as a user would, and
// what it reads of the window.

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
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

// --- Test access ----------------------------------------------------------------

namespace {

QWidget* FindControl(PrviewWidget* w, std::u16string_view name) {
  if (!w) return nullptr;
  const QString n = ToQ(name);
  if (n.compare(QStringLiteral("Prview"), Qt::CaseInsensitive) == 0) return w;
  for (QWidget* child : w->findChildren<QWidget*>()) {
    if (child->objectName().compare(n, Qt::CaseInsensitive) == 0) return child;
  }
  return nullptr;
}

}  // namespace

bool Prview::ClickButton(std::u16string_view name) {
  auto* b = qobject_cast<QPushButton*>(FindControl(widget_.get(), name));
  if (!b || !b->isEnabled() || b->isHidden()) return false;
  b->click();
  return true;
}

bool Prview::ChoosePage(int index) {
  if (!widget_ || widget_->comb->isHidden() || index < 0 || index >= widget_->comb->count()) {
    return false;
  }
  widget_->comb->setCurrentIndex(index);
  Comb_Click();
  return true;
}

void Prview::ClickView(float x) {
  View_MouseMove(x);
  View_Click();
}

void Prview::ScrollHorizontal(int32_t value) {
  if (widget_) widget_->hscrl->setValue(value);
}

void Prview::ScrollVertical(int32_t value) {
  if (widget_) widget_->vscrl->setValue(value);
}

void Prview::ResizeWindow(int32_t width_px, int32_t height_px) {
  Load();
  widget_->setWindowState(Qt::WindowNoState);
  QCoreApplication::processEvents();
  // The size asked for is the outer one; the frame's share comes off.
  const QSize frame = widget_->frameGeometry().size() - widget_->geometry().size();
  widget_->resize(std::max(1, width_px - frame.width()), std::max(1, height_px - frame.height()));
  QCoreApplication::processEvents();
  // A hidden window gets its resize event only when shown; handle it now.
  if (widget_ && !widget_->isVisible()) {
    widget_->set_handled_size(widget_->size());
    Form_Resize();
  }
}

void Prview::PressKey(int key, bool ctrl) {
  if (!widget_) return;
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr || target->window() != widget_.get()) target = widget_.get();
  const Qt::KeyboardModifiers modifiers = ctrl ? Qt::ControlModifier : Qt::NoModifier;
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(target, &press);
  if (!widget_) return;
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(target, &release);
}

void Prview::TurnWheel(int delta, bool ctrl) {
  if (!widget_) return;
  QWidget* target = widget_->view;
  const QPointF at = QRectF(target->rect()).center();
  QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    ctrl ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &wheel);
}

bool Prview::TypePageNumber(std::u16string_view text) {
  if (!widget_ || widget_->comb->isHidden()) return false;
  QLineEdit* box = widget_->comb->lineEdit();
  box->setFocus();
  box->selectAll();
  box->insert(ToQ(text));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(box, &enter);
  return true;
}

bool Prview::ClickThumbnail(int index) {
  if (!widget_ || widget_->strip->isHidden() || index < 0 || index >= widget_->strip->count()) {
    return false;
  }
  QListWidget* strip = widget_->strip;
  strip->scrollToItem(strip->item(index));
  const QRect r = strip->visualItemRect(strip->item(index));
  const QPointF at = QRectF(r).center();
  QWidget* viewport = strip->viewport();
  QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &release);
  return true;
}

int Prview::ThumbnailCount() const { return widget_ ? widget_->strip->count() : 0; }

bool Prview::ThumbnailPainted(int index) const {
  if (!widget_ || index < 0 || index >= widget_->strip->count()) return false;
  return widget_->strip->item(index)->data(Qt::UserRole).toBool();
}

std::u16string Prview::StatusText() const {
  return widget_ ? FromQ(widget_->status->text()) : std::u16string();
}

std::u16string Prview::ZoomText() const {
  return widget_ ? FromQ(widget_->zoom_label->text()) : std::u16string();
}

Prview::ControlState Prview::Control(std::u16string_view name) const {
  ControlState state;
  QWidget* c = FindControl(widget_.get(), name);
  if (!c) return state;
  state.exists = true;
  if (auto* b = qobject_cast<QPushButton*>(c)) state.caption = FromQ(b->text());
  if (auto* combo = qobject_cast<QComboBox*>(c)) state.caption = FromQ(combo->currentText());
  state.tool_tip = FromQ(c->toolTip());
  state.enabled = c->isEnabled();
  state.visible = !c->isHidden();
  return state;
}

Prview::Place Prview::PlaceOf(std::u16string_view name) const {
  QWidget* c = FindControl(widget_.get(), name);
  if (!c) return {};
  const QRect r = c == widget_.get() ? c->frameGeometry() : c->geometry();
  return Place{r.x(), r.y(), r.width(), r.height()};
}

namespace {

Prview::ScrollState StateOf(const QScrollBar* bar) {
  Prview::ScrollState s;
  s.visible = !bar->isHidden();
  s.value = bar->value();
  s.maximum = bar->maximum();
  s.large_change = bar->pageStep();
  s.small_change = bar->singleStep();
  s.left = bar->x();
  s.top = bar->y();
  s.width = bar->width();
  s.height = bar->height();
  s.right_to_left = bar->layoutDirection() == Qt::RightToLeft;
  return s;
}

}  // namespace

Prview::ScrollState Prview::HScroll() const {
  return widget_ ? StateOf(widget_->hscrl) : ScrollState{};
}

Prview::ScrollState Prview::VScroll() const {
  return widget_ ? StateOf(widget_->vscrl) : ScrollState{};
}

std::vector<std::u16string> Prview::PageList() const {
  std::vector<std::u16string> list;
  if (!widget_) return list;
  for (int i = 0; i < widget_->comb->count(); ++i)
    list.push_back(FromQ(widget_->comb->itemText(i)));
  return list;
}

std::u16string Prview::PageListText() const {
  return widget_ ? FromQ(widget_->comb->currentText()) : std::u16string();
}

std::u16string Prview::Caption() const {
  return widget_ ? FromQ(widget_->windowTitle()) : u"Form1";
}

bool Prview::IsMaximized() const {
  return widget_ && (widget_->windowState() & Qt::WindowMaximized);
}

int32_t Prview::BackColor() const {
  if (!widget_) return kBackBackColor;
  const QColor c = widget_->back->palette().color(QPalette::Window);
  return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QImage Prview::GrabWindow() const {
  if (!widget_) return QImage();
  return widget_->grab().toImage();
}

QImage Prview::GrabView() const {
  if (!widget_) return QImage();
  return widget_->view->canvas().image().copy();
}

}  // namespace newprev
