#pragma once
// Controls of the in-memory host: the members every control shares, the
// container role, and the helpers control classes build their member tables
// with.
//
// A control keeps its position and size in twips and answers them in the
// scale mode of its container: the form's ScaleMode for controls on the form
// and inside frames and tab controls, the picture box's own ScaleMode inside a
// picture box. Each class registers its members once in a static MemberTable
// that takes over its base class's table.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/forms/units.h"
#include "platform/host/font.h"
#include "platform/host/host_object.h"
#include "platform/host/member_table.h"

namespace platform::forms {

class Form;
class Control;

// A place in twips: left, top, width, height.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Error 343: Index read on a control that is not part of a control array.
inline constexpr int32_t kErrNotAnArray = 343;

// Something that holds controls: a form, a container control (frame, picture
// box, tab control) or a component's own surface.
class Container {
 public:
  virtual ~Container() = default;

  // The scale mode the held controls' positions are read and written in.
  virtual int16_t ChildScaleMode() const = 0;

  // Creates a control of class T in this container at `rect` (twips). The
  // control gets a copy of the form's font and is listed in the form's
  // controls collection after every control created before it.
  template <class T, class... A>
  std::shared_ptr<T> Add(std::u16string name, const Rect& rect, A&&... args) {
    auto control = std::make_shared<T>(std::forward<A>(args)...);
    Adopt(control, std::move(name), std::nullopt, rect);
    return control;
  }
  // The same for an element of a control array.
  template <class T, class... A>
  std::shared_ptr<T> AddIndexed(std::u16string name, int16_t index, const Rect& rect, A&&... args) {
    auto control = std::make_shared<T>(std::forward<A>(args)...);
    Adopt(control, std::move(name), index, rect);
    return control;
  }
  // A control made by its type name (see CreateControl); null for a type the
  // host does not know.
  std::shared_ptr<Control> AddByType(std::u16string_view type_name, std::u16string name,
                                     const Rect& rect, std::optional<int16_t> index = std::nullopt);

 protected:
  virtual void Adopt(const std::shared_ptr<Control>& control, std::u16string name,
                     std::optional<int16_t> index, const Rect& rect) = 0;
};

// What a container hands a new control.
struct ControlLinks {
  std::weak_ptr<Form> form;             // empty for a component's constituent controls
  std::weak_ptr<HostObject> container;  // the form, a container control or a surface
  std::shared_ptr<FontObject> font;     // the control's own font object
  std::u16string name;
  std::optional<int16_t> index;
  Rect rect;
  int16_t tab_index = 0;
};

class Control : public HostObject {
 public:
  Control();

  // Links the control to its form and container; called once by the
  // container that creates it.
  void Attach(ControlLinks links);

  const std::u16string& name() const { return name_; }
  std::optional<int16_t> index() const { return index_; }
  std::shared_ptr<Form> form() const { return form_.lock(); }
  ObjectRef container() const { return container_.lock(); }
  // The scale mode of the container (twips when it is gone).
  int16_t ContainerScaleMode() const;

  // Position and size in twips.
  Rect bounds() const { return {left_, top_, width_, height_}; }
  virtual void Place(const Rect& rect);

  bool visible() const { return visible_; }
  void set_visible(bool v) { visible_ = v; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool v) { enabled_ = v; }
  const std::u16string& tag() const { return tag_; }
  void set_tag(std::u16string tag) { tag_ = std::move(tag); }
  const std::shared_ptr<FontObject>& font() const { return font_; }
  int32_t fore_color() const { return fore_color_; }
  void set_fore_color(int32_t c) { fore_color_ = c; }
  int32_t back_color() const { return back_color_; }
  void set_back_color(int32_t c) { back_color_ = c; }
  int32_t hwnd() const { return hwnd_; }
  int16_t tab_index() const { return tab_index_; }
  // Place in the z-order of the form: higher is nearer the front.
  int32_t z_order() const { return z_order_; }

  static const MemberTable<Control>& Table();

 protected:
  Result<Variant> GetMember(MemberKey member, Args args) override;
  Status LetMember(MemberKey member, Args args, const Variant& value) override;
  Result<Variant> CallMember(MemberKey member, Args args) override;

  // The member an access to the control itself goes to (Text, Caption,
  // Value, ...); none by default.
  virtual MemberKey DefaultProperty() const { return MemberKey(); }
  MemberKey Resolve(MemberKey member) const;
  // Runs once the control has its name and place (classic defaults that
  // depend on the name, such as a caption, are set here).
  virtual void OnAttached() {}

  // A position member in the container's unit.
  Variant ReadPosition(int32_t twips, Axis axis) const;
  Status WritePosition(int32_t& twips, const Variant& value, Axis axis, bool non_negative);
  Status AssignContainer(const Variant& value);
  Status MoveTo(Args args);
  void ZOrder(bool to_back);

  std::weak_ptr<Form> form_;
  std::weak_ptr<HostObject> container_;
  std::u16string name_;
  std::optional<int16_t> index_;
  int32_t left_ = 0;
  int32_t top_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  std::u16string tag_;
  std::shared_ptr<FontObject> font_;
  int32_t fore_color_;
  int32_t back_color_;
  int16_t tab_index_ = 0;
  int32_t hwnd_;
  int32_t z_order_ = 0;
};

// Dispatches the member accesses of class Self through Self::Table(), which
// takes over Base's table. A new control class is one class:
//   class Gauge : public ControlClass<Gauge> {
//    public:
//     std::u16string TypeName() const override { return u"Gauge"; }
//     static const MemberTable<Gauge>& Table();  // Inherit(Control::Table()) + own members
//   };
template <class Self, class Base = Control>
class ControlClass : public Base {
 public:
  using Base::Base;

 protected:
  Result<Variant> GetMember(MemberKey m, Args a) override {
    return Self::Table().Get(self(), this->Resolve(m), a);
  }
  Status LetMember(MemberKey m, Args a, const Variant& v) override {
    return Self::Table().Let(self(), this->Resolve(m), a, v);
  }
  Result<Variant> CallMember(MemberKey m, Args a) override {
    return Self::Table().Call(self(), this->Resolve(m), a);
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

// A control that holds other controls (frame, picture box, tab controls).
class ContainerControl : public Control, public Container {
 public:
  // Controls inside a frame or a tab control use the form's unit.
  int16_t ChildScaleMode() const override;

 protected:
  void Adopt(const std::shared_ptr<Control>& control, std::u16string name,
             std::optional<int16_t> index, const Rect& rect) override;
};

// Colours of the system palette, stored as the host stores them (negative).
inline constexpr int32_t SystemColor(int32_t index) {
  return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(index));
}
inline constexpr int32_t kColorWindowBackground = SystemColor(5);
inline constexpr int32_t kColorWindowText = SystemColor(8);
inline constexpr int32_t kColorButtonFace = SystemColor(15);
inline constexpr int32_t kColorButtonText = SystemColor(18);

// Letters for the common shapes of a property: checked conversions that answer
// 380 for a value the control refuses.
Status AssignColor(int32_t& slot, const Variant& value);
Status AssignBoolean(bool& slot, const Variant& value);
Status AssignText(std::u16string& slot, const Variant& value);
Status AssignInRange(int16_t& slot, const Variant& value, int32_t lo, int32_t hi);
Status AssignInRange(int32_t& slot, const Variant& value, int32_t lo, int32_t hi);

template <class Self>
typename MemberTable<Self>::Letter ColorTo(int32_t Self::*field) {
  return [field](Self& s, Args, const Variant& v) { return AssignColor(s.*field, v); };
}
template <class Self>
typename MemberTable<Self>::Letter BooleanTo(bool Self::*field) {
  return [field](Self& s, Args, const Variant& v) { return AssignBoolean(s.*field, v); };
}
template <class Self>
typename MemberTable<Self>::Letter TextTo(std::u16string Self::*field) {
  return [field](Self& s, Args, const Variant& v) { return AssignText(s.*field, v); };
}
template <class Self, class T>
typename MemberTable<Self>::Letter RangeTo(T Self::*field, int32_t lo, int32_t hi) {
  return [field, lo, hi](Self& s, Args, const Variant& v) {
    return AssignInRange(s.*field, v, lo, hi);
  };
}

// Reads the single index argument of an indexed member (List(i)).
Result<int32_t> IndexArgument(Args args);

}  // namespace platform::forms
