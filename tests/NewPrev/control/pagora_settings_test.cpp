#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NewPrev/about.h"
#include "NewPrev/control/pagora.h"
#include "NewPrev/state.h"
#include "platform/device/printer.h"
#include "platform/host/font.h"
#include "tests/NewPrev/control/pagora_fixture.h"

namespace newprev::testing {
namespace {

using platform::MessageIcon;
using platform::Variant;

constexpr char16_t kFromPageMessage[] = u"FromPage must be smaller or equal to ToPage";
constexpr char16_t kToPageMessage[] = u"ToPage must be bigger or equal to FromPage";

// Every property reached by name: a let of a non-default value is stored,
// reads back through the same name, and marks the property as changed.
TEST_F(PagoraTest, EveryPropertyIsReachableByNameAndMarksItsChange) {
  const struct {
    const char16_t* name;
    Variant value;
  } cases[] = {
      {u"Color", Variant::Long(1)},
      {u"Orientation", Variant::Integer(1)},
      {u"RepeatHeader", false},
      {u"LeftMargin", -0.25},
      {u"RightMargin", 2.0},
      {u"TopMargin", 0.0},
      {u"FootMargin", 3.5},
      {u"Zoom", Variant::Integer(150)},
      {u"ToolTipText", u"tip"},
      {u"BtnsView_ToolTipText", u"a/b"},
      {u"TopTitle", u"Report"},
      {u"BtnsView_Captions", u"P/U/D"},
      {u"PrintBtnEnabled", false},
      {u"PreviewBtnEnabled", false},
      {u"PagesNumbers", false},
      {u"TopFootAlignTxt", Variant::Long(2)},
      {u"FootTitle", u"Seite"},
      {u"BorderText", true},
      {u"ShowPrinterAlways", true},
      {u"Copies", 3.0f},
      {u"FromPage", Variant::Integer(2)},
      {u"ToPage", Variant::Integer(0)},
      {u"PrViewMonochrome", true},
      {u"PrevBtnCloseTip", u"close"},
      {u"PrevBkColor", Variant::Long(0x123456)},
      {u"PrevPrintVisible", false},
      {u"PrevPrintTip", u"print it"},
      {u"SideBySide", true},
      {u"PrinterMess", u"not ready"},
      {u"Err_Mess", u"Error #"},
      {u"GridLinesOK", false},
      {u"RightOffset", -1.5},
      {u"GridToFit", Variant::Long(3)},
      {u"ScalePrnGrph", 0.5},
      {u"ClickToStop", u"Stop"},
      {u"PagesDef", u"Seite"},
      {u"EscStr", u"x"},
      {u"KeyColumns", Variant::Integer(1)},
  };
  for (const auto& c : cases) {
    site.changes.clear();
    ASSERT_TRUE(control->Let(c.name, c.value).ok()) << std::u16string(c.name).size();
    auto back = control->Get(c.name);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, c.value);
    EXPECT_EQ(back->type(), c.value.type());
    ASSERT_EQ(site.changes.size(), 1u);
    EXPECT_EQ(site.changes[0], c.name);
  }
  EXPECT_TRUE(ui().messages().empty());
  // Typed access sees the same values.
  EXPECT_EQ(control->Color(), Chromos::v_Monochrome);
  EXPECT_EQ(control->GridToFit(), ToFit::SplitNewPage);
  EXPECT_EQ(control->TopFootAlignTxt(), AlignTxt::ccEnter);
  EXPECT_EQ(control->Orientation(), Orenti::Landscape);
}

TEST_F(PagoraTest, ZoomKeepsItsValueOutside26To249ButStillMarksTheChange) {
  const struct {
    int16_t value;
    int16_t expected;
  } cases[] = {{25, 100}, {26, 26}, {249, 249}, {250, 249}, {0, 249}, {-30, 249}, {120, 120}};
  for (const auto& c : cases) {
    site.changes.clear();
    ASSERT_TRUE(control->Let(u"Zoom", Variant::Integer(c.value)).ok());
    EXPECT_EQ(control->Zoom(), c.expected) << c.value;
    EXPECT_EQ(site.changes, std::vector<std::u16string>{u"Zoom"});
  }
  EXPECT_TRUE(ui().messages().empty());
  // A value that is no number at all is an error for the caller, no change.
  site.changes.clear();
  EXPECT_EQ(control->Let(u"Zoom", u"big").number(), platform::kErrTypeMismatch);
  EXPECT_EQ(control->Let(u"Zoom", 40000.0).number(), platform::kErrOverflow);
  EXPECT_EQ(control->Zoom(), 120);
  EXPECT_TRUE(site.changes.empty());
}

// KeyColumns keeps its value when given a negative count, as Zoom does out
// of its range.
TEST_F(PagoraTest, KeyColumnsKeepsItsValueForANegativeCount) {
  EXPECT_EQ(control->KeyColumns(), 0);
  ASSERT_TRUE(control->Let(u"KeyColumns", Variant::Integer(2)).ok());
  site.changes.clear();
  ASSERT_TRUE(control->Let(u"KeyColumns", Variant::Integer(-1)).ok());
  EXPECT_EQ(control->KeyColumns(), 2);
  EXPECT_EQ(site.changes, std::vector<std::u16string>{u"KeyColumns"});
}

TEST_F(PagoraTest, PageRangeRefusesOutOfOrderValuesWithAMessage) {
  const struct {
    int16_t from_before, to_before;
    const char16_t* property;
    int16_t value;
    int16_t from_after, to_after;
    const char16_t* message;  // null: accepted silently
  } cases[] = {
      {1, 5, u"FromPage", 6, 1, 5, kFromPageMessage},
      {1, 5, u"FromPage", 5, 5, 5, nullptr},
      {1, 5, u"FromPage", -1, 1, 5, kFromPageMessage},
      {1, 0, u"FromPage", 500, 500, 0, nullptr},  // no last page: any first page
      {50, 100, u"ToPage", 0, 50, 0, nullptr},    // 0 whatever FromPage is
      {3, 100, u"ToPage", 2, 3, 100, kToPageMessage},
      {3, 100, u"ToPage", 3, 3, 3, nullptr},
      {1, 100, u"ToPage", -1, 1, 100, kToPageMessage},
  };
  for (const auto& c : cases) {
    control->InitProperties();
    control->SetToPage(0);
    control->SetFromPage(c.from_before);
    control->SetToPage(c.to_before);
    ASSERT_EQ(control->FromPage(), c.from_before);
    ASSERT_EQ(control->ToPage(), c.to_before);
    ui().Reset();
    site.changes.clear();

    // Refused values are no error for the caller.
    ASSERT_TRUE(control->Let(c.property, Variant::Integer(c.value)).ok());
    SCOPED_TRACE(std::u16string(c.property) == u"FromPage" ? "FromPage" : "ToPage");
    EXPECT_EQ(control->FromPage(), c.from_after) << c.value;
    EXPECT_EQ(control->ToPage(), c.to_after) << c.value;
    EXPECT_EQ(site.changes, std::vector<std::u16string>{c.property});
    if (c.message == nullptr) {
      EXPECT_TRUE(ui().messages().empty()) << c.value;
    } else {
      ASSERT_EQ(ui().messages().size(), 1u) << c.value;
      EXPECT_EQ(ui().messages()[0].text, c.message);
      EXPECT_EQ(ui().messages()[0].icon, MessageIcon::Critical);
    }
  }
}

TEST_F(PagoraTest, CopiesKeepsThePreviousCountUnlessAboveZero) {
  control->SetCopies(2);
  site.changes.clear();
  for (float refused : {0.0f, -1.0f}) {
    ASSERT_TRUE(control->Let(u"Copies", refused).ok());
    EXPECT_EQ(control->Copies(), 2.0f) << refused;
  }
  EXPECT_TRUE(site.changes.empty());
  EXPECT_TRUE(ui().messages().empty());
  control->SetCopies(0.5f);
  EXPECT_EQ(control->Copies(), 0.5f);
}

TEST_F(PagoraTest, ColorIsTheDefaultMember) {
  ASSERT_TRUE(control->Let(platform::DefaultMember(), Variant::Long(1)).ok());
  EXPECT_EQ(control->Color(), Chromos::v_Monochrome);
  EXPECT_EQ(site.changes, std::vector<std::u16string>{u"Color"});
  EXPECT_EQ(*control->Get(platform::DefaultMember()), Variant::Long(1));
  control->SetColor(Chromos::v_Color);
  EXPECT_EQ(*control->Get(platform::DefaultMember()), Variant::Long(0));
}

TEST_F(PagoraTest, MirroredSettingsFollowLetsAndReads) {
  control->SetPrevBtnCloseTip(u"close");
  control->SetPrevPrintTip(Variant(u"print"));
  control->SetPrevPrintVisible(false);
  control->SetPrevBkColor(0xFF);
  control->SetErr_Mess(u"Failure #");
  const MirroredSettings& m = Module().Mirror;
  EXPECT_EQ(m.PrevBtnCloseTip, u"close");
  EXPECT_EQ(m.PrevPrintTip, Variant(u"print"));
  EXPECT_FALSE(m.PrevPrintVisible);
  EXPECT_EQ(m.PrevBkColor, 0xFF);
  EXPECT_EQ(m.Err_Mess, u"Failure #");

  // A second instance takes the module values over when it is assigned...
  TestSite other_site;
  auto other = Pagora::Make(&other_site);
  other->InitProperties();
  EXPECT_EQ(m.Err_Mess, u"Printer Operation #");
  EXPECT_TRUE(m.PrevPrintVisible);
  // ...and the first one gets them back by being read. PrevPrintTip is
  // copied on assignment only.
  EXPECT_EQ(control->PrevBtnCloseTip(), u"close");
  EXPECT_EQ(control->Get(u"PrevBkColor")->ToLong().value(), 0xFF);
  EXPECT_FALSE(control->PrevPrintVisible());
  EXPECT_EQ(control->Err_Mess(), u"Failure #");
  EXPECT_EQ(m.PrevBtnCloseTip, u"close");
  EXPECT_EQ(m.PrevBkColor, 0xFF);
  EXPECT_FALSE(m.PrevPrintVisible);
  EXPECT_EQ(m.Err_Mess, u"Failure #");
  EXPECT_TRUE(m.PrevPrintTip.IsEmpty());
}

TEST_F(PagoraTest, FaceButtonsCarryTheButtonSettings) {
  for (const char16_t* name :
       {u"PrevBtn", u"Printbt", u"baki", u"Optyes", u"Optino", u"Check", u"Unchek"}) {
    EXPECT_EQ(site.constituents.count(name), 1u);
  }
  EXPECT_EQ(site.Constituent(u"PrevBtn").TypeName(), u"CommandButton");
  EXPECT_EQ(site.Constituent(u"baki").TypeName(), u"PictureBox");
  EXPECT_EQ(site.Constituent(u"Check").TypeName(), u"Image");
  EXPECT_EQ(*control->PrintBtnEnabled(), true);
  EXPECT_EQ(*control->PreviewBtnEnabled(), true);

  ASSERT_TRUE(control->SetPrintBtnEnabled(false).ok());
  EXPECT_EQ(Printbt().Value(u"Enabled"), Variant(false));
  EXPECT_EQ(Printbt().Value(u"Visible"), Variant(true));  // only disabled

  ASSERT_TRUE(control->Let(u"PreviewBtnEnabled", false).ok());
  EXPECT_EQ(PrevBtn().Value(u"Enabled"), Variant(false));
  EXPECT_EQ(PrevBtn().Value(u"Visible"), Variant(false));  // hidden as well
  EXPECT_EQ(*control->Get(u"PreviewBtnEnabled"), Variant(false));
  control->SetPreviewBtnEnabled(true);
  EXPECT_EQ(PrevBtn().Value(u"Visible"), Variant(true));

  // A control outside any container has no buttons to report on.
  Pagora alone(nullptr);
  EXPECT_EQ(alone.PrintBtnEnabled().number(), platform::kErrNoObject);
  EXPECT_EQ(alone.Let(u"PrintBtnEnabled", true).number(), platform::kErrNoObject);
}

TEST_F(PagoraTest, TitlesFontIsTheControlsOwnFontAndIsAssignedByReference) {
  auto own = std::dynamic_pointer_cast<platform::FontObject>(control->TitlesFont());
  ASSERT_TRUE(own);
  EXPECT_EQ(own, control->OwnFont());
  EXPECT_EQ(own->font_spec().name, u"Arial");
  EXPECT_FLOAT_EQ(own->font_spec().size, 9.75f);
  EXPECT_EQ(site.surface->Value(u"Font"), Variant(platform::ObjectRef(own)));

  auto font = platform::FontObject::Make({u"Times New Roman", 12});
  ASSERT_TRUE(control->Set(u"TitlesFont", font).ok());
  EXPECT_EQ(control->TitlesFont(), font);  // the same object, not a copy
  EXPECT_EQ(site.changes, std::vector<std::u16string>{u"TitlesFont"});
  EXPECT_EQ(control->Get(u"TitlesFont")->object_ref(), font);

  site.changes.clear();
  EXPECT_FALSE(control->Let(u"TitlesFont", Variant(u"Arial")).ok());
  EXPECT_EQ(control->Set(u"TitlesFont", nullptr).number(), platform::kErrNoObject);
  EXPECT_EQ(control->TitlesFont(), font);
  EXPECT_TRUE(site.changes.empty());
}

TEST_F(PagoraTest, OrientationSetsThePrinterAtOnceAndIgnoresItsErrors) {
  platform::testing::TestPrinter& printer = printers.printer();
  control->SetOrientation(Orenti::Landscape);
  EXPECT_EQ(printer.calls(), std::vector<std::string>{"SetOrientation(2)"});
  EXPECT_EQ(*printer.Orientation(), platform::kOrientationLandscape);
  EXPECT_EQ(Module().Job.PrinterOrientation, platform::kOrientationLandscape);

  // A printer that refuses the value: the setting is stored all the same.
  printer.FailOn("SetOrientation", platform::kErrPrinter);
  site.changes.clear();
  ASSERT_TRUE(control->Let(u"Orientation", Variant::Integer(0)).ok());
  EXPECT_EQ(control->Orientation(), Orenti::Portrait);
  EXPECT_EQ(printer.CallCount("SetOrientation(1)"), 1);
  printer.ClearFailures();
  EXPECT_EQ(*printer.Orientation(), platform::kOrientationLandscape);
  EXPECT_EQ(Module().Job.PrinterOrientation, platform::kOrientationPortrait);
  EXPECT_EQ(site.changes, std::vector<std::u16string>{u"Orientation"});

  // No printer installed at all.
  {
    platform::testing::ScopedPrinters none(false);
    control->SetOrientation(Orenti::Landscape);
  }
  EXPECT_EQ(control->Orientation(), Orenti::Landscape);
  EXPECT_EQ(Module().Job.PrinterOrientation, platform::kOrientationLandscape);
  EXPECT_TRUE(ui().messages().empty());
}

TEST_F(PagoraTest, AboutBoxShowsTheAboutText) {
  ASSERT_TRUE(control->Call(u"About").ok());
  ASSERT_TRUE(control->Call(u"ShowAboutBox").ok());
  ASSERT_EQ(ui().messages().size(), 2u);
  EXPECT_EQ(ui().messages()[0].text, AboutText());
  EXPECT_EQ(ui().messages()[1].text, AboutText());
}

TEST_F(PagoraTest, EventsReachTheHostsHandlers) {
  bool cancel = false;
  int16_t mode = 1;
  control->RaiseBeforePrint(cancel, mode);  // no handler: nothing happens
  EXPECT_FALSE(cancel);

  std::vector<int16_t> modes;
  int after = 0;
  control->BeforePrint = [&](bool& c, int16_t& m) {
    modes.push_back(m);
    c = true;
  };
  control->AfterPrint = [&] { ++after; };
  control->RaiseBeforePrint(cancel, mode);
  control->RaiseAfterPrint();
  EXPECT_TRUE(cancel);
  EXPECT_EQ(modes, std::vector<int16_t>{1});
  EXPECT_EQ(after, 1);
}

TEST_F(PagoraTest, CreationPreparesTheBlankLine) {
  const std::u16string& blank = Module().Replay.BlankLine;
  EXPECT_EQ(blank.size(), 603u);
  EXPECT_EQ(blank.find_first_not_of(u' '), std::u16string::npos);
}

TEST_F(PagoraTest, UnknownMembersAndIndexedAccessAreErrors) {
  EXPECT_EQ(control->Get(u"NoSuchSetting").number(), platform::kErrMemberNotFound);
  EXPECT_EQ(control->Let(u"NoSuchSetting", 1.0).number(), platform::kErrMemberNotFound);
  EXPECT_EQ(control->Get(u"Zoom", platform::Index(1)).number(), platform::kErrInvalidCall);
  EXPECT_EQ(control->TypeName(), u"Pagora");
}

}  // namespace
}  // namespace newprev::testing
