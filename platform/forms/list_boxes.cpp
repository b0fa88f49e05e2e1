/*
 * Implements two list controls: one over items held in memory, and one over the file names read
 * from a folder. Each Table() is built once and maps host member names to lambdas, which convert
 * the Variant arguments and mostly pass them on to the typed setters, so host code and C++ callers
 * meet the same checks. In the list box the current index and the per-item selected flags overlap,
 * and SyncSelection brings them together after a change that can part them. In the file list box
 * the path, the pattern and the filters are inputs, and Refresh rebuilds the names from them and
 * drops the current index.
 */
#include "platform/forms/list_boxes.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/forms/form.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {

namespace {

namespace fs = std::filesystem;

// Error 53: no listed file of the assigned name.
constexpr int32_t kErrFileNotFound = 53;

// Shared by the reads and the writes, so a bad item index gives the same number and text whichever
// member met it.
HostError BadListIndex() {
  return HostError::Of(kErrBadListIndex, u"Invalid property array index");
}

// Case-insensitive order of item texts and file names.
bool LessNoCase(std::u16string_view a, std::u16string_view b) {
  // Compares one folded code unit at a time, and a text that is the start of another sorts first:
  // "ab" comes before "ABC". "A" and "a" are equivalent, since neither is less than the other.
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](char16_t x, char16_t y) { return FoldCase(x) < FoldCase(y); });
}

// List(i) of a list of texts: "" for -1 and past the end, as the host's
// lists answer it; 381 below -1.
Result<Variant> ListRead(Args a, int32_t count, auto&& text_at) {
  HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
  // text_at runs only once i is inside 0 .. count - 1, so the callbacks index without a check of
  // their own. With three items, -1 and 3 give "", while -2 fails.
  if (i < -1) return BadListIndex();
  if (i < 0 || i >= count) return Variant(u"");
  return Variant(text_at(i));
}

}  // namespace

// ---- ListBox ----

ListBox::ListBox() {
  back_color_ = kColorWindowBackground;
  fore_color_ = kColorWindowText;
}

MemberKey ListBox::DefaultProperty() const {
  static const MemberKey k(u"Text");
  return k;
}

void ListBox::OnAttached() {
  // A control takes the reading order of the form it is placed on.
  if (auto f = form()) right_to_left_ = f->right_to_left();
}

// Must run after a change to list_index_, style_ or multi_select_. Outside single selection the
// flags belong to the items and stay as they are.
void ListBox::SyncSelection() {
  if (!SingleSelection()) return;
  for (int32_t i = 0; i < list_count(); ++i) {
    // An index of -1 equals no i, so this also clears every flag when nothing is current.
    items_[static_cast<size_t>(i)].selected = i == list_index_;
  }
}

Status ListBox::AddItem(std::u16string item, std::optional<int32_t> index) {
  size_t at = items_.size();
  if (index) {
    // An index equal to the count is allowed and appends. RemoveItem, by contrast, needs an
    // existing item.
    if (*index < 0 || *index > list_count()) return HostError::Of(kErrInvalidCall);
    at = static_cast<size_t>(*index);
  } else if (sorted_) {
    // The binary search relies on the items already being in LessNoCase order. Adding "b" to "a",
    // "B", "c" gives position 2, after its equal.
    at = static_cast<size_t>(std::upper_bound(items_.begin(), items_.end(), item,
                                              [](const std::u16string& t, const Item& e) {
                                                return LessNoCase(t, e.text);
                                              }) -
                             items_.begin());
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Item{std::move(item)});
  // Keeps the index on the same text: with item 2 current, an insertion at 2 makes it 3. The cast
  // to a signed type matters, because -1 compared as unsigned would exceed every position and be
  // incremented. The new item starts unselected, so the flags need no sync.
  if (list_index_ >= static_cast<int32_t>(at)) ++list_index_;
  return Status::Ok();
}

Status ListBox::RemoveItem(int32_t index) {
  if (!ValidItem(index)) return HostError::Of(kErrInvalidCall);
  items_.erase(items_.begin() + index);
  // Removing the current item leaves none current instead of passing to a neighbour. Its flag goes
  // with it, so the remaining flags are still right.
  if (list_index_ == index) {
    list_index_ = -1;
  } else if (list_index_ > index) {
    --list_index_;
  }
  // With five items and top index 4, removing one brings it to 3. The inner max keeps the upper
  // bound at 0 for an emptied list, since std::clamp needs a bound not below the lower one.
  top_index_ = std::clamp(top_index_, 0, std::max(0, list_count() - 1));
  return Status::Ok();
}

// Drops the items and both positions only; settings such as the sort flag, style and selection
// mode stay.
void ListBox::Clear() {
  items_.clear();
  list_index_ = -1;
  top_index_ = 0;
}

Status ListBox::set_list_index(int32_t i) {
  // -1 is a valid value and deselects. A refused value leaves the current item and the flags
  // untouched.
  if (i < -1 || i >= list_count()) return HostError::Of(kErrInvalidValue);
  list_index_ = i;
  SyncSelection();
  return Status::Ok();
}

Status ListBox::set_selected(int32_t i, bool on) {
  if (!ValidItem(i)) return BadListIndex();
  if (SingleSelection()) {
    // Switching off an item that is not current changes nothing: with item 2 current,
    // set_selected(1, false) leaves 2 selected.
    if (on) {
      list_index_ = i;
    } else if (list_index_ == i) {
      list_index_ = -1;
    }
    SyncSelection();
  } else {
    // Here the flag stands alone, so list_index_ does not move.
    items_[static_cast<size_t>(i)].selected = on;
  }
  return Status::Ok();
}

Status ListBox::set_style(int16_t style) {
  if (style < 0 || style > 1) return HostError::Of(kErrInvalidValue);
  style_ = style;
  // Going from check boxes to the standard style with MultiSelect 0 discards the check marks and
  // leaves only the current item selected.
  SyncSelection();
  return Status::Ok();
}

Status ListBox::set_multi_select(int16_t mode) {
  if (mode < 0 || mode > 2) return HostError::Of(kErrInvalidValue);
  multi_select_ = mode;
  // Returning to mode 0 reduces the flags to the current item, but only in the standard style;
  // check marks survive it.
  SyncSelection();
  return Status::Ok();
}

Status ListBox::set_columns(int16_t columns) {
  if (columns < 0) return HostError::Of(kErrInvalidValue);
  columns_ = columns;
  return Status::Ok();
}

void ListBox::set_sorted(bool sorted) {
  sorted_ = sorted;
  // Switching sorting off keeps the present order, as no earlier order is stored.
  if (!sorted_) return;
  // Sorts positions instead of items, so each item's old position is still known when the current
  // index is mapped. For "b", "A", "a" with item 0 current, the order becomes 1, 2, 0 and the new
  // index is 2.
  std::vector<size_t> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
    return LessNoCase(items_[a].text, items_[b].text);
  });
  std::vector<Item> sorted_items;
  sorted_items.reserve(items_.size());
  int32_t new_index = -1;  // the current item moves with its text
  for (size_t k = 0; k < order.size(); ++k) {
    if (static_cast<int32_t>(order[k]) == list_index_) new_index = static_cast<int32_t>(k);
    // Moving the items out has to wait until the sort is finished, because its comparison reads
    // their texts.
    sorted_items.push_back(std::move(items_[order[k]]));
  }
  items_ = std::move(sorted_items);
  list_index_ = new_index;
}

const MemberTable<ListBox>& ListBox::Table() {
  // One table serves all list boxes. It is built on the first call, and its lambdas receive the
  // control as an argument instead of capturing one.
  static const MemberTable<ListBox> table = [] {
    MemberTable<ListBox> t;
    t.Inherit(Control::Table());
    t.Property(
        u"Text",
        [](ListBox& b, Args) -> Result<Variant> {
          return Variant(b.list_index_ < 0 ? std::u16string() : b.item(b.list_index_));
        },
        [](ListBox& b, Args, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(std::u16string s, v.ToString());
          for (int32_t i = 0; i < b.list_count(); ++i) {
            // The first match wins and goes through set_list_index, so the flags follow. Without a
            // match the selection stays and the assignment fails, which includes "" when no item
            // is empty.
            if (EqualsNoCase(b.item(i), s)) return b.set_list_index(i);
          }
          return HostError::Of(kErrInvalidValue);
        });
    t.Property(
        u"List",
        [](ListBox& b, Args a) {
          return ListRead(a, b.list_count(), [&b](int32_t i) { return b.item(i); });
        },
        [](ListBox& b, Args a, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
          if (!b.ValidItem(i)) return BadListIndex();
          // The item keeps its position even in a sorted list; only AddItem and set_sorted place
          // items by text.
          return AssignText(b.items_[static_cast<size_t>(i)].text, v);
        });
    t.Property(u"ListCount", [](ListBox& b, Args) -> Result<Variant> {
      return Variant(static_cast<int16_t>(b.list_count()));
    });
    t.Property(u"ListIndex", ReadFrom(&ListBox::list_index_),
               [](ListBox& b, Args, const Variant& v) -> Status {
                 HOST_ASSIGN_OR_RETURN(int32_t i, v.ToLong());
                 return b.set_list_index(i);
               });
    t.Property(
        u"ItemData",
        [](ListBox& b, Args a) -> Result<Variant> {
          HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
          if (!b.ValidItem(i)) return BadListIndex();
          return Variant(b.item_data(i));
        },
        [](ListBox& b, Args a, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
          if (!b.ValidItem(i)) return BadListIndex();
          HOST_ASSIGN_OR_RETURN(b.items_[static_cast<size_t>(i)].data, v.ToLong());
          return Status::Ok();
        });
    t.Property(
        u"Selected",
        [](ListBox& b, Args a) -> Result<Variant> {
          HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
          if (!b.ValidItem(i)) return BadListIndex();
          return Variant(b.selected(i));
        },
        [](ListBox& b, Args a, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
          HOST_ASSIGN_OR_RETURN(bool on, v.ToBoolean());
          // set_selected checks the index itself, so a value that does not convert to Boolean is
          // reported before an index outside the list.
          return b.set_selected(i, on);
        });
    t.Property(u"Style", ReadFrom(&ListBox::style_),
               [](ListBox& b, Args, const Variant& v) -> Status {
                 HOST_ASSIGN_OR_RETURN(int16_t s, v.ToInteger());
                 return b.set_style(s);
               });
    t.Property(u"MultiSelect", ReadFrom(&ListBox::multi_select_),
               [](ListBox& b, Args, const Variant& v) -> Status {
                 HOST_ASSIGN_OR_RETURN(int16_t m, v.ToInteger());
                 return b.set_multi_select(m);
               });
    t.Property(u"Columns", ReadFrom(&ListBox::columns_),
               [](ListBox& b, Args, const Variant& v) -> Status {
                 HOST_ASSIGN_OR_RETURN(int16_t c, v.ToInteger());
                 return b.set_columns(c);
               });
    t.Property(u"Sorted", ReadFrom(&ListBox::sorted_),
               [](ListBox& b, Args, const Variant& v) -> Status {
                 HOST_ASSIGN_OR_RETURN(bool s, v.ToBoolean());
                 b.set_sorted(s);
                 return Status::Ok();
               });
    t.Property(u"TopIndex", ReadFrom(&ListBox::top_index_),
               [](ListBox& b, Args, const Variant& v) -> Status {
                 // An empty list accepts only 0, the same limit RemoveItem applies when it clamps.
                 return AssignInRange(b.top_index_, v, 0, std::max(0, b.list_count() - 1));
               });
    t.Property(u"IntegralHeight", ReadFrom(&ListBox::integral_height_),
               BooleanTo(&ListBox::integral_height_));
    t.Property(u"BorderStyle", ReadFrom(&ListBox::border_style_),
               RangeTo(&ListBox::border_style_, 0, 1));
    t.Property(u"RightToLeft", ReadFrom(&ListBox::right_to_left_),
               BooleanTo(&ListBox::right_to_left_));
    t.Method(u"AddItem", [](ListBox& b, Args a) -> Result<Variant> {
      if (a.empty() || a.size() > 2) return HostError::Of(kErrInvalidCall);
      HOST_ASSIGN_OR_RETURN(std::u16string item, a[0].ToString());
      std::optional<int32_t> index;
      // An Empty second argument counts as omitted, so the item goes to its sorted place or to the
      // end.
      if (a.size() == 2 && !a[1].IsEmpty()) {
        HOST_ASSIGN_OR_RETURN(index, a[1].ToLong());
      }
      HOST_TRY(b.AddItem(std::move(item), index));
      return Variant();
    });
    t.Method(u"RemoveItem", [](ListBox& b, Args a) -> Result<Variant> {
      HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
      HOST_TRY(b.RemoveItem(i));
      return Variant();
    });
    t.Method(u"Clear", [](ListBox& b, Args a) -> Result<Variant> {
      if (!a.empty()) return HostError::Of(kErrInvalidCall);
      b.Clear();
      return Variant();
    });
    return t;
  }();
  return table;
}

// ---- FileListBox ----

FileListBox::FileListBox() {
  back_color_ = kColorWindowBackground;
  fore_color_ = kColorWindowText;
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  // If the current folder cannot be determined, the path stays empty and Refresh lists nothing.
  // The error_code form keeps the constructor from throwing on that failure.
  if (!ec) path_ = FromUtf8(here.string());
  Refresh();
}

MemberKey FileListBox::DefaultProperty() const {
  static const MemberKey k(u"FileName");
  return k;
}

Status FileListBox::set_path(std::u16string path) {
  std::error_code ec;
  // With an error_code, is_directory answers false on failure, so a folder that cannot be examined
  // is refused like a missing one. The test precedes the assignment, which is what preserves the
  // old path and list.
  if (path.empty() || !fs::is_directory(fs::path(ToUtf8(path)), ec)) {
    return HostError::Of(kErrPathNotFound, u"Path not found");
  }
  path_ = std::move(path);
  Refresh();
  return Status::Ok();
}

void FileListBox::set_pattern(std::u16string pattern) {
  pattern_ = std::move(pattern);
  Refresh();
}

// Tries the pieces of the pattern in turn and stops at the first match. With "*.txt; *.md", the
// name "NOTES.MD" is lowered, fails the first piece and matches the second once its leading space
// is trimmed.
bool FileListBox::Matches(const std::u16string& name) const {
  const std::u16string lower = LowerAscii(name);
  // "readme" alone does not match "*.*", but "readme." does.
  const bool dotless = lower.find(u'.') == std::u16string::npos;
  bool any = false;
  std::u16string_view rest = pattern_;
  while (true) {
    const size_t semi = rest.find(u';');
    std::u16string_view piece = rest.substr(0, semi);
    while (!piece.empty() && piece.front() == u' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == u' ') piece.remove_suffix(1);
    if (!piece.empty()) {
      // Records that a piece with content was seen. A pattern of only blanks and semicolons, such
      // as " ; ", leaves it false and so accepts every name.
      any = true;
      const std::u16string p = LowerAscii(piece);
      if (MatchesPattern(lower, p) || (dotless && MatchesPattern(lower + u".", p))) return true;
    }
    // The break must come before the step below: npos + 1 wraps to 0, so nothing would be removed
    // and the last piece would be tried forever.
    if (semi == std::u16string_view::npos) break;
    rest.remove_prefix(semi + 1);
  }
  return !any;
}

void FileListBox::Refresh() {
  // Clearing comes before the folder is opened, so a failure to open it leaves an empty list and
  // not the names of an earlier folder.
  files_.clear();
  list_index_ = -1;
  if (path_.empty()) return;
  std::error_code ec;
  fs::directory_iterator it(fs::path(ToUtf8(path_)), ec);
  if (ec) return;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    // An error part way through ends the scan but keeps the names read so far, which are still
    // sorted below.
    if (ec) break;
    const fs::directory_entry& entry = *it;
    std::error_code entry_ec;
    // Each entry has its own error code, so one that cannot be examined is skipped without ending
    // the scan. The test follows symbolic links, so a link to a regular file is listed.
    if (!entry.is_regular_file(entry_ec) || entry_ec) continue;
    std::u16string name = FromUtf8(entry.path().filename().string());
    const bool hidden = !name.empty() && name.front() == u'.';
    const fs::file_status status = entry.status(entry_ec);
    // A file whose status cannot be read counts as writable.
    const bool read_only =
        !entry_ec && (status.permissions() & fs::perms::owner_write) == fs::perms::none;
    // The tests add up: a file that is both hidden and read-only needs both filters on.
    if (hidden && !hidden_) continue;
    if (read_only && !read_only_) continue;
    // Either filter is enough for a plain file, so it disappears only when both are off.
    if (!hidden && !read_only && !normal_ && !archive_) continue;
    if (!Matches(name)) continue;
    files_.push_back(std::move(name));
  }
  // Names that differ only in case keep a fixed order.
  std::sort(files_.begin(), files_.end(), [](const std::u16string& a, const std::u16string& b) {
    // Directory iteration has no specified order, so the final comparison by code unit settles
    // ties: "A.txt" always precedes "a.txt".
    if (LessNoCase(a, b)) return true;
    if (LessNoCase(b, a)) return false;
    return a < b;
  });
}

const MemberTable<FileListBox>& FileListBox::Table() {
  static const MemberTable<FileListBox> table = [] {
    MemberTable<FileListBox> t;
    t.Inherit(Control::Table());
    t.Property(u"Path", ReadFrom(&FileListBox::path_),
               [](FileListBox& f, Args, const Variant& v) -> Status {
                 HOST_ASSIGN_OR_RETURN(std::u16string s, v.ToString());
                 return f.set_path(std::move(s));
               });
    t.Property(u"Pattern", ReadFrom(&FileListBox::pattern_),
               [](FileListBox& f, Args, const Variant& v) -> Status {
                 HOST_ASSIGN_OR_RETURN(std::u16string s, v.ToString());
                 f.set_pattern(std::move(s));
                 return Status::Ok();
               });
    t.Property(
        u"FileName",
        [](FileListBox& f, Args) -> Result<Variant> {
          if (f.list_index_ < 0) return Variant(u"");
          return Variant(f.files_[static_cast<size_t>(f.list_index_)]);
        },
        [](FileListBox& f, Args, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(std::u16string s, v.ToString());
          for (size_t i = 0; i < f.files_.size(); ++i) {
            // Where two names differ only in case, the first in sorted order is selected. A failed
            // lookup leaves the current file as it was.
            if (EqualsNoCase(f.files_[i], s)) {
              f.list_index_ = static_cast<int32_t>(i);
              return Status::Ok();
            }
          }
          return HostError::Of(kErrFileNotFound, u"File not found");
        });
    // No setter is given, since the names come only from reading the folder.
    t.Property(u"List", [](FileListBox& f, Args a) {
      return ListRead(a, static_cast<int32_t>(f.files_.size()),
                      [&f](int32_t i) { return f.files_[static_cast<size_t>(i)]; });
    });
    t.Property(u"ListCount", [](FileListBox& f, Args) -> Result<Variant> {
      return Variant(static_cast<int16_t>(f.files_.size()));
    });
    t.Property(u"ListIndex", ReadFrom(&FileListBox::list_index_),
               [](FileListBox& f, Args, const Variant& v) -> Status {
                 // With no files the range is -1 to -1, so only "none" can be assigned.
                 return AssignInRange(f.list_index_, v, -1,
                                      static_cast<int32_t>(f.files_.size()) - 1);
               });
    // The setter captures the field pointer by value because it outlives this builder, while t is
    // used only during the build. A value that does not convert returns before Refresh, so the
    // list and the current file stay. Assigning the value already held still reads the folder
    // again.
    auto filter = [&t](std::u16string_view name, bool FileListBox::*field) {
      t.Property(name, ReadFrom(field), [field](FileListBox& f, Args, const Variant& v) -> Status {
        HOST_TRY(AssignBoolean(f.*field, v));
        f.Refresh();
        return Status::Ok();
      });
    };
    filter(u"Archive", &FileListBox::archive_);
    filter(u"Hidden", &FileListBox::hidden_);
    filter(u"Normal", &FileListBox::normal_);
    filter(u"ReadOnly", &FileListBox::read_only_);
    // Stored and readable, but Refresh does not consult it when choosing files.
    filter(u"System", &FileListBox::system_);
    t.Method(u"Refresh", [](FileListBox& f, Args a) -> Result<Variant> {
      if (!a.empty()) return HostError::Of(kErrInvalidCall);
      f.Refresh();
      return Variant();
    });
    return t;
  }();
  return table;
}

}  // namespace platform::forms
