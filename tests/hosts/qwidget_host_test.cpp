// Live widget forms as the host: which widget becomes which control, where
// it lies, what a job prints of it, and that a failing job leaves the form
// as it was.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <map>

#include "NewPrev/preview/preview_state.h"
#include "NewPrev/preview/prview.h"
#include "NewPrev/state.h"
#include "hosts/qwidget/ui_form.h"
#include "hosts/qwidget/widget_host.h"
#include "pagora/form_printer.h"
#include "platform/host/steps.h"
#include "platform/qt/application.h"
#include "platform/testing/scripted_ui.h"
#include "platform/testing/test_printer.h"

namespace hosts::qwidget {
namespace {

// A form with one widget of each class the host knows, and two it does not.
struct OrderForm {
  QWidget form;
  OrderForm() {
    form.setObjectName("Orders");
    form.setWindowTitle("Orders");
    form.resize(640, 480);
    Place(new QLabel("Customer", &form), "Label1", 10, 20, 100, 20);
    Place(new QLineEdit("ACME Limited", &form), "Text1", 120, 20, 160, 22);
    auto* memo = new QPlainTextEdit("First line of the note\nSecond line of the note", &form);
    Place(memo, "Memo", 10, 60, 300, 60);
    auto* combo = new QComboBox(&form);
    combo->addItems({"Red", "Green"});
    combo->setCurrentIndex(1);
    Place(combo, "Colour", 330, 20, 100, 22);
    auto* paid = new QCheckBox("Paid", &form);
    paid->setChecked(true);
    Place(paid, "Paid", 330, 60, 100, 20);
    auto* express = new QRadioButton("Express", &form);
    express->setChecked(true);
    Place(express, "Express", 330, 90, 100, 20);
    auto* group = new QGroupBox("Address", &form);
    Place(group, "Address", 10, 140, 300, 80);
    Place(new QLabel("Main Street 5", group), "Street", 12, 30, 200, 20);
    auto* list = new QListWidget(&form);
    list->addItems({"Bolts", "Nuts"});
    Place(list, "Parts", 330, 140, 120, 80);
    auto* line = new QFrame(&form);
    line->setFrameShape(QFrame::HLine);
    Place(line, "Rule", 10, 230, 440, 4);
    QPixmap logo(32, 32);
    logo.fill(Qt::red);
    auto* image = new QLabel(&form);
    image->setPixmap(logo);
    Place(image, "Logo", 470, 20, 32, 32);
    auto* table = new QTableWidget(2, 2, &form);
    table->setHorizontalHeaderLabels({"Item", "Qty"});
    table->setItem(0, 0, new QTableWidgetItem("Bolt"));
    table->setItem(0, 1, new QTableWidgetItem("12"));
    Place(table, "Lines", 10, 250, 300, 100);
    auto* tree = new QTreeWidget(&form);
    tree->setHeaderLabels({"Name", "City"});
    tree->addTopLevelItem(new QTreeWidgetItem(QStringList{"Ann", "Oslo"}));
    Place(tree, "People", 330, 250, 200, 100);
    Place(new QPushButton("OK", &form), "Ok", 540, 440, 80, 24);
    Place(new QSpinBox(&form), "Count", 540, 400, 80, 24);
  }
  static void Place(QWidget* w, const char* name, int x, int y, int width, int height) {
    w->setObjectName(name);
    w->setGeometry(x, y, width, height);
  }
};

class QWidgetHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::qt::EnsureApplication(); }
  void SetUp() override {
    newprev::Module().Reset();
    newprev::PreviewState().Reset();
  }
  platform::testing::ScriptedUi ui_;
  platform::testing::ScopedUi scoped_ui_{ui_};
};

double Number(const ObjectRef& c, const char16_t* member) {
  auto v = c->Get(std::u16string_view(member));
  return v.ok() ? *v->ToDouble() : -1;
}

TEST_F(QWidgetHostTest, EachWidgetClassBecomesItsControlAtItsPlace) {
  OrderForm f;
  auto form = WidgetForm::Wrap(&f.form);
  const double tpp = platform::CurrentUi().Screen().twips_per_pixel_x;

  struct Case {
    const char16_t* name;
    const char16_t* type;
    int left_px, top_px;
  };
  const Case cases[] = {
      {u"Label1", u"Label", 10, 20},      {u"Text1", u"TextBox", 120, 20},
      {u"Memo", u"TextBox", 10, 60},      {u"Colour", u"ComboBox", 330, 20},
      {u"Paid", u"CheckBox", 330, 60},    {u"Express", u"OptionButton", 330, 90},
      {u"Address", u"Frame", 10, 140},    {u"Street", u"Label", 12, 30},
      {u"Parts", u"ListBox", 330, 140},   {u"Logo", u"Image", 470, 20},
      {u"Lines", u"MSFlexGrid", 10, 250}, {u"People", u"ListView", 330, 250},
      {u"Rule", u"Line", 10, 230},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
    ObjectRef control = form->Find(c.name);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->TypeName(), c.type);
    EXPECT_DOUBLE_EQ(Number(control, u"Left"), c.left_px * tpp);
    EXPECT_DOUBLE_EQ(Number(control, u"Top"), c.top_px * tpp);
  }
  // Buttons and spin boxes are no controls, and the spin box's own editor is
  // not taken for a text box.
  EXPECT_FALSE(form->Find(u"Ok"));
  EXPECT_EQ(form->controls().size(), std::size(cases));

  // The label inside the group box is placed in the frame.
  auto container = form->Find(u"Street")->Get(u"Container");
  ASSERT_TRUE(container.ok());
  EXPECT_EQ(*platform::Read<std::u16string>(*container->ToObject(), platform::MemberKey(u"Name")),
            u"Address");

  // Values come from the widgets.
  EXPECT_EQ(*form->Find(u"Colour")->Get(u"Text")->ToString(), u"Green");
  EXPECT_EQ(*form->Find(u"Paid")->Get(u"Value")->ToLong(), 1);
  EXPECT_EQ(*form->Find(u"Parts")->Get(u"List", platform::Index(1))->ToString(), u"Nuts");
  // The table's header views are its fixed row and column.
  ObjectRef grid = form->Find(u"Lines");
  EXPECT_EQ(*grid->Get(u"FixedRows")->ToLong(), 1);
  EXPECT_EQ(*grid->Get(u"FixedCols")->ToLong(), 1);
  EXPECT_EQ(*grid->Get(u"Rows")->ToLong(), 3);
  EXPECT_EQ(*grid->Get(u"TextMatrix", platform::Index(0, 2))->ToString(), u"Qty");
  EXPECT_EQ(*grid->Get(u"TextMatrix", platform::Index(1, 2))->ToString(), u"12");
  EXPECT_EQ(*grid->Get(u"TextMatrix", platform::Index(2, 0))->ToString(), u"2");
  auto rule = form->Find(u"Rule");
  EXPECT_EQ(rule->TypeName(), u"Line");
  EXPECT_DOUBLE_EQ(Number(rule, u"Y1"), 232 * tpp);
  EXPECT_DOUBLE_EQ(Number(rule, u"X2"), 450 * tpp);

  // A widget that is gone answers "no object".
  delete f.form.findChild<QLabel*>("Label1");
  EXPECT_EQ(form->Find(u"Label1")->Get(u"Caption").error().number, platform::kErrNoObject);
}

// The captions of the page store's text items, with their places.
std::map<std::u16string, newprev::TextItem> StoredTexts() {
  std::map<std::u16string, newprev::TextItem> out;
  for (const newprev::TextItem& t : newprev::Module().Store.TextItems()) out.emplace(t.Caption, t);
  return out;
}

TEST_F(QWidgetHostTest, APrintedFormHasItsWidgetsTextsInFormOrder) {
  OrderForm f;
  platform::testing::ScopedPrinters printers;
  pagora::FormPrinter printer(&f.form);
  ASSERT_TRUE(printer.print()) << printer.lastError().toStdString();
  EXPECT_GE(printer.pageCount(), 1);

  auto texts = StoredTexts();
  for (const char16_t* caption : {u"Customer", u"ACME Limited", u"Green", u"Paid", u"Express",
                                  u"Main Street 5", u"Bolts", u"Nuts"}) {
    EXPECT_TRUE(texts.count(caption)) << QString::fromUtf16(caption).toStdString();
  }
  // Places follow the form: the address label under the customer's, the
  // check box right of the text box.
  EXPECT_LT(texts[u"Customer"].Top, texts[u"Main Street 5"].Top);
  EXPECT_LT(texts[u"ACME Limited"].Left, texts[u"Paid"].Left);
  EXPECT_EQ(printers.printer().documents().size(), 1u);
}

// Everything about the widgets a job could change.
QStringList Snapshot(const QWidget& form) {
  QStringList out;
  for (const QWidget* w : form.findChildren<QWidget*>()) {
    // Qt's own parts of a widget (scroll bar holders, viewports) are left out.
    if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
    QString line = w->objectName() + QString(" %1,%2 %3x%4 %5 %6")
                                         .arg(w->x())
                                         .arg(w->y())
                                         .arg(w->width())
                                         .arg(w->height())
                                         .arg(w->isHidden())
                                         .arg(w->font().toString());
    if (auto* l = qobject_cast<const QLabel*>(w)) line += l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) line += e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) line += p->toPlainText();
    out << line;
  }
  out << form.windowTitle();
  return out;
}

// The lines of `after` that differ from `before`, for a readable failure.
std::string Changes(const QStringList& before, const QStringList& after) {
  std::string out;
  for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
    const QString a = i < before.size() ? before[i] : QString();
    const QString b = i < after.size() ? after[i] : QString();
    if (a != b) out += a.toStdString() + "  ->  " + b.toStdString() + "\n";
  }
  return out;
}

// Item views lay their headers out lazily, at the first size query (a grid
// renderer reads row heights); the snapshot is taken after that, so that it
// compares what a job changes.
void SettleHeaderLayouts(QWidget& form) {
  for (const QTableView* t : form.findChildren<QTableView*>()) {
    (void)t->rowHeight(0);
    (void)t->columnWidth(0);
  }
  for (const QTreeView* t : form.findChildren<QTreeView*>()) (void)t->columnWidth(0);
}

TEST_F(QWidgetHostTest, AJobThatFailsLeavesTheFormAsItWas) {
  OrderForm f;
  SettleHeaderLayouts(f.form);
  const QStringList before = Snapshot(f.form);
  platform::testing::ScopedPrinters printers;
  printers.printer().FailOn("EndDoc", platform::kErrPrinter);
  pagora::FormPrinter printer(&f.form);
  QStringList errors;
  QObject::connect(&printer, &pagora::FormPrinter::errorOccurred,
                   [&](const QString& m) { errors << m; });
  EXPECT_FALSE(printer.print());
  EXPECT_FALSE(printer.lastError().isEmpty());
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(Changes(before, Snapshot(f.form)), "");

  // The next job on the same form works, from the same positions.
  printers.printer().ClearFailures();
  EXPECT_TRUE(printer.print()) << printer.lastError().toStdString();
  EXPECT_EQ(Changes(before, Snapshot(f.form)), "");
}

TEST_F(QWidgetHostTest, BeforePrintCanCancelAndSettingsGoThroughTheComponent) {
  OrderForm f;
  platform::testing::ScopedPrinters printers;
  pagora::FormPrinter printer(&f.form);
  printer.setTopTitle("Order 17");
  EXPECT_EQ(printer.setting("TopTitle").toString(), "Order 17");
  EXPECT_FALSE(printer.setSetting("Colour", 1));  // no such setting
  printer.setZoom(500);                           // out of range: ignored
  EXPECT_EQ(printer.zoom(), 100);

  QObject::connect(&printer, &pagora::FormPrinter::beforePrint,
                   [](bool* cancel) { *cancel = true; });
  EXPECT_FALSE(printer.print());
  EXPECT_TRUE(printers.printer().documents().empty());
}

TEST_F(QWidgetHostTest, PrintToPdfWritesTheFormsTexts) {
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext missing";
  OrderForm f;
  QTemporaryDir dir;
  const QString file = dir.filePath("orders.pdf");
  pagora::FormPrinter printer(&f.form);
  ASSERT_TRUE(printer.printToPdf(file)) << printer.lastError().toStdString();
  QProcess p;
  p.start(pdftotext, {file, "-"});
  ASSERT_TRUE(p.waitForFinished());
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains("ACME Limited")) << text.toStdString();
  EXPECT_TRUE(text.contains("Second line of the note")) << text.toStdString();

  // The document is titled with the form's caption.
  const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
  if (pdfinfo.isEmpty()) return;
  QProcess info;
  info.start(pdfinfo, {file});
  ASSERT_TRUE(info.waitForFinished());
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                  .contains(QRegularExpression("Title:\\s+Orders\\n")));
}

}  // namespace
}  // namespace hosts::qwidget

namespace hosts::qwidget {
namespace {

// A Designer form of `depth` frames inside one another.
QString NestedUi(const QTemporaryDir& dir, int depth) {
  QString xml = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n<class>Form</class>\n"
      "<widget class=\"QWidget\" name=\"Form\">\n");
  for (int i = 0; i < depth; ++i)
    xml += QStringLiteral("<widget class=\"QFrame\" name=\"f%1\">\n").arg(i);
  for (int i = 0; i < depth; ++i) xml += QStringLiteral("</widget>\n");
  xml += QStringLiteral("</widget>\n</ui>\n");
  const QString path = dir.filePath(QStringLiteral("nested%1.ui").arg(depth));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(xml.toUtf8());
  return path;
}

// Nesting far deeper than real forms fails at its line instead of
// exhausting the stack in the widget builder; deep real forms still load.
TEST(UiFormTest, NestingBeyondTheLimitFailsWithTheLine) {
  platform::qt::EnsureApplication();
  QTemporaryDir dir;
  QString error;
  EXPECT_NE(LoadUiForm(NestedUi(dir, 200), &error, nullptr), nullptr) << error.toStdString();
  EXPECT_EQ(LoadUiForm(NestedUi(dir, 100000), &error, nullptr), nullptr);
  EXPECT_TRUE(error.contains(QStringLiteral("line 803: elements nested deeper than 800 levels")))
      << error.toStdString();
}

void WriteText(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

QString TableUi(const QTemporaryDir& dir, const QByteArray& content) {
  const QString path = dir.filePath(QStringLiteral("table.ui"));
  WriteText(path,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n<class>Form</class>\n"
            "<widget class=\"QWidget\" name=\"Form\">\n"
            "<widget class=\"QTableWidget\" name=\"T\"/>\n</widget>\n</ui>\n");
  WriteText(path + QStringLiteral(".json"), content);
  return path;
}

// A few bytes of content file asking for a table of billions of cells fail
// with the limit before the widget is sized; a large real table loads.
TEST(UiFormTest, ATableBeyondTheCellLimitIsRefusedBeforeTheWidgetIsSized) {
  platform::qt::EnsureApplication();
  QTemporaryDir dir;
  for (const char* json : {R"({"format":1,"controls":{"T":{"rows":2147483647}}})",
                           R"({"format":1,"controls":{"T":{"rows":100000000}}})",
                           R"({"format":1,"controls":{"T":{"rows":70000,"cols":70000}}})",
                           R"({"format":1,"controls":{"T":{"cols":2147483647}}})"}) {
    SCOPED_TRACE(json);
    QString error;
    EXPECT_EQ(LoadUiForm(TableUi(dir, json), &error, nullptr), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("T: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("more than the 10000000 cells a table may have")))
        << error.toStdString();
  }
  QString error;
  auto form = LoadUiForm(
      TableUi(dir, R"({"format":1,"controls":{"T":{"rows":200001,"cols":3,"cells":[["A","B"]]}}})"),
      &error, nullptr);
  ASSERT_NE(form, nullptr) << error.toStdString();
  auto* table = form->findChild<QTableWidget*>(QStringLiteral("T"));
  EXPECT_EQ(table->rowCount(), 200000);
  EXPECT_EQ(table->columnCount(), 3);
}

// Pictures a Designer form names follow the rule of the pictures of form
// files: anywhere inside the form's folder, nowhere outside it.
TEST(UiFormTest, PicturesOutsideTheFormsFolderAreRefused) {
  platform::qt::EnsureApplication();
  QTemporaryDir outer;
  ASSERT_TRUE(QDir(outer.path()).mkpath(QStringLiteral("form/pics")));
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(outer.filePath(QStringLiteral("secret.png"))));
  ASSERT_TRUE(image.save(outer.filePath(QStringLiteral("form/pics/logo.png"))));
  const QString secret = outer.filePath(QStringLiteral("secret.png"));
  auto ui = [&](const QString& widget) {
    const QString path = outer.filePath(QStringLiteral("form/pictures.ui"));
    WriteText(path,
              ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n<class>Form</class>\n"
               "<widget class=\"QWidget\" name=\"Form\">\n" +
               widget + "\n</widget>\n</ui>\n")
                  .toUtf8());
    return path;
  };
  const QString label = QStringLiteral(
      "<widget class=\"QLabel\" name=\"L\"><property name=\"pixmap\"><pixmap>%1</pixmap>"
      "</property></widget>");
  const QString button = QStringLiteral(
      "<widget class=\"QPushButton\" name=\"B\"><property name=\"icon\"><iconset>%1</iconset>"
      "</property></widget>");
  const QString new_button = QStringLiteral(
      "<widget class=\"QPushButton\" name=\"B\"><property name=\"icon\"><iconset>"
      "<normaloff>%1</normaloff></iconset></property></widget>");
  const QString sheet = QStringLiteral(
      "<widget class=\"QFrame\" name=\"F\"><property name=\"styleSheet\"><string>"
      "QFrame { background-image: url(\"%1\"); }</string></property></widget>");
  for (const QString& widget : {label.arg(secret), label.arg(QStringLiteral("../secret.png")),
                                button.arg(secret), new_button.arg(QStringLiteral("../secret.png")),
                                sheet.arg(secret)}) {
    SCOPED_TRACE(widget.toStdString());
    QString error;
    EXPECT_EQ(LoadUiForm(ui(widget), &error, nullptr), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("leaves the form's folder"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("line 5: the picture"))) << error.toStdString();
  }
  QString error;
  auto form = LoadUiForm(ui(label.arg(QStringLiteral("pics/logo.png")) + new_button.arg(
                                                                            QStringLiteral("pics/logo.png"))),
                         &error, nullptr);
  ASSERT_NE(form, nullptr) << error.toStdString();
  EXPECT_FALSE(form->findChild<QLabel*>(QStringLiteral("L"))->pixmap().isNull());
}

TEST_F(QWidgetHostTest, ATableOfFiveHundredRowsFlowsOverPagesWithItsHeaderOnEach) {
  QWidget form;
  form.setObjectName("Stock");
  form.resize(600, 400);
  auto* title = new QLabel("Stock list", &form);
  title->setObjectName("Title");
  title->setGeometry(10, 10, 200, 20);
  auto* table = new QTableWidget(500, 3, &form);
  table->setObjectName("Items");
  table->setGeometry(10, 40, 500, 300);
  table->verticalHeader()->hide();
  table->setHorizontalHeaderLabels({"Part", "Qty", "Bin"});
  for (int r = 0; r < 500; ++r) {
    table->setItem(r, 0, new QTableWidgetItem(QString("P-%1").arg(r, 4, 10, QChar('0'))));
    table->setItem(r, 1, new QTableWidgetItem(QString::number(r % 17)));
    table->setItem(r, 2, new QTableWidgetItem(QString("B%1").arg(r % 9)));
  }
  table->setCurrentCell(250, 1);
  const int scroll_before = table->verticalScrollBar()->value();

  platform::testing::ScopedPrinters printers;
  pagora::FormPrinter printer(&form);
  ASSERT_TRUE(printer.print()) << printer.lastError().toStdString();
  const int pages = printer.pageCount();
  EXPECT_GT(pages, 5);

  // Every row once, and the header row at the top of the table on every page.
  std::map<std::u16string, int> seen;
  for (const newprev::TextItem& t : newprev::Module().Store.TextItems()) ++seen[t.Caption];
  for (int r = 0; r < 500; ++r) {
    const std::u16string part = QString("P-%1").arg(r, 4, 10, QChar('0')).toStdU16String();
    ASSERT_EQ(seen[part], 1) << r;
  }
  EXPECT_EQ(seen[u"Part"], pages);
  ASSERT_EQ(printers.printer().documents().size(), 1u);
  EXPECT_EQ(static_cast<int>(printers.printer().documents()[0].pages.size()), pages);

  // The table is left on the cell and scroll position the user had.
  EXPECT_EQ(table->currentRow(), 250);
  EXPECT_EQ(table->currentColumn(), 1);
  EXPECT_EQ(table->verticalScrollBar()->value(), scroll_before);
}

}  // namespace
}  // namespace hosts::qwidget

namespace hosts::qwidget {
namespace {

TEST_F(QWidgetHostTest, ATextEditWithRichTextPrintsAsARichTextBoxOverPages) {
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext missing";
  QWidget form;
  form.setObjectName("Letter");
  form.resize(600, 400);
  auto* letter = new QTextEdit(&form);
  letter->setObjectName("Body");
  letter->setGeometry(10, 10, 500, 300);
  QString html = "<p><b>Dear customer,</b></p><p align=\"center\"><i>Centred note</i></p>";
  for (int i = 1; i <= 120; ++i) {
    html += QString(
                "<p>Paragraph %1 of the letter, in <span style=\"color:#c00000\">red</span> "
                "and black.</p>")
                .arg(i);
  }
  letter->setHtml(html);
  auto* plain = new QTextEdit(&form);
  plain->setObjectName("Remark");
  plain->setPlainText("One plain remark");
  plain->setGeometry(10, 320, 300, 40);

  auto host = WidgetForm::Wrap(&form);
  EXPECT_EQ(host->Find(u"Body")->TypeName(), u"RichTextBox");
  EXPECT_EQ(host->Find(u"Remark")->TypeName(), u"TextBox");

  QTemporaryDir dir;
  const QString file = dir.filePath("letter.pdf");
  pagora::FormPrinter printer(&form);
  ASSERT_TRUE(printer.printToPdf(file)) << printer.lastError().toStdString();
  EXPECT_GE(printer.pageCount(), 3);
  QProcess p;
  p.start(pdftotext, {file, "-"});
  ASSERT_TRUE(p.waitForFinished());
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains("Dear customer,"));
  EXPECT_TRUE(text.contains("Centred note"));
  qsizetype at = 0;
  for (int i = 1; i <= 120; ++i) {
    const QString para = QString("Paragraph %1 of the letter").arg(i);
    EXPECT_EQ(text.count(para + ","), 1) << i;  // once each, in order
    const qsizetype next = text.indexOf(para + ",", at);
    EXPECT_GE(next, at) << i;
    at = next;
  }
  EXPECT_TRUE(text.contains("One plain remark"));
}

}  // namespace
}  // namespace hosts::qwidget

namespace hosts::qwidget {
namespace {

TEST_F(QWidgetHostTest, RenderPagesPaintsEachPageInThePapersShapeWithoutAWindow) {
  OrderForm f;
  platform::testing::ScopedPrinters printers;
  pagora::FormPrinter printer(&f.form);
  const QList<QImage> pages = printer.renderPages(pagora::FormPrinter::ThreeQuarter);
  ASSERT_FALSE(pages.isEmpty()) << printer.lastError().toStdString();
  EXPECT_EQ(pages.size(), printer.pageCount());
  const QImage& page = pages.first();
  // An A4 sheet with its dark edge, taller than wide by the paper's ratio.
  EXPECT_NEAR(static_cast<double>(page.height()) / page.width(), 16840.0 / 11900.0, 0.02);
  int dark = 0;
  for (int y = 0; y < page.height(); y += 2) {
    for (int x = 0; x < page.width(); x += 2) dark += qGray(page.pixel(x, y)) < 128;
  }
  EXPECT_GT(dark, 100);  // the form's texts are on it
  EXPECT_FALSE(newprev::Prview::Instance().IsVisible());
  EXPECT_TRUE(printers.printer().documents().empty());  // nothing was printed
}

}  // namespace
}  // namespace hosts::qwidget
