// Captions with access keys print as the form shows them: no "&", the key
// underlined, "&&" a single "&".

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../job/job_fixture.h"
#include "../job/pdf_output.h"
#include "platform/host/text.h"

namespace newprev {
namespace {

using platform::Variant;

// Each of four control kinds carries a different prefix case: a leading key, an escaped ampersand
// before a key, a trailing ampersand and a frame title. The stored items are checked first, then
// the text extracted from the PDF.
TEST(AccessKeysTest, CaptionsPrintWithoutTheirPrefixes) {
  if (!testing::HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
  const auto pdf = (testing::PdfTestDir("access_keys") / "keys.pdf").string();
  // A PDF left by an earlier run could otherwise satisfy the text checks below.
  std::filesystem::remove(pdf);
  testing::JobFixture f;
  testing::PdfPrinters printers(platform::FromUtf8(pdf), testing::PdfEngine::kOwn);
  platform::testing::ScopedPrinters installed(printers);
  ASSERT_TRUE(f.form->Add<platform::forms::Label>(u"Label1", {1470, 1470, 3000, 255})
                  ->Let(u"Caption", Variant(std::u16string(u"&Word List Locations"))));
  ASSERT_TRUE(f.form->Add<platform::forms::CheckBox>(u"Check1", {1470, 2100, 3000, 255})
                  ->Let(u"Caption", Variant(std::u16string(u"Fish && &Chips"))));
  ASSERT_TRUE(f.form->Add<platform::forms::OptionButton>(u"Option1", {1470, 2700, 3000, 255})
                  ->Let(u"Caption", Variant(std::u16string(u"Save&"))));
  ASSERT_TRUE(f.form->Add<platform::forms::Frame>(u"Frame1", {1470, 3300, 3000, 1200})
                  ->Let(u"Caption", Variant(std::u16string(u"&Options"))));
  EXPECT_FALSE(f.pagora->LVPrint());

  struct Shown {
    const char16_t* caption;
    // Zero-based index of the key letter in the stripped caption, -1 for none. "Fish && &Chips"
    // becomes "Fish & Chips", where C moves from index 9 to 7; the trailing "&" of "Save&"
    // precedes no letter.
    int32_t key;
  };
  for (const Shown& s : {Shown{u"Word List Locations", 0}, Shown{u"Fish & Chips", 7},
                         Shown{u"Save", -1}, Shown{u"Options", 0}}) {
    SCOPED_TRACE(platform::ToUtf8(s.caption));
    const TextItem* item = testing::TextWithCaption(s.caption);
    // Stops here on a missing item, since the next line dereferences it.
    ASSERT_TRUE(item);
    EXPECT_EQ(item->AccessKey, s.key);
  }
  const std::string text = testing::CommandOutput("pdftotext '" + pdf + "' -");
  for (const char* shown : {"Word List Locations", "Fish & Chips", "Save", "Options"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  }
  // A bare "&" cannot be searched for, because "Fish & Chips" rightly prints one.
  EXPECT_EQ(text.find("&W"), std::string::npos);
  EXPECT_EQ(text.find("&&"), std::string::npos);
  EXPECT_EQ(text.find("&O"), std::string::npos);
  EXPECT_EQ(text.find("Save&"), std::string::npos);
}

}  // namespace
}  // namespace newprev
