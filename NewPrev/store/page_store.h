#pragma once
// The page store: every page of a job kept as a display list of drawing
// records, with shared tables of font face names and picture objects that the
// records point into by number.
//
// Producers (the renderers and the page decoration) append items; the page
// flow cuts the display list into pages; the preview painter and the printer
// replay read the pages back. One store serves the whole library (see
// state.h); a job always starts from an empty one.
//
// Growth is constant time per append (text records, the most numerous, grow
// in chunks and are never moved) and interning is a hash lookup,
// while indices, first-match results and the 16-bit limits on pages, font
// names and pictures are those of a plain linear table.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "NewPrev/store/chunked_array.h"
#include "platform/host/error.h"
#include "platform/host/variant.h"

namespace newprev {

// What a display-list entry points at.
enum ItemKind : int32_t {
  ItemText = 0,
  ItemLine = 1,
  ItemShape = 2,
  ItemPicture = 3,
  ItemRichText = 4,
};

// One drawing item of the display list, in drawing order.
struct PageItem {
  int32_t Kind = ItemText;
  int32_t Index = 0;  // index of the record in the array of that kind
};

// A framed text box: background, optional one-pixel frame and a caption.
// The box is in twips.
struct TextItem {
  int16_t FontName = 0;  // index into FontNames
  bool Bold = false;
  bool Underline = false;
  bool Strikethrough = false;
  int32_t ForeColor = 0;
  double FontSize = 0;  // points, already zoomed
  bool Italic = false;
  float Charset = 0;
  int32_t Weight = 0;
  int32_t BackColor = 0;
  int32_t FrameColor = 0;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  std::u16string Caption;
  int16_t CaptionAlign = 0;  // 0 to 8
  int16_t Frame = 0;         // 1 draws the frame
  bool WordWrap = false;
  bool Transparent = false;
  int16_t HeightTag = 0;  // 100 from the text box and label renderer
  // The caption is a right-to-left paragraph (its control reads right to
  // left); otherwise its first strong character decides.
  bool RightToLeft = false;
  // The character of Caption underlined as the control's access key (the
  // caption's "&" prefixes are already taken out); -1 for none.
  int32_t AccessKey = -1;
};

// A line in layout pixels.
struct LineItem {
  float X1 = 0;
  float Y1 = 0;
  float X2 = 0;
  float Y2 = 0;
  float BorderStyle = 0;
  int32_t BorderColor = 0;
  float BorderWidth = 0;  // already zoomed
};

// A shape in layout pixels.
struct ShapeItem {
  float Left = 0;
  float Top = 0;
  float Width = 0;
  float Height = 0;
  float Shape = 0;  // 0 rectangle .. 5 rounded square
  int32_t BackColor = 0;
  float BackStyle = 0;  // 0 transparent, 1 opaque
  int32_t BorderColor = 0;
  float BorderStyle = 0;
  float BorderWidth = 0;  // already zoomed
  float FillStyle = 0;    // 0 solid, 1 transparent, 2 to 7 hatches
  int32_t FillColor = 0;
};

// A picture placed at its top-left corner in layout pixels; its drawn size
// follows from the picture.
struct PictureItem {
  int32_t Picture = 0;  // index into PictureObjects
  double Scale = 0;
  float Left = 0;
  float Top = 0;
};

// One page's slice of a rich text box, in twips. The text is formatted again
// at replay time from the box the slice was measured from (Source), or, for a
// record without one, from the box held in the module's RichTextSource.
struct RichTextItem {
  int32_t Top = 0;
  int32_t Left = 0;
  int32_t Bottom = 0;
  int32_t FirstChar = 0;
  platform::ObjectRef Source;
  // With Source: the box's left on the page in twips right of the left
  // margin (its place on the form, its containers and the job's right offset
  // included, at the job's zoom), as the other controls are placed.
  int32_t SourceLeft = 0;
  // The job's zoom: the slice is laid out at the box's form width and drawn
  // this many times its size.
  float Zoom = 1;
};

// A page: the display-list range [FirstItem, EndItem).
struct PageEntry {
  int32_t FirstItem = 0;
  int32_t EndItem = 0;
};

// System colour references are &H80000000 plus the colour's index.
inline constexpr uint32_t kSysColorBase = 0x80000000u;
// The index of a value that names no system colour.
inline constexpr int32_t kNoSysColor = -1;

// Maps each system colour reference the host can name, &H80000000 (scroll
// bar) .. &H80000018 (tooltip background), to its index 0 .. 24; every other
// value maps to kNoSysColor, which resolves to black.
int32_t SysColorIndex(int32_t color);

// A colour read from a host control as the store keeps it: a system colour
// reference (a negative value) is replaced by the colour it stands for.
int32_t ResolveSysColor(int32_t color);

// The colours of a caption that a colour job prints in a white box: its own
// colour on white, except that a white caption keeps the control's own
// background `control_back` so that it stays readable, and a caption in its
// background's colour turns black. Both arguments are resolved colours.
struct CaptionColors {
  int32_t fore = 0;
  int32_t back = 0xFFFFFF;
};
CaptionColors ReadableCaption(int32_t fore, int32_t control_back);

class PageStore {
 public:
  // The most pages, font names and pictures the store holds.
  static constexpr int32_t kMaxCount16 = 32767;

  // Appending an item: the display-list entry comes first, then the record of
  // its kind, which is returned zero-filled for the producer to fill. The
  // reference is valid until the next append to the same kind.
  TextItem& AppendText();
  LineItem& AppendLine();
  ShapeItem& AppendShape();
  PictureItem& AppendPicture();
  RichTextItem& AppendRichText();
  // A shape already appended, for a producer that sizes it once what it
  // encloses has been laid out (a frame around its controls).
  ShapeItem& ShapeAt(int32_t index) { return shape_items_[static_cast<size_t>(index)]; }

  // Closes the page in progress: a new PageEntry from the end of the previous
  // page to the current end of the display list. Fails with overflow (6),
  // leaving the store as it was, when it already holds 32767 pages.
  platform::Status ClosePage();

  // Cuts the display list back to `item_count` items, dropping the records the
  // cut items point to. Never cuts into a closed page: the count is raised to
  // the end of the last page when it is lower. Font names and pictures stay
  // interned.
  void TruncateItems(int32_t item_count);

  // The index of `name` in FontNames, compared exactly (case-sensitive); a new
  // name is added. Overflow (6) for a 32768th distinct name.
  platform::Result<int16_t> AddFontName(std::u16string_view name);
  // The index of a picture object in PictureObjects; objects match when their
  // default property (the picture handle) read as a Long is equal. A new
  // object is kept alive until the store is cleared. Errors: 91 for no
  // object, the error of reading its handle, 6 for a 32768th distinct picture.
  platform::Result<int16_t> AddPictureObject(const platform::ObjectRef& picture);

  // The first display-list item of a page: 0 for page 0, otherwise the end of
  // the page before it (0 when that page does not exist). PageFirstItem
  // (PageCount()) is therefore where the next page starts.
  int32_t PageFirstItem(int16_t page) const;

  // Empties every array and table and releases the picture references.
  void ClearPageStore();

  // Counts.
  int32_t PageItemCount() const { return static_cast<int32_t>(page_items_.size()); }
  int32_t TextItemCount() const { return static_cast<int32_t>(text_items_.size()); }
  int32_t LineItemCount() const { return static_cast<int32_t>(line_items_.size()); }
  int32_t ShapeItemCount() const { return static_cast<int32_t>(shape_items_.size()); }
  int32_t PictureItemCount() const { return static_cast<int32_t>(picture_items_.size()); }
  int32_t RichTextItemCount() const { return static_cast<int32_t>(rich_text_items_.size()); }
  int16_t PageCount() const { return static_cast<int16_t>(pages_.size()); }
  int16_t FontNameCount() const { return static_cast<int16_t>(font_names_.size()); }
  int16_t PictureObjectCount() const { return static_cast<int16_t>(picture_objects_.size()); }

  // The arrays, for readers.
  const std::vector<PageItem>& PageItems() const { return page_items_; }
  const ChunkedArray<TextItem>& TextItems() const { return text_items_; }
  const std::vector<LineItem>& LineItems() const { return line_items_; }
  const std::vector<ShapeItem>& ShapeItems() const { return shape_items_; }
  const std::vector<PictureItem>& PictureItems() const { return picture_items_; }
  const std::vector<RichTextItem>& RichTextItems() const { return rich_text_items_; }
  const std::vector<PageEntry>& Pages() const { return pages_; }
  const std::vector<std::u16string>& FontNames() const { return font_names_; }
  const std::vector<platform::ObjectRef>& PictureObjects() const { return picture_objects_; }

  // The display-list items of a stored page, in drawing order; empty for a
  // page number outside the store.
  std::span<const PageItem> ItemsOfPage(int16_t page) const;

 private:
  template <class Records>
  auto& Append(ItemKind kind, Records& records);

  // Transparent hashing so that lookups by view make no string.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
  };

  std::vector<PageItem> page_items_;
  // The commonest and largest records grow in chunks, never copied.
  ChunkedArray<TextItem> text_items_;
  std::vector<LineItem> line_items_;
  std::vector<ShapeItem> shape_items_;
  std::vector<PictureItem> picture_items_;
  std::vector<RichTextItem> rich_text_items_;
  std::vector<PageEntry> pages_;
  std::vector<std::u16string> font_names_;
  std::vector<platform::ObjectRef> picture_objects_;
  // Indices beside the tables: name -> first index, picture handle -> index.
  std::unordered_map<std::u16string, int16_t, NameHash, std::equal_to<>> font_index_;
  std::unordered_map<int32_t, int16_t> picture_index_;
};

}  // namespace newprev
