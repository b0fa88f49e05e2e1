#include "platform/device/print_dialog.h"

#include <gtest/gtest.h>

#include "platform/qt/qt_print_dialog.h"
#include "platform/testing/scripted_print_dialog.h"
#include "platform/testing/test_printer.h"

namespace platform {
namespace {

TEST(PrintDialogTest, StartsFromThePrintersSettings) {
  testing::TestPrinter printer(u"Office Laser");
  ASSERT_TRUE(printer.SetCopies(3));
  ASSERT_TRUE(printer.SetOrientation(kOrientationLandscape));
  ASSERT_TRUE(printer.SetPaperSize(kPaperLetter));
  printer.FailOn("Duplex", kErrPrinter);  // an unreadable setting keeps its default
  const PrintDialogSettings s = SettingsFromPrinter(printer);
  EXPECT_EQ(s.printer_name, u"Office Laser");
  EXPECT_EQ(s.copies, 3);
  EXPECT_EQ(s.orientation, kOrientationLandscape);
  EXPECT_EQ(s.paper_size, kPaperLetter);
  EXPECT_EQ(s.duplex, kDuplexSimplex);
}

TEST(PrintDialogTest, QtDialogCancelsWithoutADisplayAndLeavesTheSettings) {
  PrintDialogSettings s;
  s.from_page = 2;
  s.to_page = 5;
  s.max_page = 5;
  EXPECT_EQ(qt::DefaultPrintDialog().Show(s), DialogResult::Cancel);
  EXPECT_EQ(s.from_page, 2);
  EXPECT_EQ(&CurrentPrintDialog(), &qt::DefaultPrintDialog());

  testing::ScriptedPrintDialog scripted;
  scripted.ChooseOk([](PrintDialogSettings& c) { c.copies = 4; });
  testing::ScopedPrintDialog scoped(scripted);
  EXPECT_EQ(CurrentPrintDialog().Show(s), DialogResult::Ok);
  EXPECT_EQ(s.copies, 4);
  ASSERT_EQ(scripted.shown().size(), 1u);
  EXPECT_EQ(scripted.shown()[0].copies, 1);
}

}  // namespace
}  // namespace platform
