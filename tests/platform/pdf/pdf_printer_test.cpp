// The project's PDF printer against the Qt reference printer: every drawing
// primitive renders to the same pixels, the text reads back in order and is
// searchable, fonts are embedded subsets, pictures are stored once, and a
// document that fails or is cancelled never damages the file it replaces.

#include "platform/pdf/pdf_printer.h"

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <random>
#include <csignal>
#include <sys/stat.h>

#include "platform/device/picture.h"
#include "platform/device/text_metrics.h"
#include "platform/host/text.h"
#include "platform/pdf/pdf_file.h"
#include "platform/qt/qt_printers.h"
#include "tests/platform/pdf/pdf_fixture.h"

namespace platform::pdf {
namespace {

using namespace testing;

class PdfPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTools()) GTEST_SKIP() << "poppler-utils and qpdf are needed";
    dir_ = TestDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty() && !std::getenv("PAGORA_KEEP_TEST_FILES")) fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

// Lines of right-to-left text: Arabic words, Hebrew with digits, Latin
// inside Arabic and Arabic inside Latin.
constexpr int kRightToLeftLineCount = 5;
const std::u16string kRightToLeftLines[kRightToLeftLineCount] = {
    u"\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645 \u0641\u064a "
    u"\u0627\u0644\u0646\u0638\u0627\u0645",
    u"\u05e9\u05e0\u05ea 2024 \u05d4\u05d7\u05e9\u05d1\u05d5\u05df",
    u"\u0631\u0642\u0645 \u0627\u0644\u0641\u0627\u062a\u0648\u0631\u0629 INV-77 "
    u"\u0644\u0644\u0639\u0645\u064a\u0644",
    u"Invoice \u0631\u0642\u0645 \u0627\u0644\u0641\u0627\u062a\u0648\u0631\u0629 total",
    u"\u05e9\u05dc\u05d5\u05dd, \u05e2\u05d5\u05dc\u05dd!",
};

struct PrimitiveCase {
  const char* name;
  std::function<void(DeviceContext&)> draw;
  // Qt's PDF smooths enlarged pictures where this device keeps their pixels
  // sharp, as the raster devices draw them: the colours along their edges
  // are blends the other page does not have.
  int radius = 1;
  int tolerance = 48;
};

Picture MakeTestPicture() {
  Picture p(40, 30, 0xFF2050A0);
  p.Fill(0, 0, 20, 15, 0xFFFFD000);
  p.Fill(20, 15, 40, 30, 0xFF10A040);
  for (int i = 0; i < 30; ++i) p.set_pixel(i, i, 0xFF000000);
  return p;
}

const std::vector<PrimitiveCase>& PrimitiveCases() {
  static const std::vector<PrimitiveCase> cases = {
      {"TextStyles",
       [](DeviceContext& dc) {
         dc.SetBackMode(BackgroundMode::Transparent);
         const Font fonts[] = {
             Font{-100, 400, false, false, false, 0, u"Arial"},
             Font{-100, 700, false, false, false, 0, u"Arial"},
             Font{-100, 400, true, false, false, 0, u"Times New Roman"},
             Font{-100, 700, true, true, false, 0, u"Courier New"},
             Font{-120, 400, false, false, true, 0, u"Arial"},
             Font{-80, 400, false, true, true, 0, u"DejaVu Sans"},
         };
         int y = 200;
         for (const Font& f : fonts) {
           dc.SelectFont(f);
           dc.SetTextColor(f.italic ? Rgb(200, 0, 0) : kBlack);
           dc.TextOut(300, y, u"Quick brown fox 0123 \u00e9\u00df\u00c5");
           y += 220;
         }
       }},
      {"CombiningMarksAndScripts",
       [](DeviceContext& dc) {
         dc.SetBackMode(BackgroundMode::Transparent);
         dc.SelectFont(Font{-160, 400, false, false, false, 0, u"DejaVu Sans"});
         // Marks stacked by the face's positioning, above and below.
         dc.TextOut(300, 200, u"a\u0323\u0301 o\u0308\u0304 q\u0327\u0306 x\u0330\u0303");
         dc.TextOut(300, 500, u"\u0393\u03b5\u03b9\u03ac \u041f\u0440\u0438\u0432\u0435\u0442");
       }},
      {"TextBackgroundAndClip",
       [](DeviceContext& dc) {
         dc.SelectFont(Font{-110, 400, false, false, false, 0, u"Arial"});
         dc.SetBackMode(BackgroundMode::Opaque);
         dc.SetBackColor(Rgb(255, 230, 120));
         dc.SetTextColor(Rgb(0, 0, 160));
         dc.TextOut(300, 200, u"Opaque background mode");
         const Rect box{300, 500, 1500, 700};
         dc.SetBackColor(Rgb(200, 230, 255));
         dc.TextOut(350, 520, u"Clipped to its box and cut off here",
                    kTextOutOpaque | kTextOutClipped, box);
         Rect para{300, 900, 1800, 1800};
         dc.SetBackMode(BackgroundMode::Transparent);
         dc.DrawText(u"A paragraph of words that wraps inside its box, centred line by line.", para,
                     kDtWordBreak | kDtCenter | kDtNoPrefix);
         Rect right{300, 1900, 2400, 2100};
         dc.DrawText(u"Right &aligned", right, kDtRight | kDtSingleLine);
       }},
      {"RightToLeftLines",
       [](DeviceContext& dc) {
         dc.SetBackMode(BackgroundMode::Transparent);
         dc.SelectFont(Font{-120, 400, false, false, false, 0, u"Arial"});
         for (int i = 0; i < kRightToLeftLineCount; ++i) {
           dc.TextOut(300, 200 + 200 * i, kRightToLeftLines[i]);
         }
         // A paragraph the control declares right to left: the full stop of a
         // Latin text goes to its left end.
         dc.TextOut(300, 1400, u"Hello, world.", kTextOutRtlReading);
         Rect para{300, 1600, 1500, 2400};
         dc.DrawText(
             u"\u0627\u0644\u0645\u062c\u0645\u0648\u0639 1250 \u062f\u064a\u0646\u0627\u0631 "
             u"\u0641\u064a \u0627\u0644\u0634\u0647\u0631 (PDF) \u0627\u0644\u0623\u0648\u0644",
             para, kDtWordBreak | kDtRight | kDtNoPrefix | kDtRtlReading);
       }},
      {"RectanglesAndFills",
       [](DeviceContext& dc) {
         dc.FillRect(Rect{200, 200, 900, 600}, Brush::Solid(Rgb(0, 120, 200)));
         dc.FrameRect(Rect{1000, 200, 1700, 600}, Brush::Solid(kBlack));
         dc.SelectPen(Pen::Solid(9, Rgb(160, 0, 0)));
         dc.SelectBrush(Brush::Solid(Rgb(240, 240, 160)));
         dc.Rectangle(Rect{200, 800, 900, 1300});
         dc.SelectPen(Pen{PenStyle::Dash, 1, kBlack});
         dc.SelectBrush(Brush::Hollow());
         dc.Rectangle(Rect{1000, 800, 1700, 1300});
         dc.SelectPen(Pen::NullPen());
         dc.SelectBrush(Brush::Solid(Rgb(0, 150, 0)));
         dc.Rectangle(Rect{1800, 800, 2400, 1300});
       }},
      {"LinesAndStyles",
       [](DeviceContext& dc) {
         int y = 200;
         for (int w : {1, 3, 8, 15}) {
           dc.SelectPen(Pen::Solid(w, Rgb(0, 0, 200)));
           dc.MoveTo(200, y);
           dc.LineTo(2400, y);
           dc.MoveTo(200 + w * 100, 1800);
           dc.LineTo(200 + w * 100, 2600);
           y += 100;
         }
         dc.SetBackMode(BackgroundMode::Opaque);
         dc.SetBackColor(Rgb(255, 200, 200));
         for (int style = 1; style <= 4; ++style) {
           dc.SelectPen(Pen{static_cast<PenStyle>(style), 1, kBlack});
           dc.MoveTo(200, y);
           dc.LineTo(2400, y + 300);
           y += 150;
         }
         dc.SelectPen(Pen::Solid(6, Rgb(0, 128, 0)));
         dc.MoveTo(2000, 1800);
         dc.LineTo(2800, 2600);
       }},
      {"EllipsesAndRoundRects",
       [](DeviceContext& dc) {
         dc.SelectPen(Pen::Solid(6, kBlack));
         dc.SelectBrush(Brush::Solid(Rgb(250, 180, 0)));
         dc.Ellipse(Rect{200, 200, 1200, 900});
         dc.SelectPen(Pen::NullPen());
         dc.Ellipse(Rect{1400, 200, 2100, 900});
         dc.SelectPen(Pen::Solid(3, Rgb(0, 0, 160)));
         dc.SelectBrush(Brush::Solid(Rgb(180, 220, 255)));
         dc.RoundRect(Rect{200, 1100, 1200, 1700}, 200, 200);
         dc.SelectPen(Pen{PenStyle::Dot, 1, kBlack});
         dc.SelectBrush(Brush::Hollow());
         dc.RoundRect(Rect{1400, 1100, 2400, 1700}, 300, 150);
       }},
      {"HatchBrushes",
       [](DeviceContext& dc) {
         for (int h = 0; h < 6; ++h) {
           const int x = 200 + (h % 3) * 800;
           const int y = 200 + (h / 3) * 900;
           dc.SetBackMode(h % 2 == 0 ? BackgroundMode::Opaque : BackgroundMode::Transparent);
           dc.SetBackColor(Rgb(255, 255, 190));
           dc.FillRect(Rect{x, y, x + 700, y + 400},
                       Brush::Hatched(static_cast<HatchStyle>(h), Rgb(200, 0, 0)));
           dc.SelectPen(Pen::Solid(1, kBlack));
           dc.SelectBrush(Brush::Hatched(static_cast<HatchStyle>(h), Rgb(0, 0, 180)));
           dc.Ellipse(Rect{x, y + 450, x + 700, y + 850});
         }
       }},
      {"Pictures",
       [](DeviceContext& dc) {
         const Picture p = MakeTestPicture();
         dc.StretchBlt(Rect{200, 200, 1000, 800}, p, Rect{0, 0, 40, 30});
         dc.StretchBlt(Rect{1200, 200, 1600, 800}, p, Rect{10, 5, 30, 25});
         dc.StretchBlt(Rect{2400, 200, 1800, 800}, p, Rect{0, 0, 40, 30});  // mirrored
         dc.BitBlt(200, 1000, 40, 30, p, 0, 0);
         Picture translucent(20, 20, 0x800000FF);
         dc.FillRect(Rect{1200, 1000, 1600, 1400}, Brush::Solid(Rgb(255, 255, 0)));
         dc.StretchBlt(Rect{1200, 1000, 1600, 1400}, translucent, Rect{0, 0, 20, 20});
       },
       2, 120},
  };
  return cases;
}

TEST_F(PdfPrinterTest, EveryPrimitiveLooksAsOnTheReferencePrinter) {
  for (const PrimitiveCase& c : PrimitiveCases()) {
    SCOPED_TRACE(c.name);
    const fs::path own = dir_ / (std::string(c.name) + "_own.pdf");
    const fs::path ref = dir_ / (std::string(c.name) + "_ref.pdf");
    auto own_printer = MakePdfPrinter();
    auto ref_printer = qt::MakePdfPrinter();
    ASSERT_TRUE(PrintPage(*own_printer, own, c.draw).ok());
    ASSERT_TRUE(PrintPage(*ref_printer, ref, c.draw).ok());
    EXPECT_EQ(QpdfProblems(own), "");
    const Comparison cmp = Compare(Render(own), Render(ref), c.radius, c.tolerance);
    EXPECT_GT(cmp.ink, 1000) << "the page shows nothing";
    EXPECT_LT(cmp.Share(), 0.02) << cmp.different << " of " << cmp.ink << " pixels differ";
  }
}

// The device origin is the corner of the printable area: 1/6 inch in from
// the edges on both PDF printers, the given strips on a printer that has
// others, turned with a landscape sheet. Hatches stay aligned to it.
TEST_F(PdfPrinterTest, PagesAreDrawnFromTheCornerOfThePrintableArea) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<PrinterDevice>()> make;
    bool landscape;
    int left_px, top_px;  // where the device origin lands at 150 dots per inch
  };
  const PrintableMargins strips{720, 360, 0, 144};
  const Case cases[] = {
      {"own", [] { return MakePdfPrinter(); }, false, 25, 25},
      {"qt", [] { return qt::MakePdfPrinter(); }, false, 25, 25},
      {"strips", [&] { return MakePdfPrinter({}, strips); }, false, 75, 38},
      {"strips_landscape", [&] { return MakePdfPrinter({}, strips); }, true, 38, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto printer = c.make();
    if (c.landscape) {
      ASSERT_TRUE(printer->SetOrientation(kOrientationLandscape).ok());
    }
    const fs::path file = dir_ / (std::string(c.name) + ".pdf");
    // A black square of 0.4 inch at the origin.
    ASSERT_TRUE(PrintPage(*printer, file, [](DeviceContext& dc) {
                  dc.FillRect(Rect{0, 0, 240, 240}, Brush::Solid(kBlack));
                }).ok());
    const Image page = Render(file);
    ASSERT_GT(page.width, 0);
    auto dark = [&](int x, int y) { return page.at(x, y)[0] < 128; };
    EXPECT_TRUE(dark(c.left_px + 1, c.top_px + 1));
    EXPECT_TRUE(dark(c.left_px + 58, c.top_px + 58));
    EXPECT_FALSE(dark(c.left_px + 62, c.top_px + 30));
    EXPECT_FALSE(dark(c.left_px + 30, c.top_px + 62));
    if (c.left_px > 1) {
      EXPECT_FALSE(dark(c.left_px - 2, c.top_px + 30));
    }
    if (c.top_px > 1) {
      EXPECT_FALSE(dark(c.left_px + 30, c.top_px - 2));
    }
  }
}

TEST_F(PdfPrinterTest, MonochromeDrawsEveryColourInItsGrey) {
  const auto draw = [](DeviceContext& dc) {
    dc.FillRect(Rect{200, 200, 1200, 800}, Brush::Solid(Rgb(255, 0, 0)));
    dc.SelectFont(Font{-150, 700, false, false, false, 0, u"Arial"});
    dc.SetTextColor(Rgb(0, 0, 255));
    dc.SetBackMode(BackgroundMode::Transparent);
    dc.TextOut(200, 1000, u"Blue text in grey");
    const Picture p = MakeTestPicture();
    dc.StretchBlt(Rect{1400, 200, 2200, 800}, p, Rect{0, 0, 40, 30});
  };
  const fs::path own = dir_ / "mono_own.pdf";
  const fs::path ref = dir_ / "mono_ref.pdf";
  auto own_printer = MakePdfPrinter();
  auto ref_printer = qt::MakePdfPrinter();
  ASSERT_TRUE(own_printer->SetColorMode(kColorModeMonochrome).ok());
  ASSERT_TRUE(ref_printer->SetColorMode(kColorModeMonochrome).ok());
  ASSERT_TRUE(PrintPage(*own_printer, own, draw).ok());
  ASSERT_TRUE(PrintPage(*ref_printer, ref, draw).ok());
  EXPECT_EQ(QpdfProblems(own), "");
  const Image page = Render(own);
  ASSERT_FALSE(page.rgb.empty());
  for (size_t i = 0; i < page.rgb.size(); i += 3) {
    ASSERT_EQ(page.rgb[i], page.rgb[i + 1]);
    ASSERT_EQ(page.rgb[i], page.rgb[i + 2]);
  }
  EXPECT_LT(Compare(page, Render(ref)).Share(), 0.02);
}

TEST_F(PdfPrinterTest, TextReadsBackInOrderAtTheReferencePositions) {
  const std::u16string lines[] = {u"First line of the sheet", u"Second line, Ärger über Öl",
                                  u"Третья строка", u"Fourth and last"};
  const auto draw = [&lines](DeviceContext& dc) {
    dc.SelectFont(Font{-100, 400, false, false, false, 0, u"Arial"});
    dc.SetBackMode(BackgroundMode::Transparent);
    int y = 300;
    for (const auto& line : lines) {
      dc.TextOut(400, y, line);
      y += 200;
    }
  };
  const fs::path own = dir_ / "text_own.pdf";
  const fs::path ref = dir_ / "text_ref.pdf";
  auto own_printer = MakePdfPrinter();
  auto ref_printer = qt::MakePdfPrinter();
  ASSERT_TRUE(PrintPage(*own_printer, own, draw).ok());
  ASSERT_TRUE(PrintPage(*ref_printer, ref, draw).ok());
  EXPECT_EQ(QpdfProblems(own), "");
  EXPECT_EQ(Lines(CommandOutput("pdftotext '" + own.string() + "' -")),
            "First line of the sheet|Second line, Ärger über Öl|Третья строка|Fourth and last|");
  // The words' boxes as the reference places them, to a tenth of a point.
  const std::string own_boxes =
      CommandOutput("pdftotext -bbox '" + own.string() + "' - | grep word");
  const std::string ref_boxes =
      CommandOutput("pdftotext -bbox '" + ref.string() + "' - | grep word");
  EXPECT_EQ(CountOf(own_boxes, "<word"), 15);
  auto x_max = [](const std::string& boxes) {
    std::vector<double> out;
    for (size_t at = boxes.find("xMax=\""); at != std::string::npos;
         at = boxes.find("xMax=\"", at + 1)) {
      out.push_back(std::stod(boxes.substr(at + 6)));
    }
    return out;
  };
  const std::vector<double> a = x_max(own_boxes), b = x_max(ref_boxes);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 0.3) << "word " << i;
}

// Right-to-left text is drawn in visual order but reads back in the order it
// was written, as a viewer's search and copy read it, and as the reference
// printer's text reads.
TEST_F(PdfPrinterTest, RightToLeftTextReadsBackInLogicalOrder) {
  const auto draw = [](DeviceContext& dc) {
    dc.SelectFont(Font{-100, 400, false, false, false, 0, u"Arial"});
    dc.SetBackMode(BackgroundMode::Transparent);
    for (int i = 0; i < kRightToLeftLineCount; ++i) {
      dc.TextOut(400, 300 + 200 * i, kRightToLeftLines[i]);
    }
  };
  const fs::path own = dir_ / "rtl_own.pdf";
  const fs::path ref = dir_ / "rtl_ref.pdf";
  auto own_printer = MakePdfPrinter();
  auto ref_printer = qt::MakePdfPrinter();
  ASSERT_TRUE(PrintPage(*own_printer, own, draw).ok());
  ASSERT_TRUE(PrintPage(*ref_printer, ref, draw).ok());
  EXPECT_EQ(QpdfProblems(own), "");
  // The reference maps joined Arabic letters to their presentation forms:
  // compare the compatibility forms.
  const auto text_of = [](const fs::path& pdf) {
    return QString::fromStdString(CommandOutput("pdftotext '" + pdf.string() + "' -"))
        .normalized(QString::NormalizationForm_KC)
        .toStdU16String();
  };
  const std::u16string text = text_of(own);
  EXPECT_EQ(ToUtf8(text), ToUtf8(text_of(ref)));
  // Leaving out the extraction's direction marks and its spacing around
  // embedded runs, each line that begins right to left reads as written.
  std::u16string letters = text;
  std::erase_if(letters, [](char16_t c) {
    return c == u' ' || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E);
  });
  for (std::u16string line : kRightToLeftLines) {
    if (line[0] < 0x0590) continue;
    std::erase(line, u' ');
    EXPECT_NE(letters.find(line + u"\n"), std::u16string::npos) << ToUtf8(line);
  }
}

// Prefix processing underlines the access key: the page with "&Word list"
// differs from the one with "Word list" only by a thin bar under the "W", on
// this printer as on the reference.
TEST_F(PdfPrinterTest, TheAccessKeyIsUnderlined) {
  const auto draw = [](uint32_t format, std::u16string_view text) {
    return [format, text](DeviceContext& dc) {
      dc.SelectFont(Font{-100, 400, false, false, false, 0, u"Arial"});
      dc.SetBackMode(BackgroundMode::Transparent);
      Rect one_line{400, 400, 2400, 600};
      dc.DrawText(text, one_line, format | kDtSingleLine);
      Rect wrapped{400, 800, 1000, 1400};
      dc.DrawText(text == u"Word list" ? u"Second line Word list" : u"Second line &Word list",
                  wrapped, format | kDtWordBreak);
    };
  };
  const int32_t w_width =
      SystemTextMetrics()
          .Extent(Font{-100, 400, false, false, false, 0, u"Arial"}.ToSpec(600), u"W", 600)
          .width;
  for (const bool own : {true, false}) {
    SCOPED_TRACE(own ? "own" : "reference");
    auto printer = own ? MakePdfPrinter() : qt::MakePdfPrinter();
    const fs::path marked = dir_ / (own ? "key_own.pdf" : "key_ref.pdf");
    const fs::path plain = dir_ / (own ? "plain_own.pdf" : "plain_ref.pdf");
    ASSERT_TRUE(PrintPage(*printer, marked, draw(0, u"&Word list")).ok());
    ASSERT_TRUE(PrintPage(*printer, plain, draw(kDtNoPrefix, u"Word list")).ok());
    const Image a = Render(marked, 1, 150), b = Render(plain, 1, 150);
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    ASSERT_FALSE(a.rgb.empty());
    // The differing pixels form one bar a line: each thin, as wide as the
    // "W" and starting where the line's ink starts (the page may place the
    // device's origin inside the paper's margins).
    struct Bar {
      int x_min, x_max, y_min, y_max;
    };
    std::vector<Bar> bars;
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        if (std::abs(a.at(x, y)[0] - b.at(x, y)[0]) < 96) continue;
        if (bars.empty() || y > bars.back().y_max + 4) bars.push_back(Bar{x, x, y, y});
        Bar& bar = bars.back();
        bar.x_min = std::min(bar.x_min, x);
        bar.x_max = std::max(bar.x_max, x);
        bar.y_max = y;
      }
    }
    ASSERT_EQ(bars.size(), 2u) << "one underline a line";
    for (const Bar& bar : bars) {
      SCOPED_TRACE(bar.y_min);
      EXPECT_LE(bar.y_max - bar.y_min, 2) << "more than a bar";
      EXPECT_NEAR(bar.x_max - bar.x_min, w_width / 4.0, 3);
      int ink_left = a.width;
      for (int y = bar.y_min - 30; y < bar.y_min; ++y) {
        for (int x = 0; x < a.width; ++x) {
          if (b.at(x, y)[0] < 128) ink_left = std::min(ink_left, x);
        }
      }
      EXPECT_NEAR(bar.x_min, ink_left, 3) << "not under the line's first letter";
    }
    // The second is under the wrapped line's start, below the first line.
    EXPECT_GT(bars[1].y_min, bars[0].y_min + 60);
  }
}

// Text is measured as the layout measured it: the device's extents are the
// platform metrics' to the pixel, in faces with and without ligatures, in
// every style and size, for Latin, Cyrillic and Chinese text.
TEST_F(PdfPrinterTest, TextExtentsAreThePlatformMetrics) {
  auto printer = MakePdfPrinter((dir_ / "extents.pdf").u16string());
  DeviceContext* dc = *printer->Dc();
  std::mt19937 random(7);
  const std::u16string alphabet =
      u"abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 .,;:-()fiflffi "
      u"\u00e9\u00e8\u00fc\u00df\u0142\u0436\u0414\u53d1\u7968";
  int checked = 0;
  for (const char16_t* face : {u"Arial", u"Times New Roman", u"Courier New", u"DejaVu Sans",
                               u"MS Sans Serif", u"SimSun"}) {
    for (int height : {-35, -69, -83, -100, -167}) {
      for (int weight : {400, 700}) {
        const Font font{height, weight, weight == 700, false, false, 0, face};
        dc->SelectFont(font);
        for (int i = 0; i < 40; ++i) {
          std::u16string text;
          const int length = 1 + static_cast<int>(random() % 30);
          for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
          const TextSize expected = SystemTextMetrics().Extent(font.ToSpec(600), text, 600);
          ASSERT_EQ(dc->TextExtent(text), expected) << "face " << ToUtf8(face) << " height "
                                                    << height << " text '" << ToUtf8(text) << "'";
          ++checked;
        }
      }
    }
  }
  EXPECT_EQ(checked, 2400);
  ASSERT_TRUE(printer->KillDoc().ok());
}

TEST_F(PdfPrinterTest, FontsAreEmbeddedSubsetsWithAUnicodeMap) {
  const auto draw = [](DeviceContext& dc) {
    dc.SetBackMode(BackgroundMode::Transparent);
    dc.SelectFont(Font{-100, 400, false, false, false, 0, u"Arial"});
    dc.TextOut(300, 300, u"Sans");
    dc.SelectFont(Font{-100, 700, false, false, false, 0, u"Times New Roman"});
    dc.TextOut(300, 600, u"Serif bold");
  };
  const fs::path own = dir_ / "fonts.pdf";
  auto printer = MakePdfPrinter();
  ASSERT_TRUE(PrintPage(*printer, own, draw).ok());
  EXPECT_EQ(QpdfProblems(own), "");
  const std::string fonts = CommandOutput("pdffonts '" + own.string() + "'");
  EXPECT_NE(fonts.find("+LiberationSans "), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("+LiberationSerif-Bold "), std::string::npos) << fonts;
  // Every font: embedded, subset, with a Unicode map.
  EXPECT_EQ(CountOf(fonts, "Identity-H       yes yes yes"), 2) << fonts;
  // A subset of a handful of glyphs is a few kilobytes, not the whole face.
  EXPECT_LT(fs::file_size(own), 40000u);
}

TEST_F(PdfPrinterTest, AChineseCaptionComesFromAFaceThatHasIt) {
  const auto draw = [](DeviceContext& dc) {
    dc.SetBackMode(BackgroundMode::Transparent);
    dc.SelectFont(Font{-120, 400, false, false, false, 0, u"Arial"});
    dc.TextOut(300, 300, u"Invoice \u53d1\u7968\u53f7\u7801 2024");
    dc.SelectFont(Font{-120, 400, false, false, false, 0, u"SimSun"});
    dc.TextOut(300, 600, u"\u5ba2\u6237\u540d\u79f0");
  };
  const fs::path own = dir_ / "chinese_own.pdf";
  const fs::path ref = dir_ / "chinese_ref.pdf";
  auto own_printer = MakePdfPrinter();
  auto ref_printer = qt::MakePdfPrinter();
  ASSERT_TRUE(PrintPage(*own_printer, own, draw).ok());
  ASSERT_TRUE(PrintPage(*ref_printer, ref, draw).ok());
  EXPECT_EQ(QpdfProblems(own), "");
  EXPECT_EQ(Lines(CommandOutput("pdftotext '" + own.string() + "' -")),
            "Invoice \u53d1\u7968\u53f7\u7801 2024|\u5ba2\u6237\u540d\u79f0|");
  const std::string fonts = CommandOutput("pdffonts '" + own.string() + "'");
  EXPECT_NE(fonts.find("WenQuanYi"), std::string::npos) << fonts;
  EXPECT_LT(Compare(Render(own), Render(ref)).Share(), 0.02);
}

TEST_F(PdfPrinterTest, EachPictureIsStoredOnce) {
  const Picture p = MakeTestPicture();
  const Picture copy = MakeTestPicture();  // the same pixels in another object
  const Picture other(10, 10, 0xFF00FF00);
  const fs::path own = dir_ / "pictures.pdf";
  auto printer = MakePdfPrinter();
  ASSERT_TRUE(printer->SetOutputFile(own.u16string()).ok());
  for (int page = 0; page < 3; ++page) {
    DeviceContext* dc = *printer->Dc();
    for (int i = 0; i < 10; ++i) {
      dc->StretchBlt(Rect{200 + i * 250, 200, 400 + i * 250, 350}, i % 2 ? p : copy,
                     Rect{0, 0, 40, 30});
    }
    dc->BitBlt(200, 600, 10, 10, other, 0, 0);
    if (page < 2) {
      ASSERT_TRUE(printer->NewPage().ok());
    }
  }
  ASSERT_TRUE(printer->EndDoc().ok());
  EXPECT_EQ(QpdfProblems(own), "");
  EXPECT_EQ(CountOf(ReadFile(own), "/Subtype /Image"), 2);
  EXPECT_EQ(CommandOutput("pdfinfo '" + own.string() + "' | grep Pages | tr -s ' '"), "Pages: 3\n");
}

TEST_F(PdfPrinterTest, ACancelledOrFailedDocumentLeavesTheOldFileAsItWas) {
  const fs::path file = dir_ / "kept.pdf";
  { std::ofstream(file) << "the earlier document"; }
  auto printer = MakePdfPrinter(file.u16string());
  DeviceContext* dc = *printer->Dc();
  dc->FillRect(Rect{0, 0, 100, 100}, Brush::Solid(kBlack));
  ASSERT_TRUE(printer->NewPage().ok());
  ASSERT_TRUE(printer->KillDoc().ok());
  EXPECT_EQ(ReadFile(file), "the earlier document");
  // Nothing of the cancelled document is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

  // A finished document replaces the file whole.
  ASSERT_TRUE(printer->Dc().ok());
  ASSERT_TRUE(printer->EndDoc().ok());
  EXPECT_EQ(ReadFile(file).substr(0, 8), "%PDF-1.7");
  EXPECT_EQ(QpdfProblems(file), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(PdfPrinterTest, AWriteErrorFailsTheDocument) {
  auto printer = MakePdfPrinter(u"/dev/full");
  Result<DeviceContext*> dc = printer->Dc();
  ASSERT_TRUE(dc.ok());
  (*dc)->SelectFont(Font{-100, 400, false, false, false, 0, u"Arial"});
  (*dc)->TextOut(100, 100, u"Nowhere to go");
  const Status ended = printer->EndDoc();
  ASSERT_FALSE(ended.ok());
  EXPECT_EQ(ended.number(), kErrPrinter);
  EXPECT_NE(ended.error().message.find(u"/dev/full"), std::u16string::npos);
  EXPECT_FALSE(printer->DocumentOpen());

  // A folder that does not exist fails the document's start.
  auto nowhere = MakePdfPrinter(u"/nonexistent-folder/x/out.pdf");
  const Result<DeviceContext*> none = nowhere->Dc();
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error().number, kErrPrinter);
}

TEST_F(PdfPrinterTest, TheDocumentCarriesItsTitleAndPaper) {
  SetDocumentTitle(u"Quarterly r\u00e9sum\u00e9 (draft)");
  const fs::path own = dir_ / "meta.pdf";
  auto printer = MakePdfPrinter();
  ASSERT_TRUE(printer->SetPaperSize(kPaperLetter).ok());
  ASSERT_TRUE(printer->SetOrientation(kOrientationLandscape).ok());
  ASSERT_TRUE(PrintPage(*printer, own, [](DeviceContext&) {}).ok());
  SetDocumentTitle(u"");
  EXPECT_EQ(QpdfProblems(own), "");
  const std::string info = CommandOutput("pdfinfo '" + own.string() + "' | tr -s ' '");
  EXPECT_NE(info.find("Title: Quarterly r\u00e9sum\u00e9 (draft)\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Creator: Pagora\n"), std::string::npos);
  EXPECT_NE(info.find("CreationDate: "), std::string::npos);
  EXPECT_NE(info.find("Page size: 792 x 612 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("PDF version: 1.7"), std::string::npos);
}

size_t EntriesIn(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Both engines refuse to replace a read-only file and write through a
// symbolic link to the file it names.
TEST_F(PdfPrinterTest, ReadOnlyTargetsAreKeptAndLinksWrittenThrough) {
  for (const bool own_engine : {true, false}) {
    SCOPED_TRACE(own_engine ? "own engine" : "Qt engine");
    const fs::path dir = dir_ / (own_engine ? "own" : "qt");
    fs::create_directories(dir);
    auto make = [&](const fs::path& file) {
      return own_engine ? MakePdfPrinter(file.u16string()) : qt::MakePdfPrinter(file.u16string());
    };

    const fs::path locked = dir / "locked.pdf";
    { std::ofstream(locked) << "kept"; }
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto printer = make(locked);
    Result<DeviceContext*> dc = printer->Dc();
    Status ended = dc.ok() ? printer->EndDoc() : Status(dc.error());
    ASSERT_FALSE(ended.ok());
    EXPECT_EQ(ended.number(), kErrPrinter);
    EXPECT_NE(ended.error().message.find(u"read-only"), std::u16string::npos)
        << ToUtf8(ended.error().message);
    EXPECT_EQ(ReadFile(locked), "kept");
    EXPECT_EQ(fs::status(locked).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const fs::path real = dir / "real.pdf";
    const fs::path link = dir / "link.pdf";
    { std::ofstream(real) << "before"; }
    fs::create_symlink("real.pdf", link);
    printer = make(link);
    ASSERT_TRUE(printer->Dc().ok());
    ASSERT_TRUE(printer->EndDoc().ok());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(ReadFile(real).substr(0, 5), "%PDF-");
    // The locked file, the link and its file: nothing else is left.
    EXPECT_EQ(EntriesIn(dir), 3u);
  }
}

// A program ended by a signal while it writes a document leaves neither a
// partial document nor a temporary file, whether the temporary file has a
// name or not, and the old document stays as it was.
TEST_F(PdfPrinterTest, ASignalWhileWritingLeavesNothingBehind) {
  const fs::path target = dir_ / "signalled.pdf";
  for (const bool named : {false, true}) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(named ? "named " : "unnamed ") + strsignal(signal));
      { std::ofstream(target) << "the earlier document"; }
      EXPECT_EXIT(
          {
            PdfFile file;
            if (named) file.UseNamedTemporary();
            std::string error;
            if (!file.Open(target.string(), error)) std::_Exit(3);
            file.Write(std::string(4 << 20, 'x'));
            // An unnamed temporary file shows in no listing of the folder.
            if (!named && EntriesIn(dir_) != 1) std::_Exit(4);
            std::raise(signal);
            std::_Exit(5);
          },
          ::testing::KilledBySignal(signal), "");
      EXPECT_EQ(ReadFile(target), "the earlier document");
      EXPECT_EQ(EntriesIn(dir_), 1u);
    }
  }
  // Finished, an unnamed file takes the target's place with its permissions.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  PdfFile file;
  std::string error;
  ASSERT_TRUE(file.Open(target.string(), error)) << error;
  EXPECT_EQ(EntriesIn(dir_), 1u);
  ASSERT_TRUE(file.Finish(file.WriteObject("<<>>"), file.WriteObject("<<>>"), error)) << error;
  EXPECT_EQ(ReadFile(target).substr(0, 8), "%PDF-1.7");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(EntriesIn(dir_), 1u);
}

}  // namespace
}  // namespace platform::pdf
