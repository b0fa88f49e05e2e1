#include "platform/forms/text_box.h"

#include "platform/forms/text_layout.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"

namespace platform::forms {

TextBox::TextBox() {
  back_color_ = kColorWindowBackground;
  fore_color_ = kColorWindowText;
}

void TextBox::OnAttached() { set_text(name_); }

void TextBox::set_text(std::u16string text) {
  text_ = std::move(text);
  ++text_version_;
}

MemberKey TextBox::DefaultProperty() const {
  static const MemberKey kText(u"Text");
  return kText;
}

int32_t TextBox::ClientWidthPx() const {
  int32_t px = RoundToInt32(width_ / kScreenTwipsPerPixel);
  if (border_style_ == 1) px -= 2 * kBorderPx;
  px -= kLeftMarginPx + kRightMarginPx;
  if (scroll_bars_ == 2 || scroll_bars_ == 3) px -= kScrollBarPx;
  return px < 0 ? 0 : px;
}

const std::vector<int32_t>& TextBox::Lines() const {
  const int32_t width = ClientWidthPx();
  const bool wrap = scroll_bars_ != 1 && scroll_bars_ != 3;
  const FontSpec& font = font_->font_spec();
  LineCache& c = cache_;
  if (!c.valid || c.text_version != text_version_ || c.client_width != width || c.wrap != wrap ||
      c.multi_line != multi_line_ || !(c.font == font)) {
    c.starts = multi_line_ ? EditLineStarts(text_, font, width, wrap) : std::vector<int32_t>{0};
    c.valid = true;
    c.text_version = text_version_;
    c.client_width = width;
    c.wrap = wrap;
    c.multi_line = multi_line_;
    c.font = font;
  }
  return c.starts;
}

int32_t TextBox::LineCount() const { return static_cast<int32_t>(Lines().size()); }

int32_t TextBox::LineStart(int32_t line) const {
  const auto& starts = Lines();
  if (line < 0 || static_cast<size_t>(line) >= starts.size()) return -1;
  return starts[static_cast<size_t>(line)];
}

int32_t TextBox::SendMessage(int32_t msg, int32_t wparam, int32_t lparam) const {
  switch (msg) {
    case kEmGetLineCount:
      return LineCount();
    case kEmLineIndex:
      return LineStart(wparam == -1 ? 0 : wparam);
    default:
      return 0;
  }
}

const MemberTable<TextBox>& TextBox::Table() {
  static const MemberTable<TextBox> table = [] {
    MemberTable<TextBox> t;
    t.Inherit(Control::Table());
    t.Property(u"Text", ReadFrom(&TextBox::text_),
               [](TextBox& b, Args, const Variant& v) -> Status {
                 HOST_ASSIGN_OR_RETURN(std::u16string s, v.ToString());
                 b.set_text(std::move(s));
                 return Status::Ok();
               });
    t.Property(u"MultiLine", ReadFrom(&TextBox::multi_line_), BooleanTo(&TextBox::multi_line_));
    t.Property(u"Alignment", ReadFrom(&TextBox::alignment_), RangeTo(&TextBox::alignment_, 0, 2));
    t.Property(u"BorderStyle", ReadFrom(&TextBox::border_style_),
               RangeTo(&TextBox::border_style_, 0, 1));
    t.Property(u"ScrollBars", ReadFrom(&TextBox::scroll_bars_),
               RangeTo(&TextBox::scroll_bars_, 0, 3));
    t.Property(u"Locked", ReadFrom(&TextBox::locked_), BooleanTo(&TextBox::locked_));
    t.Property(u"MaxLength", ReadFrom(&TextBox::max_length_),
               RangeTo(&TextBox::max_length_, 0, 2147483647));
    t.Method(u"SendMessage", [](TextBox& b, Args a) -> Result<Variant> {
      if (a.size() != 3) return HostError::Of(kErrInvalidCall);
      HOST_ASSIGN_OR_RETURN(int32_t msg, a[0].ToLong());
      HOST_ASSIGN_OR_RETURN(int32_t wparam, a[1].ToLong());
      HOST_ASSIGN_OR_RETURN(int32_t lparam, a[2].ToLong());
      return Variant(b.SendMessage(msg, wparam, lparam));
    });
    return t;
  }();
  return table;
}

}  // namespace platform::forms
