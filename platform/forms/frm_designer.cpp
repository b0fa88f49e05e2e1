#include "platform/forms/frm_designer.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/controls.h"
#include "platform/host/text.h"

namespace platform::forms::designer {

using Kind = FrmValue::Kind;

std::u16string Ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }
std::u16string Number(int64_t n) { return Ascii(std::to_string(n)); }

bool IsOneOf(std::u16string_view name, std::initializer_list<std::u16string_view> names) {
  for (std::u16string_view n : names) {
    if (EqualsNoCase(name, n)) return true;
  }
  return false;
}

// Outside classes the host has a class of its own for; any other outside
// class is kept with a free property store.
bool IsKnownOutsideClass(std::u16string_view type) {
  for (std::u16string_view n :
       {u"MaskEdBox", u"SSTab", u"TabStrip", u"CommonDialog", u"ImageList", u"MSFlexGrid",
        u"MSHFlexGrid", u"VSFlexGrid", u"vsFlexGrid", u"ListView", u"DataGrid", u"DBGrid",
        u"TDBGrid", u"RichTextBox", u"MSChart"}) {
    if (type == n) return true;
  }
  return false;
}

// What the container keeps for a component rather than the component itself.
bool IsExtenderProperty(std::u16string_view name) {
  return (!name.empty() && name.front() == u'_') ||
         IsOneOf(name, {u"Left", u"Top", u"Width", u"Height", u"Index", u"TabIndex", u"TabStop",
                        u"Visible", u"Tag", u"HelpContextID", u"WhatsThisHelpID", u"DragIcon",
                        u"DragMode", u"CausesValidation"});
}

// A property block that describes a font: the Font block, or one with a face
// name and a size.
bool IsFontBlock(const FrmPropertyBlock& block) {
  if (EqualsNoCase(block.name, u"Font")) return true;
  return block.blocks.empty() && block.Find(u"Name") && block.Find(u"Size");
}

// The value a new control of the class gets from the form designer where the
// host's own construction differs: the designer writes a caption or text
// taken from the name only when it is kept, so an absent one is empty.
const std::vector<DesignerDefault>& DesignerDefaults() {
  static const std::vector<DesignerDefault> defaults = {
      {u"Label", u"Caption", Variant(u"")},
      {u"Label", u"BackColor", Variant(kColorButtonFace)},
      {u"Label", u"ForeColor", Variant(kColorButtonText)},
      {u"TextBox", u"Text", Variant(u"")},
      {u"TextBox", u"BackColor", Variant(kColorWindowBackground)},
      {u"TextBox", u"ForeColor", Variant(kColorWindowText)},
      {u"ComboBox", u"Text", Variant(u"")},
      {u"ComboBox", u"BackColor", Variant(kColorWindowBackground)},
      {u"ComboBox", u"ForeColor", Variant(kColorWindowText)},
      {u"ListBox", u"BackColor", Variant(kColorWindowBackground)},
      {u"ListBox", u"ForeColor", Variant(kColorWindowText)},
      {u"FileListBox", u"BackColor", Variant(kColorWindowBackground)},
      {u"FileListBox", u"ForeColor", Variant(kColorWindowText)},
      {u"CheckBox", u"Caption", Variant(u"")},
      {u"CheckBox", u"BackColor", Variant(kColorButtonFace)},
      {u"OptionButton", u"Caption", Variant(u"")},
      {u"OptionButton", u"BackColor", Variant(kColorButtonFace)},
      {u"CommandButton", u"Caption", Variant(u"")},
      {u"Frame", u"Caption", Variant(u"")},
      {u"Frame", u"BackColor", Variant(kColorButtonFace)},
      {u"PictureBox", u"BackColor", Variant(kColorButtonFace)},
      {u"PictureBox", u"ForeColor", Variant(kColorButtonText)},
      {u"Shape", u"BackColor", Variant(kColorWindowBackground)},
      {u"Shape", u"BorderColor", Variant(kColorWindowText)},
      {u"Shape", u"FillColor", Variant(int32_t{0})},
      {u"Line", u"BorderColor", Variant(kColorWindowText)},
  };
  return defaults;
}

// Whole numbers of the file as the narrowest of Integer and Long; beyond
// 32 bits as Double.
Variant NumberVariant(const FrmValue& v) {
  switch (v.kind) {
    case Kind::kBoolean:
      return Variant(v.integer != 0);
    case Kind::kHex:
      if (!v.long_hex && v.integer >= INT16_MIN && v.integer <= INT16_MAX) {
        return Variant(static_cast<int16_t>(v.integer));
      }
      return Variant(static_cast<int32_t>(v.integer));
    case Kind::kInteger:
      if (v.integer >= INT16_MIN && v.integer <= INT16_MAX) {
        return Variant(static_cast<int16_t>(v.integer));
      }
      if (v.integer >= INT32_MIN && v.integer <= INT32_MAX) {
        return Variant(static_cast<int32_t>(v.integer));
      }
      return Variant(static_cast<double>(v.integer));
    case Kind::kDouble:
      return Variant(v.number);
    default:
      return Variant(v.text);
  }
}

// The last part of a property name without its index: "Tab(1).Picture" and
// "Picture" give "Picture".
std::u16string_view BaseName(std::u16string_view name) {
  if (const size_t dot = name.rfind(u'.'); dot != std::u16string_view::npos) {
    name.remove_prefix(dot + 1);
  }
  if (const size_t open = name.find(u'('); open != std::u16string_view::npos) {
    name = name.substr(0, open);
  }
  return name;
}

// The properties of outside controls whose .frx records are text the host
// reads. Every other record of an outside control is the control's own state
// (its bindings, its OLE object, its data format, ...) and is kept unread.
bool IsOutsideTextProperty(std::u16string_view name) {
  return IsOneOf(BaseName(name),
                 {u"Caption", u"Text", u"TextRTF", u"ToolTipText", u"Tag", u"FormatString",
                  u"TabCaption", u"Mask", u"Format", u"Key", u"DataField", u"DataMember"});
}

// Whether the name says the property holds a picture or an icon.
bool IsPictureProperty(std::u16string_view name) {
  const std::u16string lower = LowerAscii(BaseName(name));
  return lower.find(u"picture") != std::u16string::npos ||
         lower.find(u"icon") != std::u16string::npos;
}

// "TabCaption(2)" -> ("TabCaption", 2); names with dots stay whole.
std::pair<std::u16string, std::optional<int32_t>> SplitIndex(std::u16string_view name) {
  if (name.find(u'.') == std::u16string_view::npos && !name.empty() && name.back() == u')') {
    const size_t open = name.find(u'(');
    if (open != std::u16string_view::npos) {
      const std::string digits = ToUtf8(name.substr(open + 1, name.size() - open - 2));
      char* end = nullptr;
      const long n = std::strtol(digits.c_str(), &end, 10);
      if (!digits.empty() && *end == '\0') {
        return {std::u16string(name.substr(0, open)), static_cast<int32_t>(n)};
      }
    }
  }
  return {std::u16string(name), std::nullopt};
}

// "Tab(2).Control(5)", the tab control's list of the controls on each tab:
// the tab and the slot.
std::optional<std::pair<int32_t, int32_t>> TabControlSlot(std::u16string_view name) {
  const auto number = [&](std::u16string_view prefix, char16_t close, int32_t& out) {
    if (name.size() < prefix.size() || !EqualsNoCase(name.substr(0, prefix.size()), prefix)) {
      return false;
    }
    name.remove_prefix(prefix.size());
    int64_t n = 0;
    size_t digits = 0;
    while (digits < name.size() && name[digits] >= u'0' && name[digits] <= u'9' && n < 100000) {
      n = n * 10 + (name[digits++] - u'0');
    }
    if (digits == 0 || digits >= name.size() || name[digits] != close || n > 32767) return false;
    name.remove_prefix(digits + 1);
    out = static_cast<int32_t>(n);
    return true;
  };
  int32_t tab = 0;
  int32_t slot = 0;
  if (!number(u"Tab(", u')', tab) || !number(u".Control(", u')', slot) || !name.empty()) {
    return std::nullopt;
  }
  return std::make_pair(tab, slot);
}

}  // namespace platform::forms::designer
