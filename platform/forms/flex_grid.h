#pragma once
// The flex grid of the in-memory host (type names "MSFlexGrid" and
// "MSHFlexGrid"): a table of texts with fixed (header) rows and columns, a
// current cell whose look can be read and changed, and per-column and per-row
// sizes.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/picture.h"
#include "platform/forms/control.h"
#include "platform/forms/picture_object.h"
#include "platform/host/grid_content.h"

namespace platform::forms {

// Error 30009 / 30010: a row or column outside the grid.
inline constexpr int32_t kErrInvalidRow = 30009;
inline constexpr int32_t kErrInvalidCol = 30010;

// Members:
// - Rows, Cols (at least 0; a grid keeps at least its fixed rows and columns
//   plus one), FixedRows, FixedCols (less than Rows and Cols).
// - TextMatrix(r, c); the current cell Row (also "row") and Col with Text
//   (the default member), CellBackColor (0 when the cell has no colour of its
//   own), CellForeColor (the colour the cell is shown in: its own, else
//   ForeColorFixed in a fixed cell and ForeColor in a body cell),
//   CellFontName, CellFontSize, CellFontBold, CellFontItalic,
//   CellFontUnderline, CellFontStrikeThrough (the grid's Font where the cell
//   has none of its own), CellPicture (a picture object, handle 0 for none),
//   CellPictureAlignment and CellAlignment (0 to 9; the column's alignment
//   where the cell has none).
// - ColWidth(c), RowHeight(r) in twips: assigning -1 gives back the default
//   size (reading answers the size in force: 960 twips for a column, a row
//   as high as the grid's font needs); 0 hides the column or row.
// - ColAlignment(c) (0 to 9, 9 general), GridLines (0 to 3), WordWrap,
//   BackColor, ForeColor, BackColorFixed, ForeColorFixed, RightToLeft,
//   TopRow and LeftCol (the first scrollable row and column shown), Redraw,
//   FormatString ('|' between columns, ';' before the row headings, '<', '^'
//   or '>' in front of a column's heading aligns the column left, centred or
//   right; each heading also sizes its column to the heading's width).
// - The methods AddItem(text[, index]) (tab-separated cells) and Clear (all
//   texts).
// - "_Band(0).Cols", as the hierarchical grid's designer saves its columns.
//
// Only rows that were given a text or a look hold cells, and a cell's look
// lives beside its text only once the cell has one: a grid of millions of
// empty rows costs a few bytes a row, a large grid of plain texts its texts.
class FlexGrid : public ControlClass<FlexGrid>, public GridContentExtent {
 public:
  explicit FlexGrid(std::u16string type_name = u"MSFlexGrid");
  std::u16string TypeName() const override { return type_name_; }

  static constexpr int32_t kDefaultColWidth = 960;

  int32_t rows() const { return rows_; }
  int32_t cols() const { return cols_; }
  int32_t fixed_rows() const { return fixed_rows_; }
  int32_t fixed_cols() const { return fixed_cols_; }
  int32_t row() const { return row_; }
  int32_t col() const { return col_; }
  int32_t top_row() const { return top_row_; }
  int32_t left_col() const { return left_col_; }
  const std::u16string& text_matrix(int32_t r, int32_t c) const;
  // The width and height in force, in twips.
  int32_t col_width(int32_t c) const;
  int32_t row_height(int32_t r) const;

  // Fail with 380 for a size the grid refuses, 30009 / 30010 for a row or
  // column outside it.
  Status SetRows(int32_t rows);
  Status SetCols(int32_t cols);
  Status SetFixedRows(int32_t n);
  Status SetFixedCols(int32_t n);
  Status SetTextMatrix(int32_t r, int32_t c, std::u16string text);
  Status SetRow(int32_t r);
  Status SetCol(int32_t c);
  Status SetColWidth(int32_t c, int32_t twips);
  Status SetRowHeight(int32_t r, int32_t twips);
  Status SetFormatString(const std::u16string& format);

  static const MemberTable<FlexGrid>& Table();

  // The last row with a text or a picture in any cell (0 when none), found
  // from the rows that hold cells.
  int32_t LastRowWithContent() const override;

 protected:
  MemberKey DefaultProperty() const override;
  void OnAttached() override;

 private:
  // The look a cell has of its own; unset members follow the grid.
  struct CellLook {
    int32_t back_color = 0;  // 0: none
    std::optional<int32_t> fore_color;
    std::optional<std::u16string> font_name;
    std::optional<float> font_size;
    std::optional<bool> bold, italic, underline, strikethrough;
    std::optional<int16_t> alignment;
    int16_t picture_alignment = 0;
    std::shared_ptr<PictureObject> picture;
  };

  // The cells of a row that holds any: a text per column, and per column
  // the index + 1 into looks_ (empty until a cell of the row gets a look).
  struct RowCells {
    std::vector<std::u16string> texts;
    std::vector<uint32_t> look_of;
  };
  // The row's cells, made (empty) when it has none yet.
  RowCells& CellsOf(int32_t r);
  // The cells of row `r`, or null when it holds none.
  const RowCells* FindRow(int32_t r) const;
  std::u16string& TextSlot(int32_t r, int32_t c) {
    return CellsOf(r).texts[static_cast<size_t>(c)];
  }
  bool IsFixed(int32_t r, int32_t c) const { return r < fixed_rows_ || c < fixed_cols_; }
  // The current cell's look, or null when it has none.
  const CellLook* Look() const;
  // The current cell's look, made when it has none.
  CellLook& OwnLook();
  // Resizes the tables to `rows` x `cols`, keeping what still fits.
  void Resize(int32_t rows, int32_t cols);
  Result<std::pair<int32_t, int32_t>> CellArgs(Args args) const;
  Result<int32_t> ColArg(Args args) const;
  Result<int32_t> RowArg(Args args) const;
  Status AddItem(Args args);

  std::u16string type_name_;
  int32_t rows_ = 0;
  int32_t cols_ = 0;
  int32_t fixed_rows_ = 0;
  int32_t fixed_cols_ = 0;
  std::map<int32_t, RowCells> filled_;  // by row
  // The row FindRow found last; reset wherever rows leave filled_ or move,
  // and never copied with the grid.
  struct FoundRow {
    const RowCells* row = nullptr;
    int32_t index = -1;
    FoundRow() = default;
    FoundRow(const FoundRow&) {}
    FoundRow& operator=(const FoundRow&) {
      row = nullptr;
      return *this;
    }
  };
  mutable FoundRow found_;
  std::vector<CellLook> looks_;
  std::vector<int32_t> col_widths_;  // -1: default
  std::vector<int32_t> row_heights_;
  std::vector<int16_t> col_alignments_;
  int32_t row_ = 0;
  int32_t col_ = 0;
  int32_t top_row_ = 0;
  int32_t left_col_ = 0;
  int16_t grid_lines_ = 1;
  bool word_wrap_ = false;
  int32_t back_color_fixed_;
  int32_t fore_color_fixed_;
  bool right_to_left_ = false;
  bool redraw_ = true;
  std::u16string format_string_;
};

}  // namespace platform::forms
