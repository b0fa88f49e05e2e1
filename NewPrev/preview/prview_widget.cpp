// The Qt widgets of the preview window, and the routing of their signals,
// keys and wheel turns to the window's handlers.

#include "NewPrev/preview/prview_widget.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFont>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>

#include "NewPrev/preview/prview.h"
#include "NewPrev/preview/prview_detail.h"

namespace newprev {

using namespace prview_detail;

namespace {

// A magnifier: a lens with a handle, on a 32 x 32 cursor.
QCursor MagnifierCursor() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The shape is drawn twice, first in wider white and then in narrower black. The white edge that
  // remains keeps the cursor visible on dark parts of a page.
  p.setPen(QPen(Qt::white, 4));
  p.drawEllipse(QPointF(12, 12), 8, 8);
  p.drawLine(QPointF(18, 18), QPointF(28, 28));
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(255, 255, 255, 90));
  p.drawEllipse(QPointF(12, 12), 8, 8);
  p.setPen(QPen(Qt::black, 3));
  p.drawLine(QPointF(18, 18), QPointF(28, 28));
  p.end();
  // The hot spot is the centre of the lens, so a click takes the point seen in its middle.
  return QCursor(pixmap, 12, 12);
}

}  // namespace

// --- Widgets ------------------------------------------------------------------

PrviewView::PrviewView(Prview* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
  setObjectName(QStringLiteral("View"));
  // Without tracking, move events would arrive only while a button is held down.
  setMouseTracking(true);
  setCursor(MagnifierCursor());
  // Qt no longer clears the background, so paintEvent has to cover the whole widget. It does so
  // because SetSize gives the canvas and the widget the same size.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A one-pixel canvas means canvas_ can be used before the first SetSize.
  canvas_ = std::make_unique<platform::qt::RasterDeviceContext>(1, 1, ScreenDpi());
}

void PrviewView::Clear() {
  canvas_->FillRect(platform::Rect{0, 0, canvas_->WidthPx(), canvas_->HeightPx()},
                    platform::Brush::Solid(platform::kWhite));
}

// Returns true when a new canvas was made. The old picture is then gone and the caller has to draw
// again; false means the canvas and its contents were kept. Sizes below 1 are raised to 1.
bool PrviewView::SetSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  resize(width, height);
  if (canvas_->WidthPx() == width && canvas_->HeightPx() == height) return false;
  canvas_ = std::make_unique<platform::qt::RasterDeviceContext>(width, height, ScreenDpi());
  return true;
}

void PrviewView::paintEvent(QPaintEvent*) {
  // The scope is opened before anything else and lasts until the handler returns, as in the other
  // event handlers and signal connections here. A new handler that calls the owner should open one
  // too.
  const Prview::HandlerScope scope(*owner_);
  QPainter p(this);
  p.drawImage(0, 0, canvas_->image());
}

void PrviewView::mouseMoveEvent(QMouseEvent* event) {
  const Prview::HandlerScope scope(*owner_);
  owner_->View_MouseMove(static_cast<float>(event->position().x()));
}

void PrviewView::mouseReleaseEvent(QMouseEvent* event) {
  const Prview::HandlerScope scope(*owner_);
  // A press that is dragged off the view and released outside does nothing, as with an ordinary
  // button.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  // View_Click takes no position, so the place of the release is handed over just before it.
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
    // The buttons can be reached with Tab, but clicking one does not take the keyboard focus.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
  };
  printbt = button("Printbt", "Print...", "");
  up = button("Up", "Prev Page", "Previous Page");
  // The preview has no previous page to go to at first; LayoutNavigation and the page handlers
  // switch the button on later.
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
  fitwidth = button("FitWidth", "Fit Width", "Fit the page's width to the window");
  thumbs = button("Thumbs", "Thumbnails", "Show or hide the page thumbnails");
  // A checkable button changes its state before clicked is emitted, so Thumbs_Click can read
  // isChecked as the wanted state.
  thumbs->setCheckable(true);
  // The page list is also the page number box: a number typed and confirmed
  // with Enter shows that page.
  comb->setEditable(true);
  // Otherwise Enter could add the typed text as a new entry, and positions in the list would no
  // longer match page indexes.
  comb->setInsertPolicy(QComboBox::NoInsert);
  // The validator stops letters and numbers above 32767, and an empty box does not emit
  // returnPressed. Whether the number is a page of this document is checked in Comb_Typed.
  comb->lineEdit()->setValidator(new QIntValidator(0, INT16_MAX, comb));

  back = new QWidget(this);
  back->setObjectName(QStringLiteral("Back"));
  SetBackground(back, kBackBackColor);
  QFont sans(QStringLiteral("MS Sans Serif"));
  sans.setPointSizeF(9.75);
  sans.setBold(true);
  back->setFont(sans);
  // The view is made before the bars and the corner. Later siblings lie on top, so a large view
  // does not cover them.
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

  strip = new QListWidget(this);
  strip->setObjectName(QStringLiteral("Strip"));
  strip->setViewMode(QListView::IconMode);
  // Icon mode by itself would flow from left to right, wrap, and let items be dragged about. These
  // settings make it one fixed column in page order.
  strip->setFlow(QListView::TopToBottom);
  strip->setWrapping(false);
  strip->setMovement(QListView::Static);
  strip->setResizeMode(QListView::Adjust);
  strip->setSpacing(6);
  strip->setFocusPolicy(Qt::NoFocus);
  strip->hide();

  statusbar = new QWidget(this);
  statusbar->setObjectName(QStringLiteral("StatusBar"));
  SetBackground(statusbar, kFormBackColor);
  auto* status_layout = new QHBoxLayout(statusbar);
  status_layout->setContentsMargins(8, 1, 8, 1);
  status = new QLabel(statusbar);
  status->setObjectName(QStringLiteral("Status"));
  zoom_label = new QLabel(statusbar);
  zoom_label->setObjectName(QStringLiteral("ZoomLabel"));
  status_layout->addWidget(status);
  // The stretch takes the spare width, keeping the page text at one end and the zoom at the other.
  status_layout->addStretch(1);
  status_layout->addWidget(zoom_label);

  setFocusPolicy(Qt::StrongFocus);

  QObject::connect(printbt, &QPushButton::clicked, [this] {
    const Prview::HandlerScope scope(*owner_);
    owner_->Printbt_Click();
  });
  QObject::connect(up, &QPushButton::clicked, [this] {
    const Prview::HandlerScope scope(*owner_);
    owner_->Up_Click();
  });
  QObject::connect(down, &QPushButton::clicked, [this] {
    const Prview::HandlerScope scope(*owner_);
    owner_->Down_Click();
  });
  QObject::connect(zoomin, &QPushButton::clicked, [this] {
    const Prview::HandlerScope scope(*owner_);
    owner_->Zoomin_Click();
  });
  QObject::connect(zoomout, &QPushButton::clicked, [this] {
    const Prview::HandlerScope scope(*owner_);
    owner_->Zoomout_Click();
  });
  QObject::connect(tpages, &QPushButton::clicked, [this] {
    const Prview::HandlerScope scope(*owner_);
    owner_->TPages_Click();
  });
  QObject::connect(closebtn, &QPushButton::clicked, [this] {
    const Prview::HandlerScope scope(*owner_);
    owner_->Closebtn_Click();
  });
  // activated comes only from a choice by the user, not from setCurrentIndex, so showing a page
  // number in the box does not start another page change.
  QObject::connect(comb, &QComboBox::activated, [this](int) {
    const Prview::HandlerScope scope(*owner_);
    owner_->Comb_Click();
  });
  QObject::connect(comb->lineEdit(), &QLineEdit::returnPressed, [this] {
    const Prview::HandlerScope scope(*owner_);
    owner_->Comb_Typed();
  });
  QObject::connect(fitwidth, &QPushButton::clicked, [this] {
    const Prview::HandlerScope scope(*owner_);
    owner_->FitWidth_Click();
  });
  QObject::connect(thumbs, &QPushButton::clicked, [this] {
    const Prview::HandlerScope scope(*owner_);
    owner_->Thumbs_Click();
  });
  QObject::connect(strip, &QListWidget::itemClicked, [this](QListWidgetItem* item) {
    const Prview::HandlerScope scope(*owner_);
    // Rows are filled in page order, so the row serves directly as the page index.
    owner_->Strip_Click(strip->row(item));
  });
  // valueChanged also comes when code sets the value. The keys and the wheel therefore only set a
  // bar's value, and the view follows through this connection.
  QObject::connect(hscrl, &QScrollBar::valueChanged, [this](int) {
    const Prview::HandlerScope scope(*owner_);
    owner_->HScrl_Change();
  });
  QObject::connect(vscrl, &QScrollBar::valueChanged, [this](int) {
    const Prview::HandlerScope scope(*owner_);
    owner_->VScrl_Change();
  });
}

void PrviewWidget::WatchInput() {
  installEventFilter(this);
  // The filter goes on the window and on every descendant existing at this moment, so keys work
  // whichever child has the focus. A widget created later is not covered until this is called
  // again.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

bool PrviewWidget::eventFilter(QObject* watched, QEvent* event) {
  const Prview::HandlerScope scope(*owner_);
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The page number box keeps the keys that edit its text.
    const bool in_box = watched == comb->lineEdit() || watched == comb;
    const int k = key->key();
    // Returning false lets the box handle the key itself. Other keys, Page Up and Page Down among
    // them, still reach OnKey, which declines digits so that they can be typed.
    if (in_box && (k == Qt::Key_Home || k == Qt::Key_End || k == Qt::Key_Left ||
                   k == Qt::Key_Right || k == Qt::Key_Minus || k == Qt::Key_Plus)) {
      return false;
    }
    // True stops the event here; false lets it go on to the widget it was sent to.
    return owner_->OnKey(k, key->modifiers() & Qt::ControlModifier);
  }
  // The strip scrolls its own list and the page box handles its own wheel turns, so both are left
  // out.
  if (event->type() == QEvent::Wheel && watched != strip && watched != strip->viewport() &&
      watched != comb) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    return owner_->OnWheel(wheel->angleDelta().y(), wheel->modifiers() & Qt::ControlModifier);
  }
  return QWidget::eventFilter(watched, event);
}

void PrviewWidget::resizeEvent(QResizeEvent* event) {
  const Prview::HandlerScope scope(*owner_);
  if (event->size() != handled_size_) {
    // The size is stored before the handler runs, so a repeated event of the same size, even one
    // arriving during the layout, does not start it again.
    handled_size_ = event->size();
    owner_->Form_Resize();
  }
}

void PrviewWidget::closeEvent(QCloseEvent* event) {
  const Prview::HandlerScope scope(*owner_);
  // Closing the window from its frame is the Close button's action; the
  // close itself unloads the window.
  event->ignore();
  // Escape ends in this same handler through OnKey, so the frame, the button and the key all close
  // the preview in one way.
  owner_->Closebtn_Click();
}

}  // namespace newprev
