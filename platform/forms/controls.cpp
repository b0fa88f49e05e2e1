/*
 * Sets up the member tables of a few simple controls and turns type names into new controls. A
 * table starts from the common Control members, loses those the class does not support and gains
 * its own. It is built once, on first use, and shared by all instances of the class.
 * GenericControl puts a keyed store behind its table, so a member the table lacks can still be
 * assigned and read back. Container::AddByType joins the two halves: it asks the factory for a
 * control and then adopts it under a name, index and place.
 */
#include "platform/forms/controls.h"

#include <algorithm>

#include "platform/forms/chart.h"
#include "platform/forms/control_members.h"
#include "platform/forms/data_grid.h"
#include "platform/forms/flex_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/list_boxes.h"
#include "platform/forms/list_view.h"
#include "platform/forms/picture_object.h"
#include "platform/forms/rich_text_box.h"
#include "platform/forms/text_layout.h"
#include "platform/forms/vs_flex_grid.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {

// ---- Timer ----

MemberKey Timer::DefaultProperty() const {
  static const MemberKey k = Key(u"Enabled");
  return k;
}

// The inherited members have to be in the table before they can be taken out, so Inherit comes
// first. Enabled is left in because it is the default member here, whereas FacelessTable takes it
// out as well.
const MemberTable<Timer>& Timer::Table() {
  static const MemberTable<Timer> table = [] {
    MemberTable<Timer> t;
    t.Inherit(Control::Table());
    RemoveMembers(t, {u"Width", u"Height", u"Visible", u"Font", u"ForeColor", u"BackColor",
                      u"TabIndex", u"hWnd", u"ZOrder", u"Move"});
    // The upper bound of 65535 needs the 32-bit field; a signed 16-bit one would end at 32767.
    t.Property(u"Interval", ReadFrom(&Timer::interval_), RangeTo(&Timer::interval_, 0, 65535));
    return t;
  }();
  return table;
}

// ---- CommonDialog, ImageList ----

namespace {
// Shared by the classes that add no members of their own. It returns the table by value, and the
// caller keeps it in a function-level static, so each class has a table typed for itself.
template <class Self>
MemberTable<Self> FacelessTable() {
  MemberTable<Self> t;
  t.Inherit(Control::Table());
  RemoveMembers(t, {u"Width", u"Height", u"Visible", u"Enabled", u"Font", u"ForeColor",
                    u"BackColor", u"TabIndex", u"hWnd", u"ZOrder", u"Move"});
  return t;
}
}  // namespace

const MemberTable<CommonDialog>& CommonDialog::Table() {
  static const MemberTable<CommonDialog> table = FacelessTable<CommonDialog>();
  return table;
}

const MemberTable<ImageList>& ImageList::Table() {
  static const MemberTable<ImageList> table = FacelessTable<ImageList>();
  return table;
}

// ---- GenericControl ----

const MemberTable<GenericControl>& GenericControl::Table() {
  static const MemberTable<GenericControl> table = [] {
    MemberTable<GenericControl> t;
    t.Inherit(Control::Table());
    return t;
  }();
  return table;
}

// Builds the store key from the member id and the text of the arguments. Each argument is closed
// by the separator U+001F, so that ("1", "23") and ("12", "3") give different keys although their
// digits run together the same way. Without arguments the index part is empty. An argument that
// cannot become text makes the whole call fail before the store is touched.
Result<GenericControl::StoreKey> GenericControl::KeyOf(MemberKey member, Args args) {
  std::u16string index;
  for (const Variant& a : args) {
    HOST_ASSIGN_OR_RETURN(std::u16string s, a.ToString());
    index += s;
    index += u'\x1f';
  }
  return StoreKey{member.id(), std::move(index)};
}

// Goes through LetMember, so a name found in the common table sets that member and does not land
// in the store. A refused value is dropped silently and the caller is not told.
void GenericControl::Put(std::u16string_view name, const Variant& value, Args args) {
  IgnoreError(LetMember(MemberKey(name), args, value));
}

// The table is asked first, and LetMember uses the same order, so a common member never has a
// second value in the store. The lookup uses find, because indexing the map would create an entry
// for a member that was never assigned.
Result<Variant> GenericControl::GetMember(MemberKey member, Args args) {
  if (Table().Has(member)) return Table().Get(*this, member, args);
  HOST_ASSIGN_OR_RETURN(StoreKey key, KeyOf(member, args));
  auto it = store_.find(key);
  if (it == store_.end()) return HostError::Of(kErrMemberNotFound);
  return it->second;
}

// For a free member the last assignment wins: the same name with the same arguments replaces the
// old value, while other arguments make a separate entry.
Status GenericControl::LetMember(MemberKey member, Args args, const Variant& value) {
  if (Table().Has(member)) return Table().Let(*this, member, args, value);
  HOST_ASSIGN_OR_RETURN(StoreKey key, KeyOf(member, args));
  store_[std::move(key)] = value;
  return Status::Ok();
}

// An object assignment is wrapped in a Variant and takes the path of a plain let, so both forms
// write to the same entry.
Status GenericControl::SetMember(MemberKey member, Args args, const ObjectRef& value) {
  return LetMember(member, args, Variant(value));
}

// A name outside the table is read from the store, so a free property with arguments can also be
// reached by call syntax. If it was never assigned, the call ends in the member-not-found error of
// GetMember.
Result<Variant> GenericControl::CallMember(MemberKey member, Args args) {
  if (Table().Has(member)) return Table().Call(*this, member, args);
  return GetMember(member, args);
}

// ---- Factory ----

std::shared_ptr<Control> CreateControl(std::u16string_view type_name) {
  using Maker = std::shared_ptr<Control> (*)();
  struct Entry {
    std::u16string_view name;
    Maker make;
  };
  // The captureless lambdas convert to plain function pointers, which keeps the table a simple
  // static array. Several entries share one class and pass the type name to its constructor.
  // VSFlexGrid and vsFlexGrid need an entry each because the comparison below is case-sensitive.
  static const Entry kEntries[] = {
      {u"Label", []() -> std::shared_ptr<Control> { return std::make_shared<Label>(); }},
      {u"TextBox", []() -> std::shared_ptr<Control> { return std::make_shared<TextBox>(); }},
      {u"ComboBox", []() -> std::shared_ptr<Control> { return std::make_shared<ComboBox>(); }},
      {u"ListBox", []() -> std::shared_ptr<Control> { return std::make_shared<ListBox>(); }},
      {u"FileListBox",
       []() -> std::shared_ptr<Control> { return std::make_shared<FileListBox>(); }},
      {u"MaskEdBox", []() -> std::shared_ptr<Control> { return std::make_shared<MaskEdBox>(); }},
      {u"CheckBox", []() -> std::shared_ptr<Control> { return std::make_shared<CheckBox>(); }},
      {u"OptionButton",
       []() -> std::shared_ptr<Control> { return std::make_shared<OptionButton>(); }},
      {u"CommandButton",
       []() -> std::shared_ptr<Control> { return std::make_shared<CommandButton>(); }},
      {u"Timer", []() -> std::shared_ptr<Control> { return std::make_shared<Timer>(); }},
      {u"Line", []() -> std::shared_ptr<Control> { return std::make_shared<Line>(); }},
      {u"Shape", []() -> std::shared_ptr<Control> { return std::make_shared<Shape>(); }},
      {u"Image", []() -> std::shared_ptr<Control> { return std::make_shared<Image>(); }},
      {u"PictureBox", []() -> std::shared_ptr<Control> { return std::make_shared<PictureBox>(); }},
      {u"Frame", []() -> std::shared_ptr<Control> { return std::make_shared<Frame>(); }},
      {u"SSTab", []() -> std::shared_ptr<Control> { return std::make_shared<SSTab>(); }},
      {u"TabStrip", []() -> std::shared_ptr<Control> { return std::make_shared<TabStrip>(); }},
      {u"CommonDialog",
       []() -> std::shared_ptr<Control> { return std::make_shared<CommonDialog>(); }},
      {u"ImageList", []() -> std::shared_ptr<Control> { return std::make_shared<ImageList>(); }},
      {u"MSFlexGrid", []() -> std::shared_ptr<Control> { return std::make_shared<FlexGrid>(); }},
      {u"MSHFlexGrid",
       []() -> std::shared_ptr<Control> { return std::make_shared<FlexGrid>(u"MSHFlexGrid"); }},
      {u"VSFlexGrid", []() -> std::shared_ptr<Control> { return std::make_shared<VSFlexGrid>(); }},
      {u"vsFlexGrid",
       []() -> std::shared_ptr<Control> { return std::make_shared<VSFlexGrid>(u"vsFlexGrid"); }},
      {u"ListView", []() -> std::shared_ptr<Control> { return std::make_shared<ListView>(); }},
      {u"DataGrid", []() -> std::shared_ptr<Control> { return std::make_shared<DataGrid>(); }},
      {u"DBGrid",
       []() -> std::shared_ptr<Control> { return std::make_shared<DataGrid>(u"DBGrid"); }},
      {u"TDBGrid",
       []() -> std::shared_ptr<Control> { return std::make_shared<DataGrid>(u"TDBGrid"); }},
      {u"RichTextBox",
       []() -> std::shared_ptr<Control> { return std::make_shared<RichTextBox>(); }},
      {u"MSChart", []() -> std::shared_ptr<Control> { return std::make_shared<MSChart>(); }},
  };
  for (const Entry& e : kEntries) {
    if (e.name == type_name) return e.make();
  }
  return nullptr;
}

// An unknown type name returns null before Adopt runs, so the container stays unchanged. On
// success the caller receives the same control that was adopted.
std::shared_ptr<Control> Container::AddByType(std::u16string_view type_name, std::u16string name,
                                              const Rect& rect, std::optional<int16_t> index) {
  std::shared_ptr<Control> control = CreateControl(type_name);
  if (!control) return nullptr;
  Adopt(control, std::move(name), index, rect);
  return control;
}

}  // namespace platform::forms
