#pragma once
// The label and the masked edit box of the in-memory host (the text box has
// a file of its own).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"

namespace platform::forms {

// Caption (default member), Alignment (0 left, 1 right, 2 centre), BackStyle
// (0 transparent, 1 opaque), BorderStyle (0, 1), AutoSize, WordWrap. With
// AutoSize the label takes the size of its caption when the caption or these
// settings change: one line per caption line, or, with WordWrap, its own
// width and as many lines as the wrapped caption needs. A label has no window
// handle.
class Label : public ControlClass<Label> {
 public:
  std::u16string TypeName() const override { return u"Label"; }
  bool Implements(ControlKind kind) const override { return kind == ControlKind::Label; }
  const std::u16string& caption() const { return caption_; }
  void set_caption(std::u16string c);
  static const MemberTable<Label>& Table();

 protected:
  MemberKey DefaultProperty() const override;
  void OnAttached() override { set_caption(name_); }

 private:
  void FitToCaption();
  std::u16string caption_;
  int16_t alignment_ = 0;
  int16_t back_style_ = 1;
  int16_t border_style_ = 0;
  bool auto_size_ = false;
  bool word_wrap_ = false;
};

// The masked edit box (an outside control, type name "MaskEdBox"): Text
// (default member), BorderStyle, Mask, PromptChar, ClipText. With a mask, Text
// holds one character per mask position: a placeholder position takes a
// character of its class or the prompt character, a literal position its
// literal; a text that does not fit the mask is refused (380). Setting a mask
// resets Text to the prompt characters and literals. Placeholders: # digit,
// 9 digit or space, ? letter, A letter or digit, a letter, digit or space,
// & any character, C any character or space; \ makes the next character
// literal; > and < turn the letters after them to upper or lower case.
class MaskEdBox : public ControlClass<MaskEdBox> {
 public:
  MaskEdBox();
  std::u16string TypeName() const override { return u"MaskEdBox"; }
  const std::u16string& text() const { return text_; }
  static const MemberTable<MaskEdBox>& Table();

 protected:
  MemberKey DefaultProperty() const override;

 private:
  struct Slot {
    char16_t literal = 0;      // non-zero for a literal position
    char16_t placeholder = 0;  // the placeholder character otherwise
    int8_t case_shift = 0;     // +1 upper, -1 lower
  };
  std::vector<Slot> Slots() const;
  Status SetMask(std::u16string mask);
  Status SetText(std::u16string_view text);
  std::u16string ClipText() const;

  std::u16string text_;
  std::u16string mask_;
  char16_t prompt_ = u'_';
  int16_t border_style_ = 1;
};

}  // namespace platform::forms
