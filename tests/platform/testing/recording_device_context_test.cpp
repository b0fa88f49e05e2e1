/*
 * Checks a device context that logs its calls as text, so drawing can be compared as strings. Each
 * test issues calls on its own context, then reads the log back whole or by matching text.
 * Selected objects and colours persist between calls and show up in later drawing lines, so call
 * order affects the expected text.
 */
#include "platform/testing/recording_device_context.h"

#include <gtest/gtest.h>

#include "platform/device/picture.h"

namespace platform::testing {
namespace {

TEST(RecordingDeviceContextTest, LogsCallsInTheDocumentedFormat) {
  RecordingDeviceContext dc;
  dc.SelectFont(Font{-13, 700, true, false, false, 0, u"Arial"});
  dc.SetBackMode(BackgroundMode::Transparent);
  dc.FillRect(Rect{7, 19, 10, 50}, Brush::Solid(0xFFFFFF));
  // Colours keep red in the low byte but are logged as #RRGGBB, so 0x0000FF prints as #FF0000.
  dc.FrameRect(Rect{0, 0, 5, 5}, Brush::Solid(0x0000FF));
  dc.SelectPen(Pen::FromStyle(2, 1, 0x00FF00));
  dc.SelectBrush(Brush::Hatched(HatchStyle::Cross, 0xFF0000));
  dc.RoundRect(Rect{1, 2, 30, 40}, 8, 8);
  dc.TextOut(3, -1, u"Say \"hi\"", kTextOutOpaque | kTextOutClipped, Rect{0, 0, 10, 10});
  auto pic = Picture::Make(4, 3);
  dc.StretchBlt(Rect{0, 0, 8, 6}, *pic, Rect{0, 0, 4, 3});

  // RoundRect takes no pen or brush argument; its line shows the ones selected just before it.
  EXPECT_EQ(dc.lines(), (std::vector<std::string>{
                            "SelectFont(\"Arial\" h=-13 w=700 italic)",
                            "SetBackMode(transparent)",
                            "FillRect(7, 19, 10, 50) brush=solid #FFFFFF",
                            "FrameRect(0, 0, 5, 5) brush=solid #FF0000",
                            "SelectPen(dot 1 #00FF00)",
                            "SelectBrush(hatch cross #0000FF)",
                            // One line, split to fit the page:
                            // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                            "RoundRect(1, 2, 30, 40, 8, 8) pen=dot 1 #00FF00 brush=hatch cross "
                            "#0000FF",
                            "TextOut(3, -1, \"Say \\\"hi\\\"\") opaque clipped clip=(0, 0, 10, 10) "
                            "color=#000000 back=#FFFFFF transparent",
                            "StretchBlt((0, 0, 8, 6), picture 4x3, (0, 0, 4, 3), srccopy)",
                        }));
  EXPECT_EQ(dc.Count("FillRect("), 1);
  EXPECT_EQ(dc.LinesStartingWith("Select").size(), 3u);
}

TEST(RecordingDeviceContextTest, SaveRestoreAndInjectedFailures) {
  RecordingDeviceContext dc;
  const int depth = dc.Save();
  dc.SetTextColor(0x123456);
  ASSERT_TRUE(dc.Restore(depth));
  EXPECT_EQ(dc.TextColor(), kBlack);
  EXPECT_EQ(dc.Restore().number(), kErrInvalidCall);  // nothing saved any more

  // The first TextOut succeeds and the second fails, yet the failed call is still logged, with the
  // error appended to its line.
  dc.FailOn("TextOut", kErrPrinter, 2);
  EXPECT_TRUE(dc.TextOut(0, 0, u"a"));
  EXPECT_EQ(dc.TextOut(0, 0, u"b").number(), kErrPrinter);
  EXPECT_EQ(dc.Count("TextOut(0, 0, \"b\")"), 1);
  EXPECT_NE(dc.lines().back().find("-> error 482"), std::string::npos);
}

TEST(RecordingDeviceContextTest, DrawTextMeasuresWithRealMetrics) {
  RecordingDeviceContext dc;
  dc.set_log_extents(false);
  dc.SelectFont(Font{-13, 400, false, false, false, 0, u"Arial"});
  // Empty text must still give a full line height, as zero would break the modulo below.
  const int32_t line = dc.TextExtent(u"").height;
  Rect r{0, 0, 60, 0};
  // The measured size is written back into r, but the log keeps the rectangle as passed in, with
  // bottom 0.
  auto h = dc.DrawText(u"one two three four five six", r, kDtWordBreak | kDtCalcRect);
  ASSERT_TRUE(h);
  EXPECT_GT(*h, line);  // wraps onto several lines
  EXPECT_EQ(*h % line, 0);
  EXPECT_EQ(r.bottom, *h);
  EXPECT_LE(r.right, 60);
  EXPECT_EQ(dc.Count("DrawText(\"one two three four five six\", (0, 0, 60, 0), 1040) -> "), 1);
}

}  // namespace
}  // namespace platform::testing
