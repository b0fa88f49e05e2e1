#pragma once
// Buttons and choices of the in-memory host: the combo box, the check box,
// the option button and the command button.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/picture.h"
#include "platform/forms/control.h"

namespace platform::forms {

// Text (default member), List(i), ListCount, ListIndex (-1 for none), Style
// (0 drop-down combo, 1 simple, 2 drop-down list, whose Text is read-only),
// and the methods AddItem(item[, index]), RemoveItem(index) and Clear.
class ComboBox : public ControlClass<ComboBox> {
 public:
  ComboBox();
  std::u16string TypeName() const override { return u"ComboBox"; }
  bool Implements(ControlKind kind) const override { return kind == ControlKind::ComboBox; }
  const std::u16string& text() const { return text_; }
  void set_text(std::u16string t) { text_ = std::move(t); }
  const std::vector<std::u16string>& items() const { return items_; }
  void AddItem(std::u16string item) { items_.push_back(std::move(item)); }
  static const MemberTable<ComboBox>& Table();

 protected:
  MemberKey DefaultProperty() const override;
  void OnAttached() override { text_ = name_; }

 private:
  std::u16string text_;
  std::vector<std::u16string> items_;
  int32_t list_index_ = -1;
  int16_t style_ = 0;
};

// Caption, Value (0 unchecked, 1 checked, 2 grayed; the default member),
// Alignment (0 box left, 1 box right), Style (0 standard, 1 graphical).
class CheckBox : public ControlClass<CheckBox> {
 public:
  std::u16string TypeName() const override { return u"CheckBox"; }
  bool Implements(ControlKind kind) const override { return kind == ControlKind::CheckBox; }
  int16_t value() const { return value_; }
  void set_value(int16_t v) { value_ = v; }
  static const MemberTable<CheckBox>& Table();

 protected:
  MemberKey DefaultProperty() const override;
  void OnAttached() override { caption_ = name_; }

 private:
  std::u16string caption_;
  int16_t value_ = 0;
  int16_t alignment_ = 0;
  int16_t style_ = 0;
};

// Caption, Value (Boolean, the default member; setting it True clears the
// other option buttons of the same container), Alignment, Style.
class OptionButton : public ControlClass<OptionButton> {
 public:
  std::u16string TypeName() const override { return u"OptionButton"; }
  bool Implements(ControlKind kind) const override { return kind == ControlKind::OptionButton; }
  bool value() const { return value_; }
  void set_value(bool v);
  static const MemberTable<OptionButton>& Table();

 protected:
  MemberKey DefaultProperty() const override;
  void OnAttached() override { caption_ = name_; }

 private:
  std::u16string caption_;
  bool value_ = false;
  int16_t alignment_ = 0;
  int16_t style_ = 0;
};

// Caption, Enabled, Style (0 standard, 1 graphical), Picture, and Value
// (default member): setting it True clicks the button. A click runs the click
// handler when the button is enabled.
class CommandButton : public ControlClass<CommandButton> {
 public:
  std::u16string TypeName() const override { return u"CommandButton"; }
  bool Implements(ControlKind kind) const override { return kind == ControlKind::CommandButton; }
  const std::u16string& caption() const { return caption_; }
  const std::shared_ptr<Picture>& picture() const { return picture_; }
  void set_picture(std::shared_ptr<Picture> p) { picture_ = std::move(p); }
  void set_on_click(std::function<void()> handler) { on_click_ = std::move(handler); }
  // Clicks the button; false when it is disabled (nothing runs).
  bool Click();
  static const MemberTable<CommandButton>& Table();

 protected:
  MemberKey DefaultProperty() const override;
  void OnAttached() override { caption_ = name_; }

 private:
  std::u16string caption_;
  int16_t style_ = 0;
  std::shared_ptr<Picture> picture_;
  std::function<void()> on_click_;
};

}  // namespace platform::forms
