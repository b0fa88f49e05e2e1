// The Pagora block of a form file: read through the control's property bag,
// written back by the block writer, loaded again by the form loader.

#include "apps/pagora/cli/pagora_block.h"

#include <gtest/gtest.h>

#include <string>

#include "NewPrev/control/pagora.h"
#include "NewPrev/state.h"
#include "platform/forms/component_site.h"
#include "platform/forms/form.h"
#include "platform/forms/frm_loader.h"
#include "platform/host/font.h"
#include "platform/host/text.h"

namespace pagora_cli::testing {
namespace {

using platform::MemoryPropertyBag;
using platform::Variant;

// The head leaves the form's Begin open, so it parses only with kTail after it. Blocks placed
// between the two are children of Form1, hence their three-space indent.
const char kHead[] = "VERSION 5.00\r\nBegin VB.Form Form1\r\n   Caption         =   \"Orders\"\r\n";
const char kTail[] = "End\r\n";

// The settings as the writer lays them out: the order WriteProperties
// fills the bag in, with values away from the defaults.
const char kCustomBlock[] =
    "   Begin ENPagora5.Pagora Pagora1\r\n"
    "      Left            =   3200\r\n"
    "      Top             =   2400\r\n"
    "      _ExtentX        =   1270\r\n"
    "      _ExtentY        =   661\r\n"
    "      Color           =   1\r\n"
    "      Orientation     =   1\r\n"
    "      RepeatHeader    =   0   'False\r\n"
    "      LeftMargin      =   0.75\r\n"
    "      Zoom            =   80\r\n"
    "      TopTitle        =   \"The \"\"big\"\" report\"\r\n"
    "      PrintBtnEnabled =   0   'False\r\n"
    "      BeginProperty TitlesFont\r\n"
    "         Name            =   \"Times New Roman\"\r\n"
    "         Size            =   14.25\r\n"
    "         Charset         =   0\r\n"
    "         Weight          =   700\r\n"
    "         Underline       =   0   'False\r\n"
    "         Italic          =   -1  'True\r\n"
    "         Strikethrough   =   0   'False\r\n"
    "      EndProperty\r\n"
    "      FootTitle       =   \"Seite :\"\r\n"
    "      Copies          =   3\r\n"
    "      ToPage          =   0\r\n"
    "      PrevBkColor     =   &H00FFFFFF&\r\n"
    "      RightOffset     =   0.25\r\n"
    "      GridToFit       =   2\r\n"
    "      EscStr          =   \"\"\r\n"
    "   End\r\n";

// The extender part alone: what a control with every default writes.
const char kDefaultBlock[] =
    "   Begin ENPagora5.Pagora Pagora1\r\n"
    "      Left            =   3200\r\n"
    "      Top             =   2400\r\n"
    "      _ExtentX        =   1270\r\n"
    "      _ExtentY        =   661\r\n"
    "   End\r\n";

platform::forms::LoadedComponent LoadBlock(const std::string& block) {
  const std::string text = kHead + block + kTail;
  auto loaded = platform::forms::LoadForm(text, u"/nowhere", u"Form1.frm");
  EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error().Describe());
  // The ok() test comes first because the result holds no components to count after a failed load.
  // The failure is recorded without stopping the test, and the caller gets an empty component
  // whose bag it has to check before use.
  if (!loaded.ok() || loaded->components.size() != 1) {
    ADD_FAILURE() << "one component expected";
    return {};
  }
  return loaded->components.front();
}

// Loads the block, places a new control on a form and gives it the bag as
// the container would, and writes the control's settings back as a block.
BlockText RoundTrip(const std::string& block, std::shared_ptr<newprev::Pagora>* control = nullptr) {
  platform::forms::LoadedComponent c = LoadBlock(block);
  if (!c.bag) return {};
  // Static, so that the form is still alive while the caller inspects the control handed back
  // through `control`. The next call replaces it and drops this function's hold on the earlier
  // form.
  static std::shared_ptr<platform::forms::Form> form;
  form = platform::forms::Form::Make(u"Form1");
  auto pagora = newprev::Pagora::Make(nullptr);
  auto site = form->AddComponent(pagora, c.name, c.rect);
  pagora->SetSite(site.get());
  pagora->ReadProperties(*c.bag);
  // A fresh bag rather than the loaded one: a setting the control failed to take in or give back
  // is then missing from the text instead of being carried over from the input.
  MemoryPropertyBag written;
  pagora->WriteProperties(written);
  if (control) *control = pagora;
  // Position and extent come from the loaded extender, the settings from the control's own bag. A
  // matching text therefore proves nothing about the control's handling of Left or Top.
  return WriteComponentBlock(c.library, c.type_name, c.name, c.extender.get(), written);
}

// The module state is reached without an object and would carry over from one test to the next.
// Resetting on both sides keeps these tests independent of their order and of tests outside this
// fixture.
class PagoraBlock : public ::testing::Test {
 protected:
  void SetUp() override { newprev::Module().Reset(); }
  void TearDown() override { newprev::Module().Reset(); }
};

TEST_F(PagoraBlock, SettingsAwayFromTheDefaultsComeBackAsTheSameText) {
  std::shared_ptr<newprev::Pagora> pagora;
  const BlockText written = RoundTrip(kCustomBlock, &pagora);
  ASSERT_TRUE(written.ok()) << platform::ToUtf8(written.error);
  // Comparing the whole text also pins the order of the keys, the column padding, the doubled
  // quotes and the 'True and 'False remarks.
  EXPECT_EQ(platform::ToUtf8(written.text), kCustomBlock);

  // The values were stored as written, without the setters' rules: a
  // ToPage of 0 and no message, no printer touched.
  ASSERT_TRUE(pagora);
  EXPECT_EQ(pagora->Zoom(), 80);
  // An empty result is read as true here, so a value that is missing fails the check instead of
  // passing for the stored False.
  EXPECT_EQ(pagora->PrintBtnEnabled().value_or(true), false);
  EXPECT_EQ(pagora->ToPage(), 0);
  // The file doubles each quote inside a string: "The ""big"" report" has to arrive with single
  // quotes around big.
  EXPECT_EQ(pagora->TopTitle(), u"The \"big\" report");
  EXPECT_EQ(pagora->GridToFit(), newprev::ToFit::Shrink);
  EXPECT_EQ(pagora->Copies(), 3.0f);
  auto font = std::dynamic_pointer_cast<platform::FontObject>(pagora->TitlesFont());
  ASSERT_TRUE(font);
  EXPECT_EQ(font->font_spec().name, u"Times New Roman");
  EXPECT_TRUE(font->font_spec().italic);
}

TEST_F(PagoraBlock, AllDefaultsStoreNoKeyAndLoadBackIdentically) {
  // A control that was never changed.
  auto fresh = newprev::Pagora::Make(nullptr);
  // This is the path of a newly placed control, which has no bag to read; the end of the test
  // takes the other path, through ReadProperties.
  fresh->InitProperties();
  MemoryPropertyBag bag;
  fresh->WriteProperties(bag);
  EXPECT_TRUE(bag.empty());

  platform::forms::LoadedComponent c = LoadBlock(kDefaultBlock);
  ASSERT_TRUE(c.bag);
  EXPECT_TRUE(c.bag->empty());
  // The empty bag of the fresh control is joined with the extender of the loaded block, so the
  // four position lines expected below can only come from the extender.
  const BlockText written =
      WriteComponentBlock(c.library, c.type_name, c.name, c.extender.get(), bag);
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(platform::ToUtf8(written.text), kDefaultBlock);

  // Loaded from the default block, the control writes nothing either.
  const BlockText again = RoundTrip(kDefaultBlock);
  EXPECT_EQ(platform::ToUtf8(again.text), kDefaultBlock);
}

TEST_F(PagoraBlock, ValuesAFormLineCannotHoldAreRefused) {
  struct Case {
    Variant value;
    std::u16string message;
  };
  const Case cases[] = {
      {Variant(u"two\r\nlines"), u"TopTitle holds a line break"},
      {Variant(platform::ObjectRef(newprev::Pagora::Make(nullptr))),
       u"TopTitle is an object that is not a font"},
      {Variant(), u"TopTitle has no value a form file can hold"},
      {Variant(1.0 / 0.0), u"TopTitle is not a finite number"},
  };
  // Each value goes under the same key into a bag of its own, so one refusal cannot hide another.
  // The expected message is compared as a prefix, which lets the writer add detail after it, and
  // the text must be empty: no half-written block is handed out.
  for (const Case& c : cases) {
    MemoryPropertyBag bag;
    bag.Put(u"TopTitle", c.value);
    const BlockText written =
        WriteComponentBlock(u"ENPagora5", u"Pagora", u"Pagora1", nullptr, bag);
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(written.error.rfind(c.message, 0), 0u) << platform::ToUtf8(written.error);
    EXPECT_TRUE(written.text.empty());
  }
}

TEST_F(PagoraBlock, NestedBlockKeysBecomePropertyBlocks) {
  MemoryPropertyBag bag;
  bag.Put(u"Zoom", Variant(int16_t{90}));
  // A dot in a key opens a nested block. Panel stays open for Panel.Inner.BackColor, and both
  // blocks close before Ratio, which has no dot.
  bag.Put(u"Panel.Width", Variant(int32_t{100000}));
  // The same integer type as Panel.Width, yet this one is expected as eight hex digits and the
  // width as plain decimal, so the type alone does not settle the format.
  bag.Put(u"Panel.Inner.BackColor", Variant(int32_t{0xFF}));
  // A float has to be written with its own short digits: widened to double, 0.1f would print as
  // 0.10000000149.
  bag.Put(u"Ratio", Variant(0.1f));
  // With an empty library the type name stands alone, without a leading dot, and the last argument
  // of 0 puts Begin at the left edge instead of three spaces in.
  const BlockText written = WriteComponentBlock(u"", u"Pagora", u"P", nullptr, bag, 0);
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(platform::ToUtf8(written.text),
            "Begin Pagora P\r\n"
            "   Zoom            =   90\r\n"
            "   BeginProperty Panel\r\n"
            "      Width           =   100000\r\n"
            "      BeginProperty Inner\r\n"
            "         BackColor       =   &H000000FF&\r\n"
            "      EndProperty\r\n"
            "   EndProperty\r\n"
            "   Ratio           =   0.1\r\n"
            "End\r\n");
}

}  // namespace
}  // namespace pagora_cli::testing
