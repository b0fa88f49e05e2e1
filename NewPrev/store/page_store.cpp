/*
 * Keeps a job's drawing records in one array per kind, with a display list of kind-and-index
 * entries that fixes their drawing order. Appends extend the open tail of that list; closing a
 * page turns the tail into a range, and truncation can shorten only what lies after the last
 * closed page. Font names and pictures are interned into tables with a hash index beside each, so
 * records can refer to them by a 16-bit number. Indices stay valid until the store is cleared,
 * which empties lists, tables and hash indexes together.
 */
#include "NewPrev/store/page_store.h"

#include <algorithm>
#include <array>

#include "platform/device/device_context.h"
#include "platform/host/host_object.h"
#include "platform/host/member.h"

namespace newprev {

// The value is compared as unsigned, where negative colours become 0x80000000 and up: 0x80000005
// gives 5, while an ordinary colour such as 0x00FF00 lies below the base and gives kNoSysColor.
int32_t SysColorIndex(int32_t color) {
  const uint32_t c = static_cast<uint32_t>(color);
  if (c >= kSysColorBase && c <= kSysColorBase + platform::kColorInfoBackground) {
    return static_cast<int32_t>(c - kSysColorBase);
  }
  return kNoSysColor;
}

int32_t ResolveSysColor(int32_t color) {
  if (color < 0) return static_cast<int32_t>(platform::SysColor(SysColorIndex(color)));
  return color;
}

CaptionColors ReadableCaption(int32_t fore, int32_t control_back) {
  constexpr int32_t kWhite = 0xFFFFFF;
  CaptionColors c{fore, kWhite};
  // The background is settled before the equality test, so white text on a white control passes
  // through both steps and ends as black on white.
  if (fore == kWhite) c.back = control_back;
  if (c.fore == c.back) c.fore = 0;
  return c;
}

template <class Records>
auto& PageStore::Append(ItemKind kind, Records& records) {
  // The size is read before the record is added, so it equals the new record's index: with three
  // records present the entry stores 3.
  page_items_.push_back(PageItem{kind, static_cast<int32_t>(records.size())});
  return records.emplace_back();
}

TextItem& PageStore::AppendText() { return Append(ItemText, text_items_); }
LineItem& PageStore::AppendLine() { return Append(ItemLine, line_items_); }
ShapeItem& PageStore::AppendShape() { return Append(ItemShape, shape_items_); }
PictureItem& PageStore::AppendPicture() { return Append(ItemPicture, picture_items_); }
RichTextItem& PageStore::AppendRichText() { return Append(ItemRichText, rich_text_items_); }

platform::Status PageStore::ClosePage() {
  if (static_cast<int32_t>(pages_.size()) >= kMaxCount16) {
    return platform::HostError::Of(platform::kErrOverflow);
  }
  const int16_t page = PageCount();
  // `page` is the number the new page will get, so its first item is the previous page's end. With
  // the last page ending at 12 and 20 items listed, the entry is {12, 20}; closing again at once
  // gives the empty page {20, 20}.
  pages_.push_back(PageEntry{PageFirstItem(page), PageItemCount()});
  return platform::Status::Ok();
}

void PageStore::TruncateItems(int32_t item_count) {
  item_count = std::max(item_count, PageFirstItem(PageCount()));
  if (item_count >= PageItemCount()) {
    return;
  }
  // Records of one kind are appended in display-list order, so the records of
  // the cut items are exactly the tail of each kind's array from the first
  // cut item of that kind on.
  constexpr size_t kKinds = 5;
  // The counts stand in the order of the ItemKind values, because the kind is used as the index
  // below.
  std::array<int32_t, kKinds> keep = {TextItemCount(), LineItemCount(), ShapeItemCount(),
                                      PictureItemCount(), RichTextItemCount()};
  for (auto it = page_items_.begin() + item_count; it != page_items_.end(); ++it) {
    const auto kind = static_cast<size_t>(it->Kind);
    if (kind < kKinds) {
      keep[kind] = std::min(keep[kind], it->Index);
    }
  }
  page_items_.resize(static_cast<size_t>(item_count));
  text_items_.truncate(static_cast<size_t>(keep[ItemText]));
  line_items_.resize(static_cast<size_t>(keep[ItemLine]));
  shape_items_.resize(static_cast<size_t>(keep[ItemShape]));
  picture_items_.resize(static_cast<size_t>(keep[ItemPicture]));
  rich_text_items_.resize(static_cast<size_t>(keep[ItemRichText]));
}

platform::Result<int16_t> PageStore::AddFontName(std::u16string_view name) {
  if (auto it = font_index_.find(name); it != font_index_.end()) {
    return it->second;
  }
  // Tested only after the lookup, so a full table still answers for names it already holds.
  if (static_cast<int32_t>(font_names_.size()) >= kMaxCount16) {
    return platform::HostError::Of(platform::kErrOverflow);
  }
  const auto index = static_cast<int16_t>(font_names_.size());
  font_names_.emplace_back(name);
  font_index_.emplace(std::u16string(name), index);
  return index;
}

platform::Result<int16_t> PageStore::AddPictureObject(const platform::ObjectRef& picture) {
  if (!picture) {
    return platform::HostError::Of(platform::kErrNoObject);
  }
  auto value = picture->Get(platform::DefaultMember());
  if (!value) {
    return value.error();
  }
  auto handle = value->ToLong();
  if (!handle) {
    return handle.error();
  }
  if (auto it = picture_index_.find(*handle); it != picture_index_.end()) {
    return it->second;
  }
  if (static_cast<int32_t>(picture_objects_.size()) >= kMaxCount16) {
    return platform::HostError::Of(platform::kErrOverflow);
  }
  const auto index = static_cast<int16_t>(picture_objects_.size());
  // Only the first object with a given handle is stored; later ones with an equal handle get its
  // index.
  picture_objects_.push_back(picture);
  picture_index_.emplace(*handle, index);
  return index;
}

int32_t PageStore::PageFirstItem(int16_t page) const {
  if (page <= 0 || page > PageCount()) {
    return 0;
  }
  return pages_[static_cast<size_t>(page - 1)].EndItem;
}

void PageStore::ClearPageStore() {
  // Swapping with empty containers releases the memory as well.
  std::vector<PageItem>().swap(page_items_);
  text_items_.clear();
  std::vector<LineItem>().swap(line_items_);
  std::vector<ShapeItem>().swap(shape_items_);
  std::vector<PictureItem>().swap(picture_items_);
  std::vector<RichTextItem>().swap(rich_text_items_);
  std::vector<PageEntry>().swap(pages_);
  std::vector<std::u16string>().swap(font_names_);
  std::vector<platform::ObjectRef>().swap(picture_objects_);
  // The hash indexes must go with the tables, or a later lookup would return an index into an
  // emptied table.
  font_index_.clear();
  picture_index_.clear();
}

std::span<const PageItem> PageStore::ItemsOfPage(int16_t page) const {
  if (page < 0 || page >= PageCount()) {
    return {};
  }
  const PageEntry& e = pages_[static_cast<size_t>(page)];
  const auto first = std::clamp(e.FirstItem, 0, PageItemCount());
  // Using `first` as the lower bound keeps the length from going negative. The span points into
  // the display list itself, so an append that reallocates the list invalidates it.
  const auto end = std::clamp(e.EndItem, first, PageItemCount());
  return std::span<const PageItem>(page_items_.data() + first, static_cast<size_t>(end - first));
}

}  // namespace newprev
