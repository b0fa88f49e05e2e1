// Captions with access-key prefixes, as a form shows them.

#include <gtest/gtest.h>

#include "platform/device/text_layout.h"
#include "platform/host/text.h"

namespace platform {
namespace {

TEST(AccessKeyTest, PrefixesShowAsTheFormShowsThem) {
  struct Case {
    const char* caption;
    const char* shown;
    int32_t key;
  };
  const Case cases[] = {
      {"&Word List Locations", "Word List Locations", 0},
      {"Fish && Chips", "Fish & Chips", -1},
      {"Save&", "Save", -1},
      {"&&&File", "&File", 1},
      {"E&xit && &Close", "Exit & Close", 1},  // the first key counts
      {"", "", -1},
      {"&", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    const AccessKeyText shown = StripAccessKey(FromUtf8(c.caption));
    EXPECT_EQ(ToUtf8(shown.text), c.shown);
    EXPECT_EQ(shown.access_key, c.key);
    // Marked again, it strips to the same text and key.
    const AccessKeyText again = StripAccessKey(MarkAccessKey(shown.text, shown.access_key));
    EXPECT_EQ(again.text, shown.text);
    EXPECT_EQ(again.access_key, shown.access_key);
  }
}

// Prefix processing places the key on the line that holds it, at its index
// in that line; a line of right-to-left text gets none.
TEST(AccessKeyTest, TheKeyIsFoundOnItsWrappedLine) {
  // Every character 10 pixels wide: the rectangle holds 12 of them.
  const auto measure = [](std::u16string_view t) { return static_cast<int32_t>(t.size()) * 10; };
  const Rect rect{0, 0, 120, 100};
  TextPlacement placed =
      PlaceText(u"First line &Word list", rect, kDtWordBreak | kDtLeft, measure, 10);
  ASSERT_EQ(placed.lines.size(), 2u);
  EXPECT_EQ(placed.lines[0].text, u"First line");
  EXPECT_EQ(placed.lines[0].access_key, -1);
  EXPECT_EQ(placed.lines[1].text, u"Word list");
  EXPECT_EQ(placed.lines[1].access_key, 0);

  placed = PlaceText(u"Tab\t&Key", rect, kDtSingleLine | kDtExpandTabs, measure, 10);
  ASSERT_EQ(placed.lines.size(), 1u);
  EXPECT_EQ(placed.lines[0].access_key, 8);  // after the tab stop

  placed = PlaceText(u"Key &here", rect, kDtSingleLine | kDtNoPrefix, measure, 10);
  EXPECT_EQ(placed.lines[0].text, u"Key &here");
  EXPECT_EQ(placed.lines[0].access_key, -1);

  placed = PlaceText(u"\u05e9\u05dc\u05d5\u05dd &A", rect, kDtSingleLine, measure, 10);
  EXPECT_EQ(placed.lines[0].access_key, -1);
}

}  // namespace
}  // namespace platform
