#pragma once
// The bound data grids of the in-memory host (type names "DataGrid" and
// "DBGrid", and "TDBGrid" of the other maker): a table of records, of which the grid shows a window as high as
// its Height and font allow, with a current row inside that window.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace platform::forms {

class DataGrid;

// Error 6148: a row outside the records the grid shows.
inline constexpr int32_t kErrInvalidRowNumber = 6148;

// One column: Caption, Width (twips), Visible, Alignment (0 left, 1 right,
// 2 centre, 3 general), WrapText, DataField, NumberFormat, ColIndex
// (read-only), CellText(bookmark) and CellValue(bookmark) (the text of a
// record by its bookmark), and Text / Value (the current row's text).
class DataGridColumn : public HostObject {
 public:
  DataGridColumn(std::weak_ptr<DataGrid> owner, int32_t index)
      : owner_(std::move(owner)), index_(index) {}
  std::u16string TypeName() const override { return u"Column"; }

  std::u16string caption;
  int32_t width = 1200;
  bool visible = true;
  int16_t alignment = 3;
  bool wrap_text = false;
  std::u16string data_field;
  std::u16string number_format;

 protected:
  Result<Variant> GetMember(MemberKey member, Args args) override;
  Status LetMember(MemberKey member, Args args, const Variant& value) override;

 private:
  friend class DataGrid;
  std::weak_ptr<DataGrid> owner_;
  int32_t index_;
};

// Members: Columns (the collection: Count, Item(c) 0-based, the default
// member, so that Columns(c) is the column), ApproxCount (the number of
// records), VisibleRows (the rows of the window: as many whole rows as fit
// below the headings, at most the records from the top one on), Row (also
// "row": the current row's place in the window, 0 at the top; assigning the
// row below the last visible one moves the window down by one record when
// there is one, and keeps the current row the last visible one), Col, Text
// (the current cell), Bookmark (the current record's bookmark), FirstRow (the
// top record's bookmark), RowBookmark(i) (the bookmark of the window's row
// i), Scroll(cols, rows) (moves the window by whole records and LeftCol by
// columns, within the records), LeftCol, HeadLines, HeadFont, ColumnHeaders,
// RowDividerStyle (0 to 5), RowHeight (twips; follows the font until
// assigned), RightToLeft, Caption (the text of the caption bar above the
// headings; none when empty), and the common members. Bookmarks are record
// numbers from 0.
class DataGrid : public ControlClass<DataGrid> {
 public:
  explicit DataGrid(std::u16string type_name = u"DataGrid");
  std::u16string TypeName() const override { return type_name_; }

  // The bound records and columns, as a data source gives them.
  void SetColumns(std::vector<std::u16string> captions);
  // Adds empty columns up to `n`.
  void EnsureColumnCount(int32_t n);
  DataGridColumn& column(int32_t c) { return *columns_[static_cast<size_t>(c)]; }
  int32_t column_count() const { return static_cast<int32_t>(columns_.size()); }
  void SetRecords(std::vector<std::vector<std::u16string>> records);
  int32_t record_count() const { return static_cast<int32_t>(records_.size()); }
  // What ApproxCount answers; by default the number of records. A data
  // source that only estimates its size reports another number.
  void set_approx_count(int32_t n) { approx_count_ = n; }

  int32_t top() const { return top_; }
  int32_t row() const { return row_; }
  int32_t col() const { return col_; }
  int32_t left_col() const { return left_col_; }
  int32_t visible_rows() const;
  int32_t row_height() const;
  const std::shared_ptr<FontObject>& head_font() const { return head_font_; }
  // Moves the window so that `record` is its top row (within the records).
  void ScrollTo(int32_t record);

  static const MemberTable<DataGrid>& Table();

 protected:
  MemberKey DefaultProperty() const override;
  void OnAttached() override;

 private:
  friend class DataGridColumn;
  friend class DataGridColumns;
  // The text of record `r` in column `c` ("" past the record's fields).
  std::u16string CellText(int32_t r, int32_t c) const;
  // The whole rows that fit in the grid's height below the headings.
  int32_t WindowRows() const;
  int32_t MaxTop() const;
  Status SetRow(int32_t r);
  Result<int32_t> Bookmark(const Variant& v) const;

  std::u16string type_name_;
  std::vector<std::shared_ptr<DataGridColumn>> columns_;
  std::vector<std::vector<std::u16string>> records_;
  ObjectRef columns_object_;
  int32_t approx_count_ = -1;
  int32_t top_ = 0;
  int32_t row_ = 0;
  int32_t col_ = 0;
  int32_t left_col_ = 0;
  float head_lines_ = 1;
  std::shared_ptr<FontObject> head_font_;
  bool column_headers_ = true;
  int16_t row_divider_style_ = 2;
  int32_t row_height_ = -1;  // -1: from the font
  bool right_to_left_ = false;
  std::u16string caption_;
};

}  // namespace platform::forms
