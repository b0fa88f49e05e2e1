#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NewPrev/control/pagora.h"
#include "NewPrev/state.h"
#include "platform/host/font.h"
#include "platform/host/property_bag.h"
#include "tests/NewPrev/control/pagora_fixture.h"

namespace newprev::testing {
namespace {

using platform::MemoryPropertyBag;
using platform::Variant;

// The keys in the order they are saved.
const std::vector<std::u16string> kKeys = {
    u"Color",
    u"Orientation",
    u"RepeatHeader",
    u"LeftMargin",
    u"RightMargin",
    u"TopMargin",
    u"FootMargin",
    u"Zoom",
    u"ToolTipText",
    u"BtnsView_Captions",
    u"BtnsView_ToolTipText",
    u"TopTitle",
    u"PrintBtnEnabled",
    u"PreviewBtnEnabled",
    u"TitlesFont",
    u"PagesNumbers",
    u"TopFootAlignTxt",
    u"FootTitle",
    u"BorderText",
    u"ShowPrinterAlways",
    u"Copies",
    u"FromPage",
    u"ToPage",
    u"PrViewMonochrome",
    u"PrevBkColor",
    u"PrevPrintVisible",
    u"SideBySide",
    u"PrinterMess",
    u"Err_Mess",
    u"GridLinesOK",
    u"RightOffset",
    u"GridToFit",
    u"ScalePrnGrph",
    u"ClickToStop",
    u"PagesDef",
    u"EscStr",
    u"KeyColumns",
};

// A non-default value for every saved setting but TitlesFont.
std::vector<std::pair<std::u16string, Variant>> NonDefaults() {
  return {
      {u"Color", Variant::Long(1)},
      {u"Orientation", Variant::Integer(1)},
      {u"RepeatHeader", false},
      {u"LeftMargin", 0.75},
      {u"RightMargin", 1.25},
      {u"TopMargin", 2.0},
      {u"FootMargin", 0.0},
      {u"Zoom", Variant::Integer(80)},
      {u"ToolTipText", u"t"},
      {u"BtnsView_Captions", u"a/b/c"},
      {u"BtnsView_ToolTipText", u"x/y"},
      {u"TopTitle", u"Title"},
      {u"PrintBtnEnabled", false},
      {u"PreviewBtnEnabled", false},
      {u"PagesNumbers", false},
      {u"TopFootAlignTxt", Variant::Long(1)},
      {u"FootTitle", u"p."},
      {u"BorderText", true},
      {u"ShowPrinterAlways", true},
      {u"Copies", 2.0f},
      {u"FromPage", Variant::Integer(2)},
      {u"ToPage", Variant::Integer(9)},
      {u"PrViewMonochrome", true},
      {u"PrevBkColor", Variant::Long(0xFFFFFF)},
      {u"PrevPrintVisible", false},
      {u"SideBySide", true},
      {u"PrinterMess", u"busy"},
      {u"Err_Mess", u"E#"},
      {u"GridLinesOK", false},
      {u"RightOffset", -0.5},
      {u"GridToFit", Variant::Long(2)},
      {u"ScalePrnGrph", 1.5},
      {u"ClickToStop", u"Halt"},
      {u"PagesDef", u"Pg"},
      {u"EscStr", u"*"},
      {u"KeyColumns", Variant::Integer(2)},
  };
}

TEST_F(PagoraTest, ANewInstanceSavesNothingAndLoadsBackIdentically) {
  MemoryPropertyBag bag;
  control->WriteProperties(bag);
  EXPECT_TRUE(bag.empty());

  // Loading the empty bag into a changed control restores every default.
  for (const auto& [name, value] : NonDefaults()) ASSERT_TRUE(control->Let(name, value).ok());
  control->Set(u"TitlesFont", platform::FontObject::Make());
  control->ReadProperties(bag);
  MemoryPropertyBag again;
  control->WriteProperties(again);
  EXPECT_TRUE(again.empty());
  EXPECT_EQ(control->TitlesFont(), control->OwnFont());
  EXPECT_EQ(*control->PreviewBtnEnabled(), true);
  EXPECT_EQ(PrevBtn().Value(u"Visible"), Variant(true));
}

TEST_F(PagoraTest, SettingsRoundTripInKeyOrder) {
  for (const auto& [name, value] : NonDefaults()) ASSERT_TRUE(control->Let(name, value).ok());
  auto font = platform::FontObject::Make({u"Courier New", 8});
  ASSERT_TRUE(control->Set(u"TitlesFont", font).ok());
  MemoryPropertyBag bag;
  control->WriteProperties(bag);

  std::vector<std::u16string> written;
  for (const auto& [key, value] : bag.entries()) written.push_back(key);
  EXPECT_EQ(written, kKeys);
  // 16-bit settings are saved as Integers, colours and enumerations as Longs.
  EXPECT_EQ(bag.ReadProperty(u"Zoom", Variant()).type(), platform::VarType::Integer);
  EXPECT_EQ(bag.ReadProperty(u"PrevBkColor", Variant()).type(), platform::VarType::Long);

  TestSite other_site;
  auto loaded = Pagora::Make(&other_site);
  loaded->ReadProperties(bag);
  for (const auto& [name, value] : NonDefaults()) {
    auto back = loaded->Get(name);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, value) << std::string(name.begin(), name.end());
  }
  EXPECT_EQ(loaded->TitlesFont(), font);
  EXPECT_TRUE(other_site.changes.empty());
}

TEST_F(PagoraTest, LoadingStoresValuesWithoutTheAssignmentRules) {
  MemoryPropertyBag bag;
  bag.Put(u"Zoom", Variant::Integer(300));
  bag.Put(u"FromPage", Variant::Integer(9));
  bag.Put(u"ToPage", Variant::Integer(5));
  bag.Put(u"Copies", Variant::Integer(0));
  bag.Put(u"Orientation", Variant::Integer(1));
  bag.Put(u"RightOffset", Variant::Integer(2));
  bag.Put(u"LeftMargin", u"not a number");  // unreadable: the default stays

  control->ReadProperties(bag);
  EXPECT_EQ(control->Zoom(), 300);
  EXPECT_EQ(control->FromPage(), 9);
  EXPECT_EQ(control->ToPage(), 5);
  EXPECT_EQ(control->Copies(), 0.0f);
  EXPECT_EQ(control->Orientation(), Orenti::Landscape);
  EXPECT_EQ(control->RightOffset(), 2.0);
  EXPECT_EQ(control->LeftMargin(), 0.5);
  EXPECT_TRUE(ui().messages().empty());
  EXPECT_TRUE(site.changes.empty());
  EXPECT_TRUE(printers.printer().calls().empty());  // the printer is not touched
}

TEST_F(PagoraTest, APreviewButtonSavedDisabledLoadsHidden) {
  MemoryPropertyBag bag;
  bag.Put(u"PreviewBtnEnabled", false);
  control->ReadProperties(bag);
  EXPECT_EQ(PrevBtn().Value(u"Enabled"), Variant(false));
  EXPECT_EQ(PrevBtn().Value(u"Visible"), Variant(false));
  EXPECT_EQ(Printbt().Value(u"Enabled"), Variant(true));
  EXPECT_EQ(Printbt().Value(u"Visible"), Variant(true));
}

TEST_F(PagoraTest, LoadingEmptiesThePreviewTipsAndCopiesTheMirrors) {
  control->SetPrevBtnCloseTip(u"close");
  control->SetPrevPrintTip(Variant(u"print"));
  MemoryPropertyBag bag;
  bag.Put(u"Err_Mess", u"Loaded #");
  bag.Put(u"PrevPrintVisible", false);
  bag.Put(u"PrevBkColor", Variant::Long(0x00FF00));
  // Tips are never saved; a bag that holds them anyway is not read for them.
  bag.Put(u"PrevBtnCloseTip", u"stale");

  control->ReadProperties(bag);
  EXPECT_EQ(control->PrevBtnCloseTip(), u"");
  EXPECT_TRUE(control->PrevPrintTip().IsEmpty());
  const MirroredSettings& m = Module().Mirror;
  EXPECT_EQ(m.PrevBtnCloseTip, u"");
  EXPECT_TRUE(m.PrevPrintTip.IsEmpty());
  EXPECT_EQ(m.Err_Mess, u"Loaded #");
  EXPECT_FALSE(m.PrevPrintVisible);
  EXPECT_EQ(m.PrevBkColor, 0x00FF00);
}

}  // namespace
}  // namespace newprev::testing
