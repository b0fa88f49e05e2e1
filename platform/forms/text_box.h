#pragma once
// The text box, with the line information its edit control answers.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace platform::forms {

// Edit-control messages the text box answers through SendMessage.
inline constexpr int32_t kEmGetLineCount = 186;
inline constexpr int32_t kEmLineIndex = 187;

// Text (the default member), MultiLine, Alignment (0 left, 1 right,
// 2 centre), BorderStyle (0 none, 1 fixed single), ScrollBars (0 none,
// 1 horizontal, 2 vertical, 3 both), Locked, MaxLength (0 = no limit; it
// limits typing only, so assigned text is kept whole), and the method
// SendMessage(msg, wParam, lParam).
//
// A multi-line box breaks its text into lines as its edit control shows it
// (see EditLineStarts): by CR LF and LF always, and at word boundaries inside
// the client width unless it has a horizontal scroll bar. The client width is
// the box's width in screen pixels less the border (2 pixels each side when
// BorderStyle is 1), the edit control's margins (2 pixels left and right) and
// a vertical scroll bar (17 pixels) when it has one. A single-line box is one
// line.
class TextBox : public ControlClass<TextBox> {
 public:
  static constexpr int32_t kBorderPx = 2;
  static constexpr int32_t kLeftMarginPx = 2;
  static constexpr int32_t kRightMarginPx = 2;
  static constexpr int32_t kScrollBarPx = 17;

  TextBox();
  std::u16string TypeName() const override { return u"TextBox"; }
  bool Implements(ControlKind kind) const override { return kind == ControlKind::TextBox; }

  const std::u16string& text() const { return text_; }
  void set_text(std::u16string text);
  bool multi_line() const { return multi_line_; }
  void set_multi_line(bool v) { multi_line_ = v; }
  void set_scroll_bars(int16_t v) { scroll_bars_ = v; }
  void set_border_style(int16_t v) { border_style_ = v; }
  void set_alignment(int16_t v) { alignment_ = v; }

  // Width in pixels available to the text on a line.
  int32_t ClientWidthPx() const;
  // Number of lines the edit control shows (at least 1).
  int32_t LineCount() const;
  // Character index (0-based) where line `line` starts; -1 past the last line.
  int32_t LineStart(int32_t line) const;
  // The edit control's answer to a message: 186 the line count, 187 the start
  // of line wParam (-1 stands for the caret's line, which is line 0); 0 for
  // any other message.
  int32_t SendMessage(int32_t msg, int32_t wparam, int32_t lparam) const;

  static const MemberTable<TextBox>& Table();

 protected:
  MemberKey DefaultProperty() const override;
  void OnAttached() override;

 private:
  const std::vector<int32_t>& Lines() const;

  std::u16string text_;
  bool multi_line_ = false;
  int16_t alignment_ = 0;
  int16_t border_style_ = 1;
  int16_t scroll_bars_ = 0;
  bool locked_ = false;
  int32_t max_length_ = 0;
  uint64_t text_version_ = 0;

  // The line starts are kept until the text, the width, the font, the border,
  // the scroll bars or MultiLine change.
  struct LineCache {
    bool valid = false;
    uint64_t text_version = 0;
    int32_t client_width = 0;
    bool wrap = false;
    bool multi_line = false;
    FontSpec font;
    std::vector<int32_t> starts;
  };
  mutable LineCache cache_;
};

}  // namespace platform::forms
