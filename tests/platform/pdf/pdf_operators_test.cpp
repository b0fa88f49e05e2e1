// The operators the PDF printer writes for the commonest items, a table cell
// and a grid line: what each costs in the page's stream.

#include <gtest/gtest.h>

#include <string>

#include "platform/pdf/pdf_device_context.h"
#include "platform/pdf/pdf_document.h"
#include "platform/qt/application.h"

namespace platform::pdf {
namespace {

constexpr int32_t kDpi = 600;

int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class PdfOperatorsTest : public ::testing::Test {
 protected:
  PdfOperatorsTest() : dc_(kDpi, 4960, 7016) {
    platform::qt::EnsureApplication();
    dc_.BeginPage(&document_, 4960, 7016, 595, 842);
    dc_.SelectFont(Font{-69, 400, false, false, false, 0, u"Arial"});
  }
  PdfDocument document_;
  PdfDeviceContext dc_;
};

TEST_F(PdfOperatorsTest, ACellsCaptionInsideItsFilledBoxAddsNoFillAndNoClip) {
  const Rect box{100, 100, 1100, 200};
  dc_.SetBackColor(kWhite);
  ASSERT_TRUE(dc_.FillRect(box, Brush::Solid(kWhite)).ok());
  // The caption's own opaque rectangle lies inside the box just filled.
  ASSERT_TRUE(dc_.TextOut(112, 110, u"Quarterly figures", kTextOutOpaque | kTextOutClipped,
                          Rect{100, 100, 1090, 200})
                  .ok());
  const PageContent page = dc_.TakePage();
  EXPECT_EQ(CountOf(page.ops, " re\n"), 1) << page.ops;
  EXPECT_EQ(CountOf(page.ops, "W n"), 0) << page.ops;
  ASSERT_EQ(page.texts.size(), 1u);
  EXPECT_EQ(page.texts[0].text, u"Quarterly figures");
}

TEST_F(PdfOperatorsTest, FillsThatAreNotCoveredOrTextThatReachesItsEdgeKeepTheirOperators) {
  dc_.SetBackColor(kWhite);
  ASSERT_TRUE(dc_.FillRect(Rect{100, 100, 600, 200}, Brush::Solid(kWhite)).ok());
  // Wider than the box before it, and another colour inside it: both paint.
  ASSERT_TRUE(dc_.FillRect(Rect{100, 100, 700, 200}, Brush::Solid(kWhite)).ok());
  ASSERT_TRUE(dc_.FillRect(Rect{120, 120, 300, 180}, Brush::Solid(Rgb(255, 0, 0))).ok());
  // A text that runs past its clip rectangle is clipped.
  dc_.SetBackMode(BackgroundMode::Transparent);
  ASSERT_TRUE(dc_.TextOut(110, 110, u"A caption much too long for its box", kTextOutClipped,
                          Rect{100, 100, 400, 200})
                  .ok());
  // A box filled after a text is painted over it, even inside the box before.
  ASSERT_TRUE(dc_.FillRect(Rect{120, 120, 300, 180}, Brush::Solid(Rgb(255, 0, 0))).ok());
  const PageContent page = dc_.TakePage();
  EXPECT_EQ(CountOf(page.ops, " re\n"), 5) << page.ops;  // four fills and the clip
  EXPECT_EQ(CountOf(page.ops, "W n"), 1) << page.ops;
}

TEST(PdfNumbersTest, IntegersAndRealsAreWrittenAsTheStreamNeedsThem) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c :
       {Case{0, "0"}, Case{-7, "-7"}, Case{10, "10"}, Case{99, "99"}, Case{100, "100"},
        Case{-405, "-405"}, Case{1000, "1000"}, Case{9999, "9999"}, Case{10000, "10000"},
        Case{1234567, "1234567"}, Case{0.5, "0.5"}, Case{-0.125, "-0.125"}, Case{2.1004, "2.1"},
        Case{0.753, "0.753"}, Case{-1e-4, "0"}, Case{841.89, "841.89"}}) {
    std::string out;
    AppendReal(out, c.value);
    EXPECT_EQ(out, c.text) << c.value;
  }
  std::string out;
  AppendInt(out, INT64_MIN);
  AppendInt(out, INT64_MAX);
  EXPECT_EQ(out, "-92233720368547758089223372036854775807");
}

}  // namespace
}  // namespace platform::pdf
