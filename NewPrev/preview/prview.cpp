#include "NewPrev/preview/prview.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <cmath>

#include "NewPrev/control/print_bas.h"
#include "NewPrev/preview/page_painter.h"
#include "NewPrev/preview/preview_state.h"
#include "NewPrev/preview/prview_detail.h"
#include "NewPrev/preview/prview_widget.h"
#include "NewPrev/state.h"
#include "NewPrev/store/replay.h"
#include "platform/device/picture.h"
#include "platform/host/rounding.h"
#include "platform/qt/application.h"
#include "platform/ui/ui.h"

namespace newprev {

using namespace prview_detail;

// --- The painter's view of the window ---------------------------------------

class PrviewPaintAdapter : public PreviewPaintTarget {
 public:
  explicit PrviewPaintAdapter(Prview& owner) : owner_(owner) {}

  platform::DeviceContext& ViewDc() override { return owner_.widget_->view->canvas(); }
  MemoryDcFactory SurfaceFactory() override {
    return [](const platform::DeviceContext& compatible, int32_t width, int32_t height,
              bool colour) -> std::unique_ptr<platform::DeviceContext> {
      auto dc = std::make_unique<platform::qt::RasterDeviceContext>(
          width, height, compatible.PixelsPerInchY(), platform::kWhite);
      dc->set_grayscale(!colour);
      return dc;
    };
  }
  bool RightToLeft() const override { return owner_.right_to_left_; }
  int32_t DeskColor() const override { return owner_.BackColor(); }
  void HoldPicture(const std::shared_ptr<platform::Picture>& picture) override {
    owner_.widget_->baki_picture = picture;
  }

 private:
  Prview& owner_;
};

// --- The window -----------------------------------------------------------------

Prview& Prview::Instance() {
  static Prview* instance = [] {
    auto* p = new Prview();
    p->Form_Initialize();
    return p;
  }();
  return *instance;
}

Prview::Prview() : paint_target_(std::make_unique<PrviewPaintAdapter>(*this)) {}

Prview::~Prview() = default;

void Prview::Form_Initialize() {
  if (!Module().Job.PreviewActive) return;
  PreviewValues& v = PreviewState();
  Load();
  widget_->setWindowState(Qt::WindowMaximized);
  widget_->view->unsetCursor();
  const int16_t pages = Module().Store.PageCount();
  if (pages > 1) {
    widget_->down->setEnabled(true);
    widget_->comb->show();
  } else {
    widget_->up->setEnabled(false);
    widget_->down->setEnabled(false);
    widget_->comb->hide();
  }
  const MirroredSettings& mirror = Module().Mirror;
  if (auto tip = mirror.PrevPrintTip.To<std::u16string>()) widget_->printbt->setToolTip(ToQ(*tip));
  widget_->closebtn->setToolTip(ToQ(mirror.PrevBtnCloseTip));
  v.CurrentPage = 0;
  Form_Resize();
}

void Prview::Load() {
  if (widget_) return;
  if (closing_ && handlers_running_ == 0) delete closing_.data();
  platform::qt::EnsureApplication();
  widget_ = std::make_unique<PrviewWidget>(this);
  widget_->setAttribute(Qt::WA_DontShowOnScreen, off_screen_);
  PrviewWidget& w = *widget_;
  w.printbt->setGeometry(PxRect(kPrintbt));
  w.up->setGeometry(PxRect(kUp));
  w.down->setGeometry(PxRect(kDown));
  w.zoomin->setGeometry(PxRect(kZoomin));
  w.zoomout->setGeometry(PxRect(kZoomout));
  w.tpages->setGeometry(PxRect(kTPages));
  w.comb->setGeometry(PxRect(kComb));
  w.closebtn->setGeometry(PxRect(kClosebtn));
  w.fitwidth->setGeometry(PxRect(kFitWidth));
  w.thumbs->setGeometry(PxRect(kThumbs));
  w.back->setGeometry(PxRect(kBack));
  const QRect view = PxRect(kView);
  w.view->move(view.topLeft());
  w.view->SetSize(view.width(), view.height());
  if (pending_view_size_) {
    w.view->SetSize(pending_view_size_->first, pending_view_size_->second);
    pending_view_size_.reset();
  }
  w.vscrl->setGeometry(PxRect(kVScrl));
  w.hscrl->setGeometry(PxRect(kHScrl));
  w.corner->setGeometry(PxRect(kCorner));
  w.baki->setGeometry(PxRect(kBaki));
  // The scroll bars and the corner lie over the view.
  w.vscrl->raise();
  w.hscrl->raise();
  w.corner->raise();
  w.setLayoutDirection(right_to_left_ ? Qt::RightToLeft : Qt::LeftToRight);
  const QRect form = PxRect(kForm);
  w.setGeometry(form);
  w.WatchInput();
  QObject::connect(&w.thumbnail_timer, &QTimer::timeout, [this] {
    const HandlerScope scope(*this);
    if (!PaintSomeThumbnails() && widget_) widget_->thumbnail_timer.stop();
  });
  // Scrolling the strip paints the thumbnails that come into view.
  QObject::connect(w.strip->verticalScrollBar(), &QScrollBar::valueChanged, [this](int) {
    const HandlerScope scope(*this);
    if (widget_ && !widget_->strip->isHidden()) widget_->thumbnail_timer.start(0);
  });
  Form_Load();
}

void Prview::Form_Load() {
  if (!Module().Job.PreviewActive) return;
  PreviewValues& v = PreviewState();
  v.ScreenRatio = 12000 / Screen().width_twips();
  v.PreviewZoom = 1.0;
  v.ZoomMode = 2;
  widget_->vscrl->setValue(0);
}

void Prview::Unload() {
  if (!widget_) return;
  widget_->thumbnail_timer.stop();
  widget_->hide();
  // A close from inside one of the window's own handlers (a click, a key):
  // the widgets go once that handler has returned, or at the next load if no
  // event loop comes to delete them.
  if (handlers_running_ > 0) {
    closing_ = widget_.release();
    closing_->deleteLater();
  } else {
    widget_.reset();
  }
}

bool Prview::IsVisible() const { return widget_ && widget_->isVisible(); }

// --- Driver operations ----------------------------------------------------------

// Every job sets the direction and the page picture's size, a job that
// prints without preview too: the window is made only when it is shown, and
// takes them then.
void Prview::SetRightToLeft(bool right_to_left) {
  right_to_left_ = right_to_left;
  if (widget_) widget_->setLayoutDirection(right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
}

void Prview::SetViewSize(int32_t width_px, int32_t height_px) {
  if (!widget_) {
    pending_view_size_ = {width_px, height_px};
    PreviewValues& v = PreviewState();
    if (v.PreviewSurface) v.PreviewSurface->Finale();
    v.SurfaceReady = false;
    return;
  }
  if (widget_->view->SetSize(width_px, height_px)) {
    // The surface copies into the view's image; a new image needs a new
    // surface at the next paint.
    PreviewValues& v = PreviewState();
    if (v.PreviewSurface) v.PreviewSurface->Finale();
    v.SurfaceReady = false;
  }
}

void Prview::SetBackColor(int32_t color) {
  Load();
  SetBackground(widget_->back, color);
}

void Prview::PrepareForJob(const std::u16string& captions, const std::u16string& tool_tips,
                           const std::u16string& form_caption, int16_t from_page,
                           int16_t page_count) {
  Load();
  PrviewWidget& w = *widget_;
  if (page_count <= 1) w.down->setEnabled(false);

  // Successive cuts at "/": each names the next button; a cut that finds no
  // "/" changes nothing. What is left names the close button.
  QPushButton* const named[] = {w.printbt, w.up, w.down, w.zoomin, w.zoomout};
  auto cut = [&named](std::u16string text, int cuts, bool tips, QPushButton* last) {
    for (int k = 0; k < cuts; ++k) {
      const size_t slash = text.find(u'/');
      if (slash == std::u16string::npos) continue;
      if (k < 5) {
        const QString part = ToQ(std::u16string_view(text).substr(0, slash));
        if (tips) {
          named[k]->setToolTip(part);
        } else {
          named[k]->setText(part);
        }
      }
      text.erase(0, slash + 1);
    }
    if (tips) {
      last->setToolTip(ToQ(text));
    } else {
      last->setText(ToQ(text));
    }
  };
  cut(captions, 6, false, w.closebtn);
  cut(tool_tips, 7, true, w.closebtn);

  w.setWindowTitle(ToQ(form_caption));
  // The window opens over the screen's available area; the window system
  // then maximises it where it can.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    w.setGeometry(screen->availableGeometry());
  }
  w.setWindowState(Qt::WindowMaximized);

  w.comb->clear();
  for (int32_t n = 0; n < page_count; ++n) {
    const int32_t number = int32_t{from_page} + n;
    if (number > INT16_MAX) break;
    w.comb->addItem(QString::number(number));
  }
  ShowPageNumber(from_page);
  FillThumbnailStrip();
}

void Prview::SetShownOffScreen(bool off_screen) {
  off_screen_ = off_screen;
  if (widget_) widget_->setAttribute(Qt::WA_DontShowOnScreen, off_screen);
}

void Prview::ShowModeless() {
  Load();
  widget_->show();
  if (platform::qt::HasDisplay()) widget_->raise();
  widget_->setFocus();
  // Let the window take its shown (maximised) size before the first paint.
  QCoreApplication::processEvents();
  if (!widget_) return;
  widget_->set_handled_size(widget_->size());
  Form_Resize();
  // The first paint of the showing.
  Zoomim();
}

// --- Repaint ------------------------------------------------------------------

platform::Status Prview::Zoomim() {
  if (!Module().Job.PreviewActive) return Status::Ok();
  Load();
  // A repaint asked for while one runs (from a message handled during its
  // yield) runs once the current one is done.
  if (in_repaint_) {
    repaint_again_ = true;
    return Status::Ok();
  }
  in_repaint_ = true;
  Status s;
  do {
    repaint_again_ = false;
    s = RepaintOnce();
  } while (s.ok() && repaint_again_ && widget_ && Module().Job.PreviewActive);
  in_repaint_ = false;
  return s;
}

platform::Status Prview::RepaintOnce() {
  PreviewValues& v = PreviewState();
  PrviewWidget& w = *widget_;
  if (v.SurfaceHeight <= 0 || v.SurfaceWidth <= 0) {
    return platform::HostError::Of(platform::kErrOverflow);
  }
  v.PageLeft = kSheetLeft;
  v.PageTop = kSheetTop;
  if (v.ZoomMode == 3) v.ZoomMode = 0;
  switch (v.ZoomMode) {
    case 2:
      v.PreviewZoom = 1.0;
      w.zoomout->setEnabled(true);
      w.zoomin->setEnabled(false);
      w.tpages->setEnabled(false);
      break;
    case 1:
      v.PreviewZoom = 0.75;
      w.zoomout->setEnabled(true);
      w.zoomin->setEnabled(true);
      w.tpages->setEnabled(false);
      break;
    case 0:
      v.PreviewZoom = FitZoom(v.TwoPages && LaterPageExists());
      w.zoomout->setEnabled(false);
      w.zoomin->setEnabled(true);
      w.tpages->setEnabled(true);
      w.hscrl->setValue(0);
      w.hscrl->hide();
      w.vscrl->setValue(0);
      w.vscrl->hide();
      break;
    case kZoomFitWidth:
      v.PreviewZoom = FitWidthZoom();
      w.zoomout->setEnabled(true);
      w.zoomin->setEnabled(v.PreviewZoom < 1.0);
      w.tpages->setEnabled(false);
      break;
    default:
      break;
  }
  w.fitwidth->setEnabled(v.ZoomMode != kZoomFitWidth);
  // Each zoom button is enabled while a level lies beyond the zoom shown.
  const double fit = v.ZoomMode == 0 ? v.PreviewZoom : FitZoom(v.TwoPages && LaterPageExists());
  w.zoomin->setEnabled(ZoomStep(fit, v.PreviewZoom, true) >= 0);
  w.zoomout->setEnabled(ZoomStep(fit, v.PreviewZoom, false) >= 0);

  // The surface and the view hold the sheet (or sheets) at the zoom.
  const bool two = v.ZoomMode == 0 && v.TwoPages && LaterPageExists();
  const CanvasSize canvas = CanvasFor(v, v.PreviewZoom, two ? 2 : 1);
  v.CanvasWidth = canvas.width;
  v.CanvasHeight = canvas.height;
  if (w.view->SetSize(canvas.width, canvas.height)) v.SurfaceReady = false;

  if (Status s = PrintPage(); !s) return s;
  LayoutScrollBars();
  platform::CurrentUi().Yield();
  if (!widget_) return Status::Ok();
  DrawIntoScrn();
  UpdateStatus();
  SelectThumbnail();
  return Status::Ok();
}

void Prview::DrawIntoScrn() {
  if (!widget_) return;
  PreviewValues& v = PreviewState();
  // The view's persistent image is cleared and receives the surface again.
  widget_->view->Clear();
  if (v.PreviewSurface && v.PreviewSurface->HasDc()) {
    int32_t width = v.PreviewSurface->Width();
    int32_t height = v.PreviewSurface->Height();
    v.PreviewSurface->BlastToScreen(0, 0, width, height);
  }
  widget_->view->update();
}

platform::Status Prview::PrintPage() {
  Load();
  return newprev::PrintPage(PreviewState(), *paint_target_, Module());
}

// --- Zoom ---------------------------------------------------------------------

// Zoom In and Zoom Out step to the next larger or smaller of the fixed
// levels, in the order of their sizes (on a large screen the fitted page is
// larger than three-quarter size).
void Prview::Zoomin_Click() { StepZoom(true); }

void Prview::Zoomout_Click() { StepZoom(false); }

void Prview::StepZoom(bool larger) {
  PreviewValues& v = PreviewState();
  const int16_t mode = ZoomStep(FitZoom(v.TwoPages && LaterPageExists()), v.PreviewZoom, larger);
  if (mode < 0) return;
  v.ZoomMode = mode;
  Zoomim();
}

void Prview::FitWidth_Click() {
  PreviewState().ZoomMode = kZoomFitWidth;
  Zoomim();
}

void Prview::View_MouseMove(float x) { PreviewState().MouseX = x; }

void Prview::View_Click() {
  PreviewValues& v = PreviewState();
  // In two-page fit mode a click on the right-hand sheet zooms that page.
  const float right_half = widget_ ? widget_->view->width() / 2.0f : 394;
  const bool right_page = right_to_left_ ? v.MouseX < right_half : v.MouseX > right_half;
  if (right_page && v.ZoomMode == 0 && v.TwoPages && LaterPageExists()) {
    v.CurrentPage = static_cast<int16_t>(v.CurrentPage + 1);
  }
  if (v.ZoomMode >= 0 && v.ZoomMode <= 2) {
    v.ZoomMode = static_cast<int16_t>(v.ZoomMode + 1);
  } else {
    v.ZoomMode = 0;
  }
  Zoomim();
}

void Prview::TPages_Click() {
  PreviewValues& v = PreviewState();
  v.TwoPages = !v.TwoPages;
  if (widget_) {
    widget_->tpages->setText(v.TwoPages ? QStringLiteral("One Page") : QStringLiteral("Two Pages"));
  }
  if (v.ZoomMode == 0) Zoomim();
}

// --- Printing and closing -------------------------------------------------------

void Prview::Printbt_Click() {
  PreviewValues& v = PreviewState();
  v.PrintFirstPage = 0;
  v.PrintLastPage = INT16_MAX;
  if (Module().Mirror.ShowPrinterAlways) {
    // The print dialog first, over the document's own pages; a cancel keeps
    // the preview open.
    const int16_t first = Module().Job.FirstPageNumber;
    const int16_t count = Module().Store.PageCount();
    const auto last = static_cast<int16_t>(std::min<int32_t>(first + count - 1, INT16_MAX));
    int16_t from = first;
    int16_t to = last;
    if (!ShowPrintDialogForPages(first, last, from, to)) return;
    v.PrintFirstPage = static_cast<int16_t>(from - first);
    v.PrintLastPage = static_cast<int16_t>(to - first);
  }
  v.PrintFromPreview = true;
  Closebtn_Click();
  platform::CurrentUi().Yield();
}

void Prview::Closebtn_Click() { Finir(); }

void Prview::Finir() {
  platform::Ui& ui = platform::CurrentUi();
  ui.Yield();
  PrintModule& module = Module();
  if (!module.Job.PreviewActive) return;
  PreviewValues& v = PreviewState();
  module.Job.PreviewActive = false;
  if (v.PreviewSurface) v.PreviewSurface->Finale();
  if (v.PrintFromPreview) {
    // The window goes away before the first page is sent, so nothing can
    // page or repaint it while the store is being printed.
    if (widget_) widget_->hide();
    ui.Yield();
    PrintStoredPages(v.PrintFirstPage, v.PrintLastPage);
    v.PrintFromPreview = false;
    ui.Yield();
  }
  module.Job.LastPageIndex = 0;
  v.CurrentPage = 0;
  v.TwoPages = false;
  module.Store.ClearPageStore();
  v.SurfaceReady = false;
  v.PreviewSurface.reset();
  Unload();
}

}  // namespace newprev
