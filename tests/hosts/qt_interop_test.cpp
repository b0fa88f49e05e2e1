// FormPrinter with Qt's own print types: a QPrinter the program configured,
// a QPageLayout, one page at a time as an image; and what the QWidget host
// gives the job of a tree's levels and of the form's own look.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "NewPrev/preview/preview_state.h"
#include "NewPrev/preview/prview.h"
#include "NewPrev/state.h"
#include "hosts/qwidget/widget_host.h"
#include "pagora/form_printer.h"
#include "platform/device/picture_holder.h"
#include "platform/qt/application.h"
#include "platform/testing/scripted_ui.h"

namespace {

// Three pages of numbered lines.
struct LinesForm {
  QWidget form;
  LinesForm() {
    form.setObjectName("Lines");
    form.setWindowTitle("Lines");
    form.resize(500, 4200);
    for (int i = 0; i < 150; ++i) {
      auto* l = new QLabel(QStringLiteral("Line %1").arg(i + 1), &form);
      l->setGeometry(10, 10 + 28 * i, 200, 22);
    }
  }
};

// Runs a program to its end and returns its standard output. The result is also empty when the
// program cannot start, so callers first check that it was found.
QString Output(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The page size pdfinfo reports for `pdf`, in points: "595 x 420".
QString PageSize(const QString& pdfinfo, const QString& pdf) {
  // The sizes can have decimals, such as 595.276 x 841.89 for A4; rounding makes them comparable
  // as "595 x 842". A report without a size gives an empty string, which matches no expected
  // paper.
  const auto m =
      QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(Output(pdfinfo, {pdf}));
  if (!m.hasMatch()) return {};
  return QString::number(qRound(m.captured(1).toDouble())) + " x " +
         QString::number(qRound(m.captured(2).toDouble()));
}

// Adds the paths of the PDF tools and a temporary folder to the scripted interface and the reset
// of shared state.
class QtInteropTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::qt::EnsureApplication(); }
  void SetUp() override {
    newprev::Module().Reset();
    newprev::PreviewState().Reset();
    // The path is empty when the tool is not installed; tests check for that before they run it.
    pdfinfo_ = QStandardPaths::findExecutable("pdfinfo");
    pdftotext_ = QStandardPaths::findExecutable("pdftotext");
  }
  void TearDown() override { newprev::Prview::Instance().Finir(); }
  platform::testing::ScriptedUi ui_;
  platform::testing::ScopedUi scoped_ui_{ui_};
  QString pdfinfo_;
  QString pdftotext_;
  QTemporaryDir dir_;
};

// The program's QPrinter decides paper, orientation and range for one job. Afterwards neither that
// printer nor the component's own settings may have changed.
TEST_F(QtInteropTest, PrintsThroughAQPrinterWithItsPaperOrientationAndRange) {
  if (pdfinfo_.isEmpty() || pdftotext_.isEmpty()) GTEST_SKIP() << "poppler-utils missing";
  LinesForm f;
  pagora::FormPrinter printer(&f.form);
  QPrinter qprinter(QPrinter::HighResolution);
  qprinter.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = dir_.filePath("through-qprinter.pdf");
  qprinter.setOutputFileName(pdf);
  qprinter.setPageSize(QPageSize(QPageSize::A5));
  qprinter.setPageOrientation(QPageLayout::Landscape);
  qprinter.setPageMargins(QMarginsF(7, 9, 7, 9), QPageLayout::Millimeter);
  qprinter.setPrintRange(QPrinter::PageRange);
  qprinter.setFromTo(2, 3);
  // Kept to show that the job puts back whatever it changes in the layout, margins included.
  const QPageLayout before = qprinter.pageLayout();

  ASSERT_TRUE(printer.print(&qprinter)) << printer.lastError().toStdString();
  // A5 is 148 x 210 mm, or 420 x 595 points; landscape swaps the two.
  EXPECT_EQ(PageSize(pdfinfo_, pdf), "595 x 420");
  const QString pages = QRegularExpression("Pages:\\s+(\\d+)").match(Output(pdfinfo_, {pdf})).captured(1);
  // Pages 2 to 3, both included.
  EXPECT_EQ(pages, "2");
  const QString text = Output(pdftotext_, {pdf, "-"});
  EXPECT_FALSE(text.contains(QRegularExpression("\\bLine 1\\b")));  // page 1 left out
  EXPECT_TRUE(text.contains("Line 40")) << text.toStdString();

  // The program's printer and the component's settings are as they were.
  EXPECT_TRUE(qprinter.pageLayout().isEquivalentTo(before));
  EXPECT_FALSE(qprinter.fullPage());
  // The landscape and the range 2 to 3 came from the QPrinter and held for its job; the component
  // still has its defaults.
  EXPECT_EQ(printer.orientation(), pagora::FormPrinter::Portrait);
  EXPECT_EQ(printer.fromPage(), 1);
  EXPECT_EQ(printer.toPage(), 0);

  QPrinter odd(QPrinter::HighResolution);
  odd.setOutputFormat(QPrinter::PdfFormat);
  odd.setOutputFileName(dir_.filePath("b5.pdf"));
  odd.setPageSize(QPageSize(QPageSize::B5));
  // A paper the component does not support is refused with its name instead of being replaced by
  // another size.
  EXPECT_FALSE(printer.print(&odd));
  EXPECT_TRUE(printer.lastError().contains("B5")) << printer.lastError().toStdString();
}

TEST_F(QtInteropTest, APageLayoutSetsPaperOrientationAndMargins) {
  LinesForm f;
  pagora::FormPrinter printer(&f.form);
  // The margins are given as left, top, right, bottom. The settings checked below are multiples of
  // 13.05 mm: 26.1 / 13.05 = 2 on the left, 13.05 gives 1 at the top and 39.15 gives 3 at the
  // foot.
  const QPageLayout a5(QPageSize(QPageSize::A5), QPageLayout::Landscape,
                       QMarginsF(26.1, 13.05, 0, 39.15), QPageLayout::Millimeter);
  ASSERT_TRUE(printer.setPageLayout(a5)) << printer.lastError().toStdString();
  EXPECT_EQ(printer.orientation(), pagora::FormPrinter::Landscape);
  EXPECT_NEAR(printer.setting("LeftMargin").toDouble(), 2.0, 0.01);
  EXPECT_NEAR(printer.setting("TopMargin").toDouble(), 1.0, 0.01);
  EXPECT_NEAR(printer.setting("RightMargin").toDouble(), 0.0, 0.01);
  EXPECT_NEAR(printer.setting("FootMargin").toDouble(), 3.0, 0.01);

  const QPageLayout b5(QPageSize(QPageSize::B5), QPageLayout::Portrait, QMarginsF());
  // The layout is refused as a whole: its portrait orientation must not be applied when its paper
  // is not.
  EXPECT_FALSE(printer.setPageLayout(b5));
  EXPECT_EQ(printer.orientation(), pagora::FormPrinter::Landscape);  // nothing changed

  // A plain return, not a skip: the checks on the settings above have already run and count.
  if (pdfinfo_.isEmpty()) return;
  const QString pdf = dir_.filePath("a5.pdf");
  ASSERT_TRUE(printer.printToPdf(pdf)) << printer.lastError().toStdString();
  EXPECT_EQ(PageSize(pdfinfo_, pdf), "595 x 420");
  // The paper is the job's: the process's PDF printer is A4 again after it.
  pagora::FormPrinter other(&f.form);
  const QString a4 = dir_.filePath("a4.pdf");
  ASSERT_TRUE(other.printToPdf(a4)) << other.lastError().toStdString();
  // A4 upright, 210 x 297 mm, although the job before it on the same process used A5 landscape.
  EXPECT_EQ(PageSize(pdfinfo_, a4), "595 x 842");
}

TEST_F(QtInteropTest, RenderPagePaintsOnePageAtATimeFromOneLayout) {
  LinesForm f;
  pagora::FormPrinter printer(&f.form);
  // Each layout of the form is a job and raises beforePrint once, so this counts how often the
  // form was laid out.
  int jobs = 0;
  QObject::connect(&printer, &pagora::FormPrinter::beforePrint, [&](bool*) { ++jobs; });

  const QImage first = printer.renderPage(1, 96);
  ASSERT_FALSE(first.isNull()) << printer.lastError().toStdString();
  // A4 at 96 dpi: 794 x 1123 pixels.
  EXPECT_NEAR(first.width(), 794, 3);
  EXPECT_NEAR(first.height(), 1123, 3);
  // An image stores its resolution as whole dots per metre: 96 dpi becomes 3780, and 3780 x 0.0254
  // = 96.01, hence the rounding.
  EXPECT_EQ(qRound(first.dotsPerMeterX() * 0.0254), 96);
  const int pages = printer.pageCount();
  EXPECT_GE(pages, 3);

  const QImage last = printer.renderPage(pages, 192);
  ASSERT_FALSE(last.isNull()) << printer.lastError().toStdString();
  // Twice the resolution gives twice the pixels across; the tolerance covers rounding at both
  // sizes.
  EXPECT_NEAR(last.width(), 2 * 794, 5);
  // Scaled to equal size first, as images of different sizes would differ whatever they show.
  EXPECT_NE(first, last.scaled(first.size()));
  EXPECT_EQ(jobs, 1);  // one layout for both pages

  // Pages count from 1, so this is the first number past the end: a null image and an error that
  // names the page.
  EXPECT_TRUE(printer.renderPage(pages + 1, 96).isNull());
  EXPECT_TRUE(printer.lastError().contains(QString("no page %1").arg(pages + 1)))
      << printer.lastError().toStdString();
  EXPECT_TRUE(printer.renderPage(1, 0).isNull());

  // A changed setting lays the form out again.
  ASSERT_TRUE(printer.setOrientation(pagora::FormPrinter::Landscape));
  const QImage wide = printer.renderPage(1, 96);
  // Two in total: the first layout and this one. The refused calls for a missing page and for 0
  // dpi started none.
  EXPECT_EQ(jobs, 2);
  EXPECT_GT(wide.width(), wide.height());
}

TEST_F(QtInteropTest, ATreesChildRowsAreIndentedByTheirLevel) {
  QWidget form;
  auto* tree = new QTreeWidget(&form);
  tree->setObjectName("Parts");
  tree->setHeaderLabels({"Part"});
  // Built without a tree; addTopLevelItem hands the item to the tree, which then owns it with its
  // children.
  auto* engine = new QTreeWidgetItem(QStringList{"Engine"});
  auto* piston = new QTreeWidgetItem(engine, QStringList{"Piston"});
  new QTreeWidgetItem(piston, QStringList{"Ring"});
  tree->addTopLevelItem(engine);
  tree->addTopLevelItem(new QTreeWidgetItem(QStringList{"Wheel"}));
  tree->expandAll();
  auto host = hosts::qwidget::WidgetForm::Wrap(&form);
  platform::ObjectRef items = *host->Find(u"Parts")->Get(u"ListItems")->ToObject();
  std::vector<std::u16string> texts;
  // The host's list counts from 1 up to and including Count.
  for (int i = 1; i <= *items->Get(u"Count")->ToLong(); ++i) {
    platform::ObjectRef item = *items->Get(u"Item", platform::Index(i))->ToObject();
    texts.push_back(*item->Get(u"Text")->ToString());
  }
  // Rows come in display order, parent before child, with four spaces for each level: none for
  // Engine, four for Piston, eight for Ring.
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Engine", u"    Piston", u"        Ring",
                                                u"Wheel"}));
}

// A rich label prints in one font: bold when all of its text is bold.
TEST_F(QtInteropTest, ARichLabelKeepsItsBold) {
  QWidget form;
  form.resize(400, 200);
  struct Case {
    const char* name;
    const char* text;
    bool bold;
    bool italic;
  };
  // The two italic runs are joined by a plain space, which must not cost the label its italic; in
  // "Partly" the plain word does end the bold.
  const std::vector<Case> cases = {
      {"Bold", "<b>Total due</b>", true, false},
      {"Italic", "<i>Paid</i> <i>in full</i>", false, true},
      {"Partly", "<b>Total</b> due", false, false},
      {"Plain", "Total due", false, false},
  };
  int y = 10;
  for (const Case& c : cases) {
    auto* label = new QLabel(c.text, &form);
    // The case name doubles as the object name, by which the second loop finds the label again in
    // the host.
    label->setObjectName(c.name);
    label->setGeometry(10, y, 200, 20);
    y += 30;
  }
  auto host = hosts::qwidget::WidgetForm::Wrap(&form);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ObjectRef font =
        *host->Find(QString(c.name).toStdU16String())->Get(u"Font")->ToObject();
    EXPECT_EQ(*font->Get(u"Bold")->ToBoolean(), c.bold);
    EXPECT_EQ(*font->Get(u"Italic")->ToBoolean(), c.italic);
  }
}

TEST_F(QtInteropTest, TheFormGivesThePictureOfItselfToTheWindowsThatCoverIt) {
  QWidget form;
  form.resize(240, 160);
  // Fills the form with the palette's window colour, which the picture must then show.
  form.setAutoFillBackground(true);
  QPalette palette = form.palette();
  palette.setColor(QPalette::Window, QColor(10, 120, 200));
  form.setPalette(palette);
  auto host = hosts::qwidget::WidgetForm::Wrap(&form);
  platform::ObjectRef image = *host->Get(u"Image")->ToObject();
  auto picture = platform::PictureOf(image);
  // Stops the test here if there is no picture, as the lines below dereference it.
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 240);
  EXPECT_EQ(picture->height(), 160);
  // The middle of 240 x 160, away from anything at the edges.
  const QColor middle = QColor::fromRgb(picture->pixel(120, 80));
  // Blue and red differ widely in the chosen colour, so swapped channels would be noticed.
  EXPECT_EQ(middle.blue(), 200);
  EXPECT_EQ(middle.red(), 10);
}

}  // namespace
