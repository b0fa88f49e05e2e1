#pragma once
// What the names and values of a form file mean to the loader: the outside
// classes it knows, extender and font properties, the form designer's
// defaults, numbers, and indexed property names.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/frm_parser.h"
#include "platform/host/variant.h"

namespace platform::forms::designer {

std::u16string Ascii(std::string_view s);

std::u16string Number(int64_t n);

bool IsOneOf(std::u16string_view name, std::initializer_list<std::u16string_view> names);

// Outside classes the host has a class of its own for; any other outside
// class is kept with a free property store.
bool IsKnownOutsideClass(std::u16string_view type);

// What the container keeps for a component rather than the component itself.
bool IsExtenderProperty(std::u16string_view name);

// A property block that describes a font: the Font block, or one with a face
// name and a size.
bool IsFontBlock(const FrmPropertyBlock& block);

// The value a new control of the class gets from the form designer where the
// host's own construction differs: the designer writes a caption or text
// taken from the name only when it is kept, so an absent one is empty.
struct DesignerDefault {
  std::u16string_view type;
  std::u16string_view property;
  Variant value;
};

const std::vector<DesignerDefault>& DesignerDefaults();

// Whole numbers of the file as the narrowest of Integer and Long; beyond
// 32 bits as Double.
Variant NumberVariant(const FrmValue& v);

// The last part of a property name without its index: "Tab(1).Picture" and
// "Picture" give "Picture".
std::u16string_view BaseName(std::u16string_view name);

// The properties of outside controls whose .frx records are text the host
// reads. Every other record of an outside control is the control's own state
// (its bindings, its OLE object, its data format, ...) and is kept unread.
bool IsOutsideTextProperty(std::u16string_view name);

// Whether the name says the property holds a picture or an icon.
bool IsPictureProperty(std::u16string_view name);

// "TabCaption(2)" -> ("TabCaption", 2); names with dots stay whole.
std::pair<std::u16string, std::optional<int32_t>> SplitIndex(std::u16string_view name);

// "Tab(2).Control(5)", the tab control's list of the controls on each tab:
// the tab and the slot.
std::optional<std::pair<int32_t, int32_t>> TabControlSlot(std::u16string_view name);

}  // namespace platform::forms::designer
