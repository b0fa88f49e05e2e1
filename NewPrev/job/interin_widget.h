#pragma once
// The Qt widget behind the progress window.

#include <QImage>
#include <QSize>
#include <QWidget>
#include <cstdint>

class QPushButton;

namespace newprev {

class Interin;

class InterinWidget : public QWidget {
 public:
  explicit InterinWidget(Interin* owner);

  QPushButton* stoper() const { return stoper_; }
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
};

}  // namespace newprev
