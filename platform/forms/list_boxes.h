#pragma once
// The list box and the file list box of the in-memory host.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace platform::forms {

// Error 381: an index outside the list for List(i), Selected(i), ItemData(i).
inline constexpr int32_t kErrBadListIndex = 381;
// Error 76: a folder that does not exist.
inline constexpr int32_t kErrPathNotFound = 76;

// A list of text items.
//
// Members: Text (the default member: the item at ListIndex, "" when none;
// assigning a text selects the first item equal to it regardless of case),
// List(i) (get and let), ListCount, ListIndex (-1 for none), ItemData(i)
// (a Long per item, 0 for a new item), Selected(i), Style (0 standard,
// 1 a check box per item), Columns (0 one column scrolling vertically, n > 0
// that many newspaper columns across the box), MultiSelect (0 none, 1 simple,
// 2 extended), Sorted, TopIndex, IntegralHeight, BorderStyle (0, 1),
// RightToLeft, and the methods AddItem(item[, index]), RemoveItem(index) and
// Clear.
//
// List(i) answers "" for -1 and for indices past the end, and 381 below -1;
// Selected(i) and ItemData(i), and every let with an index, answer 381 outside
// 0 .. ListCount - 1. AddItem and RemoveItem answer 5 for a bad index.
//
// Selection: a standard single-select list selects exactly the item at
// ListIndex, so Selected(i) = True moves ListIndex to i and Selected(i) = False
// on that item sets it to -1. With MultiSelect or check boxes each item keeps
// its own Selected flag (the check mark in check-box style) and ListIndex is
// only the current item.
//
// Sorted: AddItem without an index inserts after the last item that does not
// sort after the new one (case-insensitive), and setting Sorted to True sorts
// the items already there, keeping equal items in order and each item's
// ItemData and Selected with it. An explicit AddItem index is honoured even
// in a sorted list.
//
// IntegralHeight is kept as a setting; the box keeps the height it is given.
class ListBox : public ControlClass<ListBox> {
 public:
  ListBox();
  std::u16string TypeName() const override { return u"ListBox"; }
  bool Implements(ControlKind kind) const override { return kind == ControlKind::ListBox; }

  int32_t list_count() const { return static_cast<int32_t>(items_.size()); }
  // The text of item `i` (0 .. list_count() - 1).
  const std::u16string& item(int32_t i) const { return items_[static_cast<size_t>(i)].text; }
  int32_t item_data(int32_t i) const { return items_[static_cast<size_t>(i)].data; }
  bool selected(int32_t i) const { return items_[static_cast<size_t>(i)].selected; }
  int32_t list_index() const { return list_index_; }
  int32_t top_index() const { return top_index_; }
  int16_t style() const { return style_; }
  int16_t columns() const { return columns_; }
  int16_t multi_select() const { return multi_select_; }
  bool sorted() const { return sorted_; }

  // AddItem as the host method does: at `index` (0 .. list_count()), or at its
  // sorted place or the end without one. Fails with 5 for a bad index.
  Status AddItem(std::u16string item, std::optional<int32_t> index = std::nullopt);
  // Fails with 5 for an index outside the list.
  Status RemoveItem(int32_t index);
  void Clear();
  // Fail with 380 for a value outside the member's range, 381 for a bad item.
  Status set_list_index(int32_t i);
  Status set_selected(int32_t i, bool on);
  Status set_style(int16_t style);
  Status set_multi_select(int16_t mode);
  Status set_columns(int16_t columns);
  void set_sorted(bool sorted);
  void set_right_to_left(bool v) { right_to_left_ = v; }

  static const MemberTable<ListBox>& Table();

 protected:
  MemberKey DefaultProperty() const override;
  void OnAttached() override;

 private:
  struct Item {
    std::u16string text;
    int32_t data = 0;
    bool selected = false;
  };
  // A standard list without MultiSelect: the selection is ListIndex.
  bool SingleSelection() const { return style_ == 0 && multi_select_ == 0; }
  // Makes the Selected flags follow ListIndex in a single-selection list.
  void SyncSelection();
  bool ValidItem(int32_t i) const { return i >= 0 && i < list_count(); }

  std::vector<Item> items_;
  int32_t list_index_ = -1;
  int32_t top_index_ = 0;
  int16_t style_ = 0;
  int16_t columns_ = 0;
  int16_t multi_select_ = 0;
  bool sorted_ = false;
  bool integral_height_ = true;
  int16_t border_style_ = 1;
  bool right_to_left_ = false;
};

// The files of one folder.
//
// Members: FileName (the default member: the file at ListIndex, "" when none;
// assigning a name selects the listed file of that name regardless of case,
// 53 when none), Path (the folder, used as given; assigning a folder that does
// not exist answers 76 and keeps the list), Pattern ("*.*"; several patterns
// separated by ';'), List(i), ListCount, ListIndex (-1 for none), the
// attribute filters Archive, Hidden, Normal, ReadOnly and System, and the
// method Refresh, which reads the folder again.
//
// The list holds the names of the regular files (not folders) of Path that
// match one of the patterns, sorted regardless of case. Patterns match
// regardless of case with '*' and '?'; a name without a dot also matches as if
// it ended in one, so "*.*" lists every file and "*." the files without an
// extension. An empty Pattern lists every file. On this file system a file
// whose name starts with '.' is hidden, one its owner may not write is
// read-only, and no file is a system file: a hidden file is listed only with
// Hidden, a read-only one only with ReadOnly, any other with Normal or
// Archive. Changing Path, Pattern or a filter reads the folder again and sets
// ListIndex to -1.
//
// A new file list box shows the process's current folder.
class FileListBox : public ControlClass<FileListBox> {
 public:
  FileListBox();
  std::u16string TypeName() const override { return u"FileListBox"; }
  bool Implements(ControlKind kind) const override { return kind == ControlKind::FileListBox; }

  const std::u16string& path() const { return path_; }
  // Fails with 76 for a folder that does not exist, leaving path and list.
  Status set_path(std::u16string path);
  const std::u16string& pattern() const { return pattern_; }
  void set_pattern(std::u16string pattern);
  // The listed file names.
  const std::vector<std::u16string>& files() const { return files_; }
  int32_t list_index() const { return list_index_; }
  // Reads the folder again (an unreadable folder lists nothing).
  void Refresh();

  static const MemberTable<FileListBox>& Table();

 protected:
  MemberKey DefaultProperty() const override;

 private:
  bool Matches(const std::u16string& name) const;

  std::u16string path_;
  std::u16string pattern_ = u"*.*";
  std::vector<std::u16string> files_;
  int32_t list_index_ = -1;
  bool archive_ = true;
  bool hidden_ = false;
  bool normal_ = true;
  bool read_only_ = true;
  bool system_ = false;
};

}  // namespace platform::forms
