#include "NewPrev/renderers/print_data_grid.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../job/job_fixture.h"
#include "grid_fixture.h"
#include "platform/forms/data_grid.h"
#include "platform/host/steps.h"

namespace newprev {
namespace {

using platform::Index;
using platform::Variant;
using platform::forms::DataGrid;
using testing::CellsNamed;
using testing::NearestInt;
using testing::Num;
using testing::PrintedCell;
using testing::PrintedCells;

constexpr double kTpp = 14.7;

std::u16string Field(int r, int c) { return u"r" + Num(r) + u"c" + Num(c); }

class DataGridEnv : public testing::JobFixture {
 public:
  // `records` records of `cols` fields "rRcC", in a grid ten rows high.
  std::shared_ptr<DataGrid> AddGrid(int records, int cols, int32_t width = 1470) {
    auto grid = form->Add<DataGrid>(u"Grid1", {294, 588, 8000, 248 * 11 + 60});
    std::vector<std::u16string> captions;
    for (int c = 0; c < cols; ++c) captions.push_back(u"H" + Num(c));
    grid->SetColumns(captions);
    for (int c = 0; c < cols; ++c) grid->column(c).width = width;
    std::vector<std::vector<std::u16string>> rows;
    for (int r = 0; r < records; ++r) {
      std::vector<std::u16string> fields;
      for (int c = 0; c < cols; ++c) fields.push_back(Field(r, c));
      rows.push_back(fields);
    }
    grid->SetRecords(rows);
    return grid;
  }
};

TEST(DataGridRenderer, Registered) { EXPECT_EQ(DefaultRenderers().PrintDataGrid, &PrintDataGrid); }

// A grid scrolled down by five records prints from its first record, every
// record once and in order, even when neighbouring records read the same in
// the second column or the grid has a single column; afterwards it shows the
// same window and current cell as before.
TEST(DataGridRenderer, PrintsFromTheFirstRecordAndPutsTheGridBack) {
  struct Case {
    const char* name;
    int cols;
    bool equal_texts;
    int scrolled;
  };
  const Case cases[] = {{"scrolled by five", 2, false, 5},
                        {"equal texts above the window", 2, true, 5},
                        {"one column", 1, false, 5},
                        {"scrolled by one", 2, false, 1},
                        {"at the top", 2, false, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DataGridEnv env;
    auto grid = env.AddGrid(40, k.cols);
    if (k.equal_texts) {
      std::vector<std::vector<std::u16string>> rows;
      for (int r = 0; r < 40; ++r) rows.push_back({Field(r, 0), u"same"});
      grid->SetRecords(rows);
    }
    ASSERT_TRUE(grid->Call(u"Scroll", Index(0, k.scrolled)));
    ASSERT_TRUE(grid->Let(u"row", Variant(3)));
    ASSERT_TRUE(grid->Let(u"Col", Variant(k.cols - 1)));
    env.Walk();
    int32_t last_top = -1;
    for (int r = 0; r < 40; ++r) {
      const auto found = CellsNamed(Field(r, 0));
      ASSERT_EQ(found.size(), 1u) << r;
      EXPECT_GT(found[0].text.Top + found[0].page * 100000, last_top);
      last_top = found[0].text.Top + found[0].page * 100000;
    }
    EXPECT_EQ(grid->top(), k.scrolled);
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(grid->col(), k.cols - 1);
  }
}

// The heading row: the captions on silver in black, HeadLines rows high in
// the heading font; repeated after each page break only with RepeatHeader.
TEST(DataGridRenderer, HeadingRowsAndRepeatHeader) {
  for (const bool repeat : {true, false}) {
    SCOPED_TRACE(repeat ? "repeated" : "not repeated");
    DataGridEnv env;
    auto grid = env.AddGrid(150, 2);
    ASSERT_TRUE(grid->Let(u"HeadLines", Variant(2)));
    grid->head_font()->set_spec(platform::FontSpec{u"Arial", 10.0f, true});
    grid->set_back_color(0x00FFFF);
    env.pagora->SetRepeatHeader(repeat);
    auto job = env.Walk();
    ASSERT_GE(Module().Store.PageCount(), 2);
    const auto headings = CellsNamed(u"H0");
    EXPECT_EQ(headings.size(), repeat ? static_cast<size_t>(Module().Store.PageCount()) : 1u);
    const TextItem h = headings[0].text;
    const TextItem first = CellsNamed(Field(0, 0))[0].text;
    EXPECT_EQ(h.BackColor, 0xC0C0C0);
    EXPECT_EQ(h.ForeColor, 0);
    EXPECT_TRUE(h.Bold);
    EXPECT_EQ(Module().Store.FontNames()[static_cast<size_t>(h.FontName)], u"Arial");
    EXPECT_NEAR(h.Height, 2 * first.Height, 1);
    EXPECT_NEAR(first.Top, h.Top + h.Height, 1);
    EXPECT_EQ(first.BackColor, 0x00FFFF);
    EXPECT_EQ(first.CaptionAlign, 0);  // general alignment prints left
    EXPECT_EQ(first.Left, NearestInt(NearestInt(294 / kTpp + job->LeftMarginPx) * kTpp + 5));
    for (int r = 0; r < 150; ++r) ASSERT_EQ(CellsNamed(Field(r, 1)).size(), 1u) << r;
  }
}

// A grid with a caption prints its caption bar above the heading row of each
// strip: one centred cell in the heading font across the strip's columns.
TEST(DataGridRenderer, TheCaptionBarStandsAboveTheHeadings) {
  DataGridEnv env;
  auto grid = env.AddGrid(3, 10);
  ASSERT_TRUE(grid->Let(u"Caption", Variant(u"Suppliers")));
  grid->head_font()->set_spec(platform::FontSpec{u"Times New Roman", 11.0f, true});
  env.pagora->SetGridToFit(ToFit::Split);
  env.Walk();
  const auto bars = CellsNamed(u"Suppliers");
  ASSERT_EQ(bars.size(), 2u);  // one per strip
  const TextItem bar = bars[0].text;
  const TextItem h0 = CellsNamed(u"H0")[0].text;
  EXPECT_EQ(bar.CaptionAlign, 2);
  EXPECT_TRUE(bar.Bold);
  EXPECT_EQ(Module().Store.FontNames()[static_cast<size_t>(bar.FontName)], u"Times New Roman");
  EXPECT_EQ(bar.Left, h0.Left);
  EXPECT_NEAR(h0.Top, bar.Top + bar.Height, 1);
  // Across the columns of the first strip, H0 to H4.
  const TextItem h4 = CellsNamed(u"H4")[0].text;
  EXPECT_NEAR(bar.Left + bar.Width, h4.Left + h4.Width, 5);
  const TextItem strip2 = bars[1].text;
  EXPECT_NEAR(CellsNamed(u"H5")[0].text.Top, strip2.Top + strip2.Height, 1);
}

// KeyColumns repeats the first columns at the left of every later strip, and
// a heading wider than its column wraps, growing the heading row.
TEST(DataGridRenderer, KeyColumnsAndWrappedHeadings) {
  DataGridEnv env;
  auto grid = env.AddGrid(3, 10);
  ASSERT_TRUE(grid->Let(u"Caption", Variant(u"Stock")));
  grid->column(7).caption = u"Warehouse location";
  env.pagora->SetKeyColumns(1);
  auto job = env.Walk();
  const int32_t x = NearestInt(NearestInt(294 / kTpp + job->LeftMarginPx) * kTpp + 5);
  ASSERT_EQ(CellsNamed(u"H0").size(), 2u);
  const TextItem key_heading = CellsNamed(u"H0")[1].text;
  EXPECT_EQ(key_heading.Left, x);
  for (int r = 0; r < 3; ++r) {
    ASSERT_EQ(CellsNamed(Field(r, 0)).size(), 2u);
    EXPECT_EQ(CellsNamed(Field(r, 1)).size(), 1u);
    const TextItem key = CellsNamed(Field(r, 0))[1].text;
    const TextItem own = CellsNamed(Field(r, 5))[0].text;
    EXPECT_EQ(own.Left, key.Left + key.Width);
    EXPECT_EQ(own.Top, key.Top);
  }
  // The caption bar of the second strip spans its key column too.
  const TextItem bar = CellsNamed(u"Stock")[1].text;
  EXPECT_EQ(bar.Left, x);
  // "Warehouse location" needs two lines in its 100-pixel column: the second
  // strip's heading row is two rows high, its records start below it.
  const TextItem wrapped = CellsNamed(u"Warehouse\nlocation")[0].text;
  EXPECT_TRUE(wrapped.WordWrap);
  EXPECT_EQ(key_heading.Height, wrapped.Height);
  const TextItem first = CellsNamed(Field(0, 5))[0].text;
  EXPECT_NEAR(wrapped.Height, 2 * first.Height, 1);
  EXPECT_NEAR(first.Top, wrapped.Top + wrapped.Height, 1);
  EXPECT_EQ(CellsNamed(u"H1")[0].text.Height, first.Height);  // the first strip's stays
}

// Wide grids print every record in every strip, also when the grid's count
// of records is only an estimate; the first strip ends before the column
// that crosses the margin.
TEST(DataGridRenderer, EveryStripPrintsEveryRecord) {
  for (const ToFit fit : {ToFit::Split, ToFit::SplitNewPage}) {
    SCOPED_TRACE(static_cast<int>(fit));
    DataGridEnv env;
    auto grid = env.AddGrid(25, 10);
    grid->set_approx_count(1000);
    env.pagora->SetGridToFit(fit);
    auto job = env.Walk();
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 10; ++c) ASSERT_EQ(CellsNamed(Field(r, c)).size(), 1u) << r << "," << c;
    }
    int32_t right = 0;
    for (const PrintedCell& c : PrintedCells()) right = std::max(right, c.text.Left + c.text.Width);
    EXPECT_LE(right, NearestInt((810 - job->RightMarginPx) * kTpp + 5));
    const int strip2 = CellsNamed(u"H5").empty() ? -1 : CellsNamed(u"H5")[0].page;
    EXPECT_EQ(strip2, fit == ToFit::Split ? 0 : 1);
    EXPECT_EQ(CellsNamed(Field(0, 5))[0].text.Left, CellsNamed(Field(0, 0))[0].text.Left);
  }
}

// Shrink keeps the grid in one strip at its place, with smaller cells and
// fonts; a right-to-left grid lays its columns from the right.
TEST(DataGridRenderer, ShrinkAndRightToLeft) {
  {
    DataGridEnv env;
    env.AddGrid(5, 10);
    env.pagora->SetGridToFit(ToFit::Shrink);
    auto job = env.Walk();
    const TextItem first = CellsNamed(Field(0, 0))[0].text;
    const TextItem last = CellsNamed(Field(0, 9))[0].text;
    EXPECT_EQ(first.Left, NearestInt(NearestInt(294 / kTpp + job->LeftMarginPx) * kTpp + 5));
    EXPECT_EQ(last.Top, first.Top);
    EXPECT_LE(last.Left + last.Width, NearestInt((810 - job->RightMarginPx) * kTpp + 5));
    EXPECT_LT(last.FontSize, 8.25);
  }
  DataGridEnv env;
  auto grid = env.AddGrid(3, 3);
  ASSERT_TRUE(grid->Let(u"RightToLeft", Variant(true)));
  auto job = env.Walk();
  const TextItem c0 = CellsNamed(Field(0, 0))[0].text;
  const TextItem c1 = CellsNamed(Field(0, 1))[0].text;
  const int32_t cell_w = NearestInt(1470 / kTpp * 0.98);
  const int32_t right = 810 - (job->RightMarginPx + job->LeftMarginPx);
  EXPECT_EQ(c0.Left, NearestInt((right - cell_w) * kTpp + 5));
  EXPECT_EQ(c1.Left, NearestInt((right - 2 * cell_w) * kTpp + 5));
}

// A grid showing fewer than three rows is made three times as high while it
// prints and gets its height back; monochrome jobs print black on white, and
// a grid without row dividers frames nothing.
TEST(DataGridRenderer, SmallGridsMonochromeAndDividers) {
  DataGridEnv env;
  auto grid = env.AddGrid(12, 2);
  grid->Place({294, 588, 8000, 800});
  ASSERT_LT(grid->visible_rows(), 3);
  grid->set_back_color(0x00FFFF);
  grid->set_fore_color(0x0000FF);
  ASSERT_TRUE(grid->Let(u"RowDividerStyle", Variant(int16_t{0})));
  env.pagora->SetPrViewMonochrome(true);
  env.Walk();
  EXPECT_EQ(grid->bounds().height, 800);
  for (int r = 0; r < 12; ++r) ASSERT_EQ(CellsNamed(Field(r, 1)).size(), 1u) << r;
  for (const PrintedCell& c : PrintedCells()) {
    EXPECT_EQ(c.text.BackColor, 0xFFFFFF);
    EXPECT_EQ(c.text.ForeColor, 0);
    EXPECT_EQ(c.text.Frame, 0);
  }
}

// Stopping at ToPage inside the grid leaves it as the user had it.
TEST(DataGridRenderer, AStoppedJobLeavesTheGridAsItWas) {
  DataGridEnv env;
  auto grid = env.AddGrid(300, 2);
  ASSERT_TRUE(grid->Call(u"Scroll", Index(0, 7)));
  env.pagora->SetToPage(1);
  env.Walk();
  EXPECT_EQ(Module().Store.PageCount(), 1);
  EXPECT_EQ(grid->top(), 7);
  EXPECT_TRUE(CellsNamed(Field(299, 0)).empty());
}

}  // namespace
}  // namespace newprev
