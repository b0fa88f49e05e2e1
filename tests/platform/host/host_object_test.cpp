#include "platform/host/host_object.h"

#include <gtest/gtest.h>

#include "platform/host/font.h"
#include "platform/host/member_table.h"
#include "platform/host/property_bag.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform {
namespace {

// A small host object with a scalar, an indexed and a read-only member.
class Sample : public HostObject {
 public:
  std::u16string TypeName() const override { return u"Sample"; }
  int32_t width = 100;
  int16_t cells[2][2] = {{1, 2}, {3, 4}};

 protected:
  Result<Variant> GetMember(MemberKey m, Args a) override { return Table().Get(*this, m, a); }
  Status LetMember(MemberKey m, Args a, const Variant& v) override {
    return Table().Let(*this, m, a, v);
  }

 private:
  static const MemberTable<Sample>& Table() {
    static const MemberTable<Sample> t = [] {
      MemberTable<Sample> t;
      t.Property(u"Width", ReadFrom(&Sample::width), StoreTo(&Sample::width));
      t.Property(u"TextMatrix", [](Sample& s, Args a) -> Result<Variant> {
        if (a.size() != 2) return HostError::Of(kErrInvalidCall);
        auto r = a[0].ToLong();
        auto c = a[1].ToLong();
        if (!r || !c) return HostError::Of(kErrTypeMismatch);
        if (*r < 0 || *r > 1 || *c < 0 || *c > 1) return HostError::Of(kErrSubscript);
        return Variant(s.cells[*r][*c]);
      });
      return t;
    }();
    return t;
  }
};

TEST(HostObjectTest, MemberNamesMatchRegardlessOfCase) {
  EXPECT_EQ(MemberKey(u"ColWidth"), MemberKey(u"Colwidth"));
  EXPECT_EQ(MemberKey(u"FIXEDROWS"), MemberKey(u"fixedrows"));
  EXPECT_NE(MemberKey(u"Width"), MemberKey(u"Height"));
  EXPECT_EQ(MemberKey(u"NoSuchMemberYet").name(), u"NoSuchMemberYet");  // first spelling kept
  EXPECT_EQ(MemberKey(u"nosuchmemberyet").name(), u"NoSuchMemberYet");

  Sample s;
  EXPECT_EQ(*Read<int32_t>(s, MemberKey(u"WIDTH")), 100);
  EXPECT_TRUE(s.Let(u"width", Variant(2.5)).ok());
  EXPECT_EQ(s.width, 2);
}

TEST(HostObjectTest, ErrorsComeBackAsValues) {
  Sample s;
  EXPECT_EQ(s.Get(u"Caption").number(), kErrMemberNotFound);
  EXPECT_EQ(s.Let(u"TextMatrix", Variant(int32_t{1})).number(), kErrReadOnly);
  EXPECT_EQ(s.Let(u"Width", Variant(u"wide")).number(), kErrTypeMismatch);
  EXPECT_EQ(s.Get(u"TextMatrix", Index(1, 5)).number(), kErrSubscript);
  EXPECT_EQ(*Read<int16_t>(s, MemberKey(u"TextMatrix"), Index(1, 0)), 3);
  EXPECT_EQ(s.Call(u"Refresh").number(), kErrMemberNotFound);
}

TEST(HostObjectTest, IgnoreAFailingStepKeepsTheTarget) {
  Sample s;
  int32_t height = 7;
  EXPECT_FALSE(TryGet(height, s, MemberKey(u"Height")));
  EXPECT_EQ(height, 7);
  int16_t w = 0;
  EXPECT_TRUE(TryGet(w, s, MemberKey(u"Width")));
  EXPECT_EQ(w, 100);
  s.width = 70000;  // does not fit an Integer: overflow keeps the target
  EXPECT_FALSE(TryGet(w, s, MemberKey(u"Width")));
  EXPECT_EQ(w, 100);
}

// The first error ends the procedure: later steps do not run.
Result<int32_t> SumOfCorners(HostObject& o, int* steps) {
  static const MemberKey kTm(u"TextMatrix");
  HOST_ASSIGN_OR_RETURN(int16_t a, Read<int16_t>(o, kTm, Index(0, 0)));
  ++*steps;
  HOST_ASSIGN_OR_RETURN(int16_t b, Read<int16_t>(o, kTm, Index(2, 2)));
  ++*steps;
  return a + b;
}

TEST(HostObjectTest, FirstErrorEndsTheProcedure) {
  Sample s;
  int steps = 0;
  auto r = SumOfCorners(s, &steps);
  EXPECT_EQ(r.number(), kErrSubscript);
  EXPECT_EQ(steps, 1);
}

TEST(FontObjectTest, BoldAndWeightStayConsistent) {
  auto f = FontObject::Make();
  EXPECT_TRUE(f->Let(u"bold", Variant(true)).ok());
  EXPECT_EQ(*Read<int16_t>(*f, MemberKey(u"Weight")), 700);
  EXPECT_TRUE(f->Let(u"Weight", Variant(int16_t{400})).ok());
  EXPECT_FALSE(*Read<bool>(*f, MemberKey(u"Bold")));
  EXPECT_EQ(f->Let(u"Size", Variant(-3.0)).number(), kErrInvalidValue);
  EXPECT_EQ(ReadFontSpec(f).name, u"MS Sans Serif");
}

TEST(PropertyBagTest, DefaultsAreNotStored) {
  MemoryPropertyBag bag;
  bag.WriteProperty(u"Zoom", Variant(int16_t{100}), Variant(int16_t{100}));
  EXPECT_TRUE(bag.empty());
  bag.WriteProperty(u"Zoom", Variant(int16_t{300}), Variant(int16_t{100}));
  EXPECT_EQ(*bag.ReadProperty(u"zoom", Variant(int16_t{100})).ToInteger(), 300);
  bag.WriteProperty(u"Zoom", Variant(int16_t{100}), Variant(int16_t{100}));
  EXPECT_TRUE(bag.empty());
  EXPECT_EQ(*bag.ReadProperty(u"Missing", Variant(u"d")).ToString(), u"d");
}

TEST(TextTest, PatternsAndUtf8) {
  EXPECT_TRUE(MatchesPattern(u"MSFlexGrid", u"*FlexGrid"));
  EXPECT_TRUE(MatchesPattern(u"FlexGrid", u"*FlexGrid"));
  EXPECT_FALSE(MatchesPattern(u"MSFlexgrid", u"*FlexGrid"));
  EXPECT_FALSE(MatchesPattern(u"MSFlexGrid2", u"*FlexGrid"));
  EXPECT_TRUE(MatchesPattern(u"abc", u"a?c"));
  EXPECT_EQ(FromUtf8(ToUtf8(u"Gr\u00fc\u00dfe \u4e2d")), u"Gr\u00fc\u00dfe \u4e2d");
}

}  // namespace
}  // namespace platform
