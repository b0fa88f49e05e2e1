#include "NewPrev/renderers/print_list_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "../job/job_fixture.h"
#include "grid_fixture.h"
#include "platform/forms/list_view.h"

namespace newprev {
namespace {

using platform::forms::ListView;
using testing::CellsNamed;
using testing::NearestInt;
using testing::Num;
using testing::PrintedCell;
using testing::PrintedCells;

constexpr double kTpp = 14.7;

std::u16string ItemText(int i, int c) { return u"i" + Num(i) + u"c" + Num(c); }

class ListViewEnv : public testing::JobFixture {
 public:
  // Column c is headed "Hc" and `width` twips wide; item i shows "iIcC".
  std::shared_ptr<ListView> AddList(int items, int cols, int32_t width) {
    auto lv = form->Add<ListView>(u"Lv1", {294, 588, 6000, 3000});
    for (int c = 1; c <= cols; ++c) lv->AddColumn(u"H" + Num(c), width, c == 2 ? 1 : 0);
    for (int i = 1; i <= items; ++i) {
      std::vector<std::u16string> subs;
      for (int c = 2; c <= cols; ++c) subs.push_back(ItemText(i, c));
      lv->AddItem(ItemText(i, 1), subs);
    }
    return lv;
  }
};

int RowHeight(float points = 8.25f, double zoom = 1.0) { return NearestInt(points * zoom * 2.121); }

TEST(ListViewRenderer, Registered) { EXPECT_EQ(DefaultRenderers().PrintListView, &PrintListView); }

// A hundred items over three pages: every page starts with the heading row
// (silver, black text), every item is printed once, in order, at the list's
// place, with the list's colours and font.
TEST(ListViewRenderer, ItemsFlowOverPagesUnderTheHeadingRow) {
  ListViewEnv env;
  auto lv = env.AddList(100, 3, 1470);
  lv->set_back_color(0x00FFFF);
  lv->set_fore_color(0x0000FF);
  lv->font()->set_spec(platform::FontSpec{u"Arial", 12.0f, true});
  auto job = env.Walk();
  ASSERT_EQ(Module().Store.PageCount(), 3);
  std::map<int, std::vector<PrintedCell>> by_page;
  for (const PrintedCell& c : PrintedCells()) by_page[c.page].push_back(c);
  ASSERT_EQ(by_page.size(), 3u);
  for (const auto& [page, cells] : by_page) {
    SCOPED_TRACE(page);
    ASSERT_GE(cells.size(), 6u);
    for (int c = 0; c < 3; ++c) {
      const TextItem& h = cells[static_cast<size_t>(c)].text;
      EXPECT_EQ(h.Caption, u"H" + Num(c + 1));
      EXPECT_EQ(h.BackColor, 0xC0C0C0);
      EXPECT_EQ(h.ForeColor, 0);
    }
  }
  for (int i = 1; i <= 100; ++i) ASSERT_EQ(CellsNamed(ItemText(i, 3)).size(), 1u) << i;
  const TextItem first = CellsNamed(ItemText(1, 1))[0].text;
  const TextItem heading = CellsNamed(u"H1")[0].text;
  const int32_t x = NearestInt(294 / kTpp + job->LeftMarginPx);
  EXPECT_EQ(heading.Left, NearestInt(x * kTpp + 5));
  EXPECT_EQ(heading.Top, NearestInt((NearestInt(588 / kTpp) + job->TopMarginPx) * kTpp));
  EXPECT_EQ(first.Top,
            NearestInt((NearestInt(588 / kTpp) + job->TopMarginPx + RowHeight(12)) * kTpp));
  EXPECT_EQ(first.Width, NearestInt(NearestInt(1470 / kTpp + 8) * kTpp));
  EXPECT_EQ(first.BackColor, 0x00FFFF);
  EXPECT_EQ(first.ForeColor, 0x0000FF);
  EXPECT_TRUE(first.Bold);
  EXPECT_DOUBLE_EQ(first.FontSize, 12.0);
  EXPECT_EQ(first.Frame, 1);
  EXPECT_EQ(CellsNamed(ItemText(1, 2))[0].text.CaptionAlign, 1);  // the column's alignment
  EXPECT_EQ(CellsNamed(u"H2")[0].text.CaptionAlign, 1);
}

// A monochrome job prints black on white, headings included; GridLinesOK off
// frames nothing; an empty list prints its heading row alone.
TEST(ListViewRenderer, MonochromeGridLinesAndEmptyLists) {
  {
    ListViewEnv env;
    auto lv = env.AddList(3, 2, 1470);
    lv->set_back_color(0x00FFFF);
    lv->set_fore_color(0x0000FF);
    env.pagora->SetPrViewMonochrome(true);
    env.pagora->SetGridLinesOK(false);
    env.Walk();
    const auto cells = PrintedCells();
    ASSERT_EQ(cells.size(), 8u);
    for (const PrintedCell& c : cells) {
      EXPECT_EQ(c.text.BackColor, 0xFFFFFF);
      EXPECT_EQ(c.text.ForeColor, 0);
      EXPECT_EQ(c.text.Frame, 0);
    }
  }
  {
    // An empty list prints its heading row, once.
    ListViewEnv env;
    env.AddList(0, 3, 1470);
    env.Walk();
    const auto cells = PrintedCells();
    ASSERT_EQ(cells.size(), 3u);
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(cells[static_cast<size_t>(c)].text.Caption, u"H" + Num(c + 1));
      EXPECT_EQ(cells[static_cast<size_t>(c)].text.BackColor, 0xC0C0C0);
    }
  }
  // Without columns there is nothing to head.
  ListViewEnv env;
  env.AddList(0, 0, 1470);
  env.Walk();
  EXPECT_TRUE(PrintedCells().empty());
}

// Wide lists: the columns of each strip and where each strip starts.
TEST(ListViewRenderer, WideListsFollowGridToFit) {
  for (const ToFit fit : {ToFit::Split, ToFit::SplitNewPage, ToFit::Shrink}) {
    SCOPED_TRACE(static_cast<int>(fit));
    ListViewEnv env;
    // Ten columns of 100 layout pixels: seven fit beside the margins.
    env.AddList(4, 10, 1470);
    env.pagora->SetGridToFit(fit);
    auto job = env.Walk();
    const int32_t x = NearestInt(294 / kTpp + job->LeftMarginPx);
    for (int i = 1; i <= 4; ++i) {
      for (int c = 1; c <= 10; ++c) EXPECT_EQ(CellsNamed(ItemText(i, c)).size(), 1u);
    }
    if (fit == ToFit::Shrink) {
      const TextItem last = CellsNamed(ItemText(1, 10))[0].text;
      EXPECT_LE(last.Left + last.Width, NearestInt((810 - job->RightMarginPx) * kTpp + 5));
      EXPECT_LT(last.FontSize, 8.25);
      EXPECT_EQ(CellsNamed(ItemText(1, 1))[0].text.Left, NearestInt(x * kTpp + 5));
      EXPECT_EQ(CellsNamed(u"H1").size(), 1u);
      continue;
    }
    const TextItem strip2 = CellsNamed(ItemText(1, 8))[0].text;
    EXPECT_EQ(strip2.Left, NearestInt(x * kTpp + 5));
    const TextItem last_of_first = CellsNamed(ItemText(4, 1))[0].text;
    // The second strip starts with its own heading row, two rows below the
    // first strip or at the top of a new page.
    ASSERT_EQ(CellsNamed(u"H8").size(), 1u);
    const TextItem heading = CellsNamed(u"H8")[0].text;
    EXPECT_EQ(strip2.Top, NearestInt((NearestInt(heading.Top / kTpp) + RowHeight()) * kTpp));
    if (fit == ToFit::Split) {
      EXPECT_EQ(heading.Top,
                NearestInt((NearestInt(last_of_first.Top / kTpp) + 3 * RowHeight()) * kTpp));
    } else {
      EXPECT_EQ(CellsNamed(u"H8")[0].page, 1);
      EXPECT_EQ(heading.Top, NearestInt(job->TopMarginPx * kTpp));
    }
  }
}

// With KeyColumns every later strip starts with the key columns again, left
// of its own; a list without items prints the headings of every strip.
TEST(ListViewRenderer, KeyColumnsLeadEveryLaterStrip) {
  for (const int items : {4, 0}) {
    SCOPED_TRACE(items);
    ListViewEnv env;
    env.AddList(items, 10, 1470);
    env.pagora->SetKeyColumns(1);
    auto job = env.Walk();
    const int32_t x = NearestInt(NearestInt(294 / kTpp + job->LeftMarginPx) * kTpp + 5);
    // Columns 1 to 7 fit beside the margins; the second strip, the key
    // column 1 and its own columns 8 to 10.
    const auto h1 = CellsNamed(u"H1");
    ASSERT_EQ(h1.size(), 2u);
    const auto h8 = CellsNamed(u"H8");
    ASSERT_EQ(h8.size(), 1u);
    EXPECT_EQ(h1[1].text.Left, x);
    EXPECT_EQ(h1[1].text.Top, h8[0].text.Top);
    EXPECT_EQ(h8[0].text.Left, h1[1].text.Left + h1[1].text.Width);
    EXPECT_EQ(CellsNamed(u"H2").size(), 1u);
    for (int i = 1; i <= items; ++i) {
      EXPECT_EQ(CellsNamed(ItemText(i, 1)).size(), 2u);
      EXPECT_EQ(CellsNamed(ItemText(i, 10)).size(), 1u);
      EXPECT_EQ(CellsNamed(ItemText(i, 1))[1].text.Top, CellsNamed(ItemText(i, 8))[0].text.Top);
    }
  }
}

// A heading wider than its column breaks onto a second line (inside the word
// when the word alone is too wide) and the heading row of the strip grows by
// a row; no letter is lost.
TEST(ListViewRenderer, AHeadingWiderThanItsColumnWraps) {
  ListViewEnv env;
  auto lv = env.form->Add<ListView>(u"Lv1", {294, 588, 6000, 3000});
  lv->AddColumn(u"Ονοματεπώνυμο", 500, 0);
  lv->AddColumn(u"Qty", 1000, 1);
  lv->AddItem(u"Παπαδόπουλος", {u"3"});
  env.Walk();
  ASSERT_EQ(CellsNamed(u"Qty").size(), 1u);
  const TextItem qty = CellsNamed(u"Qty")[0].text;
  const TextItem first = CellsNamed(u"Παπαδόπουλος")[0].text;
  std::optional<TextItem> name;
  for (const PrintedCell& c : PrintedCells()) {
    if (c.text.Caption.find(u'\n') != std::u16string::npos) name = c.text;
  }
  ASSERT_TRUE(name.has_value());
  const int lines = 1 + static_cast<int>(std::count(name->Caption.begin(), name->Caption.end(), u'\n'));
  EXPECT_GE(lines, 2);
  std::u16string letters = name->Caption;
  letters.erase(std::remove(letters.begin(), letters.end(), u'\n'), letters.end());
  EXPECT_EQ(letters, u"Ονοματεπώνυμο");
  EXPECT_TRUE(name->WordWrap);
  EXPECT_FALSE(qty.WordWrap);
  EXPECT_EQ(qty.Height, name->Height);  // the whole heading row grows
  EXPECT_EQ(name->Height, NearestInt(lines * RowHeight() * kTpp));
  EXPECT_EQ(first.Top, NearestInt((NearestInt(name->Top / kTpp) + lines * RowHeight()) * kTpp));
  EXPECT_EQ(first.Height, NearestInt(RowHeight() * kTpp));
}

// A column wider than the page still gets a strip of its own.
TEST(ListViewRenderer, AColumnWiderThanThePageStillMakesProgress) {
  ListViewEnv env;
  auto lv = env.AddList(2, 3, 1470);
  lv->columns()[1]->width = 20000;
  env.Walk();
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(CellsNamed(ItemText(2, c)).size(), 1u) << c;
}

}  // namespace
}  // namespace newprev
