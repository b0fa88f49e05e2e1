#pragma once
// The window of `pagora show`: the live form as its central widget, under a
// menu bar of the form's own menus and three of the command's:
//
//   Print   Preview (Ctrl+Shift+P), Print... (Ctrl+P): the form's Pagora job on
//           the window as it is now
//   View    Zoom: 50 %, 75 %, 100 %, 125 %, 150 %, 200 % of the designed size,
//           through the form's Fitora; the window follows
//
// Resizing the window by hand zooms the form to the largest percentage (50 to
// 200) at which it fits the new size.

#include <QActionGroup>
#include <QMainWindow>
#include <QTimer>
#include <functional>

#include "apps/pagora/cli/job_watch.h"
#include "apps/pagora/cli/live_form.h"

namespace pagora_cli {

class ShowWindow : public QMainWindow {
 public:
  static constexpr int kMinZoom = 50;
  static constexpr int kMaxZoom = 200;

  // Takes the live form's window as its central widget and starts the
  // form's Fitora.
  explicit ShowWindow(LiveForm& live);
  ~ShowWindow() override;

  // The zoom the form shows at, in percent.
  int zoom() const { return zoom_; }
  // Zooms the form (clamped to 50 to 200) and sizes the window to it.
  void SetZoom(int percent);
  QAction* preview_action() const { return preview_; }
  QAction* print_action() const { return print_; }
  // Called after each job the window started, with whether it printed or
  // showed pages.
  void set_on_job(std::function<void(bool)> on_job) { on_job_ = std::move(on_job); }
  // The log of the printers' documents, which tells a print that reached the
  // printer from one cancelled in the print dialog.
  void set_log(const DocumentLog* log) { log_ = log; }

  // The zoom at which a form designed at `designed` fits `available`:
  // the smaller of the two ratios in percent, within 50 to 200.
  static int FittingZoom(QSize designed, QSize available);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplyZoom(int percent);
  void ZoomToWindow();
  void RunPreview();
  void RunPrint();

  LiveForm& live_;
  QSize designed_;
  int zoom_ = 100;
  QActionGroup* zooms_ = nullptr;
  QAction* preview_ = nullptr;
  QAction* print_ = nullptr;
  QTimer resize_timer_;
  std::function<void(bool)> on_job_;
  const DocumentLog* log_ = nullptr;
};

}  // namespace pagora_cli
