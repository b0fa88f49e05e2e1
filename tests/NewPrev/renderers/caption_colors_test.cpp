// The colours captions print in: black on white in a monochrome job, in
// every renderer; never in their own box's colour in a colour job.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "../job/job_fixture.h"
#include "../job/pdf_output.h"
#include "NewPrev/store/page_store.h"
#include "platform/forms/list_boxes.h"
#include "platform/host/text.h"

namespace newprev {
namespace {

using platform::Variant;
using platform::forms::CheckBox;
using platform::forms::ComboBox;
using platform::forms::Control;
using platform::forms::FileListBox;
using platform::forms::Form;
using platform::forms::Frame;
using platform::forms::Label;
using platform::forms::ListBox;
using platform::forms::MaskEdBox;
using platform::forms::OptionButton;
using platform::forms::SystemColor;
using platform::forms::TextBox;

// A folder with one file, for the file list box.
std::filesystem::path OneFileFolder() {
  auto dir = testing::PdfTestDir("colours");
  std::ofstream(dir / "notes.txt") << "x";
  return dir;
}

struct Kind {
  const char* name;
  std::function<std::shared_ptr<Control>(Form&)> add;
};

const Kind kKinds[] = {
    {"label",
     [](Form& f) {
       auto c = f.Add<Label>(u"C", {1470, 1470, 2940, 300});
       EXPECT_TRUE(c->Let(u"Caption", Variant(u"Caption")));
       return c;
     }},
    {"text box",
     [](Form& f) {
       auto c = f.Add<TextBox>(u"C", {1470, 1470, 2940, 300});
       c->set_text(u"Caption");
       return c;
     }},
    {"combo box",
     [](Form& f) {
       auto c = f.Add<ComboBox>(u"C", {1470, 1470, 2940, 300});
       c->set_text(u"Caption");
       return c;
     }},
    {"masked edit box",
     [](Form& f) {
       auto c = f.Add<MaskEdBox>(u"C", {1470, 1470, 2940, 300});
       EXPECT_TRUE(c->Let(u"Text", Variant(u"Caption")));
       return c;
     }},
    {"check box",
     [](Form& f) {
       auto c = f.Add<CheckBox>(u"C", {1470, 1470, 2940, 300});
       EXPECT_TRUE(c->Let(u"Caption", Variant(u"Caption")));
       return c;
     }},
    {"option button",
     [](Form& f) {
       auto c = f.Add<OptionButton>(u"C", {1470, 1470, 2940, 300});
       EXPECT_TRUE(c->Let(u"Caption", Variant(u"Caption")));
       return c;
     }},
    {"list box",
     [](Form& f) {
       auto c = f.Add<ListBox>(u"C", {1470, 1470, 2940, 1470});
       EXPECT_TRUE(c->AddItem(u"Caption"));
       return c;
     }},
    {"file list box",
     [](Form& f) {
       auto c = f.Add<FileListBox>(u"C", {1470, 1470, 2940, 1470});
       EXPECT_TRUE(c->set_path(platform::FromUtf8(OneFileFolder().string())));
       return c;
     }},
    {"frame",
     [](Form& f) {
       auto c = f.Add<Frame>(u"C", {1470, 1470, 2940, 1470});
       EXPECT_TRUE(c->Let(u"Caption", Variant(u"Caption")));
       return c;
     }},
};

// The text records the walk appended (the page is left open, so no page
// decoration is among them).
std::vector<TextItem> WalkedTexts(testing::JobFixture& f) {
  auto job = f.MakeJob();
  PrintFormControls(*job);
  EXPECT_FALSE(Module().Job.JobAborted);
  return Module().Store.TextItems();
}

TEST(CaptionColorsTest, MonochromeJobsPrintBlackOnWhiteInEveryRenderer) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    testing::JobFixture f;
    f.pagora->SetPrViewMonochrome(true);
    auto c = k.add(*f.form);
    ASSERT_TRUE(c->Let(u"ForeColor", Variant(int32_t{0xFFFFFF})));
    ASSERT_TRUE(c->Let(u"BackColor", Variant(SystemColor(8))));  // window text: black
    const auto texts = WalkedTexts(f);
    ASSERT_FALSE(texts.empty());
    for (const TextItem& t : texts) {
      EXPECT_EQ(t.ForeColor, 0) << platform::ToUtf8(t.Caption);
      EXPECT_EQ(t.BackColor, 0xFFFFFF) << platform::ToUtf8(t.Caption);
    }
  }
}

TEST(CaptionColorsTest, ColourJobsNeverPrintACaptionInItsBoxsColour) {
  struct Case {
    const char* name;
    int32_t fore;
    int32_t back;
  };
  // Captions the form shows white on a dark background, also through
  // system colours; the check box's and the frame's caption boxes are white
  // on paper.
  const Case cases[] = {
      {"white on navy", 0xFFFFFF, 0x800000},
      {"highlight text on highlight", SystemColor(14), SystemColor(13)},
      {"button highlight on dark shadow", SystemColor(20), SystemColor(21)},
  };
  for (const Kind& k : kKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(k.name) + ", " + c.name);
      testing::JobFixture f;
      auto control = k.add(*f.form);
      ASSERT_TRUE(control->Let(u"ForeColor", Variant(c.fore)));
      ASSERT_TRUE(control->Let(u"BackColor", Variant(c.back)));
      const auto texts = WalkedTexts(f);
      ASSERT_FALSE(texts.empty());
      for (const TextItem& t : texts) {
        if (t.Caption.empty()) continue;
        EXPECT_NE(t.ForeColor, t.BackColor) << platform::ToUtf8(t.Caption);
      }
    }
  }
}

// Transparent labels designed white over a coloured form: the form's colour
// is not printed, so on paper their captions would vanish; they print black.
// A label with its own fill keeps its white text on that fill, and a dark
// transparent caption keeps its colour.
TEST(CaptionColorsTest, TransparentCaptionsThatWouldNotShowOnPaperPrintBlack) {
  if (!testing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const auto pdf = (testing::PdfTestDir("colours") / "white_on_white.pdf").string();
  std::filesystem::remove(pdf);
  testing::JobFixture f;
  testing::PdfPrinters printers(platform::FromUtf8(pdf), testing::PdfEngine::kOwn);
  platform::testing::ScopedPrinters installed(printers);
  ASSERT_TRUE(f.form->Let(u"BackColor", Variant(int32_t{0x804000})));  // a dark blue form
  struct Case {
    const char16_t* name;
    int16_t back_style;  // 0 transparent
    int32_t fore;
    int32_t printed;
  };
  const Case cases[] = {
      {u"White", 0, 0xFFFFFF, 0},
      {u"Cream", 0, 0xE0FFFF, 0},  // pale yellow
      {u"Filled", 1, 0xFFFFFF, 0xFFFFFF},
      {u"Red", 0, 0x0000C0, 0x0000C0},
  };
  int32_t top = 1470;
  for (const Case& c : cases) {
    auto label = f.form->Add<Label>(c.name, {1470, top, 2940, 300});
    ASSERT_TRUE(label->Let(u"Caption", Variant(std::u16string(c.name) + u" caption")));
    ASSERT_TRUE(label->Let(u"BackStyle", Variant(c.back_style)));
    ASSERT_TRUE(label->Let(u"BackColor", Variant(int32_t{0x800000})));
    ASSERT_TRUE(label->Let(u"ForeColor", Variant(c.fore)));
    top += 600;
  }
  EXPECT_FALSE(f.pagora->LVPrint());
  const std::string text = testing::CommandOutput("pdftotext '" + pdf + "' -");
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.name));
    const TextItem* item = testing::TextWithCaption(std::u16string(c.name) + u" caption");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->ForeColor, c.printed);
    EXPECT_NE(text.find(platform::ToUtf8(c.name) + " caption"), std::string::npos);
  }
  // On the page: black text where the white caption stands, none left white
  // on white (poppler's rendering of the caption's box has dark pixels).
  const testing::PdfWord* white = nullptr;
  const std::vector<testing::PdfWord> words = testing::PdfWords(pdf);
  for (const testing::PdfWord& w : words) {
    if (w.text == "White") white = &w;
  }
  ASSERT_TRUE(white);
  const std::string pgm = (testing::PdfTestDir("colours") / "white_on_white").string();
  const auto whole = [](double v) { return std::to_string(static_cast<int>(v)); };
  ASSERT_EQ(
      std::system(("pdftoppm -r 72 -gray -singlefile -x " + whole(white->x_min) + " -y " +
                   whole(white->y_min) + " -W " + whole(white->x_max - white->x_min + 1) + " -H " +
                   whole(white->y_max - white->y_min + 1) + " '" + pdf + "' '" + pgm + "'")
                      .c_str()),
      0);
  std::ifstream in(pgm + ".pgm", std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  in >> magic >> w >> h >> maxval;
  in.get();
  std::string pixels(static_cast<size_t>(w) * h, '\0');
  in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  int dark = 0;
  for (char p : pixels) dark += static_cast<unsigned char>(p) < 96 ? 1 : 0;
  EXPECT_GT(dark, 20) << "the caption does not show";
}

TEST(CaptionColorsTest, ReadableCaption) {
  EXPECT_EQ(ReadableCaption(0x0000FF, 0x00FF00).fore, 0x0000FF);
  EXPECT_EQ(ReadableCaption(0x0000FF, 0x00FF00).back, 0xFFFFFF);
  EXPECT_EQ(ReadableCaption(0xFFFFFF, 0x800000).fore, 0xFFFFFF);
  EXPECT_EQ(ReadableCaption(0xFFFFFF, 0x800000).back, 0x800000);
  EXPECT_EQ(ReadableCaption(0xFFFFFF, 0xFFFFFF).fore, 0);
  EXPECT_EQ(ReadableCaption(0xFFFFFF, 0xFFFFFF).back, 0xFFFFFF);
}

}  // namespace
}  // namespace newprev
