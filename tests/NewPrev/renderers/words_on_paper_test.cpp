// Every word of a caption reaches the paper, inside its box, in any script:
// printed to a real PDF and read back with poppler.

#include <gtest/gtest.h>

#include <QString>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../job/job_fixture.h"
#include "../job/pdf_output.h"
#include "NewPrev/preview/page_painter.h"
#include "NewPrev/preview/preview_state.h"
#include "NewPrev/renderers/caption_fit.h"
#include "platform/device/text_metrics.h"
#include "platform/host/font.h"
#include "platform/host/rounding.h"
#include "platform/host/text.h"
#include "platform/testing/recording_device_context.h"

namespace newprev {
namespace {

using platform::Variant;
using platform::forms::Label;
using platform::testing::RecordingDeviceContext;
using testing::PdfWord;
using testing::TextWithCaption;
using testing::Words;

// Every word of `caption` lies in the PDF inside the box of the text record
// that holds the caption, on one line when `one_line`.
void ExpectEveryWordInItsBox(const std::string& pdf, const std::string& caption, bool one_line) {
  const TextItem* box = TextWithCaption(platform::FromUtf8(caption));
  ASSERT_TRUE(box);
  // The box on the sheet in points, with a point of slack for
  // the glyphs' own boxes.
  const double left = testing::SheetXPt(box->Left) - 1;
  const double right = testing::SheetXPt(box->Left + box->Width) + 1;
  const double top = testing::SheetYPt(box->Top) - 1;
  const double bottom = testing::SheetYPt(box->Top + box->Height) + 1;

  const std::vector<PdfWord> words = testing::PdfWords(pdf);
  double first_line = -1;
  for (const std::string& w : Words(caption)) {
    SCOPED_TRACE(w);
    // A word may stand in other captions too: the one inside the box counts.
    const PdfWord* found = nullptr;
    for (const PdfWord& p : words) {
      if (p.text != w) continue;
      const bool inside =
          p.x_min >= left && p.x_max <= right && p.y_min >= top && p.y_max <= bottom;
      if (!found || inside) found = &p;
      if (inside) break;
    }
    ASSERT_TRUE(found) << "not in the PDF";
    EXPECT_GE(found->x_min, left);
    EXPECT_LE(found->x_max, right);
    EXPECT_GE(found->y_min, top);
    EXPECT_LE(found->y_max, bottom);
    if (first_line < 0) first_line = found->y_min;
    if (one_line) {
      EXPECT_NEAR(found->y_min, first_line, 0.5) << "wrapped onto another line";
    }
  }
}

struct AutoSizeCase {
  const char* name;
  const char* caption;
  const char16_t* face;
  float size;
  bool bold;
  bool word_wrap;
  int32_t width;  // twips; 0 keeps the width the label fitted itself to
  int16_t zoom;
};

void PrintTo(const AutoSizeCase& c, std::ostream* os) { *os << c.name; }

class AutoSizeLabelTest : public ::testing::TestWithParam<AutoSizeCase> {};

// An auto-sized label as the form loader leaves it (sized to its caption on
// the screen) or as the designer saved it with a narrower face: on paper
// every word lies inside the label's box, on one line unless it wraps.
TEST_P(AutoSizeLabelTest, EveryWordPrintsInsideTheBox) {
  if (!testing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const AutoSizeCase& c = GetParam();
  const auto pdf = (testing::PdfTestDir("words") / (std::string(c.name) + ".pdf")).string();
  std::filesystem::remove(pdf);

  testing::JobFixture f;
  testing::PdfPrinters printers(platform::FromUtf8(pdf));
  platform::testing::ScopedPrinters installed(printers);
  f.pagora->SetZoom(c.zoom);
  auto label = f.form->Add<Label>(u"Label1", {1470, 1470, 2000, 195});
  const platform::FontSpec font{c.face, c.size, c.bold, false,
                                false,  false,  0,      static_cast<int16_t>(c.bold ? 700 : 400)};
  ASSERT_TRUE(label->Set(u"Font", platform::FontObject::Make(font)));
  ASSERT_TRUE(label->Let(u"WordWrap", Variant(c.word_wrap)));
  ASSERT_TRUE(label->Let(u"AutoSize", Variant(true)));
  const std::u16string caption = platform::FromUtf8(c.caption);
  ASSERT_TRUE(label->Let(u"Caption", Variant(caption)));
  if (c.width > 0) {
    ASSERT_TRUE(label->Let(u"Width", Variant(c.width)));
  }

  EXPECT_FALSE(f.pagora->LVPrint());
  ExpectEveryWordInItsBox(pdf, c.caption, !c.word_wrap);
}

// Check boxes and option buttons whose caption fills the control on the
// form: a one-line control prints it on one line, a taller one wraps it
// within the control and grows as its lines need.
TEST(CheckOptionCaptionTest, EveryWordPrintsInsideTheCaptionBox) {
  if (!testing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const auto pdf = (testing::PdfTestDir("words") / "check_option.pdf").string();
  std::filesystem::remove(pdf);
  testing::JobFixture f;
  testing::PdfPrinters printers(platform::FromUtf8(pdf));
  platform::testing::ScopedPrinters installed(printers);
  const char* one_line = "Send the invoice by e-mail to the customer";
  const char* option = "Deliver to the site office in the morning";
  const char* tall = "Keep a copy of every delivery note with the invoice in the yearly folder";
  ASSERT_TRUE(f.form->Add<platform::forms::CheckBox>(u"Mail", {240, 1470, 3300, 255})
                  ->Let(u"Caption", Variant(platform::FromUtf8(one_line))));
  ASSERT_TRUE(f.form->Add<platform::forms::OptionButton>(u"Site", {240, 1830, 3100, 255})
                  ->Let(u"Caption", Variant(platform::FromUtf8(option))));
  ASSERT_TRUE(f.form->Add<platform::forms::CheckBox>(u"Copy", {240, 2400, 3000, 495})
                  ->Let(u"Caption", Variant(platform::FromUtf8(tall))));
  EXPECT_FALSE(f.pagora->LVPrint());
  {
    SCOPED_TRACE("check box");
    ExpectEveryWordInItsBox(pdf, one_line, true);
  }
  {
    SCOPED_TRACE("option button");
    ExpectEveryWordInItsBox(pdf, option, true);
  }
  {
    SCOPED_TRACE("two-line check box");
    ExpectEveryWordInItsBox(pdf, tall, false);
    const TextItem* box = TextWithCaption(platform::FromUtf8(tall));
    ASSERT_TRUE(box);
    EXPECT_LE(box->Width, 3000 - 14 * 14.7 + 1);  // within the control, right of the glyph
  }
}

// The preview window as the page painter sees it: a screen at 96 dpi whose
// surface records what is drawn on it, measured with the platform's fonts.
class RecordingWindow : public PreviewPaintTarget {
 public:
  platform::DeviceContext& ViewDc() override { return view_; }
  MemoryDcFactory SurfaceFactory() override {
    return [this](const platform::DeviceContext& compatible, int32_t w, int32_t h,
                  bool) -> std::unique_ptr<platform::DeviceContext> {
      auto dc = std::make_unique<RecordingDeviceContext>(compatible.PixelsPerInchY(), w, h);
      surface = dc.get();
      return dc;
    };
  }
  bool RightToLeft() const override { return false; }
  void HoldPicture(const std::shared_ptr<platform::Picture>&) override {}

  RecordingDeviceContext* surface = nullptr;

 private:
  RecordingDeviceContext view_{96, 1024, 768};
};

// The same labels in the preview at its full, three-quarter and a
// fit-to-window size: the caption is laid out as the printer lays it out, on
// one line (or, wrapped, within the box), so no word is clipped away.
TEST_P(AutoSizeLabelTest, EveryWordShowsInThePreview) {
  const AutoSizeCase& c = GetParam();
  testing::JobFixture f;
  f.pagora->SetZoom(c.zoom);
  auto label = f.form->Add<Label>(u"Label1", {1470, 1470, 2000, 195});
  const platform::FontSpec font{c.face, c.size, c.bold, false,
                                false,  false,  0,      static_cast<int16_t>(c.bold ? 700 : 400)};
  ASSERT_TRUE(label->Set(u"Font", platform::FontObject::Make(font)));
  ASSERT_TRUE(label->Let(u"WordWrap", Variant(c.word_wrap)));
  ASSERT_TRUE(label->Let(u"AutoSize", Variant(true)));
  const std::u16string caption = platform::FromUtf8(c.caption);
  ASSERT_TRUE(label->Let(u"Caption", Variant(caption)));
  if (c.width > 0) {
    ASSERT_TRUE(label->Let(u"Width", Variant(c.width)));
  }
  f.Walk();
  ASSERT_FALSE(Module().Job.JobAborted);
  const TextItem* item = TextWithCaption(caption);
  ASSERT_TRUE(item);

  const std::string drawn = "DrawTextScaled(\"" + std::string(c.caption) + "\", ";
  for (double z : {1.0, 0.75, 0.6}) {
    SCOPED_TRACE(z);
    PreviewValues values;
    values.SurfaceWidth = 900;
    values.SurfaceHeight = 1200;
    values.ZoomMode = 2;
    values.PreviewZoom = z;
    RecordingWindow window;
    ASSERT_TRUE(PrintPage(values, window, Module()).ok());
    ASSERT_TRUE(window.surface);
    // "DrawTextScaled(text, (l, t, r, b), format, scale=s, clip=(...)) -> lines",
    // then one "  line "text" at (x, y)" each, in the printer's pixels.
    const std::vector<std::string> log = window.surface->LinesStartingWith("");
    size_t at = log.size();
    for (size_t i = 0; i < log.size(); ++i) {
      if (log[i].starts_with(drawn)) at = i;
    }
    ASSERT_LT(at, log.size());
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(log[at].c_str() + drawn.size(), "(%d, %d, %d, %d)", &left, &top, &right,
                          &bottom),
              4)
        << log[at];
    const int lines = std::stoi(log[at].substr(log[at].rfind("-> ") + 3));
    std::vector<int> line_tops;
    for (size_t i = at + 1; i < log.size() && log[i].starts_with("  line "); ++i) {
      int x = 0, y = 0;
      ASSERT_EQ(std::sscanf(log[i].c_str() + log[i].rfind(" at (") + 5, "%d, %d", &x, &y), 2);
      line_tops.push_back(y);
    }
    ASSERT_EQ(static_cast<int>(line_tops.size()), lines);
    if (!c.word_wrap) {
      EXPECT_EQ(lines, 1) << log[at];
    } else {
      ASSERT_GE(lines, 2) << log[at];
      const int line_height = line_tops[1] - line_tops[0];
      EXPECT_LE(line_tops.back() + line_height, bottom + 1) << log[at];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Captions, AutoSizeLabelTest,
    ::testing::Values(AutoSizeCase{"sans_as_loaded", "Customer account number", u"MS Sans Serif",
                                   8.25f, false, false, 0, 100},
                      AutoSizeCase{"sans_designed_narrower", "Date of the last delivery",
                                   u"MS Sans Serif", 8.25f, false, false, 1500, 100},
                      AutoSizeCase{"bold_arial", "Total amount due in euros", u"Arial", 9.75f, true,
                                   false, 0, 100},
                      AutoSizeCase{"times_zoom_150", "Signature of the inspector",
                                   u"Times New Roman", 12.0f, false, false, 0, 150},
                      AutoSizeCase{"sans_zoom_50", "Customer account number", u"MS Sans Serif",
                                   8.25f, false, false, 0, 50},
                      AutoSizeCase{"wrapped",
                                   "Goods remain the property of the seller until paid in full",
                                   u"MS Sans Serif", 8.25f, false, true, 1200, 100}),
    [](const ::testing::TestParamInfo<AutoSizeCase>& info) {
      return std::string(info.param.name);
    });

// A wrapped label whose printed face needs one line more than its box: the
// caption is condensed until its lines fit, every word inside the box; a
// label far too small for its caption is noted as cut.
TEST(WrappedLabelTest, ACaptionALineTooLongIsCondensedAndOneFarTooLongIsNoted) {
  if (!testing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const auto pdf = (testing::PdfTestDir("words") / "wrapped_condensed.pdf").string();
  std::filesystem::remove(pdf);
  const char* caption = "Goods remain the property of the seller until paid in full";
  const platform::FontSpec font{u"MS Sans Serif", 8.25f};
  // The label's box two lines high (its height less two layout pixels) and
  // a width at which the caption takes a third line in its printed size
  // that a slightly smaller size saves.
  const int32_t height = 450;
  const int32_t box_height = platform::RoundToInt32((height / 14.7 - 2)) * 147 / 10;
  const CaptionDevice printer = PrinterOfJob(2.4);
  int32_t width = 0;
  for (int32_t w = 1500; w < 4000 && width == 0; w += 15) {
    bool cut = false;
    const float size =
        WrappedCaptionSize(font, platform::FromUtf8(caption), w, box_height, printer, cut);
    if (!cut && size < font.size) width = w;
  }
  ASSERT_GT(width, 0) << "no width needs condensing";

  testing::JobFixture f;
  testing::PdfPrinters printers(platform::FromUtf8(pdf), testing::PdfEngine::kOwn);
  platform::testing::ScopedPrinters installed(printers);
  auto label = f.form->Add<Label>(u"Terms", {1470, 1470, width, height});
  ASSERT_TRUE(label->Set(u"Font", platform::FontObject::Make(font)));
  ASSERT_TRUE(label->Let(u"Caption", Variant(platform::FromUtf8(caption))));
  auto tiny = f.form->Add<Label>(u"Tiny", {1470, 3000, 600, height});
  ASSERT_TRUE(tiny->Set(u"Font", platform::FontObject::Make(font)));
  ASSERT_TRUE(tiny->Let(u"Caption", Variant(u"This caption needs many more lines than two")));
  EXPECT_FALSE(f.pagora->LVPrint());

  const TextItem* item = TextWithCaption(platform::FromUtf8(caption));
  ASSERT_TRUE(item);
  EXPECT_LT(item->FontSize, 8.25);
  EXPECT_GE(item->FontSize, 8.25 / kMaxCaptionCondense - 1e-3);
  ExpectEveryWordInItsBox(pdf, caption, false);
  EXPECT_EQ(Module().Job.CutCaptions, std::vector<std::u16string>{u"Tiny"});
}

// Captions in the scripts of the forms users print: each comes back from
// the PDF's text, drawn with embedded faces that hold its glyphs.
TEST(ScriptsOnPaperTest, CaptionsInEveryScriptPrintWithEmbeddedFacesThatHoldThem) {
  if (!testing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const auto pdf = (testing::PdfTestDir("scripts") / "scripts.pdf").string();
  std::filesystem::remove(pdf);

  struct Script {
    const char16_t* name;
    const char16_t* face;
    int16_t charset;
    const char* caption;
  };
  const Script scripts[] = {
      {u"Chinese", u"SimSun", 134, "中文标题 客户名称"},
      {u"Japanese", u"MS Gothic", 128, "日本語のお客様"},
      {u"Korean", u"Gulim", 129, "한국어 고객 이름"},
      {u"Latin", u"Arial", 0, "Größe Façade"},
      {u"Greek", u"Arial", 161, "Ελληνικά γράμματα"},
      {u"Cyrillic", u"Arial", 204, "Русский текст"},
      {u"Hebrew", u"Arial", 177, "עברית"},
      {u"Arabic", u"Arial", 178, "العربية"},
      {u"ArabicWords", u"Arial", 178, "مرحبا بكم في النظام"},
      {u"HebrewDigits", u"Arial", 177, "שנת 2024 החשבון"},
      {u"ArabicLatin", u"Arial", 178, "رقم الفاتورة INV-77 للعميل"},
  };

  testing::JobFixture f;
  testing::PdfPrinters printers(platform::FromUtf8(pdf), testing::PdfEngine::kOwn);
  platform::testing::ScopedPrinters installed(printers);
  int32_t top = 1470;
  for (const Script& s : scripts) {
    auto label = f.form->Add<Label>(s.name, {1470, top, 6000, 400});
    platform::FontSpec font{s.face, 12.0f};
    font.charset = s.charset;
    ASSERT_TRUE(label->Set(u"Font", platform::FontObject::Make(font)));
    ASSERT_TRUE(label->Let(u"Caption", Variant(platform::FromUtf8(s.caption))));
    top += 600;
  }
  EXPECT_FALSE(f.pagora->LVPrint());

  // Shaped scripts come back in their presentation forms (Arabic letters
  // joined): compare the compatibility forms.
  const auto normal = [](const std::string& s) {
    return QString::fromStdString(s).normalized(QString::NormalizationForm_KC).toStdString();
  };
  const std::string text = normal(testing::PdfLayoutText(pdf));
  for (const Script& s : scripts) {
    for (const std::string& w : Words(s.caption)) {
      EXPECT_NE(text.find(normal(w)), std::string::npos) << platform::ToUtf8(s.name) << ": " << w;
    }
  }
  const auto fonts = testing::PdfFonts(pdf);
  ASSERT_FALSE(fonts.empty());
  for (const testing::PdfFont& font : fonts) EXPECT_TRUE(font.embedded) << font.name;
}

// Right-to-left captions of several words, with digits and Latin words
// inside, on a right-to-left form: the PDF's text reads them in the order
// they were written.
// Both PDF printers.
class RightToLeftOnPaperTest : public ::testing::TestWithParam<testing::PdfEngine> {};

TEST_P(RightToLeftOnPaperTest, CaptionsReadInTheOrderTheyWereWritten) {
  if (!testing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const bool own = GetParam() == testing::PdfEngine::kOwn;
  const auto pdf =
      (testing::PdfTestDir("scripts") / (own ? "right_to_left.pdf" : "right_to_left_qt.pdf"))
          .string();
  std::filesystem::remove(pdf);
  const char* captions[] = {"مرحبا بكم في النظام", "שנת 2024 החשבון", "رقم الفاتورة INV-77 للعميل",
                            "שלום, עולם!"};
  testing::JobFixture f;
  testing::PdfPrinters printers(platform::FromUtf8(pdf), GetParam());
  platform::testing::ScopedPrinters installed(printers);
  ASSERT_TRUE(f.form->Let(u"RightToLeft", Variant(true)));
  int32_t top = 1470;
  for (const char* caption : captions) {
    auto label = f.form->Add<Label>(u"Label" + platform::FromUtf8(std::to_string(top)),
                                    {1470, top, 6000, 400});
    ASSERT_TRUE(
        label->Set(u"Font", platform::FontObject::Make(platform::FontSpec{u"Arial", 12.0f})));
    ASSERT_TRUE(label->Let(u"Alignment", Variant(int16_t{1})));
    ASSERT_TRUE(label->Let(u"Caption", Variant(platform::FromUtf8(caption))));
    top += 600;
  }
  EXPECT_FALSE(f.pagora->LVPrint());
  for (const char* caption : captions) {
    const TextItem* item = TextWithCaption(platform::FromUtf8(caption));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->RightToLeft) << "the form reads right to left";
  }
  // Leaving out the extraction's direction marks and its spacing around the
  // runs it embeds.
  const auto letters = [](const std::string& s) {
    std::u16string u =
        QString::fromStdString(s).normalized(QString::NormalizationForm_KC).toStdU16String();
    std::erase_if(u, [](char16_t c) {
      return c == u' ' || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E);
    });
    return platform::ToUtf8(u);
  };
  const std::string text = letters(testing::CommandOutput("pdftotext '" + pdf + "' -"));
  for (const char* caption : captions) {
    EXPECT_NE(text.find(letters(caption) + "\n"), std::string::npos) << caption << " in " << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Printers, RightToLeftOnPaperTest,
                         ::testing::Values(testing::PdfEngine::kOwn, testing::PdfEngine::kQt),
                         [](const ::testing::TestParamInfo<testing::PdfEngine>& info) {
                           return std::string(info.param == testing::PdfEngine::kOwn ? "Own"
                                                                                     : "Qt");
                         });

}  // namespace
}  // namespace newprev
