#include "platform/forms/controls.h"

#include <algorithm>
#include <cwctype>

#include "platform/forms/chart.h"
#include "platform/forms/data_grid.h"
#include "platform/forms/flex_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/list_boxes.h"
#include "platform/forms/list_view.h"
#include "platform/forms/picture_object.h"
#include "platform/forms/rich_text_box.h"
#include "platform/forms/text_layout.h"
#include "platform/forms/vs_flex_grid.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {

namespace {

// Members a class without a window, font or colours does not have.
void RemoveMembers(auto& table, std::initializer_list<std::u16string_view> names) {
  for (auto n : names) table.Remove(n);
}

template <class Self>
void PictureMember(MemberTable<Self>& t, std::shared_ptr<Picture> Self::*field,
                   void (Self::*setter)(std::shared_ptr<Picture>) = nullptr) {
  t.Property(
      u"Picture", [field](Self& s, Args) -> Result<Variant> { return PictureValue(s.*field); },
      [field, setter](Self& s, Args, const Variant& v) -> Status {
        std::shared_ptr<Picture> p = s.*field;
        HOST_TRY(AssignPicture(p, v));
        if (setter) {
          (s.*setter)(std::move(p));
        } else {
          s.*field = std::move(p);
        }
        return Status::Ok();
      });
}

// TextWidth(s) and TextHeight(s) of a control in the given unit.
Result<Variant> MeasureIn(const FontSpec& font, Args a, int16_t scale_mode, bool width) {
  if (a.size() != 1) return HostError::Of(kErrInvalidCall);
  HOST_ASSIGN_OR_RETURN(std::u16string s, a[0].ToString());
  TextBlockSize px = MeasureTextBlock(font, s);
  const double twips = (width ? px.width : px.height) * kScreenTwipsPerPixel;
  return Variant(static_cast<float>(TwipsToUnits(twips, scale_mode, width ? Axis::X : Axis::Y)));
}

MemberKey Key(const char16_t* name) { return MemberKey(name); }

}  // namespace

// ---- Label ----

MemberKey Label::DefaultProperty() const {
  static const MemberKey k = Key(u"Caption");
  return k;
}

void Label::set_caption(std::u16string c) {
  caption_ = std::move(c);
  FitToCaption();
}

void Label::FitToCaption() {
  if (!auto_size_) return;
  const FontSpec& font = font_->font_spec();
  if (word_wrap_) {
    const int32_t width_px = RoundToInt32(width_ / kScreenTwipsPerPixel);
    const int32_t lines =
        static_cast<int32_t>(EditLineStarts(caption_, font, width_px, true).size());
    const int32_t line_px = MeasureTextBlock(font, u"").height;
    height_ = RoundToInt32(lines * line_px * kScreenTwipsPerPixel);
  } else {
    TextBlockSize px = MeasureTextBlock(font, caption_);
    width_ = RoundToInt32(px.width * kScreenTwipsPerPixel);
    height_ = RoundToInt32(px.height * kScreenTwipsPerPixel);
  }
}

const MemberTable<Label>& Label::Table() {
  static const MemberTable<Label> table = [] {
    MemberTable<Label> t;
    t.Inherit(Control::Table());
    RemoveMembers(t, {u"hWnd"});
    t.Property(u"Caption", ReadFrom(&Label::caption_),
               [](Label& l, Args, const Variant& v) -> Status {
                 HOST_ASSIGN_OR_RETURN(std::u16string s, v.ToString());
                 l.set_caption(std::move(s));
                 return Status::Ok();
               });
    t.Property(u"Alignment", ReadFrom(&Label::alignment_), RangeTo(&Label::alignment_, 0, 2));
    t.Property(u"BackStyle", ReadFrom(&Label::back_style_), RangeTo(&Label::back_style_, 0, 1));
    t.Property(u"BorderStyle", ReadFrom(&Label::border_style_),
               RangeTo(&Label::border_style_, 0, 1));
    auto fitting = [&t](std::u16string_view name, bool Label::*field) {
      t.Property(name, ReadFrom(field), [field](Label& l, Args, const Variant& v) -> Status {
        HOST_TRY(AssignBoolean(l.*field, v));
        l.FitToCaption();
        return Status::Ok();
      });
    };
    fitting(u"AutoSize", &Label::auto_size_);
    fitting(u"WordWrap", &Label::word_wrap_);
    return t;
  }();
  return table;
}

// ---- ComboBox ----

ComboBox::ComboBox() {
  back_color_ = kColorWindowBackground;
  fore_color_ = kColorWindowText;
}

MemberKey ComboBox::DefaultProperty() const {
  static const MemberKey k = Key(u"Text");
  return k;
}

const MemberTable<ComboBox>& ComboBox::Table() {
  static const MemberTable<ComboBox> table = [] {
    // Error 381: an index outside the list for List(i).
    constexpr int32_t kErrBadListIndex = 381;
    MemberTable<ComboBox> t;
    t.Inherit(Control::Table());
    t.Property(u"Text", ReadFrom(&ComboBox::text_),
               [](ComboBox& c, Args, const Variant& v) -> Status {
                 if (c.style_ == 2) return HostError::Of(kErrReadOnly);
                 return AssignText(c.text_, v);
               });
    t.Property(u"Style", ReadFrom(&ComboBox::style_), RangeTo(&ComboBox::style_, 0, 2));
    t.Property(u"ListCount", [](ComboBox& c, Args) -> Result<Variant> {
      return Variant(static_cast<int16_t>(c.items_.size()));
    });
    t.Property(
        u"List",
        [](ComboBox& c, Args a) -> Result<Variant> {
          HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
          if (i < -1) return HostError::Of(kErrBadListIndex, u"Invalid property array index");
          // Past the end (and -1) the list answers an empty text.
          if (i < 0 || static_cast<size_t>(i) >= c.items_.size()) return Variant(u"");
          return Variant(c.items_[static_cast<size_t>(i)]);
        },
        [](ComboBox& c, Args a, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
          if (i < 0 || static_cast<size_t>(i) >= c.items_.size()) {
            return HostError::Of(kErrBadListIndex, u"Invalid property array index");
          }
          return AssignText(c.items_[static_cast<size_t>(i)], v);
        });
    t.Property(
        u"ListIndex", ReadFrom(&ComboBox::list_index_),
        [](ComboBox& c, Args, const Variant& v) -> Status {
          HOST_TRY(AssignInRange(c.list_index_, v, -1, static_cast<int32_t>(c.items_.size()) - 1));
          c.text_ = c.list_index_ < 0 ? u"" : c.items_[static_cast<size_t>(c.list_index_)];
          return Status::Ok();
        });
    t.Method(u"AddItem", [](ComboBox& c, Args a) -> Result<Variant> {
      if (a.empty() || a.size() > 2) return HostError::Of(kErrInvalidCall);
      HOST_ASSIGN_OR_RETURN(std::u16string item, a[0].ToString());
      size_t at = c.items_.size();
      if (a.size() == 2 && !a[1].IsEmpty()) {
        HOST_ASSIGN_OR_RETURN(int32_t i, a[1].ToLong());
        if (i < 0 || static_cast<size_t>(i) > c.items_.size()) {
          return HostError::Of(kErrInvalidCall);
        }
        at = static_cast<size_t>(i);
      }
      c.items_.insert(c.items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
      if (c.list_index_ >= static_cast<int32_t>(at)) ++c.list_index_;
      return Variant();
    });
    t.Method(u"RemoveItem", [](ComboBox& c, Args a) -> Result<Variant> {
      HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
      if (i < 0 || static_cast<size_t>(i) >= c.items_.size()) {
        return HostError::Of(kErrInvalidCall);
      }
      c.items_.erase(c.items_.begin() + i);
      if (c.list_index_ == i) {
        c.list_index_ = -1;
      } else if (c.list_index_ > i) {
        --c.list_index_;
      }
      return Variant();
    });
    t.Method(u"Clear", [](ComboBox& c, Args a) -> Result<Variant> {
      if (!a.empty()) return HostError::Of(kErrInvalidCall);
      c.items_.clear();
      c.list_index_ = -1;
      c.text_.clear();
      return Variant();
    });
    return t;
  }();
  return table;
}

// ---- MaskEdBox ----

MaskEdBox::MaskEdBox() {
  back_color_ = kColorWindowBackground;
  fore_color_ = kColorWindowText;
}

MemberKey MaskEdBox::DefaultProperty() const {
  static const MemberKey k = Key(u"Text");
  return k;
}

std::vector<MaskEdBox::Slot> MaskEdBox::Slots() const {
  std::vector<Slot> slots;
  int8_t shift = 0;
  for (size_t i = 0; i < mask_.size(); ++i) {
    const char16_t m = mask_[i];
    switch (m) {
      case u'>':
        shift = 1;
        continue;
      case u'<':
        shift = -1;
        continue;
      case u'\\':
        if (i + 1 < mask_.size()) slots.push_back({mask_[++i], 0, 0});
        continue;
      case u'#':
      case u'9':
      case u'?':
      case u'A':
      case u'a':
      case u'&':
      case u'C':
        slots.push_back({0, m, shift});
        continue;
      default:
        slots.push_back({m, 0, 0});
    }
  }
  return slots;
}

namespace {

bool AcceptsChar(char16_t placeholder, char16_t c) {
  const bool digit = c >= u'0' && c <= u'9';
  const bool letter = c < 0x80 ? std::iswalpha(static_cast<wint_t>(c)) != 0 : c > 0xBF;
  switch (placeholder) {
    case u'#':
      return digit;
    case u'9':
      return digit || c == u' ';
    case u'?':
      return letter;
    case u'A':
      return letter || digit;
    case u'a':
      return letter || digit || c == u' ';
    case u'&':
    case u'C':
      return c >= u' ';
    default:
      return false;
  }
}

char16_t Shift(char16_t c, int8_t shift) {
  if (shift > 0 && c >= u'a' && c <= u'z') return c - u'a' + u'A';
  if (shift < 0 && c >= u'A' && c <= u'Z') return c - u'A' + u'a';
  return c;
}

}  // namespace

Status MaskEdBox::SetMask(std::u16string mask) {
  mask_ = std::move(mask);
  text_.clear();
  for (const Slot& s : Slots()) text_.push_back(s.literal ? s.literal : prompt_);
  return Status::Ok();
}

Status MaskEdBox::SetText(std::u16string_view text) {
  if (mask_.empty()) {
    text_ = std::u16string(text);
    return Status::Ok();
  }
  const std::vector<Slot> slots = Slots();
  if (text.size() != slots.size()) return HostError::Of(kErrInvalidValue);
  std::u16string out(text);
  for (size_t i = 0; i < slots.size(); ++i) {
    const Slot& s = slots[i];
    if (s.literal) {
      if (text[i] != s.literal) return HostError::Of(kErrInvalidValue);
    } else if (text[i] != prompt_) {
      if (!AcceptsChar(s.placeholder, text[i])) return HostError::Of(kErrInvalidValue);
      out[i] = Shift(text[i], s.case_shift);
    }
  }
  text_ = std::move(out);
  return Status::Ok();
}

std::u16string MaskEdBox::ClipText() const {
  if (mask_.empty()) return text_;
  std::u16string out;
  const std::vector<Slot> slots = Slots();
  for (size_t i = 0; i < slots.size() && i < text_.size(); ++i) {
    if (!slots[i].literal && text_[i] != prompt_) out.push_back(text_[i]);
  }
  return out;
}

const MemberTable<MaskEdBox>& MaskEdBox::Table() {
  static const MemberTable<MaskEdBox> table = [] {
    MemberTable<MaskEdBox> t;
    t.Inherit(Control::Table());
    t.Property(u"Text", ReadFrom(&MaskEdBox::text_),
               [](MaskEdBox& m, Args, const Variant& v) -> Status {
                 HOST_ASSIGN_OR_RETURN(std::u16string s, v.ToString());
                 return m.SetText(s);
               });
    t.Property(u"Mask", ReadFrom(&MaskEdBox::mask_),
               [](MaskEdBox& m, Args, const Variant& v) -> Status {
                 HOST_ASSIGN_OR_RETURN(std::u16string s, v.ToString());
                 return m.SetMask(std::move(s));
               });
    t.Property(
        u"PromptChar",
        [](MaskEdBox& m, Args) -> Result<Variant> { return Variant(std::u16string(1, m.prompt_)); },
        [](MaskEdBox& m, Args, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(std::u16string s, v.ToString());
          if (s.size() != 1) return HostError::Of(kErrInvalidValue);
          // Prompt characters already shown take the new one.
          const std::vector<Slot> slots = m.Slots();
          for (size_t i = 0; i < slots.size() && i < m.text_.size(); ++i) {
            if (!slots[i].literal && m.text_[i] == m.prompt_) m.text_[i] = s[0];
          }
          m.prompt_ = s[0];
          return Status::Ok();
        });
    t.Property(u"ClipText",
               [](MaskEdBox& m, Args) -> Result<Variant> { return Variant(m.ClipText()); });
    t.Property(u"BorderStyle", ReadFrom(&MaskEdBox::border_style_),
               RangeTo(&MaskEdBox::border_style_, 0, 1));
    return t;
  }();
  return table;
}

// ---- CheckBox, OptionButton ----

MemberKey CheckBox::DefaultProperty() const {
  static const MemberKey k = Key(u"Value");
  return k;
}

const MemberTable<CheckBox>& CheckBox::Table() {
  static const MemberTable<CheckBox> table = [] {
    MemberTable<CheckBox> t;
    t.Inherit(Control::Table());
    t.Property(u"Caption", ReadFrom(&CheckBox::caption_), TextTo(&CheckBox::caption_));
    t.Property(u"Value", ReadFrom(&CheckBox::value_), RangeTo(&CheckBox::value_, 0, 2));
    t.Property(u"Alignment", ReadFrom(&CheckBox::alignment_), RangeTo(&CheckBox::alignment_, 0, 1));
    t.Property(u"Style", ReadFrom(&CheckBox::style_), RangeTo(&CheckBox::style_, 0, 1));
    return t;
  }();
  return table;
}

MemberKey OptionButton::DefaultProperty() const {
  static const MemberKey k = Key(u"Value");
  return k;
}

void OptionButton::set_value(bool v) {
  value_ = v;
  if (!v) return;
  auto form = form_.lock();
  if (!form) return;
  ObjectRef mine = container();
  for (const ObjectRef& c : form->controls()) {
    auto* other = dynamic_cast<OptionButton*>(c.get());
    if (other && other != this && other->container() == mine) other->value_ = false;
  }
}

const MemberTable<OptionButton>& OptionButton::Table() {
  static const MemberTable<OptionButton> table = [] {
    MemberTable<OptionButton> t;
    t.Inherit(Control::Table());
    t.Property(u"Caption", ReadFrom(&OptionButton::caption_), TextTo(&OptionButton::caption_));
    t.Property(u"Value", ReadFrom(&OptionButton::value_),
               [](OptionButton& o, Args, const Variant& v) -> Status {
                 HOST_ASSIGN_OR_RETURN(bool b, v.ToBoolean());
                 o.set_value(b);
                 return Status::Ok();
               });
    t.Property(u"Alignment", ReadFrom(&OptionButton::alignment_),
               RangeTo(&OptionButton::alignment_, 0, 1));
    t.Property(u"Style", ReadFrom(&OptionButton::style_), RangeTo(&OptionButton::style_, 0, 1));
    return t;
  }();
  return table;
}

// ---- CommandButton ----

MemberKey CommandButton::DefaultProperty() const {
  static const MemberKey k = Key(u"Value");
  return k;
}

bool CommandButton::Click() {
  if (!enabled_) return false;
  if (on_click_) on_click_();
  return true;
}

const MemberTable<CommandButton>& CommandButton::Table() {
  static const MemberTable<CommandButton> table = [] {
    MemberTable<CommandButton> t;
    t.Inherit(Control::Table());
    t.Property(u"Caption", ReadFrom(&CommandButton::caption_), TextTo(&CommandButton::caption_));
    t.Property(u"Style", ReadFrom(&CommandButton::style_), RangeTo(&CommandButton::style_, 0, 1));
    PictureMember(t, &CommandButton::picture_);
    t.Property(
        u"Value", [](CommandButton&, Args) -> Result<Variant> { return Variant(false); },
        [](CommandButton& b, Args, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(bool click, v.ToBoolean());
          if (click) b.Click();
          return Status::Ok();
        });
    return t;
  }();
  return table;
}

// ---- Timer ----

MemberKey Timer::DefaultProperty() const {
  static const MemberKey k = Key(u"Enabled");
  return k;
}

const MemberTable<Timer>& Timer::Table() {
  static const MemberTable<Timer> table = [] {
    MemberTable<Timer> t;
    t.Inherit(Control::Table());
    RemoveMembers(t, {u"Width", u"Height", u"Visible", u"Font", u"ForeColor", u"BackColor",
                      u"TabIndex", u"hWnd", u"ZOrder", u"Move"});
    t.Property(u"Interval", ReadFrom(&Timer::interval_), RangeTo(&Timer::interval_, 0, 65535));
    return t;
  }();
  return table;
}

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

// ---- Frame, SSTab, TabStrip ----

MemberKey Frame::DefaultProperty() const {
  static const MemberKey k = Key(u"Caption");
  return k;
}

const MemberTable<Frame>& Frame::Table() {
  static const MemberTable<Frame> table = [] {
    MemberTable<Frame> t;
    t.Inherit(Control::Table());
    t.Property(u"Caption", ReadFrom(&Frame::caption_), TextTo(&Frame::caption_));
    t.Property(u"BorderStyle", ReadFrom(&Frame::border_style_),
               RangeTo(&Frame::border_style_, 0, 1));
    return t;
  }();
  return table;
}

SSTab::SSTab() : captions_{u"Tab 0", u"Tab 1", u"Tab 2"}, tab_controls_(3) {}

MemberKey SSTab::DefaultProperty() const {
  static const MemberKey k = Key(u"Tab");
  return k;
}

std::vector<std::u16string> SSTab::tab_controls(int32_t tab) const {
  if (tab < 0 || static_cast<size_t>(tab) >= tab_controls_.size()) return {};
  return tab_controls_[static_cast<size_t>(tab)];
}

Status SSTab::SetTabs(const Variant& v) {
  int32_t n = 0;
  HOST_TRY(AssignInRange(n, v, 1, 32767));
  while (captions_.size() < static_cast<size_t>(n)) {
    captions_.push_back(u"Tab " + FormatNumber(static_cast<double>(captions_.size())));
  }
  captions_.resize(static_cast<size_t>(n));
  tab_controls_.resize(static_cast<size_t>(n));
  if (tab_ >= n) tab_ = static_cast<int16_t>(n - 1);
  return Status::Ok();
}

Status SSTab::SetTab(const Variant& v) {
  int16_t next = tab_;
  HOST_TRY(AssignInRange(next, v, 0, static_cast<int32_t>(captions_.size()) - 1));
  if (next == tab_) return Status::Ok();
  ShiftTab(tab_, -kHiddenTabShift);
  ShiftTab(next, kHiddenTabShift);
  tab_ = next;
  return Status::Ok();
}

int32_t SSTab::TabOf(const std::u16string& name, std::optional<int16_t> index) const {
  const std::u16string indexed =
      index ? name + u"(" + FormatNumber(static_cast<double>(*index)) + u")" : std::u16string();
  for (size_t t = 0; t < tab_controls_.size(); ++t) {
    for (const std::u16string& listed : tab_controls_[t]) {
      // An element of a control array is listed with its index, or by the
      // array's name alone.
      if (EqualsNoCase(listed, name) || (index && EqualsNoCase(listed, indexed))) {
        return static_cast<int32_t>(t);
      }
    }
  }
  return -1;
}

void SSTab::ShiftTab(int32_t tab, int32_t dx) {
  auto form = form_.lock();
  if (!form) return;
  for (const ObjectRef& ref : form->controls()) {
    auto* control = dynamic_cast<Control*>(ref.get());
    if (!control || control->container().get() != this) continue;
    if (TabOf(control->name(), control->index()) != tab) continue;
    if (auto* line = dynamic_cast<Line*>(control)) {
      line->SetEnds(line->x1() + dx, line->y1(), line->x2() + dx, line->y2());
    } else {
      Rect r = control->bounds();
      r.left += dx;
      control->Place(r);
    }
  }
}

void SSTab::Adopt(const std::shared_ptr<Control>& control, std::u16string name,
                  std::optional<int16_t> index, const Rect& rect) {
  if (TabOf(name, index) < 0 && static_cast<size_t>(tab_) < tab_controls_.size()) {
    tab_controls_[static_cast<size_t>(tab_)].push_back(
        index ? name + u"(" + FormatNumber(static_cast<double>(*index)) + u")" : name);
  }
  ContainerControl::Adopt(control, std::move(name), index, rect);
}

const MemberTable<SSTab>& SSTab::Table() {
  static const MemberTable<SSTab> table = [] {
    MemberTable<SSTab> t;
    t.Inherit(Control::Table());
    t.Property(
        u"Tabs",
        [](SSTab& s, Args) -> Result<Variant> {
          return Variant(static_cast<int16_t>(s.captions_.size()));
        },
        [](SSTab& s, Args, const Variant& v) { return s.SetTabs(v); });
    t.Property(u"Tab", ReadFrom(&SSTab::tab_),
               [](SSTab& s, Args, const Variant& v) { return s.SetTab(v); });
    t.Property(
        u"Caption",
        [](SSTab& s, Args) -> Result<Variant> {
          return Variant(s.captions_[static_cast<size_t>(s.tab_)]);
        },
        [](SSTab& s, Args, const Variant& v) {
          return AssignText(s.captions_[static_cast<size_t>(s.tab_)], v);
        });
    t.Property(
        u"TabCaption",
        [](SSTab& s, Args a) -> Result<Variant> {
          HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
          if (i < 0 || static_cast<size_t>(i) >= s.captions_.size()) {
            return HostError::Of(kErrSubscript);
          }
          return Variant(s.captions_[static_cast<size_t>(i)]);
        },
        [](SSTab& s, Args a, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
          if (i < 0 || static_cast<size_t>(i) >= s.captions_.size()) {
            return HostError::Of(kErrSubscript);
          }
          return AssignText(s.captions_[static_cast<size_t>(i)], v);
        });
    t.Property(u"TabControlCount", [](SSTab& s, Args a) -> Result<Variant> {
      HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
      if (i < 0 || static_cast<size_t>(i) >= s.tab_controls_.size()) {
        return HostError::Of(kErrSubscript);
      }
      return Variant(static_cast<int32_t>(s.tab_controls_[static_cast<size_t>(i)].size()));
    });
    // TabControl(t, k): the k-th control of tab t. A let may go one past the
    // end of the list, which grows by that slot.
    t.Property(
        u"TabControl",
        [](SSTab& s, Args a) -> Result<Variant> {
          if (a.size() != 2) return HostError::Of(kErrInvalidCall);
          HOST_ASSIGN_OR_RETURN(int32_t i, a[0].ToLong());
          HOST_ASSIGN_OR_RETURN(int32_t k, a[1].ToLong());
          if (i < 0 || static_cast<size_t>(i) >= s.tab_controls_.size()) {
            return HostError::Of(kErrSubscript);
          }
          const auto& list = s.tab_controls_[static_cast<size_t>(i)];
          if (k < 0 || static_cast<size_t>(k) >= list.size()) return HostError::Of(kErrSubscript);
          return Variant(list[static_cast<size_t>(k)]);
        },
        [](SSTab& s, Args a, const Variant& v) -> Status {
          if (a.size() != 2) return HostError::Of(kErrInvalidCall);
          HOST_ASSIGN_OR_RETURN(int32_t i, a[0].ToLong());
          HOST_ASSIGN_OR_RETURN(int32_t k, a[1].ToLong());
          if (i < 0 || static_cast<size_t>(i) >= s.tab_controls_.size()) {
            return HostError::Of(kErrSubscript);
          }
          auto& list = s.tab_controls_[static_cast<size_t>(i)];
          if (k < 0 || static_cast<size_t>(k) > list.size()) return HostError::Of(kErrSubscript);
          std::u16string name;
          HOST_TRY(AssignText(name, v));
          if (static_cast<size_t>(k) == list.size()) {
            list.push_back(std::move(name));
          } else {
            list[static_cast<size_t>(k)] = std::move(name);
          }
          return Status::Ok();
        });
    return t;
  }();
  return table;
}

const MemberTable<TabStrip>& TabStrip::Table() {
  static const MemberTable<TabStrip> table = [] {
    MemberTable<TabStrip> t;
    t.Inherit(Control::Table());
    return t;
  }();
  return table;
}

// ---- CommonDialog, ImageList ----

namespace {
template <class Self>
MemberTable<Self> FacelessTable() {
  MemberTable<Self> t;
  t.Inherit(Control::Table());
  RemoveMembers(t, {u"Width", u"Height", u"Visible", u"Enabled", u"Font", u"ForeColor",
                    u"BackColor", u"TabIndex", u"hWnd", u"ZOrder", u"Move"});
  return t;
}
}  // namespace

const MemberTable<CommonDialog>& CommonDialog::Table() {
  static const MemberTable<CommonDialog> table = FacelessTable<CommonDialog>();
  return table;
}

const MemberTable<ImageList>& ImageList::Table() {
  static const MemberTable<ImageList> table = FacelessTable<ImageList>();
  return table;
}

// ---- GenericControl ----

const MemberTable<GenericControl>& GenericControl::Table() {
  static const MemberTable<GenericControl> table = [] {
    MemberTable<GenericControl> t;
    t.Inherit(Control::Table());
    return t;
  }();
  return table;
}

Result<GenericControl::StoreKey> GenericControl::KeyOf(MemberKey member, Args args) {
  std::u16string index;
  for (const Variant& a : args) {
    HOST_ASSIGN_OR_RETURN(std::u16string s, a.ToString());
    index += s;
    index += u'\x1f';
  }
  return StoreKey{member.id(), std::move(index)};
}

void GenericControl::Put(std::u16string_view name, const Variant& value, Args args) {
  IgnoreError(LetMember(MemberKey(name), args, value));
}

Result<Variant> GenericControl::GetMember(MemberKey member, Args args) {
  if (Table().Has(member)) return Table().Get(*this, member, args);
  HOST_ASSIGN_OR_RETURN(StoreKey key, KeyOf(member, args));
  auto it = store_.find(key);
  if (it == store_.end()) return HostError::Of(kErrMemberNotFound);
  return it->second;
}

Status GenericControl::LetMember(MemberKey member, Args args, const Variant& value) {
  if (Table().Has(member)) return Table().Let(*this, member, args, value);
  HOST_ASSIGN_OR_RETURN(StoreKey key, KeyOf(member, args));
  store_[std::move(key)] = value;
  return Status::Ok();
}

Status GenericControl::SetMember(MemberKey member, Args args, const ObjectRef& value) {
  return LetMember(member, args, Variant(value));
}

Result<Variant> GenericControl::CallMember(MemberKey member, Args args) {
  if (Table().Has(member)) return Table().Call(*this, member, args);
  return GetMember(member, args);
}

// ---- Factory ----

std::shared_ptr<Control> CreateControl(std::u16string_view type_name) {
  using Maker = std::shared_ptr<Control> (*)();
  struct Entry {
    std::u16string_view name;
    Maker make;
  };
  static const Entry kEntries[] = {
      {u"Label", []() -> std::shared_ptr<Control> { return std::make_shared<Label>(); }},
      {u"TextBox", []() -> std::shared_ptr<Control> { return std::make_shared<TextBox>(); }},
      {u"ComboBox", []() -> std::shared_ptr<Control> { return std::make_shared<ComboBox>(); }},
      {u"ListBox", []() -> std::shared_ptr<Control> { return std::make_shared<ListBox>(); }},
      {u"FileListBox",
       []() -> std::shared_ptr<Control> { return std::make_shared<FileListBox>(); }},
      {u"MaskEdBox", []() -> std::shared_ptr<Control> { return std::make_shared<MaskEdBox>(); }},
      {u"CheckBox", []() -> std::shared_ptr<Control> { return std::make_shared<CheckBox>(); }},
      {u"OptionButton",
       []() -> std::shared_ptr<Control> { return std::make_shared<OptionButton>(); }},
      {u"CommandButton",
       []() -> std::shared_ptr<Control> { return std::make_shared<CommandButton>(); }},
      {u"Timer", []() -> std::shared_ptr<Control> { return std::make_shared<Timer>(); }},
      {u"Line", []() -> std::shared_ptr<Control> { return std::make_shared<Line>(); }},
      {u"Shape", []() -> std::shared_ptr<Control> { return std::make_shared<Shape>(); }},
      {u"Image", []() -> std::shared_ptr<Control> { return std::make_shared<Image>(); }},
      {u"PictureBox", []() -> std::shared_ptr<Control> { return std::make_shared<PictureBox>(); }},
      {u"Frame", []() -> std::shared_ptr<Control> { return std::make_shared<Frame>(); }},
      {u"SSTab", []() -> std::shared_ptr<Control> { return std::make_shared<SSTab>(); }},
      {u"TabStrip", []() -> std::shared_ptr<Control> { return std::make_shared<TabStrip>(); }},
      {u"CommonDialog",
       []() -> std::shared_ptr<Control> { return std::make_shared<CommonDialog>(); }},
      {u"ImageList", []() -> std::shared_ptr<Control> { return std::make_shared<ImageList>(); }},
      {u"MSFlexGrid", []() -> std::shared_ptr<Control> { return std::make_shared<FlexGrid>(); }},
      {u"MSHFlexGrid",
       []() -> std::shared_ptr<Control> { return std::make_shared<FlexGrid>(u"MSHFlexGrid"); }},
      {u"VSFlexGrid", []() -> std::shared_ptr<Control> { return std::make_shared<VSFlexGrid>(); }},
      {u"vsFlexGrid",
       []() -> std::shared_ptr<Control> { return std::make_shared<VSFlexGrid>(u"vsFlexGrid"); }},
      {u"ListView", []() -> std::shared_ptr<Control> { return std::make_shared<ListView>(); }},
      {u"DataGrid", []() -> std::shared_ptr<Control> { return std::make_shared<DataGrid>(); }},
      {u"DBGrid",
       []() -> std::shared_ptr<Control> { return std::make_shared<DataGrid>(u"DBGrid"); }},
      {u"TDBGrid",
       []() -> std::shared_ptr<Control> { return std::make_shared<DataGrid>(u"TDBGrid"); }},
      {u"RichTextBox",
       []() -> std::shared_ptr<Control> { return std::make_shared<RichTextBox>(); }},
      {u"MSChart", []() -> std::shared_ptr<Control> { return std::make_shared<MSChart>(); }},
  };
  for (const Entry& e : kEntries) {
    if (e.name == type_name) return e.make();
  }
  return nullptr;
}

std::shared_ptr<Control> Container::AddByType(std::u16string_view type_name, std::u16string name,
                                              const Rect& rect, std::optional<int16_t> index) {
  std::shared_ptr<Control> control = CreateControl(type_name);
  if (!control) return nullptr;
  Adopt(control, std::move(name), index, rect);
  return control;
}

}  // namespace platform::forms
