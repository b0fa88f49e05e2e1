#include "NewPrev/preview/prview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QString>
#include <algorithm>
#include <cmath>

#include "NewPrev/preview/page_painter.h"
#include "NewPrev/preview/preview_state.h"
#include "NewPrev/preview/prview_widget.h"
#include "NewPrev/state.h"
#include "NewPrev/store/replay.h"
#include "platform/device/picture.h"
#include "platform/host/rounding.h"
#include "platform/qt/application.h"
#include "platform/ui/ui.h"

namespace newprev {

namespace {

using platform::Status;

// Designed places, in twips: left, top, width, height.
struct Design {
  int32_t left, top, width, height;
};
constexpr Design kForm{630, 3045, 9210, 3780};
constexpr Design kPrintbt{90, 15, 1035, 285};
constexpr Design kUp{1230, 15, 1035, 285};
constexpr Design kDown{2355, 15, 1035, 285};
constexpr Design kZoomin{3510, 15, 1035, 285};
constexpr Design kZoomout{4620, 15, 1035, 285};
constexpr Design kTPages{5760, 15, 1125, 285};
constexpr Design kComb{6930, 15, 825, 315};
constexpr Design kClosebtn{7830, 15, 1035, 285};
constexpr Design kBack{0, 375, 7110, 6540};
constexpr Design kView{45, 0, 5985, 4995};
constexpr Design kVScrl{6000, -12, 255, 5325};
constexpr Design kHScrl{0, 5070, 5805, 240};
constexpr Design kCorner{5805, 5040, 135, 285};
constexpr Design kBaki{8010, 690, 600, 225};

constexpr int32_t kFormBackColor = 0xC0C0C0;
constexpr int32_t kBackBackColor = 0x808080;

platform::ScreenMetrics Screen() { return platform::CurrentUi().Screen(); }
int32_t Nearest(double x) { return platform::RoundToInt32(x); }
int PxX(int32_t twips) { return Nearest(twips / Screen().twips_per_pixel_x); }
int PxY(int32_t twips) { return Nearest(twips / Screen().twips_per_pixel_y); }
QRect PxRect(const Design& d) {
  return QRect(PxX(d.left), PxY(d.top), std::max(1, PxX(d.width)), std::max(1, PxY(d.height)));
}
int32_t ScreenDpi() { return std::max(1, Nearest(1440.0 / Screen().twips_per_pixel_y)); }

QString ToQ(std::u16string_view s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}
std::u16string FromQ(const QString& s) { return s.toStdU16String(); }

QColor QtColorOf(int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

void SetBackground(QWidget* w, int32_t rgb) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, QtColorOf(rgb));
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

// A magnifier: a lens with a handle, on a 32 x 32 cursor.
QCursor MagnifierCursor() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 4));
  p.drawEllipse(QPointF(12, 12), 8, 8);
  p.drawLine(QPointF(18, 18), QPointF(28, 28));
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(255, 255, 255, 90));
  p.drawEllipse(QPointF(12, 12), 8, 8);
  p.setPen(QPen(Qt::black, 3));
  p.drawLine(QPointF(18, 18), QPointF(28, 28));
  p.end();
  return QCursor(pixmap, 12, 12);
}

// A 16-bit scroll-bar value, as the host's scroll bars hold them; overflow
// (6) outside that range.
platform::Result<int> ScrollValue(double x) {
  auto v = platform::ToInt16(x);
  if (!v) return v.error();
  return static_cast<int>(*v);
}

// Sets a scroll bar's maximum. The minimum stays 0, so a negative maximum
// leaves nothing to scroll.
Status SetMaximum(QScrollBar* bar, double maximum) {
  auto v = ScrollValue(maximum);
  if (!v) return v.error();
  bar->setRange(0, std::max(0, *v));
  return Status::Ok();
}

}  // namespace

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
  int32_t WindowWidthPx() const override { return owner_.WindowWidthPx(); }
  int32_t ViewLeft() const override { return owner_.widget_->view->x(); }
  double ScreenWidthTwips() const override { return Screen().width_twips(); }
  void DisableZoomButtons() override {
    owner_.widget_->zoomin->setEnabled(false);
    owner_.widget_->zoomout->setEnabled(false);
    owner_.widget_->tpages->setEnabled(false);
  }
  void HoldPicture(const std::shared_ptr<platform::Picture>& picture) override {
    owner_.widget_->baki_picture = picture;
  }

 private:
  Prview& owner_;
};

// --- Widgets ------------------------------------------------------------------

PrviewView::PrviewView(Prview* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
  setObjectName(QStringLiteral("View"));
  setMouseTracking(true);
  setCursor(MagnifierCursor());
  setAttribute(Qt::WA_OpaquePaintEvent);
  canvas_ = std::make_unique<platform::qt::RasterDeviceContext>(1, 1, ScreenDpi());
}

void PrviewView::Clear() {
  canvas_->FillRect(platform::Rect{0, 0, canvas_->WidthPx(), canvas_->HeightPx()},
                    platform::Brush::Solid(platform::kWhite));
}

bool PrviewView::SetSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  resize(width, height);
  if (canvas_->WidthPx() == width && canvas_->HeightPx() == height) return false;
  canvas_ = std::make_unique<platform::qt::RasterDeviceContext>(width, height, ScreenDpi());
  return true;
}

void PrviewView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, canvas_->image());
}

void PrviewView::mouseMoveEvent(QMouseEvent* event) {
  owner_->View_MouseMove(static_cast<float>(event->position().x()));
}

void PrviewView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  owner_->View_MouseMove(static_cast<float>(event->position().x()));
  owner_->View_Click();
}

PrviewWidget::PrviewWidget(Prview* owner) : QWidget(nullptr), owner_(owner) {
  setObjectName(QStringLiteral("Prview"));
  setWindowTitle(QStringLiteral("Form1"));
  SetBackground(this, kFormBackColor);

  auto button = [this](const char* name, const char* caption, const char* tip) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromUtf8(name));
    b->setToolTip(QString::fromUtf8(tip));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
  };
  printbt = button("Printbt", "Print...", "");
  up = button("Up", "Prev Page", "Previous Page");
  up->setEnabled(false);
  down = button("Down", "Next Page", "");
  zoomin = button("Zoomin", "Zoom In", "Zoom In");
  zoomout = button("Zoomout", "", "");
  tpages = button("TPages", "Two Pages", "");
  comb = new QComboBox(this);
  comb->setObjectName(QStringLiteral("Comb"));
  QFont courier(QStringLiteral("Courier New"));
  courier.setPointSizeF(9.75);
  comb->setFont(courier);
  closebtn = button("Closebtn", "Close", "Close");

  back = new QWidget(this);
  back->setObjectName(QStringLiteral("Back"));
  SetBackground(back, kBackBackColor);
  QFont sans(QStringLiteral("MS Sans Serif"));
  sans.setPointSizeF(9.75);
  sans.setBold(true);
  back->setFont(sans);
  view = new PrviewView(owner, back);
  vscrl = new QScrollBar(Qt::Vertical, back);
  vscrl->setObjectName(QStringLiteral("VScrl"));
  hscrl = new QScrollBar(Qt::Horizontal, back);
  hscrl->setObjectName(QStringLiteral("HScrl"));
  corner = new QWidget(back);
  corner->setObjectName(QStringLiteral("Corner"));
  SetBackground(corner, kFormBackColor);
  baki = new QWidget(this);
  baki->setObjectName(QStringLiteral("Baki"));
  baki->hide();

  QObject::connect(printbt, &QPushButton::clicked, [this] { owner_->Printbt_Click(); });
  QObject::connect(up, &QPushButton::clicked, [this] { owner_->Up_Click(); });
  QObject::connect(down, &QPushButton::clicked, [this] { owner_->Down_Click(); });
  QObject::connect(zoomin, &QPushButton::clicked, [this] { owner_->Zoomin_Click(); });
  QObject::connect(zoomout, &QPushButton::clicked, [this] { owner_->Zoomout_Click(); });
  QObject::connect(tpages, &QPushButton::clicked, [this] { owner_->TPages_Click(); });
  QObject::connect(closebtn, &QPushButton::clicked, [this] { owner_->Closebtn_Click(); });
  QObject::connect(comb, &QComboBox::activated, [this](int) { owner_->Comb_Click(); });
  QObject::connect(hscrl, &QScrollBar::valueChanged, [this](int) { owner_->HScrl_Change(); });
  QObject::connect(vscrl, &QScrollBar::valueChanged, [this](int) { owner_->VScrl_Change(); });
}

void PrviewWidget::resizeEvent(QResizeEvent* event) {
  if (event->size() != handled_size_) {
    handled_size_ = event->size();
    owner_->Form_Resize();
  }
}

void PrviewWidget::closeEvent(QCloseEvent* event) {
  // Closing the window from its frame is the Close button's action; the
  // close itself unloads the window.
  event->ignore();
  owner_->Closebtn_Click();
}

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
  platform::qt::EnsureApplication();
  widget_ = std::make_unique<PrviewWidget>(this);
  PrviewWidget& w = *widget_;
  w.printbt->setGeometry(PxRect(kPrintbt));
  w.up->setGeometry(PxRect(kUp));
  w.down->setGeometry(PxRect(kDown));
  w.zoomin->setGeometry(PxRect(kZoomin));
  w.zoomout->setGeometry(PxRect(kZoomout));
  w.tpages->setGeometry(PxRect(kTPages));
  w.comb->setGeometry(PxRect(kComb));
  w.closebtn->setGeometry(PxRect(kClosebtn));
  w.back->setGeometry(PxRect(kBack));
  const QRect view = PxRect(kView);
  w.view->move(view.topLeft());
  w.view->SetSize(view.width(), view.height());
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
  widget_->hide();
  widget_.reset();
}

bool Prview::IsVisible() const { return widget_ && widget_->isVisible(); }

// --- Driver operations ----------------------------------------------------------

void Prview::SetRightToLeft(bool right_to_left) {
  Load();
  right_to_left_ = right_to_left;
  widget_->setLayoutDirection(right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
}

void Prview::SetViewSize(int32_t width_px, int32_t height_px) {
  Load();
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
  w.setWindowState(Qt::WindowMaximized);

  w.comb->clear();
  for (int32_t n = 0; n < page_count; ++n) {
    const int32_t number = int32_t{from_page} + n;
    if (number > INT16_MAX) break;
    w.comb->addItem(QString::number(number));
  }
  ShowPageNumber(from_page);
}

void Prview::ShowModeless() {
  Load();
  widget_->show();
  if (platform::qt::HasDisplay()) widget_->raise();
  // Let the window take its shown (maximised) size before the first paint.
  QCoreApplication::processEvents();
  widget_->set_handled_size(widget_->size());
  Form_Resize();
  // The first paint of the showing.
  Zoomim();
}

// --- Values read by the handlers -------------------------------------------------

int32_t Prview::WindowWidthPx() const { return widget_ ? widget_->frameGeometry().width() : 0; }
int32_t Prview::WindowHeightPx() const { return widget_ ? widget_->frameGeometry().height() : 0; }
int32_t Prview::ScaleWidthPx() const { return widget_ ? widget_->width() : 0; }
int32_t Prview::ScaleHeightPx() const { return widget_ ? widget_->height() : 0; }

bool Prview::LaterPageExists() const {
  return PreviewState().CurrentPage + 1 < Module().Store.PageCount();
}

platform::Result<int16_t> Prview::CurrentPageNumber() const {
  return platform::ToInt16(static_cast<double>(Module().Job.FirstPageNumber) +
                           PreviewState().CurrentPage);
}

void Prview::ShowPageNumber(int16_t number) {
  const QString text = QString::number(number);
  const int index = widget_->comb->findText(text);
  if (index >= 0) widget_->comb->setCurrentIndex(index);
}

// --- Resize -------------------------------------------------------------------

void Prview::Form_Resize() {
  if (!Module().Job.PreviewActive || !widget_) return;
  PreviewValues& v = PreviewState();
  const PageGeometry& g = Module().Geometry;
  PrviewWidget& w = *widget_;
  v.SurfaceWidth = Nearest(Screen().width_twips() / 9000 * g.PagePixelWidth);
  v.SurfaceHeight = g.PagePixelHeight;
  w.back->resize(std::max(0, w.view->width() + 100), w.back->height());
  const int d = v.ScreenRatio <= 1 ? -23 : -28;
  w.back->resize(w.back->width(), std::max(0, WindowHeightPx() - w.back->y() + d));
  w.vscrl->setGeometry(WindowWidthPx() - (w.vscrl->width() + 8), 0, w.vscrl->width(),
                       w.back->height());
  w.hscrl->setGeometry(0, w.back->height() - (w.hscrl->height() + 2), w.back->width(),
                       w.hscrl->height());
  if (v.ZoomMode == 0) Zoomim();
  LayoutScrollBars();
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
  v.PageLeft = 0;
  v.PageTop = 0;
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
      if (v.SurfaceHeight <= 0 || v.SurfaceWidth <= 0) {
        return platform::HostError::Of(platform::kErrOverflow);
      }
      if (!v.TwoPages) {
        v.PreviewZoom = (WindowHeightPx() - 80.0) / v.SurfaceHeight;
        v.PageTop = 6;
      } else {
        v.PreviewZoom = ((WindowWidthPx() - 80.0) / 2) / v.SurfaceWidth;
        v.PageTop = Nearest((WindowHeightPx() - 50 - v.SurfaceHeight * v.PreviewZoom) / 2.1);
      }
      w.zoomout->setEnabled(false);
      v.PageLeft = 8;
      w.zoomin->setEnabled(true);
      w.tpages->setEnabled(true);
      w.hscrl->setValue(0);
      w.hscrl->hide();
      w.vscrl->setValue(0);
      w.vscrl->hide();
      break;
    default:
      break;
  }
  if (Status s = PrintPage(); !s) return s;
  if (Status s = SetMaximum(w.hscrl, w.view->width()); !s) return s;
  LayoutScrollBars();
  platform::CurrentUi().Yield();
  if (!widget_) return Status::Ok();
  DrawIntoScrn();
  return Status::Ok();
}

void Prview::DrawIntoScrn() {
  if (!widget_) return;
  PreviewValues& v = PreviewState();
  // The view's persistent image is cleared and receives the surface again.
  widget_->view->Clear();
  if (v.PreviewSurface && v.PreviewSurface->HasDc()) {
    int32_t width = Nearest(v.SurfaceWidth * 1.2);
    int32_t height = v.SurfaceHeight;
    v.PreviewSurface->BlastToScreen(0, 0, width, height);
  }
  widget_->view->update();
}

platform::Status Prview::PrintPage() {
  Load();
  return newprev::PrintPage(PreviewState(), *paint_target_, Module());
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

  const float zoom = static_cast<float>(v.PreviewZoom);
  if (static_cast<float>(ScaleWidthPx() - 40) >= static_cast<float>(v.SurfaceWidth) * zoom) {
    w.hscrl->hide();
  } else {
    if (!SetMaximum(w.hscrl, w.view->width() - WindowWidthPx() + w.view->x() + 440.0)) {
      return;
    }
    w.hscrl->setPageStep(500);
    w.hscrl->show();
    w.hscrl->setSingleStep(10);
  }
  if (static_cast<float>(ScaleHeightPx() - 40) < static_cast<float>(w.view->height()) * zoom) {
    if (!SetMaximum(w.vscrl, v.SurfaceHeight * v.PreviewZoom - 290)) return;
    w.vscrl->setPageStep(std::max(0, ScaleHeightPx() - 80));
    w.vscrl->setSingleStep(10);
    w.vscrl->show();
    w.hscrl->move(0, w.hscrl->y());
    w.hscrl->resize(std::max(0, w.vscrl->x()), w.hscrl->height());
  } else {
    w.vscrl->hide();
  }

  w.corner->show();
  if (v.ZoomMode == 0) {
    w.hscrl->hide();
    w.vscrl->hide();
  }
  w.vscrl->resize(w.vscrl->width(), std::max(0, w.hscrl->y()));
  w.corner->setGeometry(w.hscrl->width() - 1, w.hscrl->y(), w.vscrl->width(), w.hscrl->height());
  if (w.hscrl->isHidden()) {
    w.vscrl->resize(w.vscrl->width(), w.vscrl->height() + 16);
    w.corner->hide();
  }
  if (w.vscrl->isHidden()) {
    w.hscrl->resize(w.hscrl->width() + 15, w.hscrl->height());
    w.corner->hide();
  }
  if (right_to_left_ && v.ZoomMode == 0) w.hscrl->setLayoutDirection(Qt::RightToLeft);
  w.hscrl->setValue(0);
}

void Prview::HScrl_Change() {
  if (!widget_) return;
  widget_->view->move(-widget_->hscrl->value(), widget_->view->y());
  DrawIntoScrn();
}

void Prview::VScrl_Change() {
  if (!widget_) return;
  widget_->view->move(widget_->view->x(), -widget_->vscrl->value());
  DrawIntoScrn();
}

// --- Zoom ---------------------------------------------------------------------

void Prview::Zoomin_Click() {
  PreviewValues& v = PreviewState();
  v.ZoomMode = static_cast<int16_t>(v.ZoomMode + 1);
  if (v.ZoomMode == 3) v.ZoomMode = 0;
  Zoomim();
}

void Prview::Zoomout_Click() {
  PreviewValues& v = PreviewState();
  if (v.ZoomMode > 0) v.ZoomMode = static_cast<int16_t>(v.ZoomMode - 1);
  Zoomim();
}

void Prview::View_MouseMove(float x) { PreviewState().MouseX = x; }

void Prview::View_Click() {
  PreviewValues& v = PreviewState();
  // In two-page fit mode a click on the right half zooms the right page.
  if (v.MouseX > 394 && v.ZoomMode == 0 && v.TwoPages && LaterPageExists()) {
    v.CurrentPage = static_cast<int16_t>(v.CurrentPage + 1);
  }
  if (v.ZoomMode >= 0 && v.ZoomMode <= 2) {
    v.ZoomMode = static_cast<int16_t>(v.ZoomMode + 1);
  } else if (v.ZoomMode == 3) {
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

// --- Page navigation ------------------------------------------------------------

void Prview::Down_Click() {
  if (!widget_) return;
  PreviewValues& v = PreviewState();
  int16_t page = v.CurrentPage;
  const int16_t count = Module().Store.PageCount();
  bool moved = false;
  if (page + 1 < count) {
    ++page;
    if (v.ZoomMode == 0 && v.TwoPages && page + 1 < count) ++page;
    moved = true;
  }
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
  if (index < 0 || index >= Module().Store.PageCount()) return;
  v.CurrentPage = static_cast<int16_t>(index);
  widget_->up->setEnabled(v.CurrentPage >= 1);
  widget_->down->setEnabled(LaterPageExists());
  Zoomim();
}

// --- Printing and closing -------------------------------------------------------

void Prview::Printbt_Click() {
  PreviewState().PrintFromPreview = true;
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
    PrintStoredPages();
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
