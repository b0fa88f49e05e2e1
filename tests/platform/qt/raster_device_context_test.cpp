#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "platform/device/picture.h"
#include "platform/device/text_metrics.h"
#include "platform/host/text.h"
#include "platform/qt/qt_device_context.h"

namespace platform::qt {
namespace {

// Which pixels of the region (0, 0)-(w, h) differ from white, as rows of
// '#' and '.' so a failure shows the picture.
std::string Mask(const RasterDeviceContext& dc, int w, int h) {
  std::string out;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) out += dc.PixelAt(x, y) == kWhite ? '.' : '#';
    out += '\n';
  }
  return out;
}

TEST(RasterDeviceContextTest, FillAndFrameHitExactPixels) {
  RasterDeviceContext dc(8, 6);
  ASSERT_TRUE(dc.FillRect(Rect{1, 1, 4, 3}, Brush::Solid(0x0000FF)));
  ASSERT_TRUE(dc.FrameRect(Rect{4, 1, 8, 6}, Brush::Solid(0x000000)));
  EXPECT_EQ(Mask(dc, 8, 6),
            "........\n"
            ".#######\n"
            ".####..#\n"
            "....#..#\n"
            "....#..#\n"
            "....####\n");
  EXPECT_EQ(dc.PixelAt(1, 1), 0x0000FFu);  // red, in 0x00BBGGRR
  EXPECT_EQ(dc.PixelAt(4, 1), 0x000000u);
  // A null-pen rectangle leaves out the right and bottom edges; a one-pixel
  // pen outlines the whole rectangle.
  RasterDeviceContext shapes(6, 4);
  shapes.SelectPen(Pen::NullPen());
  shapes.SelectBrush(Brush::Solid(0));
  shapes.Rectangle(Rect{0, 0, 3, 3});
  shapes.SelectPen(Pen::Solid(1, 0));
  shapes.SelectBrush(Brush::Hollow());
  shapes.Rectangle(Rect{3, 0, 6, 4});
  EXPECT_EQ(Mask(shapes, 6, 4),
            "##.###\n"
            "##.#.#\n"
            "...#.#\n"
            "...###\n");
}

TEST(RasterDeviceContextTest, HatchPatternsShowTheBackgroundInTheirGaps) {
  RasterDeviceContext dc(10, 10);
  dc.SetBackColor(0x00FF00);
  ASSERT_TRUE(dc.FillRect(Rect{0, 0, 10, 10}, Brush::Hatched(HatchStyle::Cross, 0x000000)));
  EXPECT_EQ(dc.PixelAt(0, 5), 0u);         // column 0
  EXPECT_EQ(dc.PixelAt(5, 8), 0u);         // row 8
  EXPECT_EQ(dc.PixelAt(5, 5), 0x00FF00u);  // gap: the background colour
  RasterDeviceContext clear(10, 10);
  clear.SetBackMode(BackgroundMode::Transparent);
  ASSERT_TRUE(
      clear.FillRect(Rect{0, 0, 10, 10}, Brush::Hatched(HatchStyle::ForwardDiagonal, 0x000000)));
  EXPECT_EQ(Mask(clear, 10, 3),
            "#.......#.\n"
            ".#.......#\n"
            "..#.......\n");
}

TEST(RasterDeviceContextTest, TextOutPaintsItsClipRectangleAndClipsTheText) {
  RasterDeviceContext dc(60, 30);
  dc.SelectFont(Font{-20, 400, false, false, false, 0, u"Arial"});
  dc.SetBackColor(0xFF0000);
  ASSERT_TRUE(dc.TextOut(0, 0, u"WWWW", kTextOutOpaque | kTextOutClipped, Rect{2, 2, 20, 20}));
  int painted = 0;  // the clip rectangle is blue or inked, all of it
  for (int y = 2; y < 20; ++y) {
    for (int x = 2; x < 20; ++x) painted += dc.PixelAt(x, y) != kWhite;
  }
  EXPECT_EQ(painted, 18 * 18);
  EXPECT_EQ(dc.PixelAt(1, 1), kWhite);
  int outside = 0;  // no ink right of the clip rectangle
  for (int y = 0; y < 30; ++y) {
    for (int x = 20; x < 60; ++x) outside += dc.PixelAt(x, y) != kWhite;
  }
  EXPECT_EQ(outside, 0);
  // An empty text with the opaque flag just fills the rectangle.
  dc.SetBackColor(0x00FF00);
  ASSERT_TRUE(dc.TextOut(0, 0, u"", kTextOutOpaque | kTextOutClipped, Rect{30, 0, 40, 5}));
  EXPECT_EQ(dc.PixelAt(39, 4), 0x00FF00u);
  EXPECT_EQ(dc.PixelAt(40, 4), kWhite);
}

TEST(RasterDeviceContextTest, DrawTextAlignsInsideItsRectangle) {
  RasterDeviceContext dc(200, 40);
  dc.SelectFont(Font{-16, 400, false, false, false, 0, u"Arial"});
  dc.SetBackMode(BackgroundMode::Transparent);
  Rect r{0, 0, 200, 40};
  ASSERT_TRUE(dc.DrawText(u"Right", r, kDtRight | kDtSingleLine));
  int leftmost = 200;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (dc.PixelAt(x, y) != kWhite) leftmost = std::min(leftmost, x);
    }
  }
  const int width = dc.TextExtent(u"Right").width;
  EXPECT_GE(leftmost, 200 - width - 1);
  EXPECT_LT(leftmost, 200);
}

TEST(RasterDeviceContextTest, ExtentIsStableAndMatchesTheSystemMetrics) {
  const FontSpec arial{u"Arial", 9.75f};
  RasterDeviceContext a(10, 10);
  RasterDeviceContext b(10, 10);
  a.SelectFont(Font::FromSpec(arial, 96));
  b.SelectFont(Font::FromSpec(arial, 96));
  const TextSize ea = a.TextExtent(u"A");
  EXPECT_GT(ea.width, 0);
  EXPECT_EQ(ea, b.TextExtent(u"A"));
  EXPECT_EQ(ea, SystemTextMetrics().Extent(arial, u"A", 96));
}

TEST(RasterDeviceContextTest, UnknownFaceFallsBackAndStillDraws) {
  RasterDeviceContext dc(80, 30);
  dc.SelectFont(Font{-18, 400, false, false, false, 0, u"Nonesuch Grotesk"});
  EXPECT_GT(dc.TextExtent(u"Hello").width, 0);
  ASSERT_TRUE(dc.TextOut(2, 2, u"Hello"));
  int ink = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 80; ++x) ink += dc.PixelAt(x, y) != kWhite;
  }
  EXPECT_GT(ink, 10);
}

TEST(RasterDeviceContextTest, StretchedTransferAndGreyOutput) {
  auto pic = Picture::Make(2, 1);
  pic->set_pixel(0, 0, 0xFFFF0000);  // ARGB red
  pic->set_pixel(1, 0, 0xFF0000FF);  // ARGB blue
  RasterDeviceContext dc(8, 4);
  ASSERT_TRUE(dc.StretchBlt(Rect{0, 0, 8, 4}, *pic, Rect{0, 0, 2, 1}));
  EXPECT_EQ(dc.PixelAt(3, 3), Rgb(255, 0, 0));
  EXPECT_EQ(dc.PixelAt(4, 0), Rgb(0, 0, 255));
  dc.set_grayscale(true);
  ASSERT_TRUE(dc.FillRect(Rect{0, 0, 1, 1}, Brush::Solid(Rgb(255, 0, 0))));
  const Color grey = dc.PixelAt(0, 0);
  EXPECT_EQ(RedOf(grey), GreenOf(grey));
  EXPECT_EQ(GreenOf(grey), BlueOf(grey));
  auto grabbed = dc.Grab(Rect{4, 0, 6, 2});
  ASSERT_NE(grabbed, nullptr);
  EXPECT_EQ(grabbed->width(), 2);
  EXPECT_EQ(grabbed->pixel(0, 0) & 0xFFFFFF, 0x0000FFu);  // ARGB blue
}

TEST(PictureTest, LoadsPngAndBmpAndRejectsOtherBytes) {
  QTemporaryDir dir;
  RasterDeviceContext dc(5, 3);
  dc.FillRect(Rect{0, 0, 2, 3}, Brush::Solid(Rgb(0, 128, 255)));
  const QString png = dir.filePath("p.png");
  const QString bmp = dir.filePath("p.bmp");
  ASSERT_TRUE(dc.SavePng(png.toStdU16String()));
  ASSERT_TRUE(dc.image().save(bmp, "BMP"));
  for (const QString& path : {png, bmp}) {
    auto pic = Picture::Load(path.toStdU16String());
    ASSERT_TRUE(pic) << path.toStdString();
    EXPECT_EQ((*pic)->width(), 5);
    EXPECT_EQ((*pic)->height(), 3);
    EXPECT_EQ((*pic)->pixel(1, 2), 0xFF0080FFu);  // ARGB
    EXPECT_EQ((*pic)->pixel(3, 0), 0xFFFFFFFFu);
    EXPECT_NE((*pic)->handle(), 0);
  }
  EXPECT_FALSE(Picture::Load(dir.filePath("missing.png").toStdU16String()));
  EXPECT_FALSE(Picture::Decode({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}));
}

}  // namespace
}  // namespace platform::qt
