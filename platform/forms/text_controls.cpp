#include "platform/forms/text_controls.h"

#include <cwctype>

#include "platform/forms/control_members.h"
#include "platform/forms/form.h"
#include "platform/forms/text_layout.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {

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

}  // namespace platform::forms
