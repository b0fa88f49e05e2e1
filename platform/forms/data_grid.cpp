/*
 * Keeps a table of text records and shows a window of it, described by top_ (the first record
 * shown) and row_ (the current row counted from the window's top). The current record is therefore
 * top_ + row_, and the Text and Bookmark members are worked out from that sum. The window's height
 * is computed from the grid's height, font, headings and caption whenever it is needed. Scrolling
 * and new records clamp top_ first and row_ second, because the number of visible rows depends on
 * top_. Columns and their collection point back to the grid weakly, since the grid owns them.
 */
#include "platform/forms/data_grid.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/form.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"

namespace platform::forms {

namespace {

// Twips of a record row per point of the grid's font size.
constexpr double kRowTwipsPerPoint = 30;
// The grid's border and the space below its last row, in twips.
constexpr int32_t kFrameTwips = 60;

HostError BadRow() { return HostError::Of(kErrInvalidRowNumber, u"Invalid row number"); }

}  // namespace

// ---- DataGridColumn ----

Result<Variant> DataGridColumn::GetMember(MemberKey member, Args args) {
  static const MemberKey kCaption(u"Caption"), kWidth(u"Width"), kVisible(u"Visible"),
      kAlignment(u"Alignment"), kWrapText(u"WrapText"), kDataField(u"DataField"),
      kNumberFormat(u"NumberFormat"), kColIndex(u"ColIndex"), kCellText(u"CellText"),
      kCellValue(u"CellValue"), kText(u"Text"), kValue(u"Value");
  // These members live in the column itself and are answered before the grid is looked up, so they
  // still work on a column that has outlived its grid.
  if (member == kCaption) return Variant(caption);
  if (member == kWidth) return Variant(static_cast<float>(width));
  if (member == kVisible) return Variant(visible);
  if (member == kAlignment) return Variant(alignment);
  if (member == kWrapText) return Variant(wrap_text);
  if (member == kDataField) return Variant(data_field);
  if (member == kNumberFormat) return Variant(number_format);
  if (member == kColIndex) return Variant(index_);
  auto grid = owner_.lock();
  if (!grid) return HostError::Of(kErrNoObject);
  if (member == kCellText || member == kCellValue) {
    if (args.size() != 1) return HostError::Of(kErrInvalidCall);
    // Bookmark refuses numbers outside the records, which CellText relies on since it does not
    // check the record itself.
    HOST_ASSIGN_OR_RETURN(int32_t r, grid->Bookmark(args[0]));
    return Variant(grid->CellText(r, index_));
  }
  if (member == kText || member == kValue || member == DefaultMember()) {
    // With no records row_ is 0 and no rows are visible, so 0 >= 0 answers the row error before a
    // record is read.
    if (grid->row_ >= grid->visible_rows()) return BadRow();
    return Variant(grid->CellText(grid->top_ + grid->row_, index_));
  }
  return HostError::Of(kErrMemberNotFound);
}

// Takes the stored settings of a column. ColIndex answers read-only, while the cell members, such
// as Text and CellText, are not matched here and end in member-not-found.
Status DataGridColumn::LetMember(MemberKey member, Args, const Variant& value) {
  static const MemberKey kCaption(u"Caption"), kWidth(u"Width"), kVisible(u"Visible"),
      kAlignment(u"Alignment"), kWrapText(u"WrapText"), kDataField(u"DataField"),
      kNumberFormat(u"NumberFormat"), kColIndex(u"ColIndex");
  if (member == kCaption) return AssignText(caption, value);
  if (member == kWidth) {
    HOST_ASSIGN_OR_RETURN(double w, value.ToDouble());
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. The bound also keeps the cast below defined.
    if (!(w >= 0 && w <= INT32_MAX)) return HostError::Of(kErrInvalidValue);
    // Under the default rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes
    // 4.
    width = static_cast<int32_t>(std::nearbyint(w));
    return Status::Ok();
  }
  if (member == kVisible) return AssignBoolean(visible, value);
  if (member == kAlignment) return AssignInRange(alignment, value, 0, 3);
  if (member == kWrapText) return AssignBoolean(wrap_text, value);
  if (member == kDataField) return AssignText(data_field, value);
  if (member == kNumberFormat) return AssignText(number_format, value);
  if (member == kColIndex) return HostError::Of(kErrReadOnly);
  return HostError::Of(kErrMemberNotFound);
}

// ---- The columns collection ----

class DataGridColumns : public HostObject {
 public:
  // The grid keeps this collection alive through columns_object_, so a strong pointer back would
  // form a cycle and neither would be freed.
  explicit DataGridColumns(std::weak_ptr<DataGrid> owner) : owner_(std::move(owner)) {}
  std::u16string TypeName() const override { return u"Columns"; }

 protected:
  Result<Variant> GetMember(MemberKey member, Args args) override {
    static const MemberKey kCount(u"Count"), kItem(u"Item");
    auto grid = owner_.lock();
    if (!grid) return HostError::Of(kErrNoObject);
    if (member == kCount) return Variant(static_cast<int32_t>(grid->columns_.size()));
    if (member == kItem || member == DefaultMember()) return Item(*grid, args);
    return HostError::Of(kErrMemberNotFound);
  }
  Status LetMember(MemberKey, Args, const Variant&) override { return HostError::Of(kErrReadOnly); }

 public:
  // Static and given the grid directly, so that the grid's own Columns(c) can use it without
  // creating a collection object first. The result refers to the grid's column itself, so
  // assignments through it change the grid.
  static Result<Variant> Item(DataGrid& grid, Args args) {
    HOST_ASSIGN_OR_RETURN(int32_t c, IndexArgument(args));
    if (c < 0 || c >= grid.column_count()) return HostError::Of(kErrSubscript);
    return Variant(ObjectRef(grid.columns_[static_cast<size_t>(c)]));
  }

 private:
  std::weak_ptr<DataGrid> owner_;
};

// ---- DataGrid ----

DataGrid::DataGrid(std::u16string type_name)
    : type_name_(std::move(type_name)), head_font_(FontObject::Make()) {
  back_color_ = kColorWindowBackground;
  fore_color_ = kColorWindowText;
}

MemberKey DataGrid::DefaultProperty() const {
  static const MemberKey k(u"Text");
  return k;
}

// Copies the font's settings into the separate heading font, so later changes to one do not reach
// the other. The reading direction is likewise taken over from the form at this moment, if there
// is one.
void DataGrid::OnAttached() {
  // The headings start in the grid's own font.
  head_font_->set_spec(font_->font_spec());
  if (auto f = form()) right_to_left_ = f->right_to_left();
}

// Replaces all columns. The grid must already be owned by a shared_ptr, because shared_from_this
// throws otherwise; this rules out a call from the constructor.
void DataGrid::SetColumns(std::vector<std::u16string> captions) {
  columns_.clear();
  auto self = std::static_pointer_cast<DataGrid>(shared_from_this());
  for (auto& caption : captions) {
    // The list was emptied above and grows by one per pass, so the current count is the new
    // column's 0-based index.
    auto column = std::make_shared<DataGridColumn>(self, column_count());
    column->caption = std::move(caption);
    // Copied from the column, because the caption passed in has just been moved away.
    column->data_field = column->caption;
    columns_.push_back(std::move(column));
  }
  // The inner max keeps the upper bound at 0 when there are no columns, since clamp needs a bound
  // not below the lower one. Position 0 can thus exist without a column, and readers have to
  // compare it with the count.
  col_ = std::clamp(col_, 0, std::max(column_count() - 1, 0));
  left_col_ = std::clamp(left_col_, 0, std::max(column_count() - 1, 0));
}

// Existing columns keep their settings, and a count at or below the present one changes nothing.
void DataGrid::EnsureColumnCount(int32_t n) {
  auto self = std::static_pointer_cast<DataGrid>(shared_from_this());
  while (column_count() < n) {
    columns_.push_back(std::make_shared<DataGridColumn>(self, column_count()));
  }
}

// Keeps the position as far as the new records allow. With 3 records in a window of 9 rows, top_
// falls to 0 and row_ to at most 2.
void DataGrid::SetRecords(std::vector<std::vector<std::u16string>> records) {
  records_ = std::move(records);
  top_ = std::clamp(top_, 0, MaxTop());
  row_ = std::clamp(row_, 0, std::max(visible_rows() - 1, 0));
}

// The record number must be valid, as only the column is checked against the record's length.
// Records may be shorter than the column list.
std::u16string DataGrid::CellText(int32_t r, int32_t c) const {
  const auto& record = records_[static_cast<size_t>(r)];
  return c < static_cast<int32_t>(record.size()) ? record[static_cast<size_t>(c)]
                                                 : std::u16string();
}

// A negative row_height_ means that none was assigned. The height then follows the font, for
// example 8 points * 30 = 240 twips.
int32_t DataGrid::row_height() const {
  if (row_height_ >= 0) return row_height_;
  return RoundToInt32(font_->font_spec().size * kRowTwipsPerPoint);
}

int32_t DataGrid::WindowRows() const {
  // At least 1, because the height is the divisor below and a tiny font could round to 0.
  const int32_t row_h = std::max(row_height(), 1);
  const int32_t headings = column_headers_ ? RoundToInt32(head_lines_ * row_h) : 0;
  // A caption bar above the headings is a row high.
  const int32_t caption_bar = caption_.empty() ? 0 : row_h;
  // Integer division drops a partly fitting row. With a height of 2460, rows of 240, one heading
  // line and no caption this is (2460 - 240 - 60) / 240 = 9; a caption bar lowers it to 8. A grid
  // too low for any row still counts one.
  return std::max(1, (height_ - caption_bar - headings - kFrameTwips) / row_h);
}

// The highest top record that still fills the window: 100 records in 9 rows give 91. When all
// records fit, it is 0.
int32_t DataGrid::MaxTop() const { return std::max(0, record_count() - WindowRows()); }

// Fewer than the window holds when the records run out below top_, and 0 without records.
int32_t DataGrid::visible_rows() const {
  return std::max(0, std::min(WindowRows(), record_count() - top_));
}

void DataGrid::ScrollTo(int32_t record) {
  top_ = std::clamp(record, 0, MaxTop());
  row_ = std::clamp(row_, 0, std::max(visible_rows() - 1, 0));
}

// Accepts a row inside the window, or the one just below it if a record is there. With 100
// records, 9 visible rows and top_ at 0, assigning 9 moves top_ to 1 and leaves row_ at 8, which
// is record 9. Anything further away is refused and the position stays as it was.
Status DataGrid::SetRow(int32_t r) {
  const int32_t visible = visible_rows();
  if (r >= 0 && r < visible) {
    row_ = r;
    return Status::Ok();
  }
  // The row below the last visible one: the window moves down by a record.
  if (r == visible && visible > 0 && top_ + visible < record_count()) {
    ++top_;
    row_ = visible_rows() - 1;
    return Status::Ok();
  }
  return BadRow();
}

// Turns a value into a record number that is sure to exist, so callers may index the records with
// it.
Result<int32_t> DataGrid::Bookmark(const Variant& v) const {
  HOST_ASSIGN_OR_RETURN(int32_t r, v.ToLong());
  if (r < 0 || r >= record_count()) return BadRow();
  return r;
}

const MemberTable<DataGrid>& DataGrid::Table() {
  static const MemberTable<DataGrid> table = [] {
    using G = DataGrid;
    MemberTable<G> t;
    t.Inherit(Control::Table());
    t.Property(u"Columns", [](G& g, Args a) -> Result<Variant> {
      // With an index the column is returned directly. Without one the collection is created on
      // first use and kept, so later reads give the same object.
      if (!a.empty()) return DataGridColumns::Item(g, a);
      if (!g.columns_object_) {
        g.columns_object_ =
            std::make_shared<DataGridColumns>(std::static_pointer_cast<G>(g.shared_from_this()));
      }
      return Variant(g.columns_object_);
    });
    t.Property(u"ApproxCount", [](G& g, Args) -> Result<Variant> {
      // A negative count means that no estimate was set.
      return Variant(g.approx_count_ >= 0 ? g.approx_count_ : g.record_count());
    });
    t.Property(u"VisibleRows",
               [](G& g, Args) -> Result<Variant> { return Variant(g.visible_rows()); });
    t.Property(u"VisibleCols", [](G& g, Args) -> Result<Variant> {
      // Counts the columns from the left one to the last, whatever their widths: 8 columns with
      // LeftCol 2 give 6.
      return Variant(std::max(0, g.column_count() - g.left_col_));
    });
    t.Property(u"Row", ReadFrom(&G::row_), [](G& g, Args, const Variant& v) -> Status {
      HOST_ASSIGN_OR_RETURN(int32_t r, v.ToLong());
      return g.SetRow(r);
    });
    t.Property(u"Col", ReadFrom(&G::col_), [](G& g, Args, const Variant& v) -> Status {
      HOST_ASSIGN_OR_RETURN(int32_t c, v.ToLong());
      if (c < 0 || c >= g.column_count()) return HostError::Of(kErrInvalidValue);
      g.col_ = c;
      return Status::Ok();
    });
    t.Property(u"Text", [](G& g, Args) -> Result<Variant> {
      // Both positions may be 0 while there are no records or columns, so they are checked before
      // the cell is read.
      if (g.row_ >= g.visible_rows() || g.col_ >= g.column_count()) return BadRow();
      return Variant(g.CellText(g.top_ + g.row_, g.col_));
    });
    t.Property(u"Bookmark", [](G& g, Args) -> Result<Variant> {
      if (g.row_ >= g.visible_rows()) return BadRow();
      return Variant(g.top_ + g.row_);
    });
    t.Property(
        u"FirstRow", [](G& g, Args) -> Result<Variant> { return Variant(g.top_); },
        [](G& g, Args, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(int32_t r, g.Bookmark(v));
          // The record must exist, but the window still stops at the last full page: with 100
          // records and 9 rows, FirstRow = 95 puts record 91 on top.
          g.ScrollTo(r);
          return Status::Ok();
        });
    t.Property(u"RowBookmark", [](G& g, Args a) -> Result<Variant> {
      HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
      if (i < 0 || i >= g.visible_rows()) return BadRow();
      return Variant(g.top_ + i);
    });
    t.Method(u"Scroll", [](G& g, Args a) -> Result<Variant> {
      if (a.size() != 2) return HostError::Of(kErrInvalidCall);
      // Both arguments are converted before anything moves, so a bad second one leaves the grid
      // where it was. Moves past either end are cut short by the clamps and are not errors.
      HOST_ASSIGN_OR_RETURN(int32_t cols, a[0].ToLong());
      HOST_ASSIGN_OR_RETURN(int32_t rows, a[1].ToLong());
      g.ScrollTo(g.top_ + rows);
      g.left_col_ = std::clamp(g.left_col_ + cols, 0, std::max(g.column_count() - 1, 0));
      return Variant();
    });
    t.Property(u"LeftCol", ReadFrom(&G::left_col_), [](G& g, Args, const Variant& v) -> Status {
      HOST_ASSIGN_OR_RETURN(int32_t c, v.ToLong());
      // Unlike Col, this accepts 0 in a grid without columns, the value left_col_ has there
      // anyway.
      if (c < 0 || c >= std::max(g.column_count(), 1)) return HostError::Of(kErrInvalidValue);
      g.left_col_ = c;
      return Status::Ok();
    });
    t.Property(u"HeadLines", ReadFrom(&G::head_lines_), [](G& g, Args, const Variant& v) -> Status {
      HOST_ASSIGN_OR_RETURN(float n, v.ToSingle());
      // Fractions are allowed: 1.5 lines of 240 twips take 360. The negated test also refuses NaN.
      if (!(n >= 0 && n <= 10)) return HostError::Of(kErrInvalidValue);
      g.head_lines_ = n;
      return Status::Ok();
    });
    t.Property(
        u"HeadFont", [](G& g, Args) -> Result<Variant> { return Variant(ObjectRef(g.head_font_)); },
        [](G& g, Args, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(ObjectRef font, v.ToObject());
          if (!font) return HostError::Of(kErrNoObject);
          // Writes into the existing heading font object, so references a caller already holds to
          // HeadFont stay connected to the grid.
          g.head_font_->set_spec(ReadFontSpec(font, g.head_font_->font_spec()));
          return Status::Ok();
        });
    t.Property(u"ColumnHeaders", ReadFrom(&G::column_headers_), BooleanTo(&G::column_headers_));
    t.Property(u"RowDividerStyle", ReadFrom(&G::row_divider_style_),
               RangeTo(&G::row_divider_style_, 0, 5));
    t.Property(
        u"RowHeight", [](G& g, Args) -> Result<Variant> { return Variant(g.row_height()); },
        [](G& g, Args, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(double h, v.ToDouble());
          // The lower bound of 1 keeps an assigned height apart from the negative mark for
          // following the font, so this property cannot bring that state back.
          if (!(h >= 1 && h <= INT32_MAX)) return HostError::Of(kErrInvalidValue);
          g.row_height_ = static_cast<int32_t>(std::nearbyint(h));
          return Status::Ok();
        });
    t.Property(u"RightToLeft", ReadFrom(&G::right_to_left_), BooleanTo(&G::right_to_left_));
    t.Property(u"Caption", ReadFrom(&G::caption_), [](G& g, Args, const Variant& v) -> Status {
      return AssignText(g.caption_, v);
    });
    return t;
  }();
  return table;
}

}  // namespace platform::forms
