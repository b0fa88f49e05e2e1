#include "apps/pagora/cli/show_window.h"

#include <QMenuBar>
#include <QResizeEvent>
#include <QStatusBar>
#include <algorithm>
#include <cmath>

#include "NewPrev/state.h"

namespace pagora_cli {

ShowWindow::ShowWindow(LiveForm& live) : live_(live) {
  QWidget* form = live_.built.form.release();
  designed_ = form->size();
  setWindowTitle(form->windowTitle());
  setCentralWidget(form);
  setLayoutDirection(form->layoutDirection());

  QMenuBar* bar = live_.built.menu_bar ? live_.built.menu_bar.release() : new QMenuBar;
  setMenuBar(bar);
  QMenu* print_menu = bar->addMenu(QStringLiteral("&Print"));
  preview_ = print_menu->addAction(QStringLiteral("Pre&view"));
  preview_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+P")));
  print_ = print_menu->addAction(QStringLiteral("&Print..."));
  print_->setShortcut(QKeySequence::Print);
  connect(preview_, &QAction::triggered, this, [this] { RunPreview(); });
  connect(print_, &QAction::triggered, this, [this] { RunPrint(); });

  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  QMenu* zoom = view->addMenu(QStringLiteral("&Zoom"));
  zooms_ = new QActionGroup(this);
  for (int percent : {50, 75, 100, 125, 150, 200}) {
    QAction* a = zoom->addAction(QStringLiteral("%1 %").arg(percent));
    a->setCheckable(true);
    a->setChecked(percent == 100);
    a->setData(percent);
    zooms_->addAction(a);
    connect(a, &QAction::triggered, this, [this, percent] { SetZoom(percent); });
  }

  statusBar()->showMessage(QStringLiteral("Print > Preview shows the pages of this window"));
  // The window's own resizing zooms the form once the person stops dragging.
  resize_timer_.setSingleShot(true);
  resize_timer_.setInterval(150);
  connect(&resize_timer_, &QTimer::timeout, this, [this] { ZoomToWindow(); });

  StartLiveResize(live_);
  zoom_ = std::max<int>(live_.fitora->Zoom(), 1);
  // The central widget at the form's designed size.
  resize(designed_ + QSize(0, bar->sizeHint().height() + statusBar()->sizeHint().height()));
}

ShowWindow::~ShowWindow() = default;

int ShowWindow::FittingZoom(QSize designed, QSize available) {
  if (designed.width() <= 0 || designed.height() <= 0) return 100;
  const double x = 100.0 * available.width() / designed.width();
  const double y = 100.0 * available.height() / designed.height();
  const int z = static_cast<int>(std::floor(std::min(x, y)));
  return std::clamp(z, kMinZoom, kMaxZoom);
}

void ShowWindow::ApplyZoom(int percent) {
  percent = std::clamp(percent, kMinZoom, kMaxZoom);
  if (percent == zoom_) return;
  if (platform::Status s = live_.fitora->SetZoom(static_cast<int16_t>(percent)); !s) {
    statusBar()->showMessage(QStringLiteral("Zoom %1 %: %2")
                                 .arg(percent)
                                 .arg(QString::fromStdU16String(s.error().message)));
    return;
  }
  zoom_ = percent;
  for (QAction* a : zooms_->actions()) a->setChecked(a->data().toInt() == percent);
  statusBar()->showMessage(QStringLiteral("Zoom %1 %").arg(percent));
}

void ShowWindow::SetZoom(int percent) {
  ApplyZoom(percent);
  const QSize form(designed_.width() * zoom_ / 100, designed_.height() * zoom_ / 100);
  resize(size() - centralWidget()->size() + form);
}

void ShowWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (isVisible()) resize_timer_.start();
}

void ShowWindow::ZoomToWindow() {
  if (!centralWidget()) return;
  const int fitting = FittingZoom(designed_, centralWidget()->size());
  // A window sized to the zoom already (by View > Zoom) keeps it.
  const QSize at_zoom(designed_.width() * zoom_ / 100, designed_.height() * zoom_ / 100);
  if (centralWidget()->size() == at_zoom) return;
  ApplyZoom(fitting);
}

void ShowWindow::RunPreview() {
  const bool shown = live_.pagora->Preview();
  if (!shown) statusBar()->showMessage(QStringLiteral("The preview was stopped"));
  if (on_job_) on_job_(shown);
}

void ShowWindow::RunPrint() {
  const int32_t before = log_ ? log_->ended : 0;
  live_.pagora->LVPrint();
  const int32_t pages = newprev::Module().Store.PageCount();
  const bool printed = log_ ? log_->ended > before && log_->Printed() : pages > 0;
  QString where;
  if (log_ && !log_->last_file.empty()) {
    where = QStringLiteral(" to ") + QString::fromStdU16String(log_->last_file);
  }
  statusBar()->showMessage(printed ? QStringLiteral("Printed %1 page(s)%2").arg(pages).arg(where)
                                   : QStringLiteral("Nothing was printed"));
  if (on_job_) on_job_(printed);
}

}  // namespace pagora_cli
