#include "NewPrev/job/driver.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "NewPrev/preview/prview.h"
#include "job_fixture.h"
#include "platform/testing/scripted_print_dialog.h"

namespace newprev::testing {
namespace {

using namespace platform::forms;

// One text item per control, a page break before every control but the first.
void OnePagePerControl(PrintJob& job) {
  if (job.CurrentIndex > 0) {
    job.NewPage();
    if (job.StopRequested) return;
  }
  job.store().AppendText().Caption = job.Entry().ControlName;
}

class DriverTest : public ::testing::Test, public JobFixture {
 protected:
  DriverTest() {
    set_.PrintTextControl = &OnePagePerControl;
    form->Add<Label>(u"L1", {100, 500, 1000, 300});
    form->Add<Label>(u"L2", {100, 900, 1000, 300});
    pagora->BeforePrint = [this](bool& cancel, int16_t& mode) {
      modes.push_back(mode);
      if (static_cast<int>(modes.size()) == cancel_at) cancel = true;
    };
    pagora->AfterPrint = [this] { ++after_print; };
  }
  ~DriverTest() override { Prview::Instance().Finir(); }

  std::vector<int16_t> modes;
  int cancel_at = 0;  // the BeforePrint (1-based) whose handler cancels
  int after_print = 0;
  RendererSet set_;
  ScopedRenderers renderers_{set_};
};

TEST_F(DriverTest, PreviewShowsThePagesAndRaisesAfterPrint) {
  EXPECT_TRUE(pagora->Preview());
  EXPECT_EQ(modes, (std::vector<int16_t>{0}));
  EXPECT_EQ(after_print, 1);
  EXPECT_TRUE(Prview::Instance().IsVisible());
  EXPECT_EQ(Module().Store.PageCount(), 2);
  EXPECT_TRUE(Module().Job.PreviewActive);
  EXPECT_EQ(Module().Job.DecoratedPages, 0);
  EXPECT_FALSE(Interin::Instance().IsLoaded());
  EXPECT_TRUE(printer().documents().empty());
  // A second preview replaces the first one's pages.
  EXPECT_TRUE(pagora->Preview());
  EXPECT_EQ(Module().Store.PageCount(), 2);
  // Closing the preview empties the store.
  Prview::Instance().Finir();
  EXPECT_EQ(Module().Store.PageCount(), 0);
  EXPECT_FALSE(Module().Job.PreviewActive);
}

TEST_F(DriverTest, CancelInBeforePrintProducesNothing) {
  cancel_at = 1;
  EXPECT_FALSE(pagora->Preview());
  EXPECT_EQ(after_print, 0);
  EXPECT_EQ(Module().Store.PageItemCount(), 0);
  EXPECT_TRUE(Module().Job.JobAborted);
  EXPECT_FALSE(Prview::Instance().IsVisible());
  // The next preview that nobody cancels runs.
  EXPECT_TRUE(pagora->Preview());
  EXPECT_EQ(after_print, 1);
}

TEST_F(DriverTest, DirectPrintRaisesBeforePrintTwiceAndPrintsWithoutPreview) {
  EXPECT_FALSE(pagora->LVPrint());
  EXPECT_EQ(modes, (std::vector<int16_t>{1, 0}));
  EXPECT_EQ(after_print, 0);
  EXPECT_FALSE(Prview::Instance().IsVisible());
  ASSERT_EQ(printer().documents().size(), 1u);
  EXPECT_EQ(printer().documents()[0].pages.size(), 2u);
}

// A program that prints in a loop and never returns to an event loop: each
// job's preview window (hidden for a direct print, shown for a preview) goes
// when the next job closes it, not at some event loop that never comes.
TEST_F(DriverTest, JobsInALoopWithoutAnEventLoopKeepNoOldPreviewWindows) {
  ASSERT_FALSE(pagora->LVPrint());
  ASSERT_TRUE(pagora->Preview());
  const auto windows = QApplication::topLevelWidgets().size();
  for (int k = 0; k < 100; ++k) {
    ASSERT_FALSE(pagora->LVPrint());
    ASSERT_TRUE(pagora->Preview());
  }
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
  EXPECT_EQ(printer().documents().size(), 101u);
  EXPECT_TRUE(Prview::Instance().IsVisible());
}

TEST_F(DriverTest, CancellingEitherBeforePrintOfADirectJobPrintsNothing) {
  for (int at : {1, 2}) {
    SCOPED_TRACE(at);
    modes.clear();
    cancel_at = at;
    EXPECT_FALSE(pagora->LVPrint());
    EXPECT_EQ(static_cast<int>(modes.size()), at);
    EXPECT_TRUE(printer().documents().empty());
  }
}

TEST_F(DriverTest, NoPrinterInstalledStopsTheJobWithAMessage) {
  printer().set_installed(false);
  EXPECT_FALSE(pagora->Preview());
  ASSERT_FALSE(ui().messages().empty());
  EXPECT_EQ(ui().messages().back().text, u"No printer has been installed on this system");
  EXPECT_EQ(ui().messages().back().icon, platform::MessageIcon::Critical);
  EXPECT_EQ(Module().Store.PageItemCount(), 0);
  // Once a printer is there, the next preview runs.
  printer().set_installed(true);
  EXPECT_TRUE(pagora->Preview());
}

TEST_F(DriverTest, StopButtonEndsTheJobWithNoPagesShownAndTheFormAsItWas) {
  form->SetScaleMode(3);
  // The user clicks the stop button at a yield during the walk.
  ui().AtYield(6, [] { Interin::Instance().ClickStoper(); });
  EXPECT_FALSE(pagora->Preview());
  EXPECT_EQ(after_print, 0);
  EXPECT_FALSE(Prview::Instance().IsVisible());
  EXPECT_FALSE(Module().Job.JobAborted);  // cleared for the next job
  EXPECT_FALSE(Interin::Instance().IsLoaded());
  EXPECT_EQ(form->scale_mode(), 3);
  EXPECT_TRUE(*platform::Read<bool>(site->Extender(), platform::MemberKey(u"Visible")));
}

TEST_F(DriverTest, RangePastTheLastPageShowsAndPrintsNothing) {
  pagora->SetFromPage(5);
  pagora->SetToPage(6);
  EXPECT_FALSE(pagora->Preview());
  EXPECT_FALSE(Prview::Instance().IsVisible());
  EXPECT_EQ(Module().Store.PageCount(), 0);
  EXPECT_EQ(Module().Store.PageItemCount(), 0);
  EXPECT_FALSE(pagora->LVPrint());
  EXPECT_TRUE(printer().documents().empty());
  ASSERT_FALSE(ui().messages().empty());
  EXPECT_EQ(ui().messages().back().text,
            u"No page to print: the form has fewer pages than FromPage");
  // The last page itself is still printed when the range starts on it.
  pagora->SetFromPage(2);
  EXPECT_FALSE(pagora->LVPrint());
  ASSERT_EQ(printer().documents().size(), 1u);
  EXPECT_EQ(printer().documents()[0].pages.size(), 1u);
}

TEST_F(DriverTest, PrinterDialogCancelledPrintsNothingAndRaisesNoSecondBeforePrint) {
  pagora->SetShowPrinterAlways(true);
  platform::testing::ScriptedPrintDialog dialog;
  dialog.ChooseCancel();
  platform::testing::ScopedPrintDialog installed(dialog);
  EXPECT_FALSE(pagora->LVPrint());
  EXPECT_EQ(modes, (std::vector<int16_t>{1}));
  EXPECT_TRUE(printer().documents().empty());
}

TEST_F(DriverTest, PrinterDialogCarriesTheChoiceIntoTheSettings) {
  pagora->SetFromPage(5);
  pagora->SetToPage(10);
  platform::testing::ScriptedPrintDialog dialog;
  dialog.ChooseOk([](platform::PrintDialogSettings& s) {
    s.from_page = 2;
    s.to_page = 3;
    s.orientation = platform::kOrientationLandscape;
    s.copies = 2;
  });
  platform::testing::ScopedPrintDialog installed(dialog);
  EXPECT_TRUE(pagora->ShowPrinter());
  // ToPage 3 is refused (below FromPage 5), then FromPage 2 is accepted.
  EXPECT_EQ(pagora->ToPage(), 10);
  EXPECT_EQ(pagora->FromPage(), 2);
  EXPECT_EQ(ui().messages().back().text, u"ToPage must be bigger or equal to FromPage");
  EXPECT_EQ(pagora->Orientation(), Orenti::Landscape);
  EXPECT_EQ(pagora->Copies(), 2.0f);
  // The dialog's page fields cannot go past the control's last page.
  ASSERT_EQ(dialog.shown().size(), 1u);
  EXPECT_EQ(dialog.shown()[0].max_page, 10);
}

// The preview's print button asks as the control that made the preview does:
// with ShowPrinterAlways the dialog shows the document's two pages.
TEST_F(DriverTest, PrintingFromThePreviewAsksWhenTheControlAlwaysShowsThePrinter) {
  pagora->SetShowPrinterAlways(true);
  platform::testing::ScriptedPrintDialog dialog;
  dialog.ChooseOk();
  platform::testing::ScopedPrintDialog installed(dialog);
  ASSERT_TRUE(pagora->Preview());
  ASSERT_TRUE(Prview::Instance().ClickButton(u"Printbt"));
  ASSERT_EQ(dialog.shown().size(), 1u);
  EXPECT_EQ(dialog.shown()[0].min_page, 1);
  EXPECT_EQ(dialog.shown()[0].max_page, 2);
  EXPECT_EQ(dialog.shown()[0].to_page, 2);
  ASSERT_EQ(printer().documents().size(), 1u);
  EXPECT_EQ(printer().documents()[0].pages.size(), 2u);

  // Without the setting the pages print at once.
  pagora->SetShowPrinterAlways(false);
  ASSERT_TRUE(pagora->Preview());
  ASSERT_TRUE(Prview::Instance().ClickButton(u"Printbt"));
  EXPECT_EQ(dialog.shown().size(), 1u);
  EXPECT_EQ(printer().documents().size(), 2u);
}

}  // namespace
}  // namespace newprev::testing
