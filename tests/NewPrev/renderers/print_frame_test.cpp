#include "NewPrev/renderers/print_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../job/job_fixture.h"
#include "../job/pdf_output.h"
#include "NewPrev/renderers/renderers.h"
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
