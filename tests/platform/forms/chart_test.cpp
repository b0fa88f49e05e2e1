#include "platform/forms/chart.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "platform/forms/content_file.h"
#include "platform/forms/form.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"
#include "platform/testing/scripted_ui.h"

namespace platform::forms {
namespace {

// Applies a content file whose only entry is `entry` for the control Chart1.
Loaded<std::vector<LoadWarning>> Apply(Form& form, const std::string& entry) {
  const std::string json = R"({"format": 1, "controls": {"Chart1": )" + entry + "}}";
  Loaded<ContentFile> content = ParseContentFile(json, ".", u"chart.frm.json");
  if (!content) return content.error();
  return ApplyContent(form, *content, ".", u"chart.frm.json");
}

const char* kSales = R"({"chart": {"type": "bar", "title": "Sales",
    "rowLabels": ["Q1", "Q2", "Q3"], "columnLabels": ["North", "South"],
    "data": [[10, 12], [14, 9], [7, 16]]}})";

TEST(ChartTest, ContentFileEntryFillsTheChart) {
  auto form = Form::Make(u"Form1");
  auto chart = form->Add<MSChart>(u"Chart1", {0, 0, 4500, 3000});
  auto applied = Apply(*form, kSales);
  ASSERT_TRUE(applied.ok());
  EXPECT_TRUE(applied->empty());
  EXPECT_EQ(*platform::Read<int16_t>(*chart, MemberKey(u"ChartType")), 1);
  EXPECT_EQ(*platform::Read<std::u16string>(*chart, MemberKey(u"TitleText")), u"Sales");
  EXPECT_EQ(*platform::Read<int16_t>(*chart, MemberKey(u"RowCount")), 3);
  EXPECT_EQ(*platform::Read<int16_t>(*chart, MemberKey(u"ColumnCount")), 2);
  ASSERT_TRUE(chart->Let(u"Row", Variant(int32_t{2})).ok());
  ASSERT_TRUE(chart->Let(u"Column", Variant(int32_t{2})).ok());
  EXPECT_EQ(*platform::Read<double>(*chart, MemberKey(u"Data")), 9);
  EXPECT_EQ(*platform::Read<std::u16string>(*chart, MemberKey(u"RowLabel")), u"Q2");
  EXPECT_EQ(*platform::Read<std::u16string>(*chart, MemberKey(u"ColumnLabel")), u"South");
  EXPECT_EQ(chart->Data().kind, ChartKind::Bar);
  // Sizes out of range are refused and change nothing.
  EXPECT_EQ(chart->Let(u"RowCount", Variant(int32_t{0})).number(), kErrInvalidValue);
  EXPECT_EQ(chart->Let(u"RowCount", Variant(int32_t{32767})).number(), 0);
  EXPECT_EQ(chart->Let(u"ColumnCount", Variant(int32_t{32767})).number(), kErrInvalidValue);
  EXPECT_EQ(*platform::Read<int16_t>(*chart, MemberKey(u"ColumnCount")), 2);
}

TEST(ChartTest, BadChartEntriesFailWithTheirKeyPath) {
  auto form = Form::Make(u"Form1");
  form->Add<MSChart>(u"Chart1", {0, 0, 4500, 3000});
  struct Case {
    const char* entry;
    const char16_t* where;
  } cases[] = {
      {R"({"chart": {"type": "donut"}})", u"controls.Chart1.chart.type"},
      {R"({"chart": {"data": [[1, "x"]]}})", u"controls.Chart1.chart.data[0][1]"},
      {R"({"chart": {"rowLabels": "Q1"}})", u"controls.Chart1.chart.rowLabels"},
      {R"({"chart": [1]})", u"controls.Chart1.chart"},
  };
  for (const Case& c : cases) {
    auto applied = Apply(*form, c.entry);
    ASSERT_FALSE(applied.ok()) << c.entry;
    EXPECT_NE(applied.error().message.find(c.where), std::u16string::npos)
        << c.entry << " "
        << std::string(applied.error().message.begin(), applied.error().message.end());
  }
}

TEST(ChartTest, AnUnknownChartKeyIsAWarning) {
  Loaded<ContentFile> content = ParseContentFile(
      R"({"controls": {"Chart1": {"chart": {"type": "pie", "colour": 1}}}})", ".", u"c.frm.json");
  ASSERT_TRUE(content.ok());
  ASSERT_EQ(content->warnings.size(), 1u);
  EXPECT_NE(content->warnings[0].message.find(u"controls.Chart1.chart.colour: unknown key"),
            std::u16string::npos);
  ASSERT_TRUE(content->controls[0].chart);
  EXPECT_EQ(content->controls[0].chart->chart_type, 14);
}

TEST(ChartTest, EditCopyPutsAPictureOfTheChartAtItsScreenSizeOnTheClipboard) {
  testing::ScopedUi ui_guard;
  auto form = Form::Make(u"Form1");
  auto chart = form->Add<MSChart>(u"Chart1", {0, 0, 4500, 3000});
  ASSERT_TRUE(Apply(*form, kSales).ok());
  ASSERT_TRUE(chart->Call(u"EditCopy").ok());
  const std::shared_ptr<Picture> picture = ui_guard.ui().ClipboardPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 300);
  EXPECT_EQ(picture->height(), 200);
  // Bars are drawn: a good share of the pixels are coloured, not white,
  // black or grey.
  int coloured = 0;
  for (uint32_t p : picture->pixels()) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (std::max({r, g, b}) - std::min({r, g, b}) > 60) ++coloured;
  }
  EXPECT_GT(coloured, 300 * 200 / 20);
}

TEST(ChartTest, EveryTypeDraws) {
  for (const char* type : {"bar", "line", "area", "pie"}) {
    ChartContent content;
    const std::string entry =
        std::string(R"({"type": ")") + type + R"(", "data": [[1, 2], [3, 4], [2, 5]]})";
    ASSERT_FALSE(ReadChartContent(nlohmann::json::parse(entry), content));
    auto form = Form::Make(u"Form1");
    auto chart = form->Add<MSChart>(u"Chart1", {0, 0, 3000, 3000});
    EXPECT_TRUE(ApplyChartContent(*chart, content).empty());
    auto picture = chart->Draw();
    ASSERT_TRUE(picture.ok()) << type;
    int non_white = 0;
    for (uint32_t p : (*picture)->pixels()) non_white += (p & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(non_white, 500) << type;
  }
}

// Texts far longer than a chart can show, and more slices than it can tell
// apart, are cut to what it shows; more series or values than it draws in
// reasonable time fail with the limit instead of drawing for minutes.
TEST(ChartTest, LongTextsAndManySlicesAreBoundedAndTooManySeriesRefused) {
  auto chart_of = [](const std::string& type, size_t rows, size_t cols, size_t label_length) {
    nlohmann::json entry = {{"type", type}, {"title", std::string(label_length, 'T')}};
    entry["rowLabels"] = std::vector<std::string>(std::min<size_t>(rows, 3),
                                                  std::string(label_length, 'r'));
    entry["data"] = std::vector<std::vector<double>>(rows, std::vector<double>(cols, 2.0));
    ChartContent content;
    EXPECT_FALSE(ReadChartContent(entry, content));
    auto form = Form::Make(u"Form1");
    auto chart = form->Add<MSChart>(u"Chart1", {0, 0, 4500, 3000});
    EXPECT_TRUE(ApplyChartContent(*chart, content).empty());
    return chart->Draw();
  };
  for (const char* type : {"bar", "line", "area", "pie"}) {
    SCOPED_TRACE(type);
    auto picture = chart_of(type, 3, 2, 100'000);
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ((*picture)->width(), 300);
  }
  EXPECT_TRUE(chart_of("pie", 8000, 1, 10).ok());
  for (const auto& [type, rows, cols, limit] :
       {std::tuple{"bar", 1, 8000, u"the 256 a chart draws"},
        std::tuple{"line", 1, 300, u"the 256 a chart draws"},
        std::tuple{"area", 101, 100, u"the 10000 a chart draws"},
        std::tuple{"bar", 20000, 1, u"the 10000 a chart draws"}}) {
    SCOPED_TRACE(std::string(type) + " " + std::to_string(rows) + "x" + std::to_string(cols));
    auto refused = chart_of(type, static_cast<size_t>(rows), static_cast<size_t>(cols), 10);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().number, kErrOutOfMemory);
    EXPECT_NE(refused.error().message.find(limit), std::u16string::npos)
        << ToUtf8(refused.error().message);
  }
}

}  // namespace
}  // namespace platform::forms
