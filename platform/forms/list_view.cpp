/*
 * Gives the list view its host-visible side: column and row objects that answer members by key, a
 * collection class that serves both, and the control's own member table. The control owns columns
 * and rows through shared pointers, while rows and collections point back weakly, so no ownership
 * cycle forms. Positions are 1-based for the host and 0-based in the vectors. Each row and column
 * also stores its own index, so an insertion or a removal must be followed by Renumber from the
 * place that changed.
 */
#include "platform/forms/list_view.h"

#include <algorithm>
#include <cmath>

#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {

namespace {

HostError OutOfBounds() { return HostError::Of(kErrIndexOutOfBounds, u"Index out of bounds"); }

}  // namespace

// ---- ColumnHeader ----

Result<Variant> ColumnHeader::GetMember(MemberKey member, Args) {
  // The keys are static so that they are built once and not on every access. Arguments are ignored
  // here, as a column has no indexed member.
  static const MemberKey kText(u"Text"), kWidth(u"Width"), kAlignment(u"Alignment"), kKey(u"Key"),
      kIndex(u"Index"), kSubItemIndex(u"SubItemIndex");
  if (member == kText || member == DefaultMember()) return Variant(text);
  if (member == kWidth) return Variant(static_cast<float>(width));
  if (member == kAlignment) return Variant(alignment);
  if (member == kKey) return Variant(key);
  if (member == kIndex) return Variant(index);
  if (member == kSubItemIndex) return Variant(sub_item_index);
  return HostError::Of(kErrMemberNotFound);
}

Status ColumnHeader::LetMember(MemberKey member, Args, const Variant& value) {
  static const MemberKey kText(u"Text"), kWidth(u"Width"), kAlignment(u"Alignment"), kKey(u"Key"),
      kIndex(u"Index"), kSubItemIndex(u"SubItemIndex");
  if (member == kText || member == DefaultMember()) return AssignText(text, value);
  if (member == kWidth) {
    HOST_ASSIGN_OR_RETURN(double w, value.ToDouble());
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // upper limit keeps the cast to int32_t defined. In the default rounding mode halves go to the
    // even number, so 1440.5 becomes 1440.
    if (!(w >= 0 && w <= INT32_MAX)) return HostError::Of(kErrInvalidValue);
    width = static_cast<int32_t>(std::nearbyint(w));
    return Status::Ok();
  }
  // The first column is always left-aligned.
  if (member == kAlignment) {
    // Works on a copy, so a value refused for the first column does not disturb the stored
    // alignment.
    int16_t a = alignment;
    HOST_TRY(AssignInRange(a, value, 0, 2));
    if (index == 1 && a != 0) return HostError::Of(kErrInvalidValue);
    alignment = a;
    return Status::Ok();
  }
  if (member == kKey) return AssignText(key, value);
  if (member == kSubItemIndex) return AssignInRange(sub_item_index, value, 0, 32767);
  // Named apart so that assigning a known but fixed member answers read-only instead of not found.
  if (member == kIndex) return HostError::Of(kErrReadOnly);
  return HostError::Of(kErrMemberNotFound);
}

// ---- ListItem ----

Result<size_t> ListItem::SubItemIndex(Args args) const {
  // Turns the host's 1-based SubItems index into a position in sub_items. SubItems(0) is refused,
  // as the first column shows the item's own text.
  HOST_ASSIGN_OR_RETURN(int32_t k, IndexArgument(args));
  auto owner = owner_.lock();
  const int32_t columns = owner ? static_cast<int32_t>(owner->columns().size()) : 0;
  // The larger of the two counts keeps stored texts reachable when there are fewer columns than
  // texts. With three columns and one stored text the limit is 2, so SubItems(2) gives position 1.
  // If the control is gone, only the stored texts count.
  const int32_t limit = std::max(columns - 1, static_cast<int32_t>(sub_items.size()));
  if (k < 1 || k > limit) return HostError::Of(kErrInvalidValue);
  return static_cast<size_t>(k - 1);
}

Result<Variant> ListItem::GetMember(MemberKey member, Args args) {
  static const MemberKey kText(u"Text"), kSubItems(u"SubItems"), kKey(u"Key"), kIndex(u"Index"),
      kChecked(u"Checked"), kBold(u"Bold"), kForeColor(u"ForeColor"), kSelected(u"Selected");
  if (member == kText || member == DefaultMember()) return Variant(text);
  if (member == kSubItems) {
    HOST_ASSIGN_OR_RETURN(size_t k, SubItemIndex(args));
    // A column with no stored text reads as "", and reading does not enlarge the vector.
    return Variant(k < sub_items.size() ? sub_items[k] : std::u16string());
  }
  if (member == kKey) return Variant(key);
  if (member == kIndex) return Variant(index);
  if (member == kChecked) return Variant(checked);
  if (member == kBold) return Variant(bold);
  if (member == kForeColor) return Variant(fore_color);
  if (member == kSelected) return Variant(selected);
  return HostError::Of(kErrMemberNotFound);
}

Status ListItem::LetMember(MemberKey member, Args args, const Variant& value) {
  static const MemberKey kText(u"Text"), kSubItems(u"SubItems"), kKey(u"Key"), kIndex(u"Index"),
      kChecked(u"Checked"), kBold(u"Bold"), kForeColor(u"ForeColor"), kSelected(u"Selected");
  if (member == kText || member == DefaultMember()) return AssignText(text, value);
  if (member == kSubItems) {
    HOST_ASSIGN_OR_RETURN(size_t k, SubItemIndex(args));
    HOST_ASSIGN_OR_RETURN(std::u16string s, value.ToString());
    // Fills skipped positions with "": assigning SubItems(3) on a fresh item stores three texts.
    // Index and value are both converted first, so a failure leaves the vector at its old size.
    if (k >= sub_items.size()) sub_items.resize(k + 1);
    sub_items[k] = std::move(s);
    return Status::Ok();
  }
  if (member == kKey) return AssignText(key, value);
  if (member == kChecked) return AssignBoolean(checked, value);
  if (member == kBold) return AssignBoolean(bold, value);
  if (member == kForeColor) return AssignColor(fore_color, value);
  // Changes this item alone; the other items keep their selected state.
  if (member == kSelected) return AssignBoolean(selected, value);
  if (member == kIndex) return HostError::Of(kErrReadOnly);
  return HostError::Of(kErrMemberNotFound);
}

// ---- The two collections ----

class ListViewCollection : public HostObject {
 public:
  // One class serves both collections, and the flag picks the vector each method works on. The
  // weak owner lets host code hold a collection without keeping the control alive.
  ListViewCollection(std::weak_ptr<ListView> owner, bool columns)
      : owner_(std::move(owner)), columns_(columns) {}
  std::u16string TypeName() const override { return columns_ ? u"ColumnHeaders" : u"ListItems"; }

 protected:
  Result<Variant> GetMember(MemberKey member, Args args) override {
    static const MemberKey kCount(u"Count"), kItem(u"Item");
    auto lv = owner_.lock();
    // A collection that outlives its control answers this error instead of reaching into freed
    // data.
    if (!lv) return HostError::Of(kErrNoObject);
    if (member == kCount) return Variant(static_cast<int32_t>(Size(*lv)));
    if (member == kItem || member == DefaultMember()) {
      HOST_ASSIGN_OR_RETURN(size_t i, Find(*lv, args));
      // Both branches are wrapped in ObjectRef because the two pointer types have no common type
      // for the conditional.
      return Variant(columns_ ? ObjectRef(lv->columns_[i]) : ObjectRef(lv->items_[i]));
    }
    // Lets Add, Remove and Clear be reached through a read as well. CallMember sends only Item and
    // the default member back here, and both are answered above, so the two methods cannot call
    // each other endlessly.
    return CallMember(member, args);
  }
  Status LetMember(MemberKey, Args, const Variant&) override { return HostError::Of(kErrReadOnly); }
  Result<Variant> CallMember(MemberKey member, Args args) override {
    static const MemberKey kAdd(u"Add"), kRemove(u"Remove"), kClear(u"Clear"), kItem(u"Item");
    auto lv = owner_.lock();
    if (!lv) return HostError::Of(kErrNoObject);
    if (member == kItem || member == DefaultMember()) return GetMember(member, args);
    // Nothing is left to renumber. Clearing the columns leaves the items and their sub-item texts
    // in place.
    if (member == kClear) {
      if (columns_) {
        lv->columns_.clear();
      } else {
        lv->items_.clear();
      }
      return Variant();
    }
    if (member == kRemove) {
      HOST_ASSIGN_OR_RETURN(size_t i, Find(*lv, args));
      if (columns_) {
        lv->columns_.erase(lv->columns_.begin() + static_cast<std::ptrdiff_t>(i));
        // Passing the full size for the other vector makes Renumber skip it. Removing the second
        // of four columns gives the two after it the indexes 2 and 3.
        lv->Renumber(i, lv->items_.size());
      } else {
        lv->items_.erase(lv->items_.begin() + static_cast<std::ptrdiff_t>(i));
        lv->Renumber(lv->columns_.size(), i);
      }
      return Variant();
    }
    if (member == kAdd) return Add(*lv, args);
    return HostError::Of(kErrMemberNotFound);
  }

 private:
  size_t Size(const ListView& lv) const { return columns_ ? lv.columns_.size() : lv.items_.size(); }
  // Item(i): a 1-based number or a key.
  Result<size_t> Find(const ListView& lv, Args args) const {
    if (args.size() != 1) return HostError::Of(kErrInvalidCall);
    // The argument's type decides the lookup: the string "2" is a key, never a position.
    if (args[0].IsString()) {
      const std::u16string& key = args[0].string_ref();
      for (size_t i = 0; i < Size(lv); ++i) {
        const std::u16string& k = columns_ ? lv.columns_[i]->key : lv.items_[i]->key;
        // Items added without a key store "", so an empty search key must not match them. The
        // comparison is case-sensitive, and among equal keys the first wins.
        if (!key.empty() && k == key) return i;
      }
      return HostError::Of(kErrIndexOutOfBounds, u"Element not found");
    }
    HOST_ASSIGN_OR_RETURN(int32_t i, args[0].ToLong());
    // The test for values below 1 comes first, so a negative number is never cast to an unsigned
    // one.
    if (i < 1 || static_cast<size_t>(i) > Size(lv)) return OutOfBounds();
    return static_cast<size_t>(i - 1);
  }
  // Add([index], [key], [text], [width], [alignment]).
  Result<Variant> Add(ListView& lv, Args args) {
    // Treats an Empty argument like a missing one, so callers can skip earlier arguments and still
    // give later ones.
    const auto arg = [&](size_t k) -> const Variant* {
      return k < args.size() && !args[k].IsEmpty() ? &args[k] : nullptr;
    };
    size_t at = Size(lv);
    if (const Variant* v = arg(0)) {
      HOST_ASSIGN_OR_RETURN(int32_t i, v->ToLong());
      // One past the end is accepted and appends: with two items, index 3 gives position 2.
      if (i < 1 || static_cast<size_t>(i) > Size(lv) + 1) return OutOfBounds();
      at = static_cast<size_t>(i - 1);
    }
    std::u16string key, text;
    if (const Variant* v = arg(1)) HOST_TRY(AssignText(key, *v));
    if (const Variant* v = arg(2)) HOST_TRY(AssignText(text, *v));
    if (columns_) {
      auto column = std::make_shared<ColumnHeader>();
      column->text = std::move(text);
      column->key = std::move(key);
      if (const Variant* v = arg(3)) {
        HOST_ASSIGN_OR_RETURN(double w, v->ToDouble());
        // The same range test as in LetMember, made before the column is inserted, so a failed Add
        // leaves the collection unchanged.
        if (!(w >= 0 && w <= INT32_MAX)) return HostError::Of(kErrInvalidValue);
        column->width = static_cast<int32_t>(std::nearbyint(w));
      }
      if (const Variant* v = arg(4)) HOST_TRY(AssignInRange(column->alignment, *v, 0, 2));
      // A new first column is made left-aligned without an error, whereas assigning its Alignment
      // later fails for another value.
      if (at == 0) column->alignment = 0;
      lv.columns_.insert(lv.columns_.begin() + static_cast<std::ptrdiff_t>(at), column);
      lv.Renumber(at, lv.items_.size());
      return Variant(ObjectRef(column));
    }
    // shared_from_this needs the control to be owned by a shared_ptr already, and the cast
    // restores the derived type. The width and alignment arguments are not read for items.
    auto item =
        std::make_shared<ListItem>(std::static_pointer_cast<ListView>(lv.shared_from_this()));
    item->text = std::move(text);
    item->key = std::move(key);
    // Copied at creation, so a later change of the control's colour does not reach existing items.
    item->fore_color = lv.fore_color();
    lv.items_.insert(lv.items_.begin() + static_cast<std::ptrdiff_t>(at), item);
    lv.Renumber(lv.columns_.size(), at);
    return Variant(ObjectRef(item));
  }

  std::weak_ptr<ListView> owner_;
  bool columns_;
};

// ---- ListView ----

ListView::ListView() {
  back_color_ = kColorWindowBackground;
  fore_color_ = kColorWindowText;
}

// Rewrites the stored indexes from the given 0-based positions to the end; earlier entries are
// taken as still right. A start equal to the vector's size skips that vector.
void ListView::Renumber(size_t first_column, size_t first_item) {
  for (size_t i = first_column; i < columns_.size(); ++i) {
    columns_[i]->index = static_cast<int16_t>(i + 1);
    // A sub-item index of 0 counts as not set, so the second column gets 1. A value already set
    // stays, so a column that moves keeps showing the same texts. An assigned 0 is replaced the
    // next time the column is renumbered, except in first place.
    if (columns_[i]->sub_item_index == 0 && i > 0) {
      columns_[i]->sub_item_index = static_cast<int16_t>(i);
    }
  }
  for (size_t i = first_item; i < items_.size(); ++i) items_[i]->index = static_cast<int32_t>(i + 1);
}

// Unlike the collection's Add, this brings a bad width or alignment into range instead of failing.
// The returned reference survives later additions, because the vector holds pointers and the
// column itself does not move.
ColumnHeader& ListView::AddColumn(std::u16string text, int32_t width_twips, int16_t alignment) {
  auto column = std::make_shared<ColumnHeader>();
  column->text = std::move(text);
  column->width = std::max(width_twips, 0);
  column->alignment = columns_.empty() ? 0 : std::clamp<int16_t>(alignment, 0, 2);
  columns_.push_back(column);
  Renumber(columns_.size() - 1, items_.size());
  return *column;
}

ListItem& ListView::AddItem(std::u16string text, std::vector<std::u16string> sub_items) {
  // Cannot be called from a constructor, since no shared_ptr owns the control yet and
  // shared_from_this would throw.
  auto item = std::make_shared<ListItem>(std::static_pointer_cast<ListView>(shared_from_this()));
  item->text = std::move(text);
  // The count is not checked against the columns; surplus texts stay reachable through SubItems.
  item->sub_items = std::move(sub_items);
  item->fore_color = fore_color_;
  items_.push_back(item);
  Renumber(columns_.size(), items_.size() - 1);
  return *item;
}

const MemberTable<ListView>& ListView::Table() {
  static const MemberTable<ListView> table = [] {
    using L = ListView;
    MemberTable<L> t;
    t.Inherit(Control::Table());
    // ColumnHeaders(k) and ListItems(i) with an index are the collection's
    // Item(k) and Item(i).
    const auto collection = [](ObjectRef L::*slot, bool columns) {
      return [slot, columns](L& lv, Args a) -> Result<Variant> {
        // The collection is created on first use and kept in its slot, so later reads return the
        // same object. The lambda captures slot and columns by value because it lives on in the
        // table.
        if (!(lv.*slot)) {
          lv.*slot = std::make_shared<ListViewCollection>(
              std::static_pointer_cast<L>(lv.shared_from_this()), columns);
        }
        // The collection's default member accepts a number or a key, so ListItems("a") finds an
        // item by key.
        if (!a.empty()) return (lv.*slot)->Get(DefaultMember(), a);
        return Variant(lv.*slot);
      };
    };
    t.Property(u"ColumnHeaders", collection(&L::column_headers_, true));
    t.Property(u"ListItems", collection(&L::list_items_, false));
    t.Property(u"View", ReadFrom(&L::view_), RangeTo(&L::view_, 0, 3));
    t.Property(u"GridLines", ReadFrom(&L::grid_lines_), BooleanTo(&L::grid_lines_));
    t.Property(u"Checkboxes", ReadFrom(&L::checkboxes_), BooleanTo(&L::checkboxes_));
    t.Property(u"FullRowSelect", ReadFrom(&L::full_row_select_), BooleanTo(&L::full_row_select_));
    t.Property(u"HideColumnHeaders", ReadFrom(&L::hide_column_headers_),
               BooleanTo(&L::hide_column_headers_));
    t.Property(u"LabelEdit", ReadFrom(&L::label_edit_), RangeTo(&L::label_edit_, 0, 1));
    t.Property(u"Sorted", ReadFrom(&L::sorted_), BooleanTo(&L::sorted_));
    return t;
  }();
  return table;
}

}  // namespace platform::forms
