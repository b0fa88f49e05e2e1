#pragma once
// Late-bound access to host objects: forms, controls and their sub-objects
// (fonts, columns, list items), reached only by member name as a dispatch
// interface would be. Every access answers a value or an error; none throws.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/host/error.h"
#include "platform/host/member.h"
#include "platform/host/variant.h"

namespace platform {

using Args = std::span<const Variant>;

// The built-in control classes, told apart by interface rather than by name.
enum class ControlKind {
  Form,
  TextBox,
  Label,
  ComboBox,
  CheckBox,
  OptionButton,
  ListBox,
  FileListBox,
  Line,
  Shape,
  Image,
  PictureBox,
  CommandButton,
  Frame,
  Timer,
  ScrollBar,
  Menu,
};

class HostObject : public std::enable_shared_from_this<HostObject> {
 public:
  virtual ~HostObject() = default;

  // The class name the host reports ("TextBox", "MSFlexGrid", "Fitora", ...).
  virtual std::u16string TypeName() const = 0;
  // Whether the object is one of the built-in control classes.
  virtual bool Implements(ControlKind kind) const { return false; }

  // Property get, property let (value), property set (object reference) and
  // method call, by resolved member key with index arguments.
  Result<Variant> Get(MemberKey member, Args args = {}) { return GetMember(member, args); }
  Status Let(MemberKey member, const Variant& value) { return LetMember(member, {}, value); }
  Status Let(MemberKey member, Args args, const Variant& value) {
    return LetMember(member, args, value);
  }
  Status Set(MemberKey member, const ObjectRef& value) { return SetMember(member, {}, value); }
  Result<Variant> Call(MemberKey member, Args args = {}) { return CallMember(member, args); }

  // The same by name, for code that is not on a hot path.
  Result<Variant> Get(std::u16string_view name, Args args = {}) {
    return GetMember(MemberKey(name), args);
  }
  Status Let(std::u16string_view name, const Variant& value) {
    return LetMember(MemberKey(name), {}, value);
  }
  Status Let(std::u16string_view name, Args args, const Variant& value) {
    return LetMember(MemberKey(name), args, value);
  }
  Status Set(std::u16string_view name, const ObjectRef& value) {
    return SetMember(MemberKey(name), {}, value);
  }
  Result<Variant> Call(std::u16string_view name, Args args = {}) {
    return CallMember(MemberKey(name), args);
  }

 protected:
  virtual Result<Variant> GetMember(MemberKey member, Args args) = 0;
  virtual Status LetMember(MemberKey member, Args args, const Variant& value) = 0;
  // Property set defaults to a let of the object reference.
  virtual Status SetMember(MemberKey member, Args args, const ObjectRef& value) {
    return LetMember(member, args, Variant(value));
  }
  // Objects without methods answer "member not found".
  virtual Result<Variant> CallMember(MemberKey member, Args args) {
    return HostError::Of(kErrMemberNotFound);
  }
};

// Holds a few arguments for an indexed access: Index(r, c) -> Args.
template <size_t N>
struct IndexArgs {
  Variant values[N];
  operator Args() const { return Args(values, N); }  // NOLINT: implicit by design
};
template <class... T>
IndexArgs<sizeof...(T)> Index(T... v) {
  return IndexArgs<sizeof...(T)>{{Variant(v)...}};
}

}  // namespace platform
