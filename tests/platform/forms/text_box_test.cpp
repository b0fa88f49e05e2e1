#include "platform/forms/text_box.h"

#include <gtest/gtest.h>

#include "platform/device/text_metrics.h"
#include "platform/forms/form.h"
#include "platform/forms/text_layout.h"
#include "platform/host/steps.h"

namespace platform::forms {
namespace {

const FontSpec kSans{.name = u"Arial", .size = 10.0f};
const FontSpec kMono{.name = u"Courier New", .size = 10.0f};

int32_t Px(const FontSpec& font, std::u16string_view text) {
  return SystemTextMetrics().Extent(font, text, 96).width;
}

struct LineCase {
  const char* what;
  std::u16string text;
  FontSpec font;
  std::u16string fits;   // the client width is the width of this text
  int16_t border_style;  // 1: 2-pixel border each side
  int16_t scroll_bars;
  std::vector<int32_t> starts;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

class TextBoxLinesTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextBoxLinesTest, LineStartsAsTheEditControlBreaksThem) {
  const LineCase& c = GetParam();
  auto form = Form::Make(u"Form1");
  auto box = form->Add<TextBox>(u"Text1", {0, 0, 0, 600});
  box->set_multi_line(true);
  box->set_border_style(c.border_style);
  box->set_scroll_bars(c.scroll_bars);
  box->font()->set_spec(c.font);
  // Outer width: the client width plus border, margins (2 + 2) and scroll bar.
  int32_t px =
      Px(c.font, c.fits) + 4 + (c.border_style == 1 ? 4 : 0) + (c.scroll_bars >= 2 ? 17 : 0);
  box->Place({0, 0, px * 15, 600});
  box->set_text(c.text);
  ASSERT_EQ(box->ClientWidthPx(), Px(c.font, c.fits));

  std::vector<int32_t> starts;
  starts.reserve(static_cast<size_t>(box->LineCount()));
  for (int32_t i = 0; i < box->LineCount(); ++i) starts.push_back(box->LineStart(i));
  EXPECT_EQ(starts, c.starts) << c.what;
  EXPECT_EQ(box->LineStart(box->LineCount()), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextBoxLinesTest,
    ::testing::Values(
        LineCase{"wraps after the last fitting space",
                 u"alpha beta gamma",
                 kSans,
                 u"alpha beta",
                 1,
                 0,
                 {0, 11}},
        LineCase{"whole text fits", u"alpha beta gamma", kSans, u"alpha beta gamma", 1, 0, {0}},
        LineCase{"spaces hang past the edge", u"alpha     beta", kSans, u"alpha", 1, 0, {0, 10}},
        LineCase{"several wrapped lines",
                 u"one two three four five six",
                 kMono,
                 u"one two",
                 1,
                 0,
                 {0, 8, 14, 19, 24}},
        LineCase{"many words over several lines",
                 u"one two three four five six seven eight nine ten eleven twelve",
                 kMono,
                 u"one two three four",
                 1,
                 0,
                 {0, 19, 34, 49}},
        LineCase{"spaces that open a paragraph stay on its first line",
                 u"  alpha beta gamma",
                 kSans,
                 u"  alpha beta",
                 1,
                 0,
                 {0, 13}},
        LineCase{"long word breaks inside",
                 u"abcdefghijklmnopqrstuvwxyz",
                 kMono,
                 u"abcdefghij",
                 1,
                 0,
                 {0, 10, 20}},
        LineCase{"long word after a short one",
                 u"ab cdefghijklmno",
                 kMono,
                 u"abcdefgh",
                 1,
                 0,
                 {0, 3, 11}},
        LineCase{"CR LF and LF break lines",
                 u"one\r\ntwo\nthree",
                 kSans,
                 u"one two three",
                 1,
                 0,
                 {0, 5, 9}},
        LineCase{"a final break adds an empty line", u"end\r\n", kSans, u"end", 1, 0, {0, 5}},
        LineCase{"empty text is one line", u"", kSans, u"x", 1, 0, {0}},
        LineCase{"no border", u"alpha beta gamma", kSans, u"alpha beta", 0, 0, {0, 11}},
        LineCase{"vertical scroll bar narrows the text",
                 u"alpha beta gamma",
                 kSans,
                 u"alpha beta",
                 1,
                 2,
                 {0, 11}},
        LineCase{"horizontal scroll bar: hard breaks only",
                 u"alpha beta gamma\r\nx",
                 kSans,
                 u"alpha",
                 1,
                 1,
                 {0, 18}}),
    [](const ::testing::TestParamInfo<LineCase>& info) {
      return "Case" + std::to_string(info.index);
    });

TEST(TextBoxTest, MessagesAndSingleLineBoxes) {
  auto form = Form::Make(u"Form1");
  auto box = form->Add<TextBox>(u"Text1", {0, 0, 1200, 600});
  box->set_text(u"one\r\ntwo\r\nthree");
  // A single-line box is one line whatever its text.
  EXPECT_EQ(*As<int32_t>(box->Call(u"sendmessage", Index(186, 0, 0))), 1);
  EXPECT_TRUE(box->Let(u"MultiLine", Variant(true)).ok());
  EXPECT_EQ(*As<int32_t>(box->Call(u"SendMessage", Index(186, 0, 0))), 3);
  EXPECT_EQ(*As<int32_t>(box->Call(u"SendMessage", Index(187, 2, 0))), 10);
  EXPECT_EQ(*As<int32_t>(box->Call(u"SendMessage", Index(187, -1, 0))), 0);  // caret line
  EXPECT_EQ(*As<int32_t>(box->Call(u"SendMessage", Index(187, 3, 0))), -1);
  EXPECT_EQ(*As<int32_t>(box->Call(u"SendMessage", Index(12, 0, 0))), 0);
  EXPECT_EQ(box->Call(u"SendMessage", Index(186)).number(), kErrInvalidCall);
}

TEST(TextBoxTest, LinesFollowChangesOfTextWidthAndFont) {
  auto form = Form::Make(u"Form1");
  auto box = form->Add<TextBox>(u"Text1", {0, 0, 0, 600});
  box->set_multi_line(true);
  box->font()->set_spec(kMono);
  const int32_t client = Px(kMono, u"xxxxxxxxxxxxxxxxxxxx");  // 20 characters
  box->Place({0, 0, (client + 8) * 15, 600});
  ASSERT_TRUE(box->Let(u"Text", Variant(u"aaaa bbbb cccc dddd")).ok());
  EXPECT_EQ(box->LineCount(), 1);

  // A larger font through the late-bound font object.
  ObjectRef font = *Read<ObjectRef>(*box, MemberKey(u"Font"));
  ASSERT_TRUE(font->Let(u"Size", Variant(20.0f)).ok());
  FontSpec big = kMono;
  big.size = 20.0f;
  ASSERT_LE(Px(big, u"aaaa bbbb"), client);
  ASSERT_GT(Px(big, u"aaaa bbbb cccc"), client);
  EXPECT_EQ(box->LineCount(), 2);
  EXPECT_EQ(box->LineStart(1), 10);

  // Twice the width holds the text on one line again.
  ASSERT_TRUE(box->Let(u"Width", Variant((2 * client + 8) * 15)).ok());
  EXPECT_EQ(box->LineCount(), 1);
  ASSERT_TRUE(box->Let(u"Text", Variant(u"aaaa\r\nbbbb")).ok());
  EXPECT_EQ(box->LineCount(), 2);
  ASSERT_TRUE(box->Let(u"MultiLine", Variant(false)).ok());
  EXPECT_EQ(box->LineCount(), 1);
}

// One word far longer than a line breaks after as many characters as fit on
// each line, every line measured about a line's worth at a time (measuring
// the rest of the word for every line took half a minute for 100 000
// characters).
TEST(TextBoxTest, AWordOfTwoHundredThousandCharactersBreaksWhereEachLineIsFull) {
  const std::u16string word(200'000, u'x');
  const int32_t width = 300;
  const std::vector<int32_t> starts = EditLineStarts(word, kSans, width, true);
  ASSERT_GT(starts.size(), 100u);
  const auto per_line = static_cast<size_t>(starts[1] - starts[0]);
  EXPECT_LE(Px(kSans, word.substr(0, per_line)), width);
  EXPECT_GT(Px(kSans, word.substr(0, per_line + 1)), width);
  for (size_t i = 1; i + 1 < starts.size(); ++i) {
    ASSERT_EQ(static_cast<size_t>(starts[i + 1] - starts[i]), per_line) << "line " << i;
  }
  EXPECT_LE(word.size() - static_cast<size_t>(starts.back()), per_line);
}

}  // namespace
}  // namespace platform::forms
