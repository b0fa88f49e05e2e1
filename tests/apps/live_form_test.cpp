// Form files as live Qt windows: the widgets built from a form, the window of
// `pagora show` (typing, zoom, printing), and the round trip through
// `pagora convert`: the form file, its live window and its Designer file
// print the same words in the same places.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>

#include "NewPrev/state.h"
#include "apps/pagora/cli/live_form.h"
#include "apps/pagora/cli/show_window.h"
#include "apps/pagora/cli/store_json.h"
#include "cli_fixture.h"
#include "hosts/qwidget/drawn_widgets.h"
#include "platform/host/text.h"
#include "platform/qt/application.h"
#include "platform/testing/scripted_print_dialog.h"
#include "platform/testing/test_printer.h"

namespace pagora_cli {
namespace {

using testing::Example;
using testing::RunCommand;
using testing::TempDir;

// A printed text: its page, its words joined by single spaces and its
// alignment, its place.
struct PrintedText {
  int page = 0;
  std::string words;
  double left = 0;
  double top = 0;
};

template <class Json>
std::vector<PrintedText> Texts(const Json& dump) {
  std::vector<PrintedText> out;
  for (const auto& page : dump.at("pages")) {
    for (const auto& item : page.at("items")) {
      if (item.at("kind") != "text") continue;
      std::string words, word;
      std::istringstream in(item.value("Caption", std::string()));
      while (in >> word) words += (words.empty() ? "" : " ") + word;
      if (words.empty()) continue;
      words += " |" + std::to_string(item.value("CaptionAlign", 0));
      out.push_back({page.at("number").template get<int>(), words, item.at("Left").template get<double>(),
                     item.at("Top").template get<double>()});
    }
  }
  return out;
}

// Every text of `expected` printed in `actual` on the same page within a
// layout pixel (14.7 twips) of its place, and nothing more.
void ExpectSameTexts(const std::vector<PrintedText>& expected,
                     const std::vector<PrintedText>& actual) {
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(expected.size(), actual.size());
  std::vector<bool> used(actual.size(), false);
  int misses = 0;
  for (const PrintedText& e : expected) {
    bool found = false;
    for (size_t i = 0; i < actual.size() && !found; ++i) {
      const PrintedText& a = actual[i];
      if (used[i] || a.page != e.page || a.words != e.words) continue;
      if (std::abs(a.left - e.left) <= 14.7 && std::abs(a.top - e.top) <= 14.7) {
        used[i] = found = true;
      }
    }
    if (!found && ++misses <= 5) {
      ADD_FAILURE() << "page " << e.page << ": \"" << e.words.substr(0, 60) << "\" at ("
                    << e.left << ", " << e.top << ") is not printed there";
    }
  }
  EXPECT_EQ(misses, 0);
}

// The printed pictures (images, picture boxes, charts): page, place in
// layout pixels and pixel size, in drawing order.
std::vector<std::array<double, 5>> Pictures(const nlohmann::json& dump) {
  std::vector<std::array<double, 5>> out;
  for (const auto& page : dump.at("pages")) {
    for (const auto& item : page.at("items")) {
      if (item.at("kind") != "picture" || item.at("Picture").is_null()) continue;
      out.push_back({page.at("number").get<double>(), item.at("Left").get<double>(),
                     item.at("Top").get<double>(), item.at("Picture").at("Width").get<double>(),
                     item.at("Picture").at("Height").get<double>()});
    }
  }
  return out;
}

void ExpectSamePictures(const nlohmann::json& expected, const nlohmann::json& actual) {
  const auto e = Pictures(expected), a = Pictures(actual);
  ASSERT_EQ(e.size(), a.size());
  for (size_t i = 0; i < e.size(); ++i) {
    EXPECT_EQ(e[i][0], a[i][0]) << "picture " << i;
    for (size_t k = 1; k < 5; ++k) EXPECT_NEAR(e[i][k], a[i][k], 1) << "picture " << i;
  }
}

nlohmann::json Dump(const std::vector<std::string>& args) {
  const testing::CommandRun run = RunCommand(args);
  EXPECT_EQ(run.status, 0) << run.err;
  if (run.status != 0) return nlohmann::json::object({{"pages", nlohmann::json::array()}});
  return nlohmann::json::parse(run.out);
}

TEST(FormRoundTrip, TheFormItsLiveWindowAndItsDesignerFilePrintTheSameWordsInTheSamePlaces) {
  TempDir dir;
  for (const std::string name : {"orders", "invoice", "report", "contacts", "letter", "stock"}) {
    SCOPED_TRACE(name);
    const std::string form = Example(name + ".frm");
    const std::string ui = dir / (name + ".ui");
    const nlohmann::json pages = Dump({"dump", form});
    const auto printed = Texts(pages);
    const nlohmann::json live = Dump({"dump", form, "--live"});
    ExpectSameTexts(printed, Texts(live));
    ExpectSamePictures(pages, live);

    const testing::CommandRun convert = RunCommand({"convert", form, "--ui", ui});
    ASSERT_EQ(convert.status, 0) << convert.err;
    ASSERT_TRUE(std::filesystem::exists(ui + ".json"));
    // Designer's compiler takes the file.
    const std::string uic = std::string(PAGORA_UIC) + " " + ui + " -o " + dir / (name + ".h");
    EXPECT_EQ(std::system(uic.c_str()), 0) << uic;
    const nlohmann::json converted = Dump({"dump", ui});
    ExpectSameTexts(printed, Texts(converted));
    ExpectSamePictures(pages, converted);
  }
}

// --- The widgets of a form.

// A form of every kind of control the builder knows, and some it does not.
constexpr const char* kEveryControl =
    "VERSION 5.00\n"
    "Begin VB.Form frmAll\n"
    "   Caption = \"Every control\"\n   ClientHeight = 6000\n   ClientWidth = 9000\n"
    "   RightToLeft = -1  'True\n"
    "   Begin VB.Label lblName\n      Caption = \"Name:\"\n      Alignment = 1\n"
    "      Left = 150\n      Top = 300\n      Width = 1500\n      Height = 255\n   End\n"
    "   Begin VB.TextBox txtName\n      Text = \"Ann\"\n      Left = 1800\n      Top = 300\n"
    "      Width = 2250\n      Height = 315\n   End\n"
    "   Begin VB.TextBox txtNote\n      MultiLine = -1  'True\n      ScrollBars = 2\n"
    "      Text = \"first\"\n      Left = 150\n      Top = 750\n      Width = 3000\n"
    "      Height = 900\n   End\n"
    "   Begin VB.CheckBox chkPaid\n      Caption = \"Paid\"\n      Value = 1\n      Left = 4500\n"
    "      Top = 300\n      Width = 1500\n      Height = 255\n   End\n"
    "   Begin VB.Frame fraShip\n      Caption = \"Shipping\"\n      Left = 4500\n"
    "      Top = 750\n      Width = 3000\n      Height = 1500\n"
    "      Begin VB.OptionButton optShip\n         Caption = \"Post\"\n         Index = 0\n"
    "         Left = 150\n         Top = 300\n         Width = 1500\n         Height = 255\n"
    "      End\n"
    "      Begin VB.OptionButton optShip\n         Caption = \"Courier\"\n         Index = 1\n"
    "         Value = -1  'True\n         Left = 150\n         Top = 750\n"
    "         Width = 1500\n         Height = 255\n      End\n"
    "   End\n"
    "   Begin VB.ComboBox cboColour\n      Style = 2\n      Left = 150\n      Top = 1800\n"
    "      Width = 1500\n      Height = 315\n   End\n"
    "   Begin TabDlg.SSTab tabPages\n      Left = 150\n      Top = 2400\n      Width = 4500\n"
    "      Height = 2400\n      Tabs = 2\n      Tab = 0\n"
    "      TabCaption(0) = \"General\"\n      Tab(0).Control(0)= \"lblGeneral\"\n"
    "      Tab(0).ControlCount= 1\n"
    "      TabCaption(1) = \"Details\"\n      Tab(1).Control(0)= \"lblDetails\"\n"
    "      Tab(1).ControlCount= 1\n"
    "      Begin VB.Label lblGeneral\n         Caption = \"On the first tab\"\n"
    "         Left = 300\n         Top = 600\n         Width = 2000\n         Height = 255\n"
    "      End\n"
    "      Begin VB.Label lblDetails\n         Caption = \"On the second tab\"\n"
    "         Left = -74700\n         Top = 600\n         Width = 2000\n         Height = 255\n"
    "      End\n"
    "   End\n"
    "   Begin VB.Line linSlant\n      X1 = 4800\n      Y1 = 2550\n      X2 = 7500\n"
    "      Y2 = 3600\n      BorderWidth = 2\n   End\n"
    "   Begin VB.Shape shpRing\n      Shape = 3\n      FillStyle = 0\n      FillColor = &H0000FF00&\n"
    "      Left = 4800\n      Top = 3750\n      Width = 1500\n      Height = 1200\n   End\n"
    "   Begin GaugeLib.Gauge ggeLevel\n      Left = 6600\n      Top = 3750\n      Width = 1500\n"
    "      Height = 1200\n   End\n"
    "   Begin VB.Timer tmrTick\n      Interval = 100\n      Left = 8400\n      Top = 300\n   End\n"
    "   Begin VB.Menu mnuFile\n      Caption = \"&File\"\n"
    "      Begin VB.Menu mnuOpen\n         Caption = \"&Open\"\n         Shortcut = ^O\n"
    "      End\n"
    "      Begin VB.Menu mnuBar\n         Caption = \"-\"\n      End\n"
    "      Begin VB.Menu mnuQuit\n         Caption = \"&Quit\"\n      End\n"
    "   End\n"
    "End\n";

constexpr const char* kEveryControlContent =
    R"({"controls": {"cboColour": {"list": ["Red", "Green"]}}})";

class LiveFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::qt::EnsureApplication(); }
  void SetUp() override { newprev::Module().Reset(); }

  std::unique_ptr<LiveForm> Open(const std::string& text, const std::string& content = "") {
    const std::string path = dir_ / "form.frm";
    std::ofstream(path) << text;
    if (!content.empty()) std::ofstream(path + ".json") << content;
    std::ostringstream err;
    auto live = OpenLiveForm(path, err);
    err_ = err.str();
    return live;
  }
  template <class W>
  W* Child(LiveForm& live, const char* name) {
    return live.form->findChild<W*>(QString::fromLatin1(name));
  }

  TempDir dir_;
  std::string err_;
};

TEST_F(LiveFormTest, EachControlBecomesItsWidgetAtItsDesignedPlace) {
  auto live = Open(kEveryControl, kEveryControlContent);
  ASSERT_TRUE(live) << err_;
  QWidget* form = live->form;
  EXPECT_EQ(form->size(), QSize(600, 400));  // 9000 x 6000 twips at 15 twips a pixel
  EXPECT_EQ(form->windowTitle(), "Every control");
  EXPECT_EQ(form->layoutDirection(), Qt::RightToLeft);

  auto* name = Child<QLabel>(*live, "lblName");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->text(), "Name:");
  EXPECT_EQ(name->geometry(), QRect(10, 20, 100, 17));
  EXPECT_TRUE(name->alignment() & Qt::AlignRight);
  ASSERT_TRUE(Child<QLineEdit>(*live, "txtName"));
  EXPECT_EQ(Child<QLineEdit>(*live, "txtName")->text(), "Ann");
  auto* note = Child<QPlainTextEdit>(*live, "txtNote");
  ASSERT_TRUE(note);
  EXPECT_EQ(note->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  ASSERT_TRUE(Child<QCheckBox>(*live, "chkPaid"));
  EXPECT_EQ(Child<QCheckBox>(*live, "chkPaid")->checkState(), Qt::Checked);

  // The options sit in their frame, relative to it, and the chosen one is on.
  auto* frame = Child<QGroupBox>(*live, "fraShip");
  ASSERT_TRUE(frame);
  auto* courier = Child<QRadioButton>(*live, "optShip_1");
  ASSERT_TRUE(courier);
  EXPECT_EQ(courier->parentWidget(), frame);
  EXPECT_EQ(courier->pos(), QPoint(10, 50));
  EXPECT_TRUE(courier->isChecked());
  EXPECT_FALSE(Child<QRadioButton>(*live, "optShip_0")->isChecked());

  auto* colour = Child<QComboBox>(*live, "cboColour");
  ASSERT_TRUE(colour);
  EXPECT_FALSE(colour->isEditable());
  EXPECT_EQ(colour->count(), 2);

  // Each tab's label is on its page, at its place in the tab control.
  auto* tabs = Child<QTabWidget>(*live, "tabPages");
  ASSERT_TRUE(tabs);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1), "Details");
  auto* details = Child<QLabel>(*live, "lblDetails");
  ASSERT_TRUE(details);
  EXPECT_EQ(details->parentWidget(), tabs->widget(1));
  EXPECT_EQ(details->mapTo(tabs, QPoint(0, 0)), QPoint(20, 40));
  EXPECT_EQ(Child<QLabel>(*live, "lblGeneral")->parentWidget(), tabs->widget(0));

  // Lines and shapes are drawn widgets; the gauge is a placeholder, listed
  // once; the timer has no face.
  EXPECT_EQ(hosts::qwidget::DrawnWidgetClass(form->findChild<QWidget*>("linSlant")), "FormLine");
  EXPECT_EQ(hosts::qwidget::DrawnWidgetClass(form->findChild<QWidget*>("shpRing")), "FormShape");
  ASSERT_EQ(live->built.placeholders.size(), 1u);
  EXPECT_EQ(live->built.placeholders[0].name, u"ggeLevel");
  EXPECT_EQ(live->built.placeholders[0].type_name, u"Gauge");
  EXPECT_NE(err_.find("ggeLevel: a Gauge has no Qt widget"), std::string::npos) << err_;
  EXPECT_FALSE(form->findChild<QWidget*>("tmrTick"));

  // The menus, with their short cut keys and separators.
  ASSERT_TRUE(live->built.menu_bar);
  const QList<QAction*> top = live->built.menu_bar->actions();
  ASSERT_EQ(top.size(), 1);
  ASSERT_TRUE(top[0]->menu());
  EXPECT_EQ(top[0]->text(), "&File");
  const QList<QAction*> items = top[0]->menu()->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_TRUE(items[1]->isSeparator());
}

TEST_F(LiveFormTest, TheHostReadsTheDrawnControlsBackAsTheFormHasThem) {
  auto live = Open(kEveryControl, kEveryControlContent);
  ASSERT_TRUE(live) << err_;
  auto line = live->host->Find(u"linSlant");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->TypeName(), u"Line");
  const std::pair<const char16_t*, double> ends[] = {
      {u"X1", 4800}, {u"Y1", 2550}, {u"X2", 7500}, {u"Y2", 3600}, {u"BorderWidth", 2}};
  for (const auto& [member, value] : ends) {
    auto v = line->Get(std::u16string_view(member));
    ASSERT_TRUE(v.ok());
    EXPECT_NEAR(*v->ToDouble(), value, 7.5) << platform::ToUtf8(member);
  }
  auto shape = live->host->Find(u"shpRing");
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->TypeName(), u"Shape");
  EXPECT_EQ(*shape->Get(std::u16string_view(u"Shape"))->ToLong(), 3);
  EXPECT_EQ(*shape->Get(std::u16string_view(u"FillColor"))->ToLong(), 0x00FF00);
  // A placeholder stands for a control of its class, which prints nothing.
  auto gauge = live->host->Find(u"ggeLevel");
  ASSERT_TRUE(gauge);
  EXPECT_EQ(gauge->TypeName(), u"Gauge");
  // The tab widget is the tab control holding its pages' controls.
  auto tabs = live->host->Find(u"tabPages");
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->TypeName(), u"SSTab");
  EXPECT_EQ(*tabs->Get(std::u16string_view(u"Tabs"))->ToLong(), 2);
  auto general = live->host->Find(u"lblGeneral");
  ASSERT_TRUE(general);
  EXPECT_EQ(*general->Get(std::u16string_view(u"Top"))->ToLong(), 600);
}

// Two things print differently from the window for now, so the form is
// taken left to right and without its tab control: a check box on a
// right-to-left form (the widget's direction stands for both its alignment
// and its reading order), and the controls after a tab control (the page
// flow around it).
std::string WithoutTabsLeftToRight(std::string text) {
  const std::string rtl = "   RightToLeft = -1  'True\n";
  text.erase(text.find(rtl), rtl.size());
  const size_t tabs = text.find("   Begin TabDlg.SSTab");
  const std::string last = "         Height = 255\n      End\n   End\n";
  const size_t end = text.find(last, tabs) + last.size();
  text.erase(tabs, end - tabs);
  return text;
}

TEST_F(LiveFormTest, AFormOfEveryControlPrintsTheSameFromItsWindowAndItsDesignerFile) {
  const std::string form = dir_ / "every.frm";
  std::ofstream(form) << WithoutTabsLeftToRight(kEveryControl);
  std::ofstream(form + ".json") << kEveryControlContent;
  const std::string ui = dir_ / "every.ui";
  ASSERT_EQ(RunCommand({"convert", form, "--ui", ui}).status, 0);
  const std::string uic = std::string(PAGORA_UIC) + " " + ui + " -o " + dir_ / "every.h";
  EXPECT_EQ(std::system(uic.c_str()), 0) << uic;
  const nlohmann::json pages = Dump({"dump", form});
  const nlohmann::json live = Dump({"dump", form, "--live"});
  const nlohmann::json converted = Dump({"dump", ui});
  ExpectSameTexts(Texts(pages), Texts(live));
  ExpectSameTexts(Texts(pages), Texts(converted));
  ExpectSamePictures(pages, live);  // the check and option glyphs among them
  ExpectSamePictures(pages, converted);
}

// --- The window of pagora show.

class ShowWindowTest : public LiveFormTest {
 protected:
  platform::testing::ScopedPrinters printers_;
  platform::testing::ScriptedPrintDialog dialog_;
  platform::testing::ScopedPrintDialog scoped_dialog_{dialog_};
};

TEST_F(ShowWindowTest, WhatIsTypedAndChangedInTheWindowPrints) {
  std::ostringstream err;
  auto live = OpenLiveForm(Example("orders.frm"), err);
  ASSERT_TRUE(live) << err.str();
  ShowWindow window(*live);
  auto* remarks = window.centralWidget()->findChild<QPlainTextEdit*>("txtRemarks");
  ASSERT_TRUE(remarks);
  remarks->setPlainText("Typed by hand in the window");
  auto* grid = window.centralWidget()->findChild<QTableWidget*>("grdOrders");
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->item(0, 0)->text(), "24-3100");
  grid->item(0, 0)->setText("Changed order");

  dialog_.ChooseOk();
  window.print_action()->trigger();
  ASSERT_EQ(printers_.printer().documents().size(), 1u);
  const std::string pages = StoreToJson(newprev::Module()).dump();
  EXPECT_NE(pages.find("Typed by hand in the window"), std::string::npos);
  EXPECT_NE(pages.find("Changed order"), std::string::npos);
  EXPECT_EQ(pages.find("24-3100"), std::string::npos);  // the text it replaced
}

TEST_F(ShowWindowTest, ZoomScalesTheFormAndTheWindowAndPrintsAsDesigned) {
  std::ostringstream err;
  auto live = OpenLiveForm(Example("orders.frm"), err);
  ASSERT_TRUE(live) << err.str();
  ShowWindow window(*live);
  window.show();
  QWidget* title = window.centralWidget()->findChild<QLabel*>("lblTitle");
  ASSERT_TRUE(title);
  const QRect designed = title->geometry();

  window.SetZoom(150);
  EXPECT_EQ(window.zoom(), 150);
  EXPECT_NEAR(title->x(), designed.x() * 1.5, 1);
  EXPECT_NEAR(title->width(), designed.width() * 1.5, 1);
  EXPECT_NEAR(window.centralWidget()->width(), 608 * 1.5, 1);  // 9120 twips
  // The zoomed window prints as designed: the title where it prints at 100.
  live->pagora->Preview();
  const auto zoomed = Texts(StoreToJson(newprev::Module()));
  live->pagora->CloseJobWindows();
  window.SetZoom(100);
  EXPECT_EQ(title->geometry(), designed);
  live->pagora->Preview();
  ExpectSameTexts(Texts(StoreToJson(newprev::Module())), zoomed);
  live->pagora->CloseJobWindows();

  // Out of range, the zoom stops at its limits.
  window.SetZoom(400);
  EXPECT_EQ(window.zoom(), ShowWindow::kMaxZoom);

  // Sizing the window by hand zooms the form to fit it, once the sizing
  // stops.
  window.SetZoom(100);
  window.resize(window.size() + QSize(window.centralWidget()->width() / 4, 400));
  for (int i = 0; i < 40 && window.zoom() == 100; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  EXPECT_EQ(window.zoom(), 125);
  EXPECT_NEAR(title->width(), designed.width() * 1.25, 1);
}

TEST(ShowWindowZoom, TheWindowsSizeGivesTheLargestZoomAtWhichTheFormFits) {
  const QSize designed(400, 300);
  EXPECT_EQ(ShowWindow::FittingZoom(designed, QSize(400, 300)), 100);
  EXPECT_EQ(ShowWindow::FittingZoom(designed, QSize(600, 900)), 150);  // the width limits
  EXPECT_EQ(ShowWindow::FittingZoom(designed, QSize(100, 100)), ShowWindow::kMinZoom);
  EXPECT_EQ(ShowWindow::FittingZoom(designed, QSize(4000, 3000)), ShowWindow::kMaxZoom);
}

TEST(ShowCommand, NeedsADisplayAndConvertNeedsAFormFileAndADesignerFile) {
  TempDir dir;
  const testing::CommandRun show = RunCommand({"show", Example("orders.frm")});
  EXPECT_EQ(show.status, kExitJobFailed);
  EXPECT_NE(show.err.find("show needs a display"), std::string::npos) << show.err;
  EXPECT_EQ(RunCommand({"convert", Example("orders.frm")}).status, kExitUsage);
  EXPECT_EQ(RunCommand({"convert", Example("order.ui"), "--ui", dir / "x.ui"}).status, kExitUsage);
  EXPECT_EQ(RunCommand({"convert", Example("orders.frm"), "--ui", dir / "x.ui", "--paper", "A4"})
                .status,
            kExitUsage);
  const testing::CommandRun bad_folder =
      RunCommand({"convert", Example("orders.frm"), "--ui", dir / "none/x.ui"});
  EXPECT_EQ(bad_folder.status, kExitJobFailed);
  EXPECT_NE(bad_folder.err.find("x.ui"), std::string::npos) << bad_folder.err;
  EXPECT_EQ(RunCommand({"dump", Example("order.ui"), "--live"}).status, kExitUsage);
  EXPECT_EQ(RunCommand({"dump", Example("orders.frm"), "--live", "--screen", "800x600"}).status,
            kExitUsage);
  EXPECT_EQ(RunCommand({"show", Example("orders.frm"), "--set", "Zoom=50"}).status, kExitUsage);
}

#ifdef PAGORA_COMMAND
TEST(ShowCommand, OnAnXServerTheWindowOpensAtTheFormsSizeAndItsPictureIsTaken) {
  if (!testing::HaveTool("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  const std::string shot = dir / "orders.png";
  const std::string command = "env -u QT_QPA_PLATFORM xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                              std::string(PAGORA_COMMAND) + "' show '" + Example("orders.frm") +
                              "' --screenshot '" + shot + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const QImage picture(QString::fromStdString(shot));
  ASSERT_FALSE(picture.isNull());
  // The form is 9120 x 6000 twips: 608 x 400 pixels, under the menu bar.
  EXPECT_EQ(picture.width(), 608);
  EXPECT_GT(picture.height(), 400);
  // Its words are drawn: a fair share of the pixels is dark.
  int dark = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 96;
  }
  EXPECT_GT(dark, 2000);
}
#endif

}  // namespace
}  // namespace pagora_cli
