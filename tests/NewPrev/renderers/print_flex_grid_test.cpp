#include "NewPrev/renderers/print_flex_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../job/job_fixture.h"
#include "grid_fixture.h"
#include "platform/forms/flex_grid.h"
#include "platform/forms/vs_flex_grid.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace newprev {
namespace {

using platform::Index;
using platform::Variant;
using platform::forms::FlexGrid;
using testing::CellsNamed;
using testing::NearestInt;
using testing::Num;
using testing::PrintedCell;
using testing::PrintedCells;

constexpr double kTpp = 14.7;

std::u16string CellText(int r, int c) { return u"r" + Num(r) + u"c" + Num(c); }

class GridEnv : public testing::JobFixture {
 public:
  // A grid at (left, top) twips with every cell named after its place.
  std::shared_ptr<FlexGrid> AddGrid(int rows, int cols, int32_t col_width, int32_t left = 294,
                                    int32_t top = 588) {
    auto grid = form->Add<FlexGrid>(u"Grid1", {left, top, cols * col_width, 3000});
    EXPECT_TRUE(grid->SetRows(rows));
    EXPECT_TRUE(grid->SetCols(cols));
    EXPECT_TRUE(grid->SetFixedCols(0));
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) EXPECT_TRUE(grid->SetTextMatrix(r, c, CellText(r, c)));
    }
    for (int c = 0; c < cols; ++c) EXPECT_TRUE(grid->SetColWidth(c, col_width));
    return grid;
  }
};

// Page of the first printing of a cell; -1 when it is not printed.
int PageOf(int r, int c) {
  const auto found = CellsNamed(CellText(r, c));
  return found.empty() ? -1 : found.front().page;
}

TEST(FlexGridRenderer, Registered) { EXPECT_EQ(DefaultRenderers().PrintFlexGrid, &PrintFlexGrid); }

// The other maker's grids print like flex grids; the current one gives each
// cell its own alignment (9, general, falls back to the column's) and its
// strike-through as it spells it, the older one keeps the column alignment.
TEST(FlexGridRenderer, TheOtherMakersGridsPrintTheirCellsLooks) {
  for (const std::u16string type : {u"VSFlexGrid", u"vsFlexGrid"}) {
    SCOPED_TRACE(platform::ToUtf8(type));
    testing::JobFixture env;
    auto grid = env.form->Add<platform::forms::VSFlexGrid>(u"Vs1", {294, 588, 3000, 2000}, type);
    ASSERT_TRUE(grid->SetRows(3));
    ASSERT_TRUE(grid->SetCols(2));
    ASSERT_TRUE(grid->SetFixedCols(0));
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 2; ++c) ASSERT_TRUE(grid->SetTextMatrix(r, c, CellText(r, c)));
    }
    ASSERT_TRUE(grid->Let(u"ColAlignment", Index(0), Variant(int16_t{1})));  // left
    ASSERT_TRUE(grid->SetRow(1));
    ASSERT_TRUE(grid->SetCol(0));
    ASSERT_TRUE(grid->Let(u"CellAlignment", Variant(int16_t{7})));  // right
    ASSERT_TRUE(grid->Let(u"CellFontStrikeThrough", Variant(true)));
    ASSERT_TRUE(grid->SetRow(2));
    ASSERT_TRUE(grid->Let(u"CellAlignment", Variant(int16_t{9})));
    env.Walk();
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 2; ++c) ASSERT_EQ(CellsNamed(CellText(r, c)).size(), 1u);
    }
    const bool vs = type == u"VSFlexGrid";
    const TextItem own = CellsNamed(CellText(1, 0))[0].text;
    EXPECT_EQ(own.CaptionAlign, vs ? 1 : 0);
    EXPECT_TRUE(own.Strikethrough);
    EXPECT_EQ(CellsNamed(CellText(2, 0))[0].text.CaptionAlign, 0);
    EXPECT_FALSE(CellsNamed(CellText(2, 0))[0].text.Strikethrough);
  }
}

// One framed text per cell at the grid's place, with the grid's font, the
// fixed row's colours and each column's width; the next control starts below
// the grid.
TEST(FlexGridRenderer, CellsOfAShortGrid) {
  GridEnv env;
  auto grid = env.AddGrid(3, 2, 1470);
  grid->font()->set_spec(platform::FontSpec{u"Arial", 10.0f});
  ASSERT_TRUE(grid->Let(u"ForeColorFixed", Variant(0x0000FF)));
  ASSERT_TRUE(grid->Let(u"BackColorFixed", Variant(0x00FFFF)));
  ASSERT_TRUE(grid->Let(u"BackColor", Variant(0xFFFFFF)));
  ASSERT_TRUE(grid->SetRow(2) && grid->SetCol(1));
  ASSERT_TRUE(grid->Let(u"CellBackColor", Variant(0x00FF00)));
  ASSERT_TRUE(grid->Let(u"CellFontBold", Variant(true)));
  ASSERT_TRUE(grid->SetTextMatrix(1, 1, u"12.5"));
  auto below = env.form->Add<platform::forms::Label>(u"Below", {294, 1000, 1000, 300});
  below->set_caption(u"below");
  auto job = env.Walk();

  const auto cells = PrintedCells();
  ASSERT_EQ(cells.size(), 7u);  // six cells and the label
  const int32_t x = NearestInt(294 / kTpp + job->LeftMarginPx);
  const int32_t y = NearestInt(588 / kTpp) + job->TopMarginPx;
  const int32_t row_h = NearestInt(grid->row_height(0) / kTpp + 3) - 3;
  const int32_t cell_w = NearestInt(1470 / kTpp * 0.98);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 2; ++c) {
      const TextItem& t = cells[static_cast<size_t>(r * 2 + c)].text;
      SCOPED_TRACE(r * 2 + c);
      EXPECT_EQ(t.Left, NearestInt((x + c * cell_w) * kTpp + 5));
      EXPECT_EQ(t.Top, NearestInt((y + r * row_h) * kTpp));
      EXPECT_EQ(t.Width, NearestInt(cell_w * kTpp));
      EXPECT_EQ(t.Height, NearestInt(row_h * kTpp));
      EXPECT_EQ(Module().Store.FontNames()[static_cast<size_t>(t.FontName)], u"Arial");
      EXPECT_DOUBLE_EQ(t.FontSize, 10.0);
      EXPECT_EQ(t.Frame, 1);
      EXPECT_EQ(t.ForeColor,
                r == 0 ? 0x0000FF : ResolveSysColor(platform::forms::kColorWindowText));
    }
  }
  EXPECT_EQ(cells[0].text.BackColor, 0x00FFFF);
  EXPECT_EQ(cells[3].text.Caption, u"12.5");
  EXPECT_EQ(cells[3].text.CaptionAlign, 1);  // general alignment: numbers to the right
  EXPECT_EQ(cells[2].text.CaptionAlign, 0);
  EXPECT_EQ(cells[4].text.BackColor, 0xFFFFFF);
  EXPECT_EQ(cells[5].text.BackColor, 0x00FF00);
  EXPECT_TRUE(cells[5].text.Bold);
  EXPECT_EQ(cells[5].text.Weight, 700);
  // The label below the grid starts below its last row.
  EXPECT_EQ(cells[6].text.Caption, u"below");
  EXPECT_GE(cells[6].text.Top, cells[5].text.Top + cells[5].text.Height);
  // The grid is left as it was.
  EXPECT_EQ(grid->row(), 2);
  EXPECT_EQ(grid->col(), 1);
}

// A page break with two fixed rows: with RepeatHeader every later page starts
// with rows 0 and 1 and then the row that did not fit; without it the page
// simply goes on. Either way every data row is printed once.
TEST(FlexGridRenderer, PageBreaksRepeatTheFixedRowsWhenAsked) {
  for (const bool repeat : {true, false}) {
    SCOPED_TRACE(repeat ? "RepeatHeader on" : "off");
    GridEnv env;
    auto grid = env.AddGrid(150, 2, 1470);
    ASSERT_TRUE(grid->SetFixedRows(2));
    env.pagora->SetRepeatHeader(repeat);
    env.Walk();
    ASSERT_GE(Module().Store.PageCount(), 3);
    std::map<int, std::vector<std::u16string>> by_page;
    for (const PrintedCell& c : PrintedCells()) by_page[c.page].push_back(c.text.Caption);
    for (int r = 2; r < 150; ++r) EXPECT_EQ(CellsNamed(CellText(r, 0)).size(), 1u) << r;
    for (const auto& [page, captions] : by_page) {
      if (page == 0) continue;
      if (repeat) {
        ASSERT_GE(captions.size(), 6u);
        EXPECT_EQ(captions[0], CellText(0, 0));
        EXPECT_EQ(captions[2], CellText(1, 0));
        EXPECT_NE(captions[4].substr(0, 2), u"r0");
      } else {
        EXPECT_NE(captions[0], CellText(0, 0));
      }
    }
    EXPECT_EQ(CellsNamed(CellText(0, 1)).size(),
              repeat ? static_cast<size_t>(Module().Store.PageCount()) : 1u);
  }
}

// Wide grids: which columns form each strip and where each strip starts.
TEST(FlexGridRenderer, WideGridsFollowGridToFit) {
  struct Case {
    ToFit fit;
    std::vector<int> strip_starts;  // first column of each strip
  };
  // Ten columns of 1470 twips (100 layout pixels and an allowance each): six
  // fit beside the margins of an A4 page, the other four form the second
  // strip.
  const Case cases[] = {{ToFit::Split, {0, 6}},
                        {ToFit::SplitNewPage, {0, 6}},
                        {ToFit::None, {0}},
                        {ToFit::Shrink, {0}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.fit));
    GridEnv env;
    env.AddGrid(4, 10, 1470);
    env.pagora->SetGridToFit(k.fit);
    auto job = env.Walk();
    const int32_t x = NearestInt(294 / kTpp + job->LeftMarginPx);
    // Which columns print, and whether all four rows print in each.
    std::vector<int> printed;
    for (int c = 0; c < 10; ++c) {
      const auto found = CellsNamed(CellText(0, c));
      if (found.empty()) continue;
      printed.push_back(c);
      for (int r = 1; r < 4; ++r) EXPECT_EQ(CellsNamed(CellText(r, c)).size(), 1u);
    }
    if (k.fit == ToFit::None) {
      // Cut at the right margin: the columns that fit, nothing after them.
      const auto last = CellsNamed(CellText(0, printed.back()))[0].text;
      EXPECT_LE(last.Left + last.Width, NearestInt((810 - job->RightMarginPx) * kTpp + 5));
      EXPECT_LT(printed.size(), 10u);
      continue;
    }
    EXPECT_EQ(printed.size(), 10u);
    for (size_t s = 0; s < k.strip_starts.size(); ++s) {
      const TextItem first = CellsNamed(CellText(0, k.strip_starts[s]))[0].text;
      EXPECT_EQ(first.Left, NearestInt(x * kTpp + 5)) << "strip " << s;
    }
    if (k.fit == ToFit::Shrink) {
      const TextItem last = CellsNamed(CellText(0, 9))[0].text;
      EXPECT_LE(last.Left + last.Width, NearestInt((810 - job->RightMarginPx) * kTpp));
      EXPECT_LT(last.FontSize, 8.25);
      EXPECT_EQ(PageOf(3, 9), 0);
    } else {
      // The second strip starts two rows below the first strip's last row,
      // or at the top of a new page.
      const TextItem end_of_first = CellsNamed(CellText(3, 0))[0].text;
      const TextItem second = CellsNamed(CellText(0, 6))[0].text;
      const int32_t row_h = NearestInt(240 / kTpp + 3) - 3;
      if (k.fit == ToFit::Split) {
        EXPECT_EQ(PageOf(0, 6), 0);
        EXPECT_EQ(second.Top, NearestInt((NearestInt(end_of_first.Top / kTpp) + 3 * row_h) * kTpp));
      } else {
        EXPECT_EQ(PageOf(0, 6), 1);
        EXPECT_EQ(second.Top, NearestInt(job->TopMarginPx * kTpp));
      }
    }
  }
}

// KeyColumns repeats the first columns at the left of every later strip, in
// each row; the later strip's own columns follow them, and fewer of them fit.
TEST(FlexGridRenderer, KeyColumnsLeadEveryLaterStrip) {
  GridEnv env;
  env.AddGrid(4, 10, 1470);
  env.pagora->SetKeyColumns(2);
  auto job = env.Walk();
  const int32_t x = NearestInt(NearestInt(294 / kTpp + job->LeftMarginPx) * kTpp + 5);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 10; ++c) {
      EXPECT_EQ(CellsNamed(CellText(r, c)).size(), c < 2 ? 2u : 1u) << r << "," << c;
    }
    const TextItem key0 = CellsNamed(CellText(r, 0))[1].text;
    const TextItem key1 = CellsNamed(CellText(r, 1))[1].text;
    const TextItem own = CellsNamed(CellText(r, 6))[0].text;
    EXPECT_EQ(key0.Left, x);
    EXPECT_EQ(key1.Left, key0.Left + key0.Width);
    EXPECT_EQ(own.Left, key1.Left + key1.Width);
    EXPECT_EQ(own.Top, key0.Top);
  }
  // Six columns fit a strip: the second strip holds two keys and four of its
  // own, 6 to 9.
  EXPECT_EQ(PageOf(0, 9), 0);
  EXPECT_EQ(CellsNamed(CellText(0, 9))[0].text.Top, CellsNamed(CellText(0, 6))[0].text.Top);
}

// A strip whose first column alone is wider than the page still prints that
// column, cut at the margin, and the job goes on to the next strip.
TEST(FlexGridRenderer, AColumnWiderThanThePageStillMakesProgress) {
  for (const ToFit fit : {ToFit::Split, ToFit::SplitNewPage}) {
    GridEnv env;
    auto grid = env.AddGrid(3, 3, 1470);
    ASSERT_TRUE(grid->SetColWidth(1, 20000));
    env.pagora->SetGridToFit(fit);
    auto job = env.Walk();
    for (int c = 0; c < 3; ++c) EXPECT_EQ(CellsNamed(CellText(2, c)).size(), 1u) << c;
    const TextItem wide = CellsNamed(CellText(0, 1))[0].text;
    EXPECT_LE(wide.Left + wide.Width, NearestInt((810 - job->RightMarginPx) * kTpp + 5));
  }
}

// Hidden rows and columns take no space and print nothing; a hidden last row
// still ends its strip, so the second strip is printed.
TEST(FlexGridRenderer, HiddenRowsAndColumns) {
  GridEnv env;
  auto grid = env.AddGrid(5, 10, 1470);
  ASSERT_TRUE(grid->SetRowHeight(2, 0));
  ASSERT_TRUE(grid->SetRowHeight(4, 0));
  ASSERT_TRUE(grid->SetColWidth(1, 0));
  env.Walk();
  for (int c = 0; c < 10; ++c) {
    EXPECT_TRUE(CellsNamed(CellText(2, c)).empty());
    EXPECT_TRUE(CellsNamed(CellText(4, c)).empty());
  }
  for (int r = 0; r < 5; ++r) EXPECT_TRUE(CellsNamed(CellText(r, 1)).empty());
  const TextItem c0 = CellsNamed(CellText(1, 0))[0].text;
  const TextItem c2 = CellsNamed(CellText(1, 2))[0].text;
  const TextItem r3 = CellsNamed(CellText(3, 0))[0].text;
  EXPECT_EQ(c2.Left, c0.Left + c0.Width);            // column 1 takes no space
  EXPECT_EQ(r3.Top, c0.Top + c0.Height);             // nor does row 2
  EXPECT_EQ(CellsNamed(CellText(3, 9)).size(), 1u);  // the second strip
}

// Empty rows inside the data print; the trailing empty rows do not; every
// strip prints the same rows.
TEST(FlexGridRenderer, OnlyTrailingEmptyRowsAreLeftOut) {
  GridEnv env;
  auto grid = env.AddGrid(9, 10, 1470);
  for (int r : {3, 6, 7, 8}) {
    for (int c = 0; c < 10; ++c) ASSERT_TRUE(grid->SetTextMatrix(r, c, u""));
  }
  // Row 5 holds text only in the second strip's columns.
  for (int c = 0; c < 6; ++c) ASSERT_TRUE(grid->SetTextMatrix(5, c, u""));
  env.Walk();
  int rows_in_first = 0, rows_in_second = 0;
  for (const PrintedCell& c : PrintedCells()) {
    if (c.text.Left == CellsNamed(CellText(0, 0))[0].text.Left) {
      ++(c.text.Top < CellsNamed(CellText(0, 6))[0].text.Top ? rows_in_first : rows_in_second);
    }
  }
  EXPECT_EQ(rows_in_first, 6);  // rows 0 to 5, the empty rows 3 and 5 included
  EXPECT_EQ(rows_in_second, 6);
  EXPECT_EQ(CellsNamed(CellText(5, 8)).size(), 1u);
}

// A grid sized to millions of rows with a few filled prints those few on
// one page, without reading the empty rows.
TEST(FlexGridRenderer, MillionsOfEmptyRowsAfterTheContentCostNothing) {
  GridEnv env;
  auto grid = env.AddGrid(3, 2, 1470);
  ASSERT_TRUE(grid->SetRows(24'999'999));
  env.Walk();
  EXPECT_EQ(PrintedCells().size(), 6u);
  EXPECT_EQ(PageOf(2, 1), 0);
  EXPECT_EQ(Module().Store.PageCount(), 1);
}

TEST(FlexGridRenderer, RightToLeftLaysColumnsFromTheRight) {
  GridEnv env;
  auto grid = env.AddGrid(2, 3, 1470);
  ASSERT_TRUE(grid->Let(u"RightToLeft", Variant(true)));
  auto job = env.Walk();
  const TextItem c0 = CellsNamed(CellText(0, 0))[0].text;
  const TextItem c1 = CellsNamed(CellText(0, 1))[0].text;
  const int32_t right = 810 - (job->RightMarginPx + job->LeftMarginPx);
  const int32_t cell_w = NearestInt(1470 / kTpp * 0.98);
  EXPECT_EQ(c0.Left, NearestInt((right - cell_w) * kTpp + 5));
  EXPECT_EQ(c1.Left, NearestInt((right - 2 * cell_w) * kTpp + 5));
}

// GridLinesOK off frames nothing; a monochrome job prints black text on the
// cells' own backgrounds.
TEST(FlexGridRenderer, GridLinesAndMonochrome) {
  GridEnv env;
  auto grid = env.AddGrid(3, 2, 1470);
  ASSERT_TRUE(grid->Let(u"ForeColor", Variant(0x0000FF)));
  ASSERT_TRUE(grid->Let(u"BackColor", Variant(0x00FF00)));
  env.pagora->SetGridLinesOK(false);
  env.pagora->SetPrViewMonochrome(true);
  env.Walk();
  const auto cells = PrintedCells();
  ASSERT_EQ(cells.size(), 6u);
  for (const PrintedCell& c : cells) {
    EXPECT_EQ(c.text.Frame, 0);
    EXPECT_EQ(c.text.ForeColor, 0);
  }
  EXPECT_EQ(cells[4].text.BackColor, 0x00FF00);
}

// The zoom places the grid as it places every control; Shrink scales only
// the grid's own cells.
TEST(FlexGridRenderer, ZoomPlacesTheGridAndShrinkKeepsItsPlace) {
  for (const int16_t zoom : {50, 100, 200}) {
    SCOPED_TRACE(zoom);
    GridEnv env;
    env.AddGrid(2, 10, 1470, 1470);
    env.pagora->SetZoom(zoom);
    env.pagora->SetGridToFit(ToFit::Shrink);
    auto job = env.Walk();
    const TextItem first = CellsNamed(CellText(0, 0))[0].text;
    EXPECT_EQ(first.Left,
              NearestInt(NearestInt(1470 / kTpp * job->ZoomFactor + job->LeftMarginPx) * kTpp + 5));
    const TextItem last = CellsNamed(CellText(0, 9))[0].text;
    EXPECT_LE(last.Left + last.Width, NearestInt((810 - job->RightMarginPx) * kTpp + 5));
  }
}

// Shrink takes the page width over the grid's right end and an allowance,
// PagePixelWidth / (X + W + RightMarginPx + 44), where the grid fits with it
// (a grid at the left margin); a grid standing far to the right would still
// run past the margin with that factor and gets the factor that fits it.
TEST(FlexGridRenderer, ShrinkKeepsTheClassicFactorWhereItFits) {
  struct Case {
    int32_t left;  // twips
    bool classic;
  };
  for (const Case k : {Case{294, true}, Case{5880, false}}) {
    SCOPED_TRACE(k.left);
    GridEnv env;
    env.AddGrid(2, 10, 1470, k.left);
    env.pagora->SetGridToFit(ToFit::Shrink);
    auto job = env.Walk();
    const int32_t x = NearestInt(k.left / kTpp + job->LeftMarginPx);
    const int32_t w = 10 * NearestInt(1470 / kTpp);
    const double classic = 810.0 / (x + w + job->RightMarginPx + 44);
    const double fitting = (810.0 - x - job->RightMarginPx - 44) / w;
    const TextItem cell = CellsNamed(CellText(0, 0))[0].text;
    EXPECT_EQ(cell.Width, NearestInt(NearestInt(1470 / kTpp * (k.classic ? classic : fitting) *
                                                0.98) * kTpp));
    const TextItem last = CellsNamed(CellText(0, 9))[0].text;
    EXPECT_LE(last.Left + last.Width, NearestInt((810 - job->RightMarginPx) * kTpp + 5));
  }
}

// Stopping at ToPage inside the grid leaves its current cell and scroll as
// they were.
TEST(FlexGridRenderer, AStoppedJobLeavesTheGridAsItWas) {
  GridEnv env;
  auto grid = env.AddGrid(300, 2, 1470);
  ASSERT_TRUE(grid->SetRow(17) && grid->SetCol(1));
  ASSERT_TRUE(grid->Let(u"TopRow", Variant(9)));
  env.pagora->SetToPage(1);
  env.Walk();
  EXPECT_EQ(Module().Store.PageCount(), 1);
  EXPECT_EQ(grid->row(), 17);
  EXPECT_EQ(grid->col(), 1);
  EXPECT_EQ(grid->top_row(), 9);
  EXPECT_EQ(PageOf(299, 0), -1);
}

// The stop button pressed while a long grid prints ends the grid at that row
// and leaves its current cell as it was.
TEST(FlexGridRenderer, TheStopButtonEndsTheGrid) {
  GridEnv env;
  auto grid = env.AddGrid(2000, 2, 1470);
  ASSERT_TRUE(grid->SetRow(11) && grid->SetCol(1));
  env.ui().set_tick_step(1000);  // every row is due a yield
  env.ui().AtYield(40, [] { Interin::Instance().ClickStoper(); });
  env.Walk();
  EXPECT_TRUE(Module().Job.JobAborted);
  const auto printed = [](const std::u16string& caption) {
    const auto& texts = Module().Store.TextItems();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const TextItem& t) { return t.Caption == caption; });
  };
  EXPECT_TRUE(printed(CellText(5, 0)));
  EXPECT_FALSE(printed(CellText(1999, 0)));
  EXPECT_EQ(grid->row(), 11);
  EXPECT_EQ(grid->col(), 1);
}

}  // namespace
}  // namespace newprev
