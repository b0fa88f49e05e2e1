#pragma once
// The list view of the in-memory host (type name "ListView"): items with
// sub-items shown under column headers.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace platform::forms {

class ListView;

// One column header: Text, Width (twips, 1440 for a new column), Alignment
// (0 left, 1 right, 2 centre), Key, Index (1-based, read-only) and
// SubItemIndex (the sub-item the column shows; 0 for the items' own text).
class ColumnHeader : public HostObject {
 public:
  std::u16string TypeName() const override { return u"ColumnHeader"; }
  std::u16string text;
  int32_t width = 1440;
  int16_t alignment = 0;
  std::u16string key;
  int16_t sub_item_index = 0;
  int16_t index = 0;

 protected:
  Result<Variant> GetMember(MemberKey member, Args args) override;
  Status LetMember(MemberKey member, Args args, const Variant& value) override;
};

// One item: Text (the default member), SubItems(k) for k = 1 .. the number of
// columns - 1 ("" until set), Key, Index (1-based, read-only), Checked, Bold,
// ForeColor, Selected.
class ListItem : public HostObject {
 public:
  explicit ListItem(std::weak_ptr<ListView> owner) : owner_(std::move(owner)) {}
  std::u16string TypeName() const override { return u"ListItem"; }
  std::u16string text;
  std::vector<std::u16string> sub_items;  // sub_items[k - 1] is SubItems(k)
  std::u16string key;
  int32_t index = 0;
  bool checked = false;
  bool bold = false;
  int32_t fore_color = 0;
  bool selected = false;

 protected:
  Result<Variant> GetMember(MemberKey member, Args args) override;
  Status LetMember(MemberKey member, Args args, const Variant& value) override;

 private:
  friend class ListView;
  Result<size_t> SubItemIndex(Args args) const;
  std::weak_ptr<ListView> owner_;
};

// Members: ColumnHeaders and ListItems, collections with Count, Item(i)
// (1-based, also by Key; the default member), Add([index], [key], [text]
// [, width, alignment] for columns) answering the new object, Remove(i) and
// Clear; View (0 icons, 1 small icons, 2 list, 3 report), GridLines,
// Checkboxes, FullRowSelect, HideColumnHeaders, LabelEdit, Sorted, and the
// common members (Font, BackColor and ForeColor in the window colours).
// Indexes outside a collection answer 35600 ("Index out of bounds").
class ListView : public ControlClass<ListView> {
 public:
  ListView();
  std::u16string TypeName() const override { return u"ListView"; }

  const std::vector<std::shared_ptr<ColumnHeader>>& columns() const { return columns_; }
  const std::vector<std::shared_ptr<ListItem>>& items() const { return items_; }
  // Adds a column at the end, as the form designer and the content file give
  // them.
  ColumnHeader& AddColumn(std::u16string text, int32_t width_twips, int16_t alignment);
  ListItem& AddItem(std::u16string text, std::vector<std::u16string> sub_items = {});

  static const MemberTable<ListView>& Table();

 private:
  friend class ListViewCollection;
  // Gives the columns from `first_column` and the items from `first_item`
  // on their 1-based Index: an insertion or removal renumbers only what
  // follows it, so that filling a list item by item costs each item once.
  void Renumber(size_t first_column, size_t first_item);

  std::vector<std::shared_ptr<ColumnHeader>> columns_;
  std::vector<std::shared_ptr<ListItem>> items_;
  ObjectRef column_headers_;
  ObjectRef list_items_;
  int16_t view_ = 0;
  bool grid_lines_ = false;
  bool checkboxes_ = false;
  bool full_row_select_ = false;
  bool hide_column_headers_ = false;
  int16_t label_edit_ = 0;
  bool sorted_ = false;
};

// Error 35600: an index outside a list view's collection.
inline constexpr int32_t kErrIndexOutOfBounds = 35600;

}  // namespace platform::forms
