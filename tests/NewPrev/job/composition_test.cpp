// The job engine assembled from the test doubles alone: with none of Qt's
// implementations of the platform's services installed, a job still runs end
// to end, and where nothing at all is installed it fails cleanly.

#include <gtest/gtest.h>

#include <string>

#include "job_fixture.h"
#include "platform/device/print_dialog.h"
#include "platform/device/printer.h"
#include "platform/device/rich_text.h"
#include "platform/ui/ui.h"

namespace newprev::testing {
namespace {

using namespace platform::forms;

// Uninstalls every service for its lifetime and puts the previous ones back.
class NothingInstalled {
 public:
  NothingInstalled()
      : ui_(platform::SetUi(nullptr)),
        printers_(platform::SetPrinters(nullptr)),
        dialog_(platform::SetPrintDialog(nullptr)),
        layout_(platform::SetRichTextLayout(nullptr)),
        surfaces_(platform::SetMemoryDeviceContextFactory(nullptr)) {}
  ~NothingInstalled() {
    platform::SetUi(ui_);
    platform::SetPrinters(printers_);
    platform::SetPrintDialog(dialog_);
    platform::SetRichTextLayout(layout_);
    platform::SetMemoryDeviceContextFactory(surfaces_);
  }
  NothingInstalled(const NothingInstalled&) = delete;
  NothingInstalled& operator=(const NothingInstalled&) = delete;

 private:
  platform::Ui* ui_;
  platform::PrinterSystem* printers_;
  platform::PrintDialog* dialog_;
  platform::RichTextLayout* layout_;
  platform::MemoryDeviceContextFactory surfaces_;
};

TEST(CompositionTest, ADirectJobRunsOnTheTestDoublesAlone) {
  NothingInstalled none;
  JobFixture f;  // installs the scripted Ui and the test printer over nothing
  f.form->Add<Label>(u"Total", {400, 300, 4000, 300})
      ->Let(u"Caption", platform::Variant(u"Total due: 42.00"));
  auto notes = f.form->Add<TextBox>(u"Notes", {400, 900, 7000, 900});
  ASSERT_TRUE(notes->Let(u"Text", platform::Variant(u"Paid by transfer")).ok());

  EXPECT_FALSE(f.pagora->LVPrint());
  ASSERT_EQ(f.printer().documents().size(), 1u);
  const auto& doc = f.printer().documents()[0];
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_TRUE(doc.ended);
  const std::string printed = doc.pages[0]->Text();
  EXPECT_NE(printed.find("Total due: 42.00"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Paid by transfer"), std::string::npos) << printed;
  EXPECT_TRUE(f.ui().messages().empty());
}

TEST(CompositionTest, WithNothingInstalledAJobFindsNoPrinterAndStopsWithItsMessage) {
  NothingInstalled none;
  EXPECT_FALSE(platform::CurrentUi().HasDisplay());
  EXPECT_TRUE(platform::CurrentPrinters().InstalledPrinters().empty());
  EXPECT_EQ(platform::CurrentPrinters().Current(), nullptr);
  EXPECT_EQ(platform::CurrentPrinters().Select(u"Any").number(), platform::kErrPrinter);
  platform::PrintDialogSettings settings;
  EXPECT_EQ(platform::CurrentPrintDialog().Show(settings), platform::DialogResult::Cancel);
  EXPECT_EQ(platform::MakeMemoryDeviceContext(10, 10, 96), nullptr);

  Module().Reset();
  auto form = Form::Make(u"Form1");
  auto pagora = Pagora::Make(nullptr);
  auto site = form->AddComponent(pagora, u"Pagora1", {60, 60, 721, 375});
  pagora->SetSite(site.get());
  form->Add<Label>(u"L1", {100, 500, 1000, 300});
  // The job stops with its message, which goes to standard error.
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(pagora->LVPrint());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("No printer has been installed on this system"), std::string::npos) << err;
  EXPECT_EQ(Module().Store.PageItemCount(), 0);
  Module().Reset();
}

}  // namespace
}  // namespace newprev::testing
