/*
 * Checks the flex grid through the late-bound calls a program makes, Get, Let and Call by member
 * name, and compares them with the grid's typed accessors. A grid comes from a form's Add or
 * AddByType, or from form text run through the loader. Text and the Cell members act on the
 * current cell, so Row and Col have to point at the right cell first, and a resize may move that
 * cell. Refused calls are told apart by error number: a bad row, a bad column, a bad value and a
 * wrong argument list differ.
 */
#include "platform/forms/flex_grid.h"

#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/frm_loader.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {
namespace {

// A failed read or conversion marks the test as failed but goes on with T{}, so a later comparison
// may fail as well. EXPECT is needed here because ASSERT works only in functions that return void.
template <class T>
T Get(const std::shared_ptr<FlexGrid>& g, std::u16string_view member, Args args = {}) {
  auto r = As<T>(g->Get(member, args));
  EXPECT_TRUE(r.ok()) << ToUtf8(std::u16string(member));
  return r.value_or(T{});
}

// Fills each cell with its own coordinates, such as "r3c2" at (3, 2), so a cell that moved or got
// lost can be recognised. The form is local and controls do not keep their form alive, so the
// returned grid has outlived it; a test that needs the form has to make its own.
std::shared_ptr<FlexGrid> MakeGrid(int32_t rows, int32_t cols) {
  auto form = Form::Make(u"Form1");
  auto grid = form->Add<FlexGrid>(u"Grid1", {0, 0, 4000, 2000});
  EXPECT_TRUE(grid->SetRows(rows));
  EXPECT_TRUE(grid->SetCols(cols));
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < cols; ++c) {
      EXPECT_TRUE(grid->SetTextMatrix(r, c, u"r" + FormatNumber(r) + u"c" + FormatNumber(c)));
    }
  }
  return grid;
}

TEST(FlexGridTest, ANewGridHasTwoByTwoCellsWithOneFixedRowAndColumn) {
  auto form = Form::Make(u"Form1");
  auto grid = std::dynamic_pointer_cast<FlexGrid>(form->AddByType(u"MSFlexGrid", u"G", {}));
  ASSERT_TRUE(grid);
  EXPECT_EQ(Get<int32_t>(grid, u"Rows"), 2);
  EXPECT_EQ(Get<int32_t>(grid, u"Cols"), 2);
  EXPECT_EQ(Get<int32_t>(grid, u"FixedRows"), 1);
  // Written in lower case, so the read also shows that member names match in any case.
  EXPECT_EQ(Get<int32_t>(grid, u"fixedcols"), 1);
  // The current cell starts in the first row below the fixed one, not in row 0.
  EXPECT_EQ(Get<int32_t>(grid, u"row"), 1);
  EXPECT_EQ(Get<int16_t>(grid, u"GridLines"), 1);
  EXPECT_TRUE(Get<bool>(grid, u"Redraw"));
  // Both class names give a flex grid, which keeps the name it was asked for as its TypeName.
  EXPECT_EQ(form->AddByType(u"MSHFlexGrid", u"H", {})->TypeName(), u"MSHFlexGrid");
}

// Growing and shrinking keeps what still fits; the fixed rows and columns and
// the current cell stay inside; bad rows and columns are refused.
TEST(FlexGridTest, ResizingKeepsCellsAndRefusesBadIndexes) {
  auto grid = MakeGrid(4, 3);
  // The last of the four rows becomes current, so the later shrink to two rows has to move it: 3
  // is clamped to 1.
  ASSERT_TRUE(grid->SetRow(3));
  ASSERT_TRUE(grid->SetCols(5));
  EXPECT_EQ(grid->text_matrix(3, 2), u"r3c2");
  EXPECT_EQ(grid->text_matrix(3, 4), u"");
  ASSERT_TRUE(grid->SetRows(2));
  EXPECT_EQ(grid->row(), 1);
  EXPECT_EQ(grid->text_matrix(1, 1), u"r1c1");
  // With two rows in all, two fixed ones would leave no row to scroll, so the value is refused.
  EXPECT_EQ(grid->Let(u"FixedRows", Variant(2)).number(), kErrInvalidValue);
  // The grid is now 2 by 5, which makes row 2 and column 5 the first indexes past the end.
  EXPECT_EQ(grid->Get(u"TextMatrix", Index(2, 0)).number(), kErrInvalidRow);
  EXPECT_EQ(grid->Get(u"TextMatrix", Index(0, 5)).number(), kErrInvalidCol);
  EXPECT_EQ(grid->Let(u"Col", Variant(-1)).number(), kErrInvalidCol);
  EXPECT_EQ(grid->Let(u"Rows", Variant(-3)).number(), kErrInvalidValue);
  // One index where the member needs two is a wrong call, not a bad row.
  EXPECT_EQ(grid->Get(u"TextMatrix", Index(1)).number(), kErrInvalidCall);
  // Text goes to the current cell: the row clamped to 1 and the starting column 1.
  ASSERT_TRUE(grid->Let(u"Text", Variant(u"current")));
  EXPECT_EQ(grid->text_matrix(1, 1), u"current");
}

// The current cell's look: unset members follow the grid (its font, its
// fixed or body colours); a look set on one cell stays with that cell.
TEST(FlexGridTest, CellLooksBelongToTheirCells) {
  auto grid = MakeGrid(3, 3);
  grid->font()->set_spec(FontSpec{u"Arial", 10.0f, true});
  ASSERT_TRUE(grid->Let(u"ForeColorFixed", Variant(0x00FF00)));
  ASSERT_TRUE(grid->Let(u"ForeColor", Variant(0x0000FF)));
  // Row 0 is fixed and column 1 is not; one fixed coordinate is enough for the fixed colours.
  ASSERT_TRUE(grid->SetRow(0) && grid->SetCol(1));
  EXPECT_EQ(Get<int32_t>(grid, u"CellForeColor"), 0x00FF00);  // a fixed cell
  EXPECT_EQ(Get<int32_t>(grid, u"CellBackColor"), 0);         // no colour of its own
  ASSERT_TRUE(grid->SetRow(2) && grid->SetCol(2));
  EXPECT_EQ(Get<int32_t>(grid, u"CellForeColor"), 0x0000FF);
  EXPECT_TRUE(Get<bool>(grid, u"CellFontBold"));
  EXPECT_FLOAT_EQ(Get<float>(grid, u"CellFontSize"), 10.0f);
  EXPECT_EQ(Get<std::u16string>(grid, u"CellFontName"), u"Arial");
  EXPECT_EQ(Get<int16_t>(grid, u"CellAlignment"), 9);  // the column's general alignment

  ASSERT_TRUE(grid->Let(u"CellBackColor", Variant(0x123456)));
  ASSERT_TRUE(grid->Let(u"CellFontBold", Variant(false)));
  ASSERT_TRUE(grid->Let(u"CellFontSize", Variant(14.0)));
  ASSERT_TRUE(grid->Let(u"CellAlignment", Variant(int16_t{7})));
  // A refused value must leave the old one alone: the read after the resize still gives 7.
  EXPECT_EQ(grid->Let(u"CellAlignment", Variant(int16_t{10})).number(), kErrInvalidValue);
  // Looks keyed by a flat index would go astray here: with three columns the cell (2, 2) is 2 * 3
  // + 2 = 8, with four it is 2 * 4 + 2 = 10.
  ASSERT_TRUE(grid->SetCols(4));  // looks move with their cells
  EXPECT_EQ(Get<int32_t>(grid, u"CellBackColor"), 0x123456);
  EXPECT_FALSE(Get<bool>(grid, u"CellFontBold"));
  EXPECT_EQ(Get<int16_t>(grid, u"CellAlignment"), 7);
  // The neighbour in the same row has no look of its own, so it still follows the grid's bold
  // font.
  ASSERT_TRUE(grid->SetCol(1));
  EXPECT_EQ(Get<int32_t>(grid, u"CellBackColor"), 0);
  EXPECT_TRUE(Get<bool>(grid, u"CellFontBold"));
  // A cell without a picture answers an object, not nothing, and that object's default member
  // reads 0.
  ObjectRef picture = Get<ObjectRef>(grid, u"CellPicture");
  ASSERT_TRUE(picture);
  EXPECT_EQ(*As<int32_t>(picture->Get(DefaultMember())), 0);
}

// Column widths and row heights read as the sizes in force, so that reading,
// scaling and writing back (as a resize control does) keeps them sensible;
// -1 gives back the default and 0 hides.
TEST(FlexGridTest, ColumnWidthsAndRowHeightsReadAndWrite) {
  auto grid = MakeGrid(3, 2);
  EXPECT_EQ(Get<int32_t>(grid, u"ColWidth", Index(1)), FlexGrid::kDefaultColWidth);
  EXPECT_EQ(Get<int32_t>(grid, u"RowHeight", Index(1)), 240);
  for (int32_t c = 0; c < 2; ++c) {
    const int32_t w = Get<int32_t>(grid, u"ColWidth", Index(c));
    ASSERT_TRUE(grid->Let(u"ColWidth", Index(c), Variant(w * 3 / 2)));
  }
  EXPECT_EQ(grid->col_width(1), FlexGrid::kDefaultColWidth * 3 / 2);
  ASSERT_TRUE(grid->Let(u"RowHeight", Index(2), Variant(0)));
  EXPECT_EQ(grid->row_height(2), 0);
  ASSERT_TRUE(grid->Let(u"ColWidth", Index(1), Variant(-1)));
  EXPECT_EQ(grid->col_width(1), FlexGrid::kDefaultColWidth);
  // -1 stands for the default width; -2 has no such meaning and is refused.
  EXPECT_EQ(grid->Let(u"ColWidth", Index(1), Variant(-2)).number(), kErrInvalidValue);
  EXPECT_EQ(grid->Get(u"RowHeight", Index(3)).number(), kErrInvalidRow);
  // A larger font makes the default rows higher.
  grid->font()->set_spec(FontSpec{u"Arial", 16.5f});
  // Row 0 was given no height, so its height follows the font at the time of reading.
  EXPECT_EQ(grid->row_height(0), 480);
}

TEST(FlexGridTest, FormatStringGivesHeadingsAlignmentsAndWidths) {
  auto grid = MakeGrid(3, 2);
  // Before the semicolon stand the column headings, where a leading <, ^ or > sets the alignment
  // 1, 4 or 7. After it stand the row headings; their first entry is empty and leaves the corner
  // cell "Name", so "First" lands in row 1. Three headings make the two-column grid grow to three.
  ASSERT_TRUE(grid->Let(u"FormatString", Variant(u"<Name|^Town|>Amount;|First|Second")));
  EXPECT_EQ(grid->cols(), 3);
  EXPECT_EQ(grid->text_matrix(0, 0), u"Name");
  EXPECT_EQ(grid->text_matrix(0, 2), u"Amount");
  EXPECT_EQ(grid->text_matrix(1, 0), u"First");
  EXPECT_EQ(grid->text_matrix(2, 0), u"Second");
  EXPECT_EQ(Get<int16_t>(grid, u"ColAlignment", Index(0)), 1);
  EXPECT_EQ(Get<int16_t>(grid, u"ColAlignment", Index(1)), 4);
  EXPECT_EQ(Get<int16_t>(grid, u"ColAlignment", Index(2)), 7);
  // Each heading sizes its column: the longer heading, the wider column.
  EXPECT_GT(grid->col_width(2), grid->col_width(0));
  EXPECT_GT(grid->col_width(0), 120);
}

TEST(FlexGridTest, AddItemInsertsATabSeparatedRow) {
  auto grid = MakeGrid(3, 3);
  // The second argument is the row to insert at: the old row 1 moves to 2. Two fields in a
  // three-column grid leave the third cell empty.
  ASSERT_TRUE(grid->Call(u"AddItem", Index(u"a\tb", 1)));
  EXPECT_EQ(grid->rows(), 4);
  EXPECT_EQ(grid->text_matrix(1, 0), u"a");
  EXPECT_EQ(grid->text_matrix(1, 1), u"b");
  EXPECT_EQ(grid->text_matrix(1, 2), u"");
  EXPECT_EQ(grid->text_matrix(2, 0), u"r1c0");
  // Without a row the item goes to the end, here row 4 of what are then five rows.
  ASSERT_TRUE(grid->Call(u"AddItem", Index(u"last")));
  EXPECT_EQ(grid->text_matrix(4, 0), u"last");
  EXPECT_EQ(grid->Call(u"AddItem", Index(u"x", 9)).number(), kErrInvalidRow);
}

// Millions of empty rows hold no cells: rows that get a text hold theirs,
// move with AddItem, go with a shrink, and the last of them with content is
// known without reading the others.
TEST(FlexGridTest, EmptyRowsAreSparseAndTheLastRowWithContentIsKnown) {
  auto form = Form::Make(u"Form1");
  auto grid = form->Add<FlexGrid>(u"Grid1", {0, 0, 4000, 2000});
  // With two columns this is 49 999 998 cells, so exactly one more row fits; AddItem below brings
  // the grid to the full 50 000 000.
  ASSERT_TRUE(grid->SetRows(24'999'999));
  EXPECT_EQ(grid->LastRowWithContent(), 0);
  ASSERT_TRUE(grid->SetTextMatrix(12, 1, u"x"));
  ASSERT_TRUE(grid->SetTextMatrix(20'000'000, 0, u""));  // assigned, still empty
  EXPECT_EQ(grid->LastRowWithContent(), 12);
  // Inserting at row 5 pushes the text in row 12 down to 13.
  ASSERT_TRUE(grid->Call(u"AddItem", Index(u"a\tb", 5)));
  EXPECT_EQ(grid->rows(), 25'000'000);
  EXPECT_EQ(grid->text_matrix(13, 1), u"x");
  EXPECT_EQ(grid->text_matrix(12, 1), u"");
  EXPECT_EQ(grid->text_matrix(5, 1), u"b");
  EXPECT_EQ(grid->LastRowWithContent(), 13);
  // Emptying the last row with content must make the search fall back to the row before it that
  // has some, row 5.
  ASSERT_TRUE(grid->SetTextMatrix(13, 1, u""));
  EXPECT_EQ(grid->LastRowWithContent(), 5);
  // Six rows just keep row 5; the later shrink to five drops it, and the answer returns to 0.
  ASSERT_TRUE(grid->SetRows(6));
  ASSERT_TRUE(grid->SetCols(3));
  EXPECT_EQ(grid->text_matrix(5, 2), u"");
  EXPECT_EQ(grid->text_matrix(5, 0), u"a");
  ASSERT_TRUE(grid->SetRows(5));
  EXPECT_EQ(grid->LastRowWithContent(), 0);
  // The cell limit still holds: rows times columns at most 50 000 000.
  EXPECT_EQ(grid->SetCols(10'000'001).number(), kErrInvalidValue);
  // 7071 * 7072 is 50 006 112 and too many, while 7071 * 7071 is 49 999 041 and fits.
  ASSERT_TRUE(grid->SetRows(7071));
  EXPECT_EQ(grid->SetCols(7072).number(), kErrInvalidValue);
  EXPECT_TRUE(grid->SetCols(7071));
}

// The designer's properties of both grids, the hierarchical one's band keys
// included.
TEST(FlexGridTest, TheLoaderReadsDesignTimeProperties) {
  auto loaded = LoadForm(
      "VERSION 5.00\nBegin VB.Form Form1\n"
      "   Begin MSFlexGridLib.MSFlexGrid Grid1\n"
      "      Height = 2000\n      Left = 100\n      Top = 200\n      Width = 5000\n"
      "      _ExtentX = 8819\n      _Version = 393216\n"
      "      Rows = 12\n      Cols = 4\n      FixedRows = 2\n      FixedCols = 0\n"
      "      BackColorFixed = 16777215\n      GridLines = 2\n      WordWrap = -1 'True\n"
      "      FormatString = \"Code|>Qty\"\n"
      "      BeginProperty Font\n         Name = \"Arial\"\n         Size = 9.75\n"
      "      EndProperty\n"
      "   End\n"
      "   Begin MSHierarchicalFlexGridLib.MSHFlexGrid Grid2\n"
      "      Rows = 3\n      _NumberOfBands = 1\n      _Band(0).Cols = 6\n"
      "   End\nEnd\n",
      u".", u"Form1.frm");
  ASSERT_TRUE(loaded.ok()) << loaded.error().Describe();
  // The keys _ExtentX, _Version and _NumberOfBands match no asserted member, yet they must pass
  // without a warning.
  EXPECT_TRUE(loaded->warnings.empty());
  auto grid = std::dynamic_pointer_cast<FlexGrid>(loaded->form->Find(u"Grid1"));
  ASSERT_TRUE(grid);
  // Rect takes left, top, width and height, whatever the order of the keys in the file.
  EXPECT_EQ(grid->bounds(), (Rect{100, 200, 5000, 2000}));
  EXPECT_EQ(grid->rows(), 12);
  // The format string names two columns; it may add columns but does not cut the four that Cols
  // asked for.
  EXPECT_EQ(grid->cols(), 4);
  EXPECT_EQ(grid->fixed_rows(), 2);
  EXPECT_EQ(grid->fixed_cols(), 0);
  EXPECT_EQ(Get<int32_t>(grid, u"BackColorFixed"), 0xFFFFFF);
  EXPECT_EQ(Get<int16_t>(grid, u"GridLines"), 2);
  EXPECT_TRUE(Get<bool>(grid, u"WordWrap"));
  EXPECT_EQ(grid->text_matrix(0, 1), u"Qty");
  EXPECT_EQ(Get<int16_t>(grid, u"ColAlignment", Index(1)), 7);
  EXPECT_EQ(grid->font()->font_spec().name, u"Arial");
  auto hier = std::dynamic_pointer_cast<FlexGrid>(loaded->form->Find(u"Grid2"));
  ASSERT_TRUE(hier);
  EXPECT_EQ(hier->TypeName(), u"MSHFlexGrid");
  // The hierarchical grid's column count comes from its first band's key, as the block has no
  // plain Cols.
  EXPECT_EQ(hier->cols(), 6);
  EXPECT_EQ(hier->rows(), 3);
}

}  // namespace
}  // namespace platform::forms
