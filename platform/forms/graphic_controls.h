#pragma once
// Pictures and shapes of the in-memory host: the line, the shape, the image
// and the picture box.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/device/picture.h"
#include "platform/forms/control.h"

namespace platform::forms {

// End points X1, Y1, X2, Y2 (container units), BorderColor, BorderWidth
// (1 to 8192), BorderStyle (0 transparent to 6 inside solid), DrawMode (1 to
// 16). A line has no Left, Top, Width or Height. Created from a Rect, it runs
// from (left, top) to (left + width, top + height).
class Line : public ControlClass<Line> {
 public:
  Line();
  std::u16string TypeName() const override { return u"Line"; }
  bool Implements(ControlKind kind) const override { return kind == ControlKind::Line; }
  void Place(const Rect& rect) override;
  // End points in twips.
  void SetEnds(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  int32_t x1() const { return x1_; }
  int32_t y1() const { return y1_; }
  int32_t x2() const { return x2_; }
  int32_t y2() const { return y2_; }
  static const MemberTable<Line>& Table();

 private:
  int32_t x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  int32_t border_color_ = kColorWindowText;
  int16_t border_width_ = 1;
  int16_t border_style_ = 1;
  int16_t draw_mode_ = 13;
};

// Shape (0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle,
// 5 rounded square), BorderColor, BorderWidth, BorderStyle, FillStyle (0 solid,
// 1 transparent, 2 to 7 hatches), FillColor, BackStyle (0 transparent,
// 1 opaque), BackColor.
class Shape : public ControlClass<Shape> {
 public:
  Shape();
  std::u16string TypeName() const override { return u"Shape"; }
  bool Implements(ControlKind kind) const override { return kind == ControlKind::Shape; }
  static const MemberTable<Shape>& Table();

 private:
  int16_t shape_ = 0;
  int32_t border_color_ = kColorWindowText;
  int16_t border_width_ = 1;
  int16_t border_style_ = 1;
  int16_t fill_style_ = 1;
  int32_t fill_color_ = 0;
  int16_t back_style_ = 0;
};

// Picture (default member), Stretch, BorderStyle. Without Stretch the image
// takes the size of the picture assigned to it.
class Image : public ControlClass<Image> {
 public:
  std::u16string TypeName() const override { return u"Image"; }
  bool Implements(ControlKind kind) const override { return kind == ControlKind::Image; }
  const std::shared_ptr<Picture>& picture() const { return picture_; }
  void set_picture(std::shared_ptr<Picture> p);
  static const MemberTable<Image>& Table();

 protected:
  MemberKey DefaultProperty() const override;

 private:
  std::shared_ptr<Picture> picture_;
  bool stretch_ = false;
  int16_t border_style_ = 0;
};

// A container with its own scale: Picture (default member), AutoRedraw,
// AutoSize (takes the picture's size plus the border), ScaleMode, ScaleWidth,
// ScaleHeight (the client area inside the 2-pixel border of BorderStyle 1),
// BorderStyle, hDC, TextWidth(s), TextHeight(s). Controls inside it are placed
// in its ScaleMode.
class PictureBox : public ControlClass<PictureBox, ContainerControl> {
 public:
  PictureBox();
  std::u16string TypeName() const override { return u"PictureBox"; }
  bool Implements(ControlKind kind) const override { return kind == ControlKind::PictureBox; }
  int16_t ChildScaleMode() const override { return scale_mode_; }
  const std::shared_ptr<Picture>& picture() const { return picture_; }
  void set_picture(std::shared_ptr<Picture> p);
  int16_t scale_mode() const { return scale_mode_; }
  static const MemberTable<PictureBox>& Table();

 protected:
  MemberKey DefaultProperty() const override;

 private:
  int32_t BorderTwips() const;
  std::shared_ptr<Picture> picture_;
  bool auto_redraw_ = false;
  bool auto_size_ = false;
  int16_t scale_mode_ = kScaleTwips;
  int16_t border_style_ = 1;
  int32_t hdc_;
};

}  // namespace platform::forms
