/*
 * Checks a fake printer that records its documents, pages and calls, and the printer list that
 * code reaches through CurrentPrinters(). ScopedPrinters installs the list for a test. Asking for
 * Dc() opens the document and its first page when needed, NewPage() adds a sheet, and EndDoc() or
 * KillDoc() closes the document, which stays readable in documents().
 */
#include "platform/testing/test_printer.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

TEST(TestPrinterTest, RecordsDocumentsPagesAndCalls) {
  ScopedPrinters printers;
  PrinterDevice& p = *CurrentPrinters().Current();
  EXPECT_EQ(*p.Width(), 11900);
  EXPECT_EQ(*p.Height(), 16840);
  // 1440 twips per inch / 600 dpi = 2.4.
  EXPECT_DOUBLE_EQ(*p.TwipsPerPixelX(), 2.4);
  ASSERT_TRUE(p.SetOrientation(kOrientationLandscape));
  EXPECT_EQ(*p.Width(), 16840);
  // A rejected value leaves the orientation alone; the document is still recorded as landscape.
  EXPECT_EQ(p.SetOrientation(3).number(), kErrInvalidValue);

  ASSERT_TRUE(p.SetFont(FontSpec{u"Arial", 12.0f, true}));
  auto dc = p.Dc();
  ASSERT_TRUE(dc);
  EXPECT_EQ((*dc)->CurrentFont().height, -100);  // 12 pt at 600 dpi
  // 16840 twips / 2.4 = 7016.67, rounded to 7017.
  EXPECT_EQ((*dc)->WidthPx(), 7017);             // landscape A4
  (*dc)->SetBackColor(0x0000FF);
  (*dc)->FillRect(Rect{1, 2, 3, 4}, Brush::Solid(0xFF0000));
  ASSERT_TRUE(p.NewPage());
  auto dc2 = p.Dc();
  EXPECT_EQ((*dc2)->BackColor(), 0x0000FFu);  // carries over to the next sheet
  ASSERT_TRUE(p.EndDoc());
  EXPECT_FALSE(p.DocumentOpen());

  const auto& docs = printers.printer().documents();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_TRUE(docs[0].ended);
  EXPECT_EQ(docs[0].orientation, kOrientationLandscape);
  ASSERT_EQ(docs[0].pages.size(), 2u);
  EXPECT_TRUE(docs[0].pages[0]->Contains("FillRect(1, 2, 3, 4) brush=solid #0000FF"));
  // The back colour carried over from the first sheet is state only and adds no line to the new
  // page's log.
  EXPECT_TRUE(docs[0].pages[1]->lines().empty());
  EXPECT_EQ(printers.printer().CallCount("StartDoc"), 1);
  EXPECT_EQ(printers.printer().CallCount("SetFont(\"Arial\" 12 bold charset=0)"), 1);
}

TEST(TestPrinterTest, NoPrinterInstalledFailsPageSizeAndDocument) {
  ScopedPrinters printers;
  TestPrinter& p = printers.printer();
  p.set_installed(false);
  EXPECT_EQ(p.Height().number(), kErrPrinter);
  EXPECT_EQ(p.Width().number(), kErrPrinter);
  EXPECT_EQ(p.Dc().number(), kErrPrinter);
  // A failed Dc() must not leave an empty document behind.
  EXPECT_TRUE(p.documents().empty());

  ScopedPrinters none(false);
  EXPECT_EQ(CurrentPrinters().Current(), nullptr);
  EXPECT_TRUE(CurrentPrinters().InstalledPrinters().empty());
}

TEST(TestPrinterTest, FailsTheChosenCallOnItsNthTime) {
  TestPrinter p;
  // Only the second call fails. It adds no page, and the third call works again.
  p.FailOn("NewPage", kErrPrinter, 2);
  EXPECT_TRUE(p.NewPage());
  EXPECT_EQ(p.NewPage().number(), kErrPrinter);
  EXPECT_TRUE(p.NewPage());
  EXPECT_EQ(p.CallCount("NewPage -> error 482"), 1);
  ASSERT_TRUE(p.KillDoc());
  ASSERT_EQ(p.documents().size(), 1u);
  EXPECT_TRUE(p.documents()[0].killed);
  EXPECT_EQ(p.documents()[0].pages.size(), 3u);  // the blank first page and two new ones
}

TEST(TestPrinterSystemTest, SelectsInstalledPrintersRegardlessOfCase) {
  ScopedPrinters printers;
  printers.system().Add(u"Office Laser");
  EXPECT_EQ(CurrentPrinters().InstalledPrinters(),
            (std::vector<std::u16string>{u"Test Printer", u"Office Laser"}));
  ASSERT_TRUE(CurrentPrinters().Select(u"OFFICE LASER"));
  EXPECT_EQ(CurrentPrinters().Current()->DeviceName(), u"Office Laser");
  EXPECT_EQ(CurrentPrinters().Select(u"Nowhere").number(), kErrPrinter);
  // A failed Select() keeps the earlier choice, and the name is reported as it was added, not as
  // it was typed in Select().
  EXPECT_EQ(CurrentPrinters().Current()->DeviceName(), u"Office Laser");
}

}  // namespace
}  // namespace platform::testing
