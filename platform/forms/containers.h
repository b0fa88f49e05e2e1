#pragma once
// The containers of the in-memory host: the frame, the tabbed dialog and the
// tab strip (the picture box, a container too, lives with the pictures).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace platform::forms {

// Caption (default member) and BorderStyle; a container whose controls use
// the form's unit.
class Frame : public ControlClass<Frame, ContainerControl> {
 public:
  std::u16string TypeName() const override { return u"Frame"; }
  bool Implements(ControlKind kind) const override { return kind == ControlKind::Frame; }
  static const MemberTable<Frame>& Table();

 protected:
  MemberKey DefaultProperty() const override;
  void OnAttached() override { caption_ = name_; }

 private:
  std::u16string caption_;
  int16_t border_style_ = 1;
};

// The tabbed dialog container (an outside control, type name "SSTab"): Tabs
// (the number of tabs, at least 1), Tab (the current tab, 0-based; the default
// member), Caption (the current tab's caption) and TabCaption(i).
//
// Each tab lists the controls placed on it by name ("Label1", "Option1(2)"),
// as the form file keeps them: TabControlCount(t) and TabControl(t, k), which
// a let fills slot by slot. A control put into the tab control that no tab
// lists joins the current tab. As the real control does, the controls of the
// tabs not shown sit 75000 twips left of their places: choosing another tab
// moves the old tab's controls out and the new tab's controls back.
class SSTab : public ControlClass<SSTab, ContainerControl> {
 public:
  static constexpr int32_t kHiddenTabShift = 75000;

  SSTab();
  std::u16string TypeName() const override { return u"SSTab"; }
  int16_t tab() const { return tab_; }
  // The controls a tab lists; empty for a tab out of range.
  std::vector<std::u16string> tab_controls(int32_t tab) const;
  static const MemberTable<SSTab>& Table();

 protected:
  MemberKey DefaultProperty() const override;
  void Adopt(const std::shared_ptr<Control>& control, std::u16string name,
             std::optional<int16_t> index, const Rect& rect) override;

 private:
  Status SetTabs(const Variant& v);
  Status SetTab(const Variant& v);
  // The tab whose list holds the control of that name and index; -1 when none.
  int32_t TabOf(const std::u16string& name, std::optional<int16_t> index) const;
  // Moves the controls of a tab by `dx` twips.
  void ShiftTab(int32_t tab, int32_t dx);
  int16_t tab_ = 0;
  std::vector<std::u16string> captions_;
  std::vector<std::vector<std::u16string>> tab_controls_;  // one list per tab
};

// The tab strip (an outside control, type name "TabStrip"), holding controls
// in the form's unit.
class TabStrip : public ControlClass<TabStrip, ContainerControl> {
 public:
  std::u16string TypeName() const override { return u"TabStrip"; }
  static const MemberTable<TabStrip>& Table();
};

}  // namespace platform::forms
