#include "platform/forms/graphic_controls.h"

#include <algorithm>

#include "platform/forms/control_members.h"
#include "platform/forms/form.h"
#include "platform/forms/text_layout.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {

namespace {

// TextWidth(s) and TextHeight(s) of a control in the given unit.
Result<Variant> MeasureIn(const FontSpec& font, Args a, int16_t scale_mode, bool width) {
  if (a.size() != 1) return HostError::Of(kErrInvalidCall);
  HOST_ASSIGN_OR_RETURN(std::u16string s, a[0].ToString());
  TextBlockSize px = MeasureTextBlock(font, s);
  const double twips = (width ? px.width : px.height) * kScreenTwipsPerPixel;
  return Variant(static_cast<float>(TwipsToUnits(twips, scale_mode, width ? Axis::X : Axis::Y)));
}

}  // namespace

// ---- Line ----

Line::Line() = default;

void Line::Place(const Rect& rect) {
  SetEnds(rect.left, rect.top, rect.left + rect.width, rect.top + rect.height);
}

void Line::SetEnds(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  // The bounding box, for C++ readers of bounds().
  left_ = std::min(x1, x2);
  top_ = std::min(y1, y2);
  width_ = std::max(x1, x2) - left_;
  height_ = std::max(y1, y2) - top_;
}

const MemberTable<Line>& Line::Table() {
  static const MemberTable<Line> table = [] {
    MemberTable<Line> t;
    t.Inherit(Control::Table());
    RemoveMembers(t, {u"Left", u"Top", u"Width", u"Height", u"Font", u"ForeColor", u"BackColor",
                      u"Enabled", u"TabIndex", u"hWnd", u"Move"});
    auto end = [&t](std::u16string_view name, int32_t Line::*field, Axis axis) {
      t.Property(
          name,
          [field, axis](Line& l, Args) -> Result<Variant> {
            return l.ReadPosition(l.*field, axis);
          },
          [field, axis](Line& l, Args, const Variant& v) -> Status {
            int32_t twips = l.*field;
            HOST_TRY(l.WritePosition(twips, v, axis, false));
            int32_t ends[4] = {l.x1_, l.y1_, l.x2_, l.y2_};
            ends[field == &Line::x1_   ? 0
                 : field == &Line::y1_ ? 1
                 : field == &Line::x2_ ? 2
                                       : 3] = twips;
            l.SetEnds(ends[0], ends[1], ends[2], ends[3]);
            return Status::Ok();
          });
    };
    end(u"X1", &Line::x1_, Axis::X);
    end(u"Y1", &Line::y1_, Axis::Y);
    end(u"X2", &Line::x2_, Axis::X);
    end(u"Y2", &Line::y2_, Axis::Y);
    t.Property(u"BorderColor", ReadFrom(&Line::border_color_), ColorTo(&Line::border_color_));
    t.Property(u"BorderWidth", ReadFrom(&Line::border_width_),
               RangeTo(&Line::border_width_, 1, 8192));
    t.Property(u"BorderStyle", ReadFrom(&Line::border_style_), RangeTo(&Line::border_style_, 0, 6));
    t.Property(u"DrawMode", ReadFrom(&Line::draw_mode_), RangeTo(&Line::draw_mode_, 1, 16));
    return t;
  }();
  return table;
}

// ---- Shape ----

Shape::Shape() { back_color_ = kColorWindowBackground; }

const MemberTable<Shape>& Shape::Table() {
  static const MemberTable<Shape> table = [] {
    MemberTable<Shape> t;
    t.Inherit(Control::Table());
    RemoveMembers(t, {u"Font", u"ForeColor", u"Enabled", u"TabIndex", u"hWnd"});
    t.Property(u"Shape", ReadFrom(&Shape::shape_), RangeTo(&Shape::shape_, 0, 5));
    t.Property(u"BorderColor", ReadFrom(&Shape::border_color_), ColorTo(&Shape::border_color_));
    t.Property(u"BorderWidth", ReadFrom(&Shape::border_width_),
               RangeTo(&Shape::border_width_, 1, 8192));
    t.Property(u"BorderStyle", ReadFrom(&Shape::border_style_),
               RangeTo(&Shape::border_style_, 0, 6));
    t.Property(u"FillStyle", ReadFrom(&Shape::fill_style_), RangeTo(&Shape::fill_style_, 0, 7));
    t.Property(u"FillColor", ReadFrom(&Shape::fill_color_), ColorTo(&Shape::fill_color_));
    t.Property(u"BackStyle", ReadFrom(&Shape::back_style_), RangeTo(&Shape::back_style_, 0, 1));
    return t;
  }();
  return table;
}

// ---- Image ----

MemberKey Image::DefaultProperty() const {
  static const MemberKey k = Key(u"Picture");
  return k;
}

void Image::set_picture(std::shared_ptr<Picture> p) {
  picture_ = std::move(p);
  if (picture_ && !stretch_) {
    width_ = RoundToInt32(picture_->width() * kScreenTwipsPerPixel);
    height_ = RoundToInt32(picture_->height() * kScreenTwipsPerPixel);
  }
}

const MemberTable<Image>& Image::Table() {
  static const MemberTable<Image> table = [] {
    MemberTable<Image> t;
    t.Inherit(Control::Table());
    RemoveMembers(t, {u"Font", u"ForeColor", u"BackColor", u"TabIndex", u"hWnd"});
    PictureMember(t, &Image::picture_, &Image::set_picture);
    t.Property(u"Stretch", ReadFrom(&Image::stretch_), BooleanTo(&Image::stretch_));
    t.Property(u"BorderStyle", ReadFrom(&Image::border_style_),
               RangeTo(&Image::border_style_, 0, 1));
    return t;
  }();
  return table;
}

// ---- PictureBox ----

PictureBox::PictureBox() : hdc_(NewHandle()) {}

MemberKey PictureBox::DefaultProperty() const {
  static const MemberKey k = Key(u"Picture");
  return k;
}

int32_t PictureBox::BorderTwips() const {
  return border_style_ == 1 ? RoundToInt32(2 * 2 * kScreenTwipsPerPixel) : 0;
}

void PictureBox::set_picture(std::shared_ptr<Picture> p) {
  picture_ = std::move(p);
  if (picture_ && auto_size_) {
    width_ = RoundToInt32(picture_->width() * kScreenTwipsPerPixel) + BorderTwips();
    height_ = RoundToInt32(picture_->height() * kScreenTwipsPerPixel) + BorderTwips();
  }
}

const MemberTable<PictureBox>& PictureBox::Table() {
  static const MemberTable<PictureBox> table = [] {
    MemberTable<PictureBox> t;
    t.Inherit(Control::Table());
    PictureMember(t, &PictureBox::picture_, &PictureBox::set_picture);
    t.Property(u"AutoRedraw", ReadFrom(&PictureBox::auto_redraw_),
               BooleanTo(&PictureBox::auto_redraw_));
    t.Property(u"AutoSize", ReadFrom(&PictureBox::auto_size_),
               [](PictureBox& p, Args, const Variant& v) -> Status {
                 HOST_TRY(AssignBoolean(p.auto_size_, v));
                 p.set_picture(p.picture_);
                 return Status::Ok();
               });
    t.Property(u"ScaleMode", ReadFrom(&PictureBox::scale_mode_),
               [](PictureBox& p, Args, const Variant& v) -> Status {
                 HOST_ASSIGN_OR_RETURN(int16_t m, v.ToInteger());
                 if (!IsSupportedScaleMode(m)) return HostError::Of(kErrInvalidValue);
                 p.scale_mode_ = m;
                 return Status::Ok();
               });
    t.Property(u"BorderStyle", ReadFrom(&PictureBox::border_style_),
               RangeTo(&PictureBox::border_style_, 0, 1));
    t.Property(u"ScaleWidth", [](PictureBox& p, Args) -> Result<Variant> {
      const int32_t client = std::max(0, p.width_ - p.BorderTwips());
      return Variant(static_cast<float>(TwipsToUnits(client, p.scale_mode_, Axis::X)));
    });
    t.Property(u"ScaleHeight", [](PictureBox& p, Args) -> Result<Variant> {
      const int32_t client = std::max(0, p.height_ - p.BorderTwips());
      return Variant(static_cast<float>(TwipsToUnits(client, p.scale_mode_, Axis::Y)));
    });
    t.Property(u"hDC", ReadFrom(&PictureBox::hdc_));
    t.Method(u"TextWidth", [](PictureBox& p, Args a) {
      return MeasureIn(p.font_->font_spec(), a, p.scale_mode_, true);
    });
    t.Method(u"TextHeight", [](PictureBox& p, Args a) {
      return MeasureIn(p.font_->font_spec(), a, p.scale_mode_, false);
    });
    return t;
  }();
  return table;
}

}  // namespace platform::forms
