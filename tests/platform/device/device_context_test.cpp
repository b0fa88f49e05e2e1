#include "platform/device/device_context.h"

#include <gtest/gtest.h>

#include "platform/device/text_layout.h"

namespace platform {
namespace {

TEST(SysColorTest, ClassicDefaults) {
  EXPECT_EQ(SysColor(kColorWindow), 0xFFFFFFu);
  EXPECT_EQ(SysColor(kColorWindowText), 0u);
  EXPECT_EQ(SysColor(kColorButtonFace), 0xC0C0C0u);
  EXPECT_EQ(SysColor(kColorButtonShadow), 0x808080u);
  EXPECT_EQ(SysColor(kColorHighlight), Rgb(0, 0, 128));
  EXPECT_EQ(SysColor(-1), 0u);
  EXPECT_EQ(SysColor(25), 0u);
}

TEST(MulDivTest, RoundsHalfAwayFromZero) {
  struct Case {
    int32_t a, b, c, want;
  } cases[] = {
      {5, 1, 2, 3},
      {-5, 1, 2, -3},
      {5, -1, 2, -3},
      {7, 1, 3, 2},
      {8, 1, 3, 3},
      {10, 96, 72, 13},
      {1, 1, 0, -1},
      {INT32_MAX, 2, 1, -1},
      {INT32_MAX, 2, 2, INT32_MAX},
      {INT32_MIN, 1, 1, INT32_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
  }
}

TEST(HatchTest, PatternsRepeatEveryEightPixels) {
  EXPECT_TRUE(HatchCovers(HatchStyle::Horizontal, 3, 8));
  EXPECT_FALSE(HatchCovers(HatchStyle::Horizontal, 3, 9));
  EXPECT_TRUE(HatchCovers(HatchStyle::Vertical, -8, 5));
  EXPECT_TRUE(HatchCovers(HatchStyle::ForwardDiagonal, 10, 2));
  EXPECT_TRUE(HatchCovers(HatchStyle::BackwardDiagonal, 0, 7));
  EXPECT_TRUE(HatchCovers(HatchStyle::Cross, 0, 3) && HatchCovers(HatchStyle::Cross, 3, 0));
  EXPECT_FALSE(HatchCovers(HatchStyle::Cross, 3, 3));
  EXPECT_TRUE(HatchCovers(HatchStyle::DiagonalCross, 3, 3));
  EXPECT_TRUE(HatchCovers(HatchStyle::DiagonalCross, 3, 4));
}

TEST(FontTest, FromHostSpecAtResolution) {
  const Font f = Font::FromSpec(FontSpec{u"Arial", 9.75f, true}, 96);
  EXPECT_EQ(f.height, -13);
  EXPECT_EQ(f.weight, 700);
  EXPECT_EQ(f.face, u"Arial");
  EXPECT_FLOAT_EQ(f.ToSpec(96).size, 9.75f);
}

// Ten-pixel characters make the layout easy to follow.
int32_t Width10(std::u16string_view t) { return static_cast<int32_t>(t.size()) * 10; }

TEST(PlaceTextTest, BreaksAlignsAndCentres) {
  const Rect r{0, 0, 100, 50};
  auto placed = PlaceText(u"aaa bbb ccc dddd", r, kDtWordBreak, Width10, 12);
  ASSERT_EQ(placed.lines.size(), 2u);
  EXPECT_EQ(placed.lines[0].text, u"aaa bbb");
  EXPECT_EQ(placed.lines[1].text, u"ccc dddd");
  EXPECT_EQ(placed.lines[1].y, 12);
  EXPECT_EQ(placed.height, 24);

  placed = PlaceText(u"abcdefghijklmn", r, kDtWordBreak | kDtRight, Width10, 12);
  ASSERT_EQ(placed.lines.size(), 1u);  // one long word stays whole
  EXPECT_EQ(placed.lines[0].x, -40);

  placed = PlaceText(u"ab\r\ncd&&e&f", r, kDtCenter, Width10, 12);
  ASSERT_EQ(placed.lines.size(), 2u);
  EXPECT_EQ(placed.lines[1].text, u"cd&ef");
  EXPECT_EQ(placed.lines[0].x, 40);

  placed = PlaceText(u"a&b\nc", r, kDtSingleLine | kDtVCenter | kDtNoPrefix, Width10, 12);
  ASSERT_EQ(placed.lines.size(), 1u);
  EXPECT_EQ(placed.lines[0].text, u"a&bc");
  EXPECT_EQ(placed.lines[0].y, 19);
}

}  // namespace
}  // namespace platform
