#include "NewPrev/renderers/print_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../job/job_fixture.h"
#include "../job/pdf_output.h"
#include "NewPrev/renderers/renderers.h"
#include "platform/forms/flex_grid.h"
#include "platform/forms/list_view.h"
#include "../renderers/grid_fixture.h"
#include "platform/host/text.h"

namespace newprev {
namespace {

using platform::Variant;
using platform::forms::Frame;
using platform::forms::Label;
using platform::forms::SystemColor;

constexpr double kTpp = 14.7;

const TextItem* TextWithCaption(const std::u16string& caption) {
  for (const TextItem& t : Module().Store.TextItems()) {
    if (t.Caption == caption) return &t;
  }
  return nullptr;
}

TEST(PrintFrameTest, BorderAndCaptionAtTheFramesPlaceWithItsControlsInside) {
  struct Case {
    const char* name;
    int16_t zoom;
    bool monochrome;
    int16_t border_style;
    int32_t fore;
    int32_t expected_fore;
    int32_t expected_back;
    int32_t expected_border;
  };
  const Case cases[] = {
      {"colour", 100, false, 1, 0x800000, 0x800000, 0xFFFFFF, 0x404040},
      {"system text colour", 100, false, 1, SystemColor(18), 0, 0xFFFFFF, 0x404040},
      // A white caption keeps the frame's own background, so it stays readable.
      {"white caption", 100, false, 1, 0xFFFFFF, 0xFFFFFF, 0x404040, 0x404040},
      {"monochrome white caption", 100, true, 1, 0xFFFFFF, 0, 0xFFFFFF, 0},
      {"zoom 200", 200, false, 1, 0, 0, 0xFFFFFF, 0x404040},
      {"no border", 100, false, 0, 0, 0, 0xFFFFFF, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::JobFixture f;
    f.pagora->SetRightOffset(0);
    f.pagora->SetZoom(c.zoom);
    f.pagora->SetPrViewMonochrome(c.monochrome);
    auto frame = f.form->Add<Frame>(u"Frame1", {1470, 1470, 4410, 2940});
    ASSERT_TRUE(frame->Let(u"Caption", Variant(u"Delivery address")));
    ASSERT_TRUE(frame->Let(u"BorderStyle", Variant(c.border_style)));
    ASSERT_TRUE(frame->Let(u"ForeColor", Variant(c.fore)));
    ASSERT_TRUE(frame->Let(u"BackColor", Variant(int32_t{0x404040})));
    auto inside = frame->Add<Label>(u"Street", {147, 735, 2940, 300});
    ASSERT_TRUE(inside->Let(u"Caption", Variant(u"1 Mill Road")));

    const auto job = f.Walk();
    ASSERT_FALSE(Module().Job.JobAborted);
    const double z = c.zoom / 100.0;
    const double left = 1470 / kTpp * z + job->LeftMarginPx;
    const double top = platform::RoundToInt32(1470 / kTpp * z + job->TopMarginPx);

    const TextItem* caption = TextWithCaption(u"Delivery address");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->Top, platform::RoundToInt32(top * kTpp));
    EXPECT_NEAR(caption->Left / kTpp, left + 6 * z, 0.5);
    EXPECT_EQ(caption->ForeColor, c.expected_fore);
    EXPECT_EQ(caption->BackColor, c.expected_back);
    EXPECT_FALSE(caption->Transparent);
    EXPECT_DOUBLE_EQ(caption->FontSize, 8.25 * z);

    const auto& shapes = Module().Store.ShapeItems();
    const TextItem* street = TextWithCaption(u"1 Mill Road");
    ASSERT_TRUE(street);
    if (c.expected_border < 0) {
      EXPECT_TRUE(shapes.empty());
      continue;
    }
    ASSERT_EQ(shapes.size(), 1u);
    const ShapeItem& border = shapes[0];
    EXPECT_NEAR(border.Left, left, 1e-3);
    EXPECT_FLOAT_EQ(border.Width, static_cast<float>(300 * z));
    // The border runs through the caption's line and ends at the frame's
    // bottom.
    const double caption_mid = (caption->Top + caption->Height / 2.0) / kTpp;
    EXPECT_NEAR(border.Top, caption_mid, 1.0);
    EXPECT_NEAR(border.Top + border.Height, top + 200 * z, 1e-3);
    EXPECT_FLOAT_EQ(border.FillStyle, 1.0f);  // hollow
    EXPECT_EQ(border.BorderColor, c.expected_border);
    // The control inside the frame prints inside its border.
    EXPECT_GT(street->Left / kTpp, border.Left);
    EXPECT_GT(street->Top / kTpp, border.Top);
    EXPECT_LT((street->Top + street->Height) / kTpp, border.Top + border.Height);
  }
}

// A frame taller than the rest of the page: its border stops at the foot
// margin, and the controls inside that do not fit continue on the next page.
TEST(PrintFrameTest, BorderStopsAtTheFootMargin) {
  testing::JobFixture f;
  f.pagora->SetRightOffset(0);
  auto job = f.MakeJob();
  const int32_t page_height = platform::RoundToInt32(*f.printer().Height() / kTpp);
  const int32_t top_twips =
      platform::RoundToInt32((page_height - job->FootMarginPx - job->TopMarginPx - 200) * kTpp);
  auto frame = f.form->Add<Frame>(u"Tall", {1470, top_twips, 4410, 14700});
  ASSERT_TRUE(frame->Let(u"Caption", Variant(u"Tall frame")));
  frame->Add<Label>(u"Last", {147, 13000, 2940, 300});
  f.Walk();
  ASSERT_EQ(Module().Store.ShapeItemCount(), 1);
  const ShapeItem& border = Module().Store.ShapeItems()[0];
  EXPECT_NEAR(border.Top + border.Height, page_height - job->FootMarginPx, 1e-3);
  EXPECT_EQ(Module().Store.PageCount(), 2);
  ASSERT_TRUE(TextWithCaption(u"Last"));
}

TEST(PrintFrameTest, OnARightToLeftFormTheCaptionStandsAtTheRightEnd) {
  testing::JobFixture f;
  f.pagora->SetRightOffset(0);
  f.form->set_right_to_left(true);
  auto frame = f.form->Add<Frame>(u"Frame1", {1470, 1470, 4410, 2940});
  ASSERT_TRUE(frame->Let(u"Caption", Variant(u"Heading")));
  const auto job = f.Walk();
  const TextItem* caption = TextWithCaption(u"Heading");
  ASSERT_TRUE(caption);
  const double right = 1470 / kTpp + job->LeftMarginPx + 300;
  EXPECT_NEAR((caption->Left + caption->Width) / kTpp, right - 6, 1.0);
  EXPECT_EQ(caption->CaptionAlign, 1);
}

TEST(PrintFrameTest, RegisteredAndItsCaptionReachesThePdf) {
  RendererSet set;
  RegisterRenderers(set);
  EXPECT_EQ(set.PrintFrame, &PrintFrame);

  if (!testing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const auto pdf = (testing::PdfTestDir("frame") / "frame.pdf").string();
  std::filesystem::remove(pdf);
  testing::JobFixture f;
  testing::PdfPrinters printers(platform::FromUtf8(pdf));
  platform::testing::ScopedPrinters installed(printers);
  auto frame = f.form->Add<Frame>(u"Frame1", {1470, 1470, 4410, 2940});
  ASSERT_TRUE(frame->Let(u"Caption", Variant(u"Section heading")));
  ASSERT_TRUE(
      frame->Add<Label>(u"Inside", {147, 735, 2940, 300})->Let(u"Caption", Variant(u"Inside")));
  EXPECT_FALSE(f.pagora->LVPrint());
  const std::string text = testing::PdfLayoutText(pdf);
  const size_t heading = text.find("Section heading");
  ASSERT_NE(heading, std::string::npos);
  EXPECT_GT(text.find("Inside"), heading);
}

}  // namespace
}  // namespace newprev

namespace newprev {
namespace {

using platform::forms::FlexGrid;
using platform::forms::ListView;

// The frame's border record: the one shape of the job's stored pages that is
// not the page decoration's.
const ShapeItem* FrameBorder() {
  const PageStore& store = Module().Store;
  return store.ShapeItemCount() == 0 ? nullptr : &store.ShapeItems().front();
}

// A frame beside a list that flows over pages keeps its controls: they print
// at their place inside the frame on its page, not after the list.
TEST(FrameGroupTest, AFramesControlsStayInItBesideAFlowingList) {
  testing::JobFixture f;
  auto frame = f.form->Add<Frame>(u"Details", {5000, 300, 3500, 1800});
  ASSERT_TRUE(frame->Let(u"Caption", Variant(u"Details")));
  auto name = frame->Add<Label>(u"Name", {200, 400, 3000, 255});
  name->set_caption(u"Part name");
  auto lv = f.form->Add<ListView>(u"Parts", {240, 400, 4500, 1500});
  lv->AddColumn(u"Part", 2000, 0);
  for (int i = 1; i <= 120; ++i) lv->AddItem(u"Part " + testing::Num(i), {});
  auto below = f.form->Add<Label>(u"Below", {5000, 2300, 3000, 255});
  below->set_caption(u"Below the frame");
  f.Walk();
  ASSERT_GE(Module().Store.PageCount(), 2);
  const TextItem* caption = TextWithCaption(u"Details");
  const TextItem* label = TextWithCaption(u"Part name");
  const TextItem* heading = TextWithCaption(u"Part");
  ASSERT_TRUE(caption && label && heading);
  // On the frame's page, 400 twips below the frame's top.
  EXPECT_NEAR(label->Top - caption->Top, 400, 15);
  // Beside the list: the list starts 100 twips below the frame's top.
  EXPECT_NEAR(heading->Top - caption->Top, 100, 15);
  const ShapeItem* border = FrameBorder();
  ASSERT_TRUE(border);
  EXPECT_LE(border->Top * kTpp, label->Top);
  EXPECT_GE((border->Top + border->Height) * kTpp, label->Top + label->Height);
  // The label below the frame still follows the list's end (it stands
  // beside the list on the form, below its bottom).
  const TextItem* after = TextWithCaption(u"Below the frame");
  ASSERT_TRUE(after);
  size_t page_of_after = 0;
  for (int16_t p = 0; p < Module().Store.PageCount(); ++p) {
    for (const PageItem& item : Module().Store.ItemsOfPage(p)) {
      if (item.Kind == ItemText && &Module().Store.TextItems()[static_cast<size_t>(item.Index)] ==
                                       after) {
        page_of_after = static_cast<size_t>(p);
      }
    }
  }
  EXPECT_GE(page_of_after, 1u);
}

// A grid in a frame that splits into strips prints them on the page, and the
// frame's border grows to enclose them; what lies below the frame moves down
// by as much.
TEST(FrameGroupTest, TheBorderEnclosesTheStripsOfAGridInside) {
  testing::JobFixture f;
  auto frame = f.form->Add<Frame>(u"Box", {240, 300, 4000, 1500});
  auto grid = frame->Add<FlexGrid>(u"Wide", {120, 300, 3700, 1000});
  ASSERT_TRUE(grid->SetRows(3));
  ASSERT_TRUE(grid->SetCols(8));
  ASSERT_TRUE(grid->SetFixedCols(0));
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 8; ++c) {
      ASSERT_TRUE(grid->SetTextMatrix(r, c, u"r" + testing::Num(r) + u"c" + testing::Num(c)));
    }
  }
  for (int c = 0; c < 8; ++c) ASSERT_TRUE(grid->SetColWidth(c, 1600));
  auto below = f.form->Add<Label>(u"End", {240, 2000, 3000, 255});
  below->set_caption(u"End of form");
  auto job = f.Walk();
  ASSERT_EQ(Module().Store.PageCount(), 1);
  int32_t right = 0, bottom = 0;
  for (const TextItem& t : Module().Store.TextItems()) {
    if (t.Caption.size() == 4 && t.Caption[0] == u'r') {
      right = std::max(right, t.Left + t.Width);
      bottom = std::max(bottom, t.Top + t.Height);
    }
  }
  const ShapeItem* border = FrameBorder();
  ASSERT_TRUE(border);
  EXPECT_GE((border->Left + border->Width) * kTpp, right);
  EXPECT_GE((border->Top + border->Height) * kTpp, bottom);
  EXPECT_LE(border->Left + border->Width, 810 - job->RightMarginPx);
  const TextItem* end = TextWithCaption(u"End of form");
  ASSERT_TRUE(end);
  EXPECT_GT(end->Top, (border->Top + border->Height) * kTpp);
}

}  // namespace
}  // namespace newprev
