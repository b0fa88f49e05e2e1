#pragma once
// The Qt widget behind the progress window.

#include <QElapsedTimer>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>

class QPushButton;

namespace newprev {

class Interin;

class InterinWidget : public QWidget {
 public:
  explicit InterinWidget(Interin* owner);

  QPushButton* stoper() const { return stoper_; }
  // Sets the button's caption. The text itself changes at once; the button is
  // painted again at most ten times a second (a job may start hundreds of
  // pages a second), and never where no one can see the window.
  void SetStoperText(const QString& text);
  void set_image(const QImage& image) { image_ = image; }
  const QImage& image() const { return image_; }
  void set_handled_size(QSize size) { handled_size_ = size; }
  void set_stoper_color(int32_t color) { stoper_color_ = color; }
  int32_t stoper_color() const { return stoper_color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Interin* owner_;
  QPushButton* stoper_;
  QImage image_;
  QSize handled_size_;
  int32_t stoper_color_ = 0;
  // Repaints of the button: when it last was, and the one held back until the
  // interval has passed.
  QElapsedTimer last_paint_;
  QTimer held_paint_;
};

}  // namespace newprev
