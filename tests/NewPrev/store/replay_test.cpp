#include "NewPrev/store/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "NewPrev/state.h"
#include "NewPrev/store/printed_items.h"
#include "platform/device/printer.h"
#include "platform/host/text.h"
#include "platform/qt/qt_printers.h"
#include "platform/testing/scripted_ui.h"
#include "platform/testing/test_printer.h"

namespace newprev {
namespace {

// Integer halving, truncating toward zero.
int32_t HalfOf(int32_t n) { return n / 2; }

using platform::testing::RecordingDeviceContext;
using platform::testing::TestPrinter;

// Whether some line of the log starts with `prefix` and contains `part`.
bool HasLine(const RecordingDeviceContext& dc, const std::string& prefix, const std::string& part) {
  for (const std::string& line : dc.LinesStartingWith(prefix)) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

// A clean module with the blank line, a scripted Ui and one test printer at
// 600 dpi (2.4 twips per pixel, so PenScale s = 7.4 / 2.4).
class ReplayTest : public ::testing::Test {
 protected:
  ReplayTest() {
    Module().Reset();
    Module().Replay.BlankLine = MakeBlankLine();
    PrinterLineBrush() = LineBrushCache();
  }
  ~ReplayTest() override { Module().Reset(); }

  PageStore& store() { return Module().Store; }
  TestPrinter& printer() { return printers_.printer(); }
  platform::testing::ScriptedUi& ui() { return ui_.ui(); }

  // A text item in twips with the Arial font.
  TextItem& AddText(std::u16string caption, int32_t left, int32_t top, int32_t width,
                    int32_t height) {
    const int16_t font = *store().AddFontName(u"Arial");
    TextItem& t = store().AppendText();
    t.FontName = font;
    t.FontSize = 10;
    t.ForeColor = 0;
    t.BackColor = 0xFFFFFF;
    t.Caption = std::move(caption);
    t.Left = left;
    t.Top = top;
    t.Width = width;
    t.Height = height;
    return t;
  }

  // The document's page `n` (there must be one document).
  RecordingDeviceContext& Sheet(size_t n) { return *printer().documents().at(0).pages.at(n); }

  platform::testing::ScopedUi ui_;
  platform::testing::ScopedPrinters printers_;
};

TEST_F(ReplayTest, OneDocumentOneSheetPerStoredPageEmptyPagesIncluded) {
  AddText(u"first", 2400, 1200, 4800, 720);
  ASSERT_TRUE(store().ClosePage());
  ASSERT_TRUE(store().ClosePage());  // an empty page
  AddText(u"third", 2400, 1200, 4800, 720);
  AddText(u"more", 2400, 2400, 4800, 720);
  ASSERT_TRUE(store().ClosePage());

  PrintStoredPages();

  ASSERT_EQ(printer().documents().size(), 1u);
  const auto& doc = printer().documents()[0];
  EXPECT_TRUE(doc.ended);
  EXPECT_FALSE(doc.killed);
  ASSERT_EQ(doc.pages.size(), 3u);
  EXPECT_EQ(printer().CallCount("NewPage"), 2);
  EXPECT_EQ(printer().CallCount("Print(\" \")"), 3);  // the start and one per later sheet
  EXPECT_EQ(Sheet(1).Count("DrawText("), 0);
  EXPECT_TRUE(HasLine(Sheet(0), "TextOut(1013, ", "\"first\""));
  EXPECT_TRUE(HasLine(Sheet(2), "TextOut(1013, ", "\"more\""));
  EXPECT_TRUE(ui().messages().empty());
  // The clock stands still: one yield, after the start; items yield only
  // once some milliseconds have passed.
  EXPECT_EQ(ui().yield_count(), 1);
  EXPECT_DOUBLE_EQ(Module().Geometry.TwipsPerPixel, 2.4);
  EXPECT_EQ(store().PageCount(), 3);  // the store is left as it was
}

// The replay yields by elapsed time: with 10 ms passing per item, about every
// third item, not after each.
TEST_F(ReplayTest, YieldsWhenMillisecondsHavePassedNotPerItem) {
  for (int i = 0; i < 30; ++i) AddText(u"box", 2400, 1200 + 240 * i, 4800, 240);
  ASSERT_TRUE(store().ClosePage());
  ui().set_tick_step(10);
  PrintStoredPages();
  ASSERT_EQ(printer().documents().size(), 1u);
  EXPECT_TRUE(printer().documents()[0].ended);
  EXPECT_GE(ui().yield_count(), 9);
  EXPECT_LE(ui().yield_count(), 12);
}

// The rectangles of the printed text box for a box of 1000, 500, 2000 x 300
// printer pixels (2400, 1200, 4800 x 720 twips), s = 3.0833.
TEST_F(ReplayTest, TextBoxRectanglesFollowFrameWrapAndTransparency) {
  struct Case {
    const char* name;
    int16_t frame;
    bool wrap;
    bool transparent;
    std::vector<std::pair<std::string, std::string>> expected;  // line prefix, part of it
    std::vector<std::string> absent;
  };
  const std::vector<Case> cases = {
      {"one line, opaque",
       0,
       false,
       false,
       {{"FillRect(1000, 500, 3000, 800)", "brush=solid #FFFF00"},
        {"TextOut(1013, ", "\"cap\") opaque clipped clip=(1000, 500, 2993, 800)"}},
       {"FrameRect(", "TextOut(997, "}},
      // The frame's sides are one layout pixel (6.125 printer pixels) wide,
      // grown outward from the background.
      {"one line, framed: the frame is four bands around the background",
       1,
       false,
       false,
       {{"FillRect(1003, 500, 2997, 797)", "brush=solid #FFFF00"},
        {"FillRect(997, 494, 3003, 500)", "brush=solid #0000FF"},
        {"FillRect(997, 797, 3003, 803)", "brush=solid #0000FF"},
        {"FillRect(997, 500, 1003, 797)", "brush=solid #0000FF"},
        {"FillRect(2997, 500, 3003, 797)", "brush=solid #0000FF"},
        {"TextOut(1013, ", "clip=(1003, 500, 2990, 797)"}},
       {"TextOut(0, 0, \"   ", "TextOut(997, ", "FillRect(997, 494, 3003, 803)"}},
      {"transparent, framed: a black outline, no fill",
       1,
       false,
       true,
       {{"FillRect(997, 494, 3003, 500)", "solid #000000"},
        {"FillRect(2997, 500, 3003, 797)", "solid #000000"},
        {"TextOut(1013, ", "opaque clipped clip=(1003, 500, 2990, 797)"}},
       {"TextOut(997, ", "TextOut(0, 0, \"   ", "#FFFF00"}},  // no fill (the blank line)
      {"wrapped",
       0,
       true,
       false,
       {{"DrawText(\"cap\", (1006, 500, 3000, 809), 2640)", ""}},
       {"TextOut(1013, "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Module().Store.ClearPageStore();
    TextItem& t = AddText(u"cap", 2400, 1200, 4800, 720);
    t.BackColor = 0x00FFFF;   // yellow
    t.FrameColor = 0xFF0000;  // blue
    t.Frame = c.frame;
    t.WordWrap = c.wrap;
    t.Transparent = c.transparent;
    ASSERT_TRUE(store().ClosePage());
    printer().ClearCalls();

    PrintStoredPages();

    RecordingDeviceContext& sheet = *printer().documents().back().pages.at(0);
    for (const auto& [prefix, part] : c.expected) {
      EXPECT_TRUE(HasLine(sheet, prefix, part)) << prefix << part << "\n" << sheet.Text();
    }
    for (const std::string& prefix : c.absent) EXPECT_EQ(sheet.Count(prefix), 0) << prefix;
    EXPECT_EQ(sheet.BackMode(), platform::BackgroundMode::Opaque);
    if (c.frame == 1) {
      // The frame is drawn after everything else of its box, so neither the
      // background nor the caption covers any of it.
      const std::vector<std::string>& lines = sheet.lines();
      const auto is_frame = [&](const std::string& line) {
        return line.find(c.transparent ? "#000000" : "#0000FF") != std::string::npos &&
               line.rfind("FillRect(", 0) == 0;
      };
      const auto is_box = [](const std::string& line) {
        return (line.rfind("FillRect(", 0) == 0 && line.find("#FFFF00") != std::string::npos) ||
               line.rfind("TextOut(", 0) == 0;
      };
      const auto first_frame = std::find_if(lines.begin(), lines.end(), is_frame);
      ASSERT_NE(first_frame, lines.end()) << sheet.Text();
      EXPECT_EQ(std::find_if(first_frame, lines.end(), is_box), lines.end()) << sheet.Text();
    }
  }
  EXPECT_NEAR(Module().Geometry.PenScale, 7.4 / 2.4, 1e-12);
}

// A box's background is a filled rectangle; only a font that draws a line
// through or under its spaces paints it with the clipped blank line, whose
// line then shows across the box as it does on screen.
TEST_F(ReplayTest, UnderlinedOrStruckBoxesKeepTheLineOfTheirBlankBackground) {
  struct Case {
    const char* name;
    bool underline;
    bool strikethrough;
  };
  for (const Case& c : {Case{"plain", false, false}, Case{"underlined", true, false},
                        Case{"struck out", false, true}}) {
    SCOPED_TRACE(c.name);
    store().ClearPageStore();
    TextItem& t = AddText(u"cap", 2400, 1200, 4800, 720);
    t.Frame = 1;
    t.Underline = c.underline;
    t.Strikethrough = c.strikethrough;
    ASSERT_TRUE(store().ClosePage());
    PrintStoredPages();
    RecordingDeviceContext& sheet = *printer().documents().back().pages.at(0);
    const bool lined = c.underline || c.strikethrough;
    // The frame's four bands and the background.
    EXPECT_EQ(sheet.Count("TextOut(0, 0, \"   "), lined ? 4 : 0) << sheet.Text();
    EXPECT_EQ(sheet.Count("TextOut(997, 500, \"   "), lined ? 1 : 0);
    EXPECT_EQ(sheet.Count("FillRect(997, 494, 3003, 500)"), lined ? 0 : 1);
    EXPECT_EQ(sheet.Count("FillRect(1003, 500, 2997, 797)"), lined ? 0 : 1);
  }
}

TEST_F(ReplayTest, CaptionAlignmentPlacesTheOneLineCaption) {
  // Right: L + W - 1 - cx - 11s; centre: L + (W - cx) / 2; above 8: the page
  // origin (4s, -2s), clipped to the box.
  RecordingDeviceContext probe(600, 100, 100);
  probe.SelectFont(platform::Font::FromSpec(platform::FontSpec{u"Arial", 10.0f}, 600));
  const int32_t cx = probe.TextExtent(u"cap").width;
  const double s = 7.4 / 2.4;
  struct Case {
    int16_t align;
    int32_t x;
    int32_t y_or_minus_one;
  };
  const std::vector<Case> cases = {
      {0, 1013, -1},
      {1,
       static_cast<int32_t>(std::nearbyint(std::nearbyint(1000 + 2000 - 1 - cx - 11 * s) + 4 * s)),
       -1},
      // The free width is halved as a whole number, as the recipe does.
      {2, static_cast<int32_t>(std::nearbyint(1000 + HalfOf(2000 - cx) + 4 * s)), -1},
      {9, 12, -6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    store().ClearPageStore();
    AddText(u"cap", 2400, 1200, 4800, 720).CaptionAlign = c.align;
    ASSERT_TRUE(store().ClosePage());
    PrintStoredPages();
    RecordingDeviceContext& sheet = *printer().documents().back().pages.at(0);
    std::string prefix = "TextOut(" + std::to_string(c.x) + ", ";
    if (c.y_or_minus_one != -1) prefix += std::to_string(c.y_or_minus_one) + ", ";
    EXPECT_TRUE(HasLine(sheet, prefix, "\"cap\"")) << prefix << "\n" << sheet.Text();
  }
}

TEST_F(ReplayTest, TextPrintsInItsRecordColoursAndFont) {
  TextItem& t = AddText(u"blue on yellow", 2400, 1200, 4800, 720);
  t.ForeColor = 0xFF0000;
  t.BackColor = 0x00FFFF;
  t.Bold = true;
  t.Italic = true;
  t.FontSize = 12.5;
  t.Charset = 2;
  AddText(u"black on white", 2400, 2400, 4800, 720);
  ASSERT_TRUE(store().ClosePage());

  PrintStoredPages();

  EXPECT_TRUE(HasLine(Sheet(0), "TextOut(", "\"blue on yellow\")"));
  EXPECT_TRUE(HasLine(Sheet(0), "TextOut(", "\"blue on yellow\") opaque clipped"));
  EXPECT_TRUE(HasLine(Sheet(0), "TextOut(1013, ", "color=#0000FF back=#FFFF00"));
  EXPECT_TRUE(HasLine(Sheet(0), "TextOut(1013, ", "\"black on white\") opaque clipped clip="));
  EXPECT_TRUE(HasLine(Sheet(0), "FillRect(1000, 1000, ", "brush=solid #FFFFFF"));
  EXPECT_EQ(printer().CallCount("SetFont(\"Arial\" 12.5 bold italic charset=2)"), 1);
}

TEST_F(ReplayTest, ErrorInATextBoxIsReportedOnceAndCancelsTheDocument) {
  for (int i = 0; i < 3; ++i) AddText(u"box", 2400, 1200 + 720 * i, 4800, 720);
  ASSERT_TRUE(store().ClosePage());
  // The first resolution read is the replay's own, the second the first box's.
  printer().FailOn("TwipsPerPixelX", platform::kErrPrinter, 2);

  PrintStoredPages();

  ASSERT_EQ(printer().documents().size(), 1u);
  EXPECT_TRUE(printer().documents()[0].killed);
  EXPECT_FALSE(printer().documents()[0].ended);
  ASSERT_EQ(ui().messages().size(), 1u);
  EXPECT_EQ(ui().messages()[0].text, u"Printer Operation #482");
  EXPECT_EQ(ui().messages()[0].icon, platform::MessageIcon::Critical);
  EXPECT_TRUE(Module().Job.JobAborted);
  EXPECT_EQ(Sheet(0).Count("TextOut(1013, "), 0);
}

TEST_F(ReplayTest, AnyPrinterErrorEndsTheReplayWithTheDocumentCancelled) {
  for (const char* call : {"SetFont", "NewPage", "EndDoc"}) {
    SCOPED_TRACE(call);
    Module().Reset();
    ui().Reset();
    AddText(u"one", 2400, 1200, 4800, 720);
    ASSERT_TRUE(store().ClosePage());
    AddText(u"two", 2400, 1200, 4800, 720);
    ASSERT_TRUE(store().ClosePage());
    printer().ClearFailures();
    printer().FailOn(call, platform::kErrPrinter);

    PrintStoredPages();

    EXPECT_TRUE(printer().documents().back().killed);
    EXPECT_FALSE(printer().documents().back().ended);
    EXPECT_FALSE(printer().DocumentOpen());
    EXPECT_EQ(ui().messages().size(), 1u);
  }
}

// A line or a shape the printer fails to draw is reported once and ends the
// document, as a text box does, instead of vanishing from a page that
// prints as if whole.
TEST_F(ReplayTest, ALineOrShapeThePrinterFailsIsReportedAndEndsTheDocument) {
  for (const char* kind : {"horizontal line", "slanted line", "shape"}) {
    SCOPED_TRACE(kind);
    Module().Reset();
    ui().Reset();
    if (std::string(kind) == "shape") {
      ShapeItem& h = store().AppendShape();
      h.Left = 10;
      h.Top = 10;
      h.Width = 100;
      h.Height = 50;
    } else {
      LineItem& l = store().AppendLine();
      l.X1 = 10;
      l.Y1 = 10;
      l.X2 = 200;
      l.Y2 = std::string(kind) == "slanted line" ? 90 : 10;
      l.BorderStyle = 1;
      l.BorderWidth = 1;
    }
    ASSERT_TRUE(store().ClosePage());
    printer().ClearFailures();
    printer().FailOn("Dc", platform::kErrPrinter);

    PrintStoredPages();

    ASSERT_FALSE(printer().documents().empty());
    EXPECT_TRUE(printer().documents().back().killed);
    EXPECT_FALSE(printer().documents().back().ended);
    ASSERT_EQ(ui().messages().size(), 1u);
    EXPECT_EQ(ui().messages()[0].text.rfind(u"Printer Operation #482", 0), 0u);
    EXPECT_TRUE(Module().Job.JobAborted);
  }
}

TEST_F(ReplayTest, ADocumentThatCannotStartIsToldOnceAndNothingPrints) {
  AddText(u"one", 2400, 1200, 4800, 720);
  ASSERT_TRUE(store().ClosePage());
  printer().FailOn("Print", platform::kErrPrinter, 1);

  PrintStoredPages();

  EXPECT_TRUE(printer().documents().empty());
  EXPECT_EQ(printer().CallCount("SetFont"), 0);
  ASSERT_EQ(ui().messages().size(), 1u);
  EXPECT_EQ(ui().messages()[0].icon, platform::MessageIcon::Critical);
}

TEST_F(ReplayTest, NoPrinterIsAReportedPrinterError) {
  printer().set_installed(false);
  ASSERT_TRUE(store().ClosePage());
  PrintStoredPages();
  ASSERT_EQ(ui().messages().size(), 1u);
  EXPECT_EQ(ui().messages()[0].text, u"Printer Operation #482: No printer is installed");
}

// Lines in printer pixels: axis-parallel ones are filled rectangles,
// whichever way they were drawn.
TEST_F(ReplayTest, LinesPrintAsRectanglesOrPenStrokes) {
  struct Case {
    int32_t x1, y1, x2, y2, style, width;
    std::string expected;  // the line's drawing call, "" for none
  };
  const std::vector<Case> cases = {
      {10, 20, 40, 20, 1, 3, "FillRect(9, 20, 40, 23) brush=solid #FF0000"},
      {40, 20, 10, 20, 1, 3, "FillRect(9, 20, 40, 23) brush=solid #FF0000"},
      {10, 20, 10, 50, 0, 3, "FillRect(7, 20, 10, 49) brush=solid #FF0000"},
      {10, 50, 10, 20, 6, 3, "FillRect(7, 20, 10, 49) brush=solid #FF0000"},
      {10, 20, 40, 60, 2, 2, "LineTo(40, 60) pen=dash 2 #FF0000"},
      {10, 20, 40, 60, 1, 1, "LineTo(40, 60) pen=solid 1 #FF0000"},
      {10, 20, 40, 60, 0, 1, "LineTo(40, 60) pen=null"},
  };
  ASSERT_TRUE(printer().Print(u" "));  // open a document
  RecordingDeviceContext& sheet = *printer().current_page();
  for (const Case& c : cases) {
    sheet.ClearLog();
    PrnLine(printer(), c.x1, c.y1, c.x2, c.y2, c.style, 0x0000FF, c.width);
    EXPECT_TRUE(sheet.Contains(c.expected)) << c.expected << "\n" << sheet.Text();
  }
  EXPECT_EQ(sheet.CurrentPen(), platform::Pen());  // the pen is put back
}

TEST_F(ReplayTest, ConsecutiveLinesOfOneColourShareTheirBrush) {
  ASSERT_TRUE(printer().Print(u" "));
  PrnLine(printer(), 0, 5, 50, 5, 1, 0x00FF00, 1);
  PrnLine(printer(), 0, 9, 50, 9, 1, 0x00FF00, 1);
  EXPECT_EQ(PrinterLineBrush().BrushesMade, 1);
  PrnLine(printer(), 0, 9, 0, 50, 1, 0x0000FF, 1);
  EXPECT_EQ(PrinterLineBrush().BrushesMade, 2);
  EXPECT_EQ(PrinterLineBrush().LineBrushColor, 0x0000FF);
}

TEST_F(ReplayTest, StoredLinesAreScaledToPrinterPixels) {
  LineItem& l = store().AppendLine();
  l.X1 = 10;
  l.Y1 = 20;
  l.X2 = 50;
  l.Y2 = 20;
  l.BorderStyle = 1;
  l.BorderWidth = 2;
  ASSERT_TRUE(store().ClosePage());
  PrintStoredPages();
  // x 14.7 / 2.4 = 6.125: 61.25 -> 61, 122.5 -> 122, 306.25 -> 306; the
  // width of 2 layout pixels is 12.25 -> 12 printer pixels.
  EXPECT_TRUE(Sheet(0).Contains("FillRect(60, 122, 306, 134) brush=solid #000000"))
      << Sheet(0).Text();
}

// Line, border and frame widths are layout pixels on paper as in the
// preview: n layout pixels print n x 14.7 twips wide, never under half a
// point, while the stored widths stay as laid out.
TEST_F(ReplayTest, WidthsPrintAsWideAsThePreviewShowsThem) {
  struct Case {
    int32_t dpi;
    float width;            // layout pixels
    const char* line;       // the horizontal line from (10, 20) to (50, 20)
    const char* shape_pen;  // the rectangle's pen
  };
  const Case cases[] = {
      // 600 dpi: 6.125 printer pixels a layout pixel, half a point 4.17.
      {600, 3, "FillRect(60, 122, 306, 140)", "pen=solid 18 "},
      {600, 1, "FillRect(60, 122, 306, 128)", "pen=solid 6 "},
      {600, 0.5f, "FillRect(60, 122, 306, 126)", "pen=solid 4 "},
      // 96 dpi: a layout pixel is 0.98 printer pixels.
      {96, 3, "FillRect(9, 20, 49, 23)", "pen=solid 3 "},
      {96, 1, "FillRect(9, 20, 49, 21)", "pen=solid 1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi, width " + std::to_string(c.width));
    store().ClearPageStore();
    printer().set_dpi(c.dpi);
    Module().Geometry.PrnScale = 14.7 / (1440.0 / c.dpi);
    LineItem& l = store().AppendLine();
    l.X1 = 10;
    l.Y1 = 20;
    l.X2 = 50;
    l.Y2 = 20;
    l.BorderStyle = 1;
    l.BorderWidth = c.width;
    ShapeItem& h = store().AppendShape();
    h.Width = 40;
    h.Height = 20;
    h.BackStyle = 1;
    h.BorderStyle = 1;
    h.BorderWidth = c.width;
    h.FillStyle = 1;
    ASSERT_TRUE(store().ClosePage());
    const size_t documents = printer().documents().size();
    PrintStoredPages();
    ASSERT_EQ(printer().documents().size(), documents + 1);
    RecordingDeviceContext& sheet = *printer().documents().back().pages.at(0);
    EXPECT_TRUE(HasLine(sheet, c.line, " brush=solid #000000")) << sheet.Text();
    EXPECT_TRUE(HasLine(sheet, "Rectangle(", c.shape_pen)) << sheet.Text();
    EXPECT_FLOAT_EQ(store().LineItems()[0].BorderWidth, c.width);
  }
}

// Shapes in a 40 x 20 box at (100, 200): s = 3.0833, t = 2.4 / 7.2.
TEST_F(ReplayTest, ShapeOutlinesByShapeCode) {
  struct Case {
    int32_t shape;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {0, "Rectangle(94, 200, 134, 220)"},        {1, "Rectangle(94, 200, 114, 220)"},
      {2, "Ellipse(100, 209, 140, 217)"},         {3, "Ellipse(110, 209, 130, 217)"},
      {4, "RoundRect(100, 198, 140, 218, 8, 8)"}, {5, "RoundRect(110, 198, 130, 218, 8, 8)"},
  };
  ASSERT_TRUE(printer().Print(u" "));
  RecordingDeviceContext& sheet = *printer().current_page();
  for (const Case& c : cases) {
    sheet.ClearLog();
    PrintedShape shape{100, 200, 40, 20, c.shape};
    shape.BackStyle = 1;
    shape.BorderStyle = 1;
    shape.BorderWidth = 1;
    shape.FillStyle = 1;
    PrnShape(printer(), Module(), shape);
    EXPECT_TRUE(HasLine(sheet, c.expected, " pen=solid 1 #000000 brush=hollow")) << sheet.Text();
  }
  sheet.ClearLog();
  PrnShape(printer(), Module(), PrintedShape{100, 200, 40, 20, 9});
  EXPECT_EQ(sheet.Count("Rectangle("), 0);
  EXPECT_EQ(sheet.Count("Ellipse("), 0);
  EXPECT_EQ(sheet.Count("RoundRect("), 0);
}

TEST_F(ReplayTest, TransparentShapeBackColourStaysWithTheShape) {
  ShapeItem& h = store().AppendShape();
  h.Left = 10;
  h.Top = 10;
  h.Width = 40;
  h.Height = 20;
  h.BackStyle = 0;
  h.BackColor = 0x00FF00;
  h.FillStyle = 6;  // cross hatch
  h.FillColor = 0x0000FF;
  h.BorderStyle = 1;
  h.BorderWidth = 1;
  AddText(u"after the shape", 2400, 1200, 4800, 720);
  ASSERT_TRUE(store().ClosePage());
  AddText(u"next sheet", 2400, 1200, 4800, 720);
  ASSERT_TRUE(store().ClosePage());

  PrintStoredPages();

  // The hatch gaps show the shape's back colour ...
  const std::vector<std::string> lines = Sheet(0).lines();
  size_t green = lines.size();
  size_t rect = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "SetBackColor(#00FF00)" && green == lines.size()) green = i;
    if (lines[i].rfind("Rectangle(", 0) == 0) rect = i;
  }
  ASSERT_LT(green, rect) << Sheet(0).Text();
  EXPECT_NE(lines[rect].find("brush=hatch cross #FF0000"), std::string::npos);
  // ... and the text boxes after it, on this sheet and the next, fill white.
  EXPECT_TRUE(HasLine(Sheet(0), "FillRect(1000, 500, ", "brush=solid #FFFFFF"));
  EXPECT_TRUE(HasLine(Sheet(1), "FillRect(1000, 500, ", "brush=solid #FFFFFF"));
  EXPECT_EQ(Sheet(1).Count("SetBackColor(#00FF00)"), 0);
}

TEST_F(ReplayTest, PicturesPrintAtTheirOwnSizeWhateverTheirRecordedScale) {
  ASSERT_TRUE(printer().Print(u" "));
  RecordingDeviceContext& sheet = *printer().current_page();
  auto picture = platform::Picture::Make(32, 16, 0xFF336699);
  ASSERT_TRUE(PrnPicture(printer(), *picture, 1.0, 50, 70));
  // 32 x 13.5 / 2.4 = 180, 16 x 14.6 / 2.4 = 97.33.
  EXPECT_TRUE(
      sheet.Contains("StretchBlt((50, 70, 230, 167), picture 32x16, (0, 0, 32, 16), srccopy)"))
      << sheet.Text();
}

// Three stored pages printed to the PDF printer and read back as text.
class PdfPrinters : public platform::PrinterSystem {
 public:
  explicit PdfPrinters(std::u16string file) : pdf_(platform::qt::MakePdfPrinter(std::move(file))) {}
  std::vector<std::u16string> InstalledPrinters() override { return {pdf_->DeviceName()}; }
  platform::PrinterDevice* Current() override { return pdf_.get(); }
  platform::Status Select(std::u16string_view) override { return platform::Status::Ok(); }

 private:
  std::unique_ptr<platform::PrinterDevice> pdf_;
};

std::string ReadPdfText(const std::filesystem::path& file) {
  const std::string command = "pdftotext -layout '" + file.string() + "' - 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    pclose(pipe);
  }
  return out;
}

TEST_F(ReplayTest, ThreePagesReachThePdfWithTheirTextsAndPageNumbers) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftotext";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("replay_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "three.pdf";
  PdfPrinters pdf(file.u16string());
  platform::testing::ScopedPrinters scoped(pdf);

  for (int page = 1; page <= 3; ++page) {
    const std::u16string n = std::u16string(1, static_cast<char16_t>(u'0' + page));
    AddText(u"Body text of sheet " + n, 1440, 2880, 7200, 400).WordWrap = true;
    TextItem& foot = AddText(u"Page : " + n, 1440, 15000, 4000, 400);
    foot.WordWrap = true;
    foot.Transparent = true;
    ASSERT_TRUE(store().ClosePage());
  }

  PrintStoredPages();

  ASSERT_TRUE(ui().messages().empty()) << platform::ToUtf8(ui().messages()[0].text);
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string text = ReadPdfText(file);
  size_t at = 0;
  for (int page = 1; page <= 3; ++page) {
    const std::string body = "Body text of sheet " + std::to_string(page);
    const std::string foot = "Page : " + std::to_string(page);
    const size_t body_at = text.find(body, at);
    ASSERT_NE(body_at, std::string::npos) << body << "\n" << text;
    const size_t foot_at = text.find(foot, body_at);
    ASSERT_NE(foot_at, std::string::npos) << foot << "\n" << text;
    at = foot_at;
  }
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);  // one form feed per sheet
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace newprev
