// What a program sees of FormPrinter's calls: the job events once per job on
// every way a job ends, no message box from a call unless it asks for one,
// setters that say when they do not apply a value, the one preview window,
// the GUI thread, and the PDF's title.

#include <gtest/gtest.h>

#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <optional>

#include "NewPrev/job/interin.h"
#include "NewPrev/preview/preview_state.h"
#include "NewPrev/preview/prview.h"
#include "NewPrev/state.h"
#include "pagora/form_printer.h"
#include "platform/qt/application.h"
#include "platform/testing/scripted_ui.h"
#include "platform/testing/test_printer.h"

namespace {

// A form of enough lines to take several pages (so that a job yields often).
struct LongForm {
  QWidget form;
  LongForm() {
    form.setObjectName("Ledger");
    form.setWindowTitle("Ledger 2026");
    form.resize(400, 3000);
    // The last label starts at 10 + 24 * 119 = 2866 and ends at 2886, inside the form's height of
    // 3000. The form owns the labels and deletes them.
    for (int i = 0; i < 120; ++i) {
      auto* l = new QLabel(QStringLiteral("Entry %1 of the ledger").arg(i), &form);
      l->setGeometry(10, 10 + 24 * i, 300, 20);
    }
  }
};

// Gives each test a scripted user interface and freshly reset component state. That state is
// reached through free functions and outlives a single test, so a setting left by one test would
// otherwise show up in the next.
class FormPrinterCallsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::qt::EnsureApplication(); }
  void SetUp() override {
    newprev::Module().Reset();
    newprev::PreviewState().Reset();
  }
  // Closes a preview that a test left open, also when an ASSERT ended the test early. It runs
  // before the fixture's members are destroyed, so the scripted interface is still in place.
  void TearDown() override { newprev::Prview::Instance().Finir(); }
  // Declared before the scope that refers to it, so it is built first and destroyed last.
  platform::testing::ScriptedUi ui_;
  platform::testing::ScopedUi scoped_ui_{ui_};
};

// Records the job events of one printer. The connections capture this and have no receiver object
// that would end them, so the counter must not be copied and no job may run on the printer once
// the counter is gone.
struct EventCount {
  int before = 0;
  QList<bool> after;
  explicit EventCount(pagora::FormPrinter& p) {
    // The flag pointer is left untouched, so counting does not cancel the job.
    QObject::connect(&p, &pagora::FormPrinter::beforePrint, [this](bool*) { ++before; });
    QObject::connect(&p, &pagora::FormPrinter::afterPrint, [this](bool ok) { after << ok; });
  }
};

// Runs one job per case on a new form and printer, and expects one beforePrint, one afterPrint
// that carries the same outcome as the return value, and an error text exactly when the job
// failed.
TEST_F(FormPrinterCallsTest, EveryJobRaisesBeforeAndAfterPrintOnceWithItsOutcome) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    // Prepares the failure the case is about; left empty where the job is to succeed.
    std::function<void(pagora::FormPrinter&, platform::testing::TestPrinter&,
                       platform::testing::ScriptedUi&)>
        arrange;
    std::function<bool(pagora::FormPrinter&)> run;
    bool ok;
  };
  const QString pdf = dir.filePath("ledger.pdf");
  const std::vector<Case> cases = {
      {"print", {}, [](pagora::FormPrinter& p) { return p.print(); }, true},
      {"pdf", {}, [&](pagora::FormPrinter& p) { return p.printToPdf(pdf); }, true},
      {"preview", {}, [](pagora::FormPrinter& p) { return p.preview(); }, true},
      {"render", {}, [](pagora::FormPrinter& p) { return !p.renderPages().isEmpty(); }, true},
      {"cancelled",
       [](pagora::FormPrinter& p, auto&, auto&) {
         // Writing true through the pointer cancels the job. A cancelled job has raised
         // beforePrint already, so it must still raise afterPrint, with false.
         QObject::connect(&p, &pagora::FormPrinter::beforePrint, [](bool* c) { *c = true; });
       },
       [](pagora::FormPrinter& p) { return p.print(); }, false},
      {"printer fails",
       [](pagora::FormPrinter&, platform::testing::TestPrinter& printer, auto&) {
         // The printer refuses the call that ends the document, so the job fails late rather than
         // at its start.
         printer.FailOn("EndDoc", platform::kErrPrinter);
       },
       [](pagora::FormPrinter& p) { return p.print(); }, false},
      {"stopped",
       [](pagora::FormPrinter&, auto&, platform::testing::ScriptedUi& ui) {
         // Presses stop from the third yield on, when the job is already under way. This needs a
         // form long enough for the job to yield three times.
         ui.OnEveryYield([](int n) {
           if (n >= 3) newprev::Interin::Instance().ClickStoper();
         });
       },
       [](pagora::FormPrinter& p) { return p.print(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LongForm f;
    // A new interface per case keeps one case's yield handler from acting on the next job. It is
    // declared before the printer, so it outlives it.
    platform::testing::ScriptedUi ui;
    platform::testing::ScopedUi scoped(ui);
    // The PDF job goes to the process's own PDF printer, the others to a
    // test printer.
    std::optional<platform::testing::ScopedPrinters> printers;
    // The optional leaves the test printers uninstalled for the PDF case, which a plain local
    // object could not do.
    if (std::string(c.name) != "pdf") printers.emplace();
    pagora::FormPrinter printer(&f.form);
    EventCount events(printer);
    // The optional is read only when there is something to arrange. The PDF case has no arrange
    // step and no test printers; a new PDF case with one would need a different way to pass the
    // printer.
    if (c.arrange) c.arrange(printer, printers->printer(), ui);
    EXPECT_EQ(c.run(printer), c.ok) << printer.lastError().toStdString();
    EXPECT_EQ(events.before, 1);
    // Comparing whole lists checks the number of events and their value together: a second
    // afterPrint would make the list longer.
    EXPECT_EQ(events.after, QList<bool>{c.ok});
    EXPECT_EQ(printer.lastError().isEmpty(), c.ok);
    // The preview case leaves its window open. It has to close here, before this round's form and
    // printer are destroyed, because TearDown comes after the whole loop.
    newprev::Prview::Instance().Finir();
  }
}

// The same failing print is tried with interaction off and then on. While it is off, the reason
// reaches the program through the return value, the errorOccurred signal and lastError, which must
// agree.
TEST_F(FormPrinterCallsTest, CallsShowNoMessageBoxUnlessInteractive) {
  LongForm f;
  platform::testing::ScopedPrinters printers(false);  // no printer installed
  pagora::FormPrinter printer(&f.form);
  QStringList errors;
  QObject::connect(&printer, &pagora::FormPrinter::errorOccurred,
                   [&](const QString& m) { errors << m; });
  EXPECT_FALSE(printer.print());
  EXPECT_TRUE(ui_.messages().empty());
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains("No printer")) << errors[0].toStdString();
  EXPECT_EQ(printer.lastError(), errors[0]);

  // A setting the component refuses with a message box of its own.
  ASSERT_TRUE(printer.setToPage(3));
  // Page 5 lies behind the last page 3 set just before, so the range would be empty and the value
  // is refused.
  EXPECT_FALSE(printer.setFromPage(5));
  EXPECT_TRUE(ui_.messages().empty());
  EXPECT_TRUE(printer.lastError().contains("FromPage")) << printer.lastError().toStdString();

  printer.setInteractive(true);
  EXPECT_FALSE(printer.print());
  // Exactly one box in the whole test: the calls made before setInteractive added none.
  EXPECT_EQ(ui_.messages().size(), 1u);
}

// A refused value must show in three ways, a false result, one errorOccurred and a text in
// lastError, while the getter still returns the old value.
TEST_F(FormPrinterCallsTest, ASetterThatDoesNotApplyItsValueSaysSo) {
  LongForm f;
  pagora::FormPrinter printer(&f.form);
  struct Case {
    const char* name;
    std::function<bool()> set;
    std::function<int()> now;
    // The value before the call, here the default, since no refused case may change it.
    int kept;
  };
  // Zoom and copies are tried through the typed setter and by setting name, so that the second
  // route cannot slip past the range check. For the last page 0 is the default and is accepted as
  // a state; -1 is not.
  const std::vector<Case> refused = {
      {"zoom 500", [&] { return printer.setZoom(500); }, [&] { return printer.zoom(); }, 100},
      {"zoom 0 by name", [&] { return printer.setSetting("Zoom", 0); },
       [&] { return printer.zoom(); }, 100},
      {"copies -3", [&] { return printer.setCopies(-3); }, [&] { return printer.copies(); }, 1},
      {"copies 0 by name", [&] { return printer.setSetting("Copies", 0); },
       [&] { return printer.copies(); }, 1},
      {"from page 0", [&] { return printer.setFromPage(0); }, [&] { return printer.fromPage(); },
       1},
      {"to page -1", [&] { return printer.setToPage(-1); }, [&] { return printer.toPage(); }, 0},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    int signalled = 0;
    // The printer serves all cases, but the counter lives for one round. Without the disconnect
    // below, a later error would write to a counter that no longer exists.
    auto connection = QObject::connect(&printer, &pagora::FormPrinter::errorOccurred,
                                       [&](const QString&) { ++signalled; });
    EXPECT_FALSE(c.set());
    EXPECT_EQ(c.now(), c.kept);
    EXPECT_EQ(signalled, 1);
    EXPECT_FALSE(printer.lastError().isEmpty());
    QObject::disconnect(connection);
  }
  EXPECT_TRUE(printer.setZoom(150));
  EXPECT_EQ(printer.zoom(), 150);
  // A setter that succeeds clears the error: the refused page -1 had left a text here.
  EXPECT_TRUE(printer.lastError().isEmpty());
  EXPECT_TRUE(printer.setCopies(2));
  EXPECT_TRUE(printer.setSetting("TopTitle", "Ledger"));
  EXPECT_EQ(printer.topTitle(), "Ledger");
}

// There is one preview window for the process. While it shows the first printer's job, a job of
// the second is refused instead of taking the window over.
TEST_F(FormPrinterCallsTest, AnotherPrintersJobWaitsForTheOpenPreview) {
  LongForm a;
  LongForm b;
  platform::testing::ScopedPrinters printers;
  pagora::FormPrinter first(&a.form);
  pagora::FormPrinter second(&b.form);
  ASSERT_TRUE(first.preview()) << first.lastError().toStdString();
  ASSERT_TRUE(newprev::Prview::Instance().IsVisible());

  EventCount events(second);
  EXPECT_FALSE(second.print());
  EXPECT_TRUE(second.lastError().contains("preview")) << second.lastError().toStdString();
  // The refusal comes before the job starts, so the program sees no beforePrint for it.
  EXPECT_EQ(events.before, 0);
  EXPECT_TRUE(newprev::Prview::Instance().IsVisible());  // the first preview stays
  EXPECT_TRUE(printers.printer().documents().empty());

  // The printer that owns the preview may print; once it is closed, so may
  // the other.
  EXPECT_TRUE(first.print()) << first.lastError().toStdString();
  // Closing the window releases it from the first printer, which lets the second one print.
  newprev::Prview::Instance().Finir();
  EXPECT_TRUE(second.print()) << second.lastError().toStdString();
}

TEST_F(FormPrinterCallsTest, ACallFromAnotherThreadDoesNothingAndSaysWhy) {
  LongForm f;
  platform::testing::ScopedPrinters printers;
  pagora::FormPrinter printer(&f.form);
  int before = 0;
  QObject::connect(&printer, &pagora::FormPrinter::beforePrint, [&](bool*) { ++before; });
  // Both start as true, so the checks for false below also prove that the worker's calls returned
  // and stored their results.
  bool printed = true;
  bool zoomed = true;
  QThread* worker = QThread::create([&] {
    printed = printer.print();
    zoomed = printer.setZoom(150);
  });
  worker->start();
  // Besides ending the thread, the wait makes the worker's writes visible here; the results may
  // not be read before it.
  ASSERT_TRUE(worker->wait(30000));
  delete worker;
  EXPECT_FALSE(printed);
  EXPECT_FALSE(zoomed);
  EXPECT_EQ(printer.zoom(), 100);
  EXPECT_EQ(before, 0);
  EXPECT_TRUE(printers.printer().documents().empty());
  EXPECT_TRUE(printer.lastError().contains("GUI thread")) << printer.lastError().toStdString();
}

// The reason a PDF cannot be written names the file and the system's words.
TEST_F(FormPrinterCallsTest, APdfThatCannotBeWrittenNamesTheFileAndTheReason) {
  LongForm f;
  pagora::FormPrinter printer(&f.form);
  QTemporaryDir dir;
  // Counts events to show that an unwritable target is noticed before the job begins.
  EventCount events(printer);
  EXPECT_FALSE(printer.printToPdf(dir.path()));  // a folder, not a file
  EXPECT_EQ(printer.lastError(),
            QStringLiteral("cannot write %1: Is a directory").arg(dir.path()));
  // Files cannot be created in /proc, even by root. The system's reason can differ there, so the
  // checks ask for the fixed beginning and for some text after it.
  EXPECT_FALSE(printer.printToPdf("/proc/ledger.pdf"));
  EXPECT_TRUE(printer.lastError().startsWith("cannot write /proc/ledger.pdf: "))
      << printer.lastError().toStdString();
  EXPECT_GT(printer.lastError().size(), QString("cannot write /proc/ledger.pdf: ").size());
  EXPECT_EQ(events.before, 0);
}

// A PDF is titled with the form's caption (a Qt form's window title), else
// the name of its file, whether the command or the API prints it.
TEST_F(FormPrinterCallsTest, APdfOfADesignerFormIsTitledWithItsWindowTitle) {
  const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
  if (pdfinfo.isEmpty()) GTEST_SKIP() << "pdfinfo missing";
  QTemporaryDir dir;
  // Writes a designer form with the given window title, prints it to a PDF and returns the title
  // pdfinfo reads back, or an empty string if there is none. The title goes into the XML as it is,
  // so it must not contain characters such as < or &.
  auto title_of = [&](const QString& window_title) {
    const QString ui = dir.filePath("delivery.ui");
    QFile file(ui);
    // Both calls write the same file name; truncating removes what is left of a longer earlier
    // form.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral(
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n"
                   "<class>Form</class>\n<widget class=\"QWidget\" name=\"Form\">\n"
                   "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>300</width>"
                   "<height>200</height></rect></property>\n"
                   "<property name=\"windowTitle\"><string>%1</string></property>\n"
                   "<widget class=\"QLabel\" name=\"l\"><property name=\"geometry\"><rect>"
                   "<x>10</x><y>10</y><width>200</width><height>20</height></rect></property>"
                   "<property name=\"text\"><string>Parcel</string></property></widget>\n"
                   "</widget>\n</ui>\n")
                   .arg(window_title)
                   .toUtf8());
    // Closing flushes the text to disk before loadForm reads the file.
    file.close();
    pagora::FormPrinter printer;
    EXPECT_TRUE(printer.loadForm(ui)) << printer.lastError().toStdString();
    const QString pdf = dir.filePath("out.pdf");
    EXPECT_TRUE(printer.printToPdf(pdf)) << printer.lastError().toStdString();
    QProcess info;
    info.start(pdfinfo, {pdf});
    EXPECT_TRUE(info.waitForFinished());
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const auto m = QRegularExpression("Title:\\s+(.*)\\n").match(out);
    return m.hasMatch() ? m.captured(1) : QString();
  };
  EXPECT_EQ(title_of("Delivery note"), "Delivery note");
  // With an empty window title the name comes from the form file delivery.ui, without its
  // extension, and not from the output out.pdf.
  EXPECT_EQ(title_of(""), "delivery");
}

}  // namespace
