#include "NewPrev/job/interin.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QString>
#include <QWidget>
#include <algorithm>

#include "NewPrev/job/interin_widget.h"
#include "NewPrev/state.h"
#include "platform/qt/application.h"
#include "platform/ui/ui.h"

namespace newprev {

namespace {

// Designed values of the window and its button, in twips.
constexpr int32_t kDesignLeft = 3105;
constexpr int32_t kDesignTop = 1905;
constexpr int32_t kDesignWidth = 4680;
constexpr int32_t kDesignHeight = 3210;
constexpr int32_t kStoperLeft = 1155;
constexpr int32_t kStoperTop = 420;
constexpr int32_t kStoperWidth = 2475;
constexpr int32_t kStoperHeight = 1230;

double TwipsPerPixelX() { return platform::CurrentUi().Screen().twips_per_pixel_x; }
double TwipsPerPixelY() { return platform::CurrentUi().Screen().twips_per_pixel_y; }
int ToPxX(int32_t twips) { return static_cast<int>(twips / TwipsPerPixelX()); }
int ToPxY(int32_t twips) { return static_cast<int>(twips / TwipsPerPixelY()); }
int32_t ToTwX(int px) { return static_cast<int32_t>(px * TwipsPerPixelX()); }
int32_t ToTwY(int px) { return static_cast<int32_t>(px * TwipsPerPixelY()); }

QString ToQ(const std::u16string& s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}
std::u16string FromQ(const QString& s) { return s.toStdU16String(); }

QString ButtonStyle(int32_t color) {
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  return QStringLiteral("QPushButton { background-color: #C0C0C0; color: rgb(%1, %2, %3); }")
      .arg(r)
      .arg(g)
      .arg(b);
}

}  // namespace

InterinWidget::InterinWidget(Interin* owner) : QWidget(nullptr), owner_(owner) {
  setObjectName(QStringLiteral("Interin"));
  setWindowTitle(QStringLiteral("Form1"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  setCursor(Qt::WaitCursor);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  stoper_ = new QPushButton(this);
  stoper_->setObjectName(QStringLiteral("Stoper"));
  stoper_->setCursor(Qt::PointingHandCursor);
  stoper_->setStyleSheet(ButtonStyle(0));
  QObject::connect(stoper_, &QPushButton::clicked, [this] { owner_->OnStoperClick(); });
  held_paint_.setSingleShot(true);
  QObject::connect(&held_paint_, &QTimer::timeout, [this] {
    stoper_->setUpdatesEnabled(true);
    last_paint_.start();
  });
  // On the offscreen platform, or with no display at all, nothing is ever
  // seen: the window keeps its state but paints nothing.
  if (!platform::qt::HasDisplay()) setUpdatesEnabled(false);
}

void InterinWidget::SetStoperText(const QString& text) {
  constexpr qint64 kPaintIntervalMs = 100;
  if (!updatesEnabled()) {
    stoper_->setText(text);
    return;
  }
  // With the button's updates off, the new text schedules no paint; turning
  // them on again repaints the button once, with the latest text.
  stoper_->setUpdatesEnabled(false);
  stoper_->setText(text);
  if (held_paint_.isActive()) return;
  const qint64 since = last_paint_.isValid() ? last_paint_.elapsed() : kPaintIntervalMs;
  if (since >= kPaintIntervalMs) {
    stoper_->setUpdatesEnabled(true);
    last_paint_.start();
  } else {
    held_paint_.start(static_cast<int>(kPaintIntervalMs - since));
  }
}

void InterinWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!image_.isNull()) p.drawImage(0, 0, image_);
}

void InterinWidget::resizeEvent(QResizeEvent* event) {
  // Sizes set through Move are handled there at once; this handles a resize
  // made by the user or the window manager.
  if (event->size() != handled_size_) {
    handled_size_ = event->size();
    owner_->OnResize();
  }
}

Interin& Interin::Instance() {
  static Interin* instance = new Interin();
  return *instance;
}

Interin::~Interin() = default;

void Interin::Load() {
  if (widget_) return;
  platform::qt::EnsureApplication();
  widget_ = std::make_unique<InterinWidget>(this);
  widget_->stoper()->setGeometry(ToPxX(kStoperLeft), ToPxY(kStoperTop), ToPxX(kStoperWidth),
                                 ToPxY(kStoperHeight));
  widget_->setGeometry(ToPxX(kDesignLeft), ToPxY(kDesignTop), ToPxX(kDesignWidth),
                       ToPxY(kDesignHeight));
  widget_->set_handled_size(widget_->size());
}

bool Interin::IsLoaded() const { return widget_ != nullptr; }
bool Interin::IsVisible() const { return widget_ && widget_->isVisible(); }

void Interin::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
  Load();
  const QSize before = widget_->size();
  widget_->setGeometry(ToPxX(left), ToPxY(top), std::max(1, ToPxX(width)),
                       std::max(1, ToPxY(height)));
  if (widget_->size() != before) {
    widget_->set_handled_size(widget_->size());
    OnResize();
  }
}

int32_t Interin::Left() const { return widget_ ? ToTwX(widget_->x()) : kDesignLeft; }
int32_t Interin::Top() const { return widget_ ? ToTwY(widget_->y()) : kDesignTop; }
int32_t Interin::Width() const { return widget_ ? ToTwX(widget_->width()) : kDesignWidth; }
int32_t Interin::Height() const { return widget_ ? ToTwY(widget_->height()) : kDesignHeight; }

void Interin::SetCaption(const std::u16string& caption) {
  Load();
  widget_->setWindowTitle(ToQ(caption));
}

std::u16string Interin::Caption() const {
  return widget_ ? FromQ(widget_->windowTitle()) : u"Form1";
}

void Interin::ClearImage() {
  Load();
  widget_->set_image(QImage());
  widget_->update();
}

void Interin::SetImage(const QImage& image) {
  Load();
  widget_->set_image(image);
  widget_->update();
}

void Interin::ShowModeless() {
  Load();
  widget_->show();
  if (platform::qt::HasDisplay()) widget_->raise();
}

void Interin::Finito() {
  if (!widget_) return;
  widget_->hide();
  widget_.reset();
}

void Interin::SetStoperCaption(const std::u16string& caption) {
  Load();
  widget_->SetStoperText(ToQ(caption));
}

std::u16string Interin::StoperCaption() const {
  return widget_ ? FromQ(widget_->stoper()->text()) : std::u16string();
}

void Interin::SetStoperForeColor(int32_t color) {
  Load();
  // A style sheet costs a restyle of the button: only a new colour sets one.
  if (color == widget_->stoper_color()) return;
  widget_->set_stoper_color(color);
  widget_->stoper()->setStyleSheet(ButtonStyle(color));
}

int32_t Interin::StoperForeColor() const { return widget_ ? widget_->stoper_color() : 0; }

void Interin::MoveStoper(int32_t left, int32_t top) {
  Load();
  widget_->stoper()->move(ToPxX(left), ToPxY(top));
}

int32_t Interin::StoperLeft() const {
  return widget_ ? ToTwX(widget_->stoper()->x()) : kStoperLeft;
}
int32_t Interin::StoperTop() const { return widget_ ? ToTwY(widget_->stoper()->y()) : kStoperTop; }
int32_t Interin::StoperWidth() const {
  return widget_ ? ToTwX(widget_->stoper()->width()) : kStoperWidth;
}
int32_t Interin::StoperHeight() const {
  return widget_ ? ToTwY(widget_->stoper()->height()) : kStoperHeight;
}

void Interin::ClickStoper() {
  if (widget_) widget_->stoper()->click();
}

void Interin::OnStoperClick() {
  // The job sees the flag after the control it is laying out and ends.
  Module().Job.JobAborted = true;
  if (on_stop_) on_stop_();
}

void Interin::OnResize() {
  if (!widget_) return;
  // Centred, with its top at a third of the window less the button and a
  // further 300 twips.
  const int32_t left = (Width() - StoperWidth()) / 2;
  const int32_t top = Height() / 3 - (StoperHeight() + 300);
  MoveStoper(left, top);
}

}  // namespace newprev
