#include "NewPrev/preview/preview_geometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace newprev {

void PrintTo(const PixelRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << ")";
}
void PrintTo(const PixelPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

namespace {

// A window 900 x 700 with the button row 25 pixels high and a status line
// of 20.
TEST(PreviewGeometryTest, PageAreaSharesTheClientWithStripAndStatusLine) {
  struct Case {
    const char* name;
    PixelSize client;
    bool strip;
    bool right_to_left;
    PixelRect strip_rect, page_area, status;
  };
  const Case cases[] = {
      {"no strip", {900, 700}, false, false, {0, 25, 0, 655}, {0, 25, 900, 655}, {0, 680, 900, 20}},
      {"strip on the left",
       {900, 700},
       true,
       false,
       {0, 25, 150, 655},
       {150, 25, 750, 655},
       {0, 680, 900, 20}},
      {"strip on the right, right to left",
       {900, 700},
       true,
       true,
       {750, 25, 150, 655},
       {0, 25, 750, 655},
       {0, 680, 900, 20}},
      // A narrow window gives the strip a third of its width.
      {"narrow",
       {300, 700},
       true,
       false,
       {0, 25, 100, 655},
       {100, 25, 200, 655},
       {0, 680, 300, 20}},
      // Shorter than the button row and the status line: no page area, nothing negative.
      {"too short", {300, 30}, false, false, {0, 25, 0, 0}, {0, 25, 300, 0}, {0, 10, 300, 20}},
  };
  for (const Case& c : cases) {
    const PageAreaLayout l = LayOutPageArea(c.client, 25, 20, c.strip, c.right_to_left);
    EXPECT_EQ(l.strip, c.strip_rect) << c.name;
    EXPECT_EQ(l.page_area, c.page_area) << c.name;
    EXPECT_EQ(l.status, c.status) << c.name;
  }
}

TEST(PreviewGeometryTest, FittedZoomsLeaveTheSheetsEdgesAndMarginsInView) {
  // A Letter sheet at 96 dots per inch.
  const PixelSize letter{816, 1056};
  // Limited by the height: (700 - 2 * 6 - 2) / 1056.
  EXPECT_DOUBLE_EQ(FitZoom({900, 700}, letter, false), 686.0 / 1056);
  // Two sheets side by side with the gap between them, limited by the width:
  // (900 - 2 * 8 - 16 - 2) / (2 * 816).
  EXPECT_DOUBLE_EQ(FitZoom({900, 700}, letter, true), 866.0 / 1632);
  // A window too small for any sheet still shows one at the smallest zoom.
  EXPECT_DOUBLE_EQ(FitZoom({10, 10}, letter, false), kSmallestFitZoom);
  // The width beside a 17-pixel scroll bar: (900 - 17 - 2 * 8 - 2) / 816.
  EXPECT_DOUBLE_EQ(FitWidthZoom(900, 17, 816), 865.0 / 816);
  EXPECT_DOUBLE_EQ(FitWidthZoom(20, 17, 816), kSmallestFitZoom);
}

// Zoom In and Zoom Out step through the levels in size order: on a large
// screen the fitted page is larger than three-quarter size.
TEST(PreviewGeometryTest, ZoomStepsRunInSizeOrderWhateverTheFittedZoom) {
  struct Case {
    double fit, current;
    int16_t in, out;  // the level each button steps to; -1 none
  };
  const Case cases[] = {
      {0.5, 0.5, 1, -1},    // small screen, fitted: in to three-quarter
      {0.5, 0.75, 2, 0},    // three-quarter: in to full, out to fitted
      {0.5, 1.0, -1, 1},    // full size: out to three-quarter
      {0.9, 0.9, 2, 1},     // large screen, fitted: in to full, out to three-quarter
      {0.9, 0.75, 0, -1},   // three-quarter is the smallest: in to fitted
      {0.9, 1.0, -1, 0},    // full size: out to fitted
      {1.2, 1.2, -1, 2},    // fitted beyond full size: out to full
      {0.75, 0.75, 2, -1},  // fitted at three-quarter: one level
      {1.3, 1.3, -1, 2},    // fit width beyond full size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fit) + " " + std::to_string(c.current));
    EXPECT_EQ(ZoomStep(c.fit, c.current, true), c.in);
    EXPECT_EQ(ZoomStep(c.fit, c.current, false), c.out);
  }
}

TEST(PreviewGeometryTest, ScrollBarsAppearOnlyWhereTheViewIsLarger) {
  const PixelSize area{600, 400};
  const PixelSize bar{17, 15};
  struct Case {
    const char* name;
    PixelSize content;
    bool fitted;
    bool horizontal, vertical;
    int horizontal_maximum, vertical_maximum;
  };
  const Case cases[] = {
      {"fits", {600, 400}, false, false, false, 0, 0},
      {"taller", {500, 1000}, false, false, true, 0, 600},
      // Narrower than the area but not beside the vertical bar: both bars.
      {"taller and just too wide beside the bar", {590, 1000}, false, true, true, 7, 615},
      {"wider", {1000, 300}, false, true, false, 400, 0},
      // Fits in height until the horizontal bar takes its 15 pixels.
      {"wider and just too tall above the bar", {1000, 390}, false, true, true, 417, 5},
      // A fitted page shows no bar; their ranges still span the view.
      {"fitted page", {1000, 1000}, true, false, false, 400, 600},
  };
  for (const Case& c : cases) {
    const ScrollLayout s = LayOutScrollBars(area, c.content, bar, c.fitted, false);
    EXPECT_EQ(s.horizontal, c.horizontal) << c.name;
    EXPECT_EQ(s.vertical, c.vertical) << c.name;
    EXPECT_EQ(s.horizontal_maximum, c.horizontal_maximum) << c.name;
    EXPECT_EQ(s.vertical_maximum, c.vertical_maximum) << c.name;
  }
}

TEST(PreviewGeometryTest, ScrollBarsLieOnTheTrailingSideAndPageByTheViewLessAStep) {
  const ScrollLayout ltr = LayOutScrollBars({600, 400}, {1000, 1000}, {17, 15}, false, false);
  EXPECT_EQ(ltr.vertical_bar, (PixelRect{583, 0, 17, 385}));
  EXPECT_EQ(ltr.horizontal_bar, (PixelRect{0, 385, 583, 15}));
  EXPECT_EQ(ltr.corner, (PixelRect{583, 385, 17, 15}));
  EXPECT_EQ(ltr.horizontal_page_step, 583 - kArrowStep);
  EXPECT_EQ(ltr.vertical_page_step, 385 - kArrowStep);

  // Right to left the vertical bar and the corner move to the left edge and
  // the horizontal bar starts after them.
  const ScrollLayout rtl = LayOutScrollBars({600, 400}, {1000, 1000}, {17, 15}, false, true);
  EXPECT_EQ(rtl.vertical_bar, (PixelRect{0, 0, 17, 385}));
  EXPECT_EQ(rtl.horizontal_bar, (PixelRect{17, 385, 583, 15}));
  EXPECT_EQ(rtl.corner, (PixelRect{0, 385, 17, 15}));

  // A view shorter than a step still pages by one pixel at least.
  const ScrollLayout tiny = LayOutScrollBars({30, 30}, {100, 100}, {17, 15}, false, false);
  EXPECT_EQ(tiny.horizontal_page_step, 1);
  EXPECT_EQ(tiny.vertical_page_step, 1);
}

TEST(PreviewGeometryTest, TheViewIsCentredWithoutBarsAndFollowsThemWithBars) {
  // No bars: centred on both axes, never above or left of the area.
  EXPECT_EQ(PlaceViewIn({600, 400}, {400, 300}, false, 0, false, 0, 17, false),
            (PixelPoint{100, 50}));
  EXPECT_EQ(PlaceViewIn({600, 400}, {700, 500}, false, 0, false, 0, 17, false), (PixelPoint{0, 0}));
  // Scrolled by 120 across and 80 down.
  EXPECT_EQ(PlaceViewIn({583, 385}, {1000, 1000}, true, 120, true, 80, 17, false),
            (PixelPoint{-120, -80}));
  // Right to left the vertical bar is on the left: the view starts after it.
  EXPECT_EQ(PlaceViewIn({583, 385}, {1000, 1000}, true, 120, true, 80, 17, true),
            (PixelPoint{-103, -80}));
  // Only a vertical bar: centred across the room beside it.
  EXPECT_EQ(PlaceViewIn({583, 400}, {383, 1000}, false, 0, true, 0, 17, true),
            (PixelPoint{117, 0}));
}

}  // namespace
}  // namespace newprev
