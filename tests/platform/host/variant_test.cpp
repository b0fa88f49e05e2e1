#include "platform/host/variant.h"

#include <gtest/gtest.h>

#include "platform/host/rounding.h"

namespace platform {
namespace {

struct ToIntegerCase {
  Variant input;
  int expected;  // value when ok
  int error;     // 0 when the conversion succeeds
};

TEST(VariantTest, ToIntegerRoundsHalvesToEvenAndReportsErrors) {
  const ToIntegerCase cases[] = {
      {Variant(2.5), 2, 0},
      {Variant(3.5), 4, 0},
      {Variant(-2.5), -2, 0},
      {Variant(-3.5), -4, 0},
      {Variant(0.5), 0, 0},
      {Variant(1.5f), 2, 0},
      {Variant(32767.0), 32767, 0},
      {Variant(32767.5), 0, kErrOverflow},
      {Variant(-32768.5), -32768, 0},  // halves to even: -32768
      {Variant(-32769.0), 0, kErrOverflow},
      {Variant(u"12"), 12, 0},
      {Variant(u" 12.5 "), 12, 0},
      {Variant(u"&HFF"), 255, 0},
      {Variant(u"x"), 0, kErrTypeMismatch},
      {Variant(u""), 0, kErrTypeMismatch},
      {Variant(true), -1, 0},
      {Variant(false), 0, 0},
      {Variant(), 0, 0},
      {Variant(HostError::Of(kErrMemberNotFound)), 0, kErrMemberNotFound},
      {Variant::Nothing(), 0, kErrTypeMismatch},
  };
  for (const auto& c : cases) {
    auto r = c.input.ToInteger();
    auto text = c.input.ToString();
    SCOPED_TRACE(text ? std::string(text->begin(), text->end()) : "<no text>");
    if (c.error == 0) {
      ASSERT_TRUE(r.ok()) << r.number();
      EXPECT_EQ(*r, c.expected);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.number(), c.error);
    }
  }
}

TEST(VariantTest, LongConversionOverflowsOutsideThirtyTwoBits) {
  EXPECT_EQ(*Variant(2147483647.0).ToLong(), 2147483647);
  EXPECT_EQ(Variant(2147483647.5).ToLong().number(), kErrOverflow);
  EXPECT_EQ(*Variant(int16_t{-5}).ToLong(), -5);
  EXPECT_EQ(*Variant(u"-70000").ToLong(), -70000);
  EXPECT_EQ(*Variant(u"&HFFFFFFFF").ToLong(), -1);
  EXPECT_EQ(*Variant(u"&H8000000F&").ToLong(), static_cast<int32_t>(0x8000000F));
}

TEST(VariantTest, TextAndBooleanConversions) {
  EXPECT_EQ(*Variant(true).ToString(), u"True");
  EXPECT_EQ(*Variant(int32_t{42}).ToString(), u"42");
  EXPECT_EQ(*Variant(9.75).ToString(), u"9.75");
  EXPECT_EQ(*Variant(8.25f).ToString(), u"8.25");
  EXPECT_EQ(*Variant(u"false").ToBoolean(), false);
  EXPECT_EQ(*Variant(u"1").ToBoolean(), true);
  EXPECT_EQ(Variant(u"yes").ToBoolean().number(), kErrTypeMismatch);
  EXPECT_EQ(*Variant(int32_t{0}).ToBoolean(), false);
  EXPECT_EQ(*Variant(u"1e3").ToDouble(), 1000.0);
  EXPECT_EQ(Variant(u"1e").ToDouble().number(), kErrTypeMismatch);
  EXPECT_EQ(Variant(1e40).ToSingle().number(), kErrOverflow);
}

TEST(VariantTest, EqualityComparesNumbersByValue) {
  EXPECT_EQ(Variant(int16_t{1}), Variant(1.0));
  EXPECT_EQ(Variant(true), Variant(int32_t{-1}));
  EXPECT_FALSE(Variant(u"1") == Variant(1.0));
  EXPECT_EQ(Variant(u"a"), Variant(u"a"));
  EXPECT_EQ(Variant(), Variant());
}

TEST(RoundingTest, HalvesToEvenAndOverflow) {
  EXPECT_EQ(RoundHalfEven(0.5), 0.0);
  EXPECT_EQ(RoundHalfEven(1.5), 2.0);
  EXPECT_EQ(RoundHalfEven(-0.5), -0.0);
  EXPECT_EQ(*ToInt16(-32768.0), -32768);
  EXPECT_FALSE(ToInt16(40000.0).ok());
  EXPECT_EQ(RoundToInt32(1e12), 2147483647);
}

}  // namespace
}  // namespace platform
