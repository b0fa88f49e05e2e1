#pragma once
// The built-in controls of the in-memory host and the outside controls it
// knows by type name, with their classic defaults. Values a control refuses
// answer 380, members it does not have 438.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device/picture.h"
#include "platform/forms/buttons.h"
#include "platform/forms/containers.h"
#include "platform/forms/control.h"
#include "platform/forms/graphic_controls.h"
#include "platform/forms/text_box.h"
#include "platform/forms/text_controls.h"

namespace platform::forms {

// Interval (milliseconds, 0 to 65535) and Enabled (the default member). A
// timer has a place (Left, Top) but no size, no Visible, no font and no
// window.
class Timer : public ControlClass<Timer> {
 public:
  std::u16string TypeName() const override { return u"Timer"; }
  bool Implements(ControlKind kind) const override { return kind == ControlKind::Timer; }
  static const MemberTable<Timer>& Table();

 protected:
  MemberKey DefaultProperty() const override;

 private:
  int32_t interval_ = 0;
};

// Outside controls without a visible face: a place (Left, Top), Name, Tag,
// Index, Container, Parent; no size, Visible, font, colours or window.
class CommonDialog : public ControlClass<CommonDialog> {
 public:
  std::u16string TypeName() const override { return u"CommonDialog"; }
  static const MemberTable<CommonDialog>& Table();
};
class ImageList : public ControlClass<ImageList> {
 public:
  std::u16string TypeName() const override { return u"ImageList"; }
  static const MemberTable<ImageList>& Table();
};

// An outside control of any other class: the common members, and a free
// property store: any member assigned is kept (per index arguments) and read
// back; a member never assigned answers 438.
class GenericControl : public ControlClass<GenericControl> {
 public:
  explicit GenericControl(std::u16string type_name) : type_name_(std::move(type_name)) {}
  std::u16string TypeName() const override { return type_name_; }
  // Stores a free property as a let would.
  void Put(std::u16string_view name, const Variant& value, Args args = {});
  static const MemberTable<GenericControl>& Table();

 protected:
  Result<Variant> GetMember(MemberKey member, Args args) override;
  Status LetMember(MemberKey member, Args args, const Variant& value) override;
  Status SetMember(MemberKey member, Args args, const ObjectRef& value) override;
  Result<Variant> CallMember(MemberKey member, Args args) override;

 private:
  using StoreKey = std::pair<int32_t, std::u16string>;
  static Result<StoreKey> KeyOf(MemberKey member, Args args);
  std::u16string type_name_;
  std::map<StoreKey, Variant> store_;
};

// A new, unattached control of a built-in class or a known outside class by
// its type name (exact). Null for any other name.
std::shared_ptr<Control> CreateControl(std::u16string_view type_name);

}  // namespace platform::forms
