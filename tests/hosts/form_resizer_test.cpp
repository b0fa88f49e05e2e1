// The resize component on a live widget form: adapting a form designed on
// one screen to another, zooming and zooming back, and printing a zoomed
// form as designed.

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "NewPrev/preview/preview_state.h"
#include "NewPrev/state.h"
#include "pagora/form_printer.h"
#include "pagora/form_resizer.h"
#include "platform/qt/application.h"
#include "platform/testing/scripted_ui.h"
#include "platform/testing/test_printer.h"

namespace hosts::qwidget {
namespace {

// Drives the resize component on live widgets and compares geometry, fonts and column widths
// before and after. One form places its children by fixed coordinates, which the component scales;
// the other is run by layouts, where the component changes the window, spacing and fonts and the
// layout places the children. The fixture installs a scripted screen of 1280 x 1024, the size a
// design is measured against. The tests call adaptToScreen before setZoom, and a zoom is a
// percentage of that adapted layout, not of the current one. Snapshots of the whole look show
// whether a change was undone exactly.
struct SmallForm {
  QWidget form;
  QLabel* label;
  QLineEdit* edit;
  QTableWidget* table;
  SmallForm() {
    form.setObjectName("Contacts");
    form.resize(400, 300);
    label = new QLabel("Name", &form);
    label->setObjectName("NameLabel");
    label->setGeometry(20, 20, 80, 20);
    QFont f = label->font();
    f.setPointSizeF(10);
    label->setFont(f);
    edit = new QLineEdit("Ann Berg", &form);
    edit->setObjectName("Name");
    edit->setGeometry(120, 20, 160, 24);
    table = new QTableWidget(3, 2, &form);
    table->setObjectName("Phones");
    table->setGeometry(20, 80, 300, 120);
    table->setColumnWidth(0, 80);
    table->setColumnWidth(1, 120);
  }
  QList<QRect> Places() const {
    return {label->geometry(), edit->geometry(), table->geometry()};
  }
};

class FormResizerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::qt::EnsureApplication(); }
  void SetUp() override {
    // The screen must be set before a test builds its resizer, since the expected ratios depend on
    // it and not on the real display.
    platform::ScreenMetrics screen;
    screen.width_px = 1280;
    screen.height_px = 1024;
    ui_.set_screen(screen);
    newprev::Module().Reset();
    newprev::PreviewState().Reset();
  }
  platform::testing::ScriptedUi ui_;
  platform::testing::ScopedUi scoped_{ui_};
};

TEST_F(FormResizerTest, AFormDesignedForAnotherScreenIsScaledByTheScreensRatio) {
  SmallForm f;
  pagora::FormResizer resizer(&f.form, QSize(1024, 768));
  resizer.adaptToScreen();
  // Across by the width ratio and a twentieth more (1.25 x 1.05), down by
  // the height ratio (4 / 3).
  EXPECT_DOUBLE_EQ(resizer.factor(), 1.25);
  // Places are rounded to the nearest pixel: 20 x 1.3125 = 26.25 gives 26, while the top, 20 x 4 /
  // 3 = 26.67, gives 27.
  EXPECT_EQ(f.label->x(), 26);
  EXPECT_EQ(f.label->width(), 105);
  EXPECT_EQ(f.label->y(), 27);
  EXPECT_EQ(f.edit->height(), 32);
  // 300 x 1.3125 = 393.75, rounded up.
  EXPECT_EQ(f.table->width(), 394);
  EXPECT_EQ(f.table->columnWidth(0), 105);  // columns scale with the grid
  // An unscaled label would still have 10 pt; 10 x 1.25 would be 12.5, so the limit leaves room
  // for a slightly smaller font scale.
  EXPECT_GT(f.label->font().pointSizeF(), 11.5);

  // The same screen as the design: nothing moves.
  SmallForm same;
  const QList<QRect> before = same.Places();
  // The extra twentieth across must not apply here either, or the label's left edge would move
  // from 20 to 21.
  pagora::FormResizer unchanged(&same.form, QSize(1280, 1024));
  unchanged.adaptToScreen();
  EXPECT_EQ(same.Places(), before);
}

TEST_F(FormResizerTest, ZoomTwiceIsZoomOnceAndBackTo100RestoresTheLayout) {
  SmallForm f;
  pagora::FormResizer resizer(&f.form);  // designed on this screen
  resizer.adaptToScreen();
  // Taken after adaptToScreen, as this is the layout that 100 percent stands for.
  const QList<QRect> designed = f.Places();
  ASSERT_TRUE(resizer.setZoom(50));
  const QList<QRect> half = f.Places();
  EXPECT_EQ(f.edit->width(), 80);
  // A zoom applied to the current size would halve the edit again, from 80 to 40.
  ASSERT_TRUE(resizer.setZoom(50));
  EXPECT_EQ(f.Places(), half);
  ASSERT_TRUE(resizer.setZoom(100));
  EXPECT_EQ(f.Places(), designed);
  EXPECT_EQ(f.table->columnWidth(1), 120);

  QStringList errors;
  // Connected after the valid zooms, so the count covers the refused zoom 0 alone. That call must
  // also leave the layout as it was.
  QObject::connect(&resizer, &pagora::FormResizer::errorOccurred,
                   [&](const QString& m) { errors << m; });
  EXPECT_FALSE(resizer.setZoom(0));
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(f.Places(), designed);
}

TEST_F(FormResizerTest, AZoomedFormPrintsAsDesignedAndKeepsItsZoom) {
  SmallForm f;
  pagora::FormResizer resizer(&f.form);
  resizer.adaptToScreen();
  platform::testing::ScopedPrinters printers;
  pagora::FormPrinter printer(&f.form);

  ASSERT_TRUE(printer.print()) << printer.lastError().toStdString();
  // A copy, because the next print fills the same store again; the reference taken after that
  // print reads the new items.
  std::vector<newprev::TextItem> designed = newprev::Module().Store.TextItems();

  ASSERT_TRUE(resizer.setZoom(150));
  const QList<QRect> zoomed = f.Places();
  ASSERT_TRUE(printer.print()) << printer.lastError().toStdString();
  const std::vector<newprev::TextItem>& again = newprev::Module().Store.TextItems();
  // Must stop the test on a mismatch, since the loop indexes both lists with one counter.
  ASSERT_EQ(again.size(), designed.size());
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].Caption, designed[i].Caption);
    EXPECT_EQ(again[i].Left, designed[i].Left) << i;
    EXPECT_EQ(again[i].Top, designed[i].Top) << i;
  }
  // The items were placed as designed, yet the window on screen must still have the zoom it had
  // before the job.
  EXPECT_EQ(resizer.zoom(), 150);
  EXPECT_EQ(f.Places(), zoomed);
}

}  // namespace
}  // namespace hosts::qwidget

namespace hosts::qwidget {
namespace {

// A window laid out by layouts: a label two group boxes deep, a table of
// rows, every font inherited from the window's 9 pt.
struct LaidOutForm {
  QWidget form;
  QGroupBox* outer;
  QGroupBox* inner;
  QLabel* deep;
  QTableWidget* table;
  LaidOutForm() {
    form.setObjectName("Orders");
    // Set on the window before the children exist and on none of them, so each level gets its size
    // by inheritance.
    QFont f = form.font();
    f.setPointSizeF(9);
    form.setFont(f);
    auto* column = new QVBoxLayout(&form);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    outer = new QGroupBox("Customer", &form);
    outer->setObjectName("Outer");
    auto* outer_layout = new QVBoxLayout(outer);
    inner = new QGroupBox("Address", outer);
    inner->setObjectName("Inner");
    outer_layout->addWidget(inner);
    auto* inner_layout = new QHBoxLayout(inner);
    deep = new QLabel("Main Street 5", inner);
    deep->setObjectName("Street");
    inner_layout->addWidget(deep);
    column->addWidget(outer);
    table = new QTableWidget(40, 2, &form);
    table->setObjectName("Lines");
    for (int r = 0; r < 40; ++r) table->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
    column->addWidget(table);
    form.resize(420, 360);
    form.show();
    // Lets the layouts place the widgets, so that the first snapshot holds settled geometry.
    QCoreApplication::processEvents();
  }
  // All that a zoom may change, compared field by field without tolerance.
  struct Look {
    QSize window;
    QList<QRect> places;
    QList<double> fonts;
    int row_height;
    bool operator==(const Look&) const = default;
  };
  // The order of the places matters: index 3 is the table, which a test below reads by number.
  Look Now() const {
    return {form.size(),
            {outer->geometry(), inner->geometry(), deep->geometry(), table->geometry()},
            {outer->font().pointSizeF(), inner->font().pointSizeF(), deep->font().pointSizeF(),
             table->font().pointSizeF()},
            table->rowHeight(7)};
  }
};

TEST_F(FormResizerTest, EveryNestingLevelKeepsTheFontRatioAtEveryZoom) {
  LaidOutForm f;
  pagora::FormResizer resizer(&f.form, QSize(1024, 768));  // this screen is 1280 x 1024
  resizer.adaptToScreen();
  const double outer = f.outer->font().pointSizeF();
  // 9 x 1.25 x 0.97 = 10.91 pt, with some room for font rounding.
  EXPECT_NEAR(outer, 9 * 1.25 * 0.97, 0.3);
  // Scaling a font that was already inherited from a scaled parent would compound: 9 x 1.2125 x
  // 1.2125 is about 13.2 pt one level deeper.
  EXPECT_DOUBLE_EQ(f.inner->font().pointSizeF(), outer);
  EXPECT_DOUBLE_EQ(f.deep->font().pointSizeF(), outer);
  for (int zoom : {60, 150, 100}) {
    SCOPED_TRACE(zoom);
    ASSERT_TRUE(resizer.setZoom(zoom));
    EXPECT_DOUBLE_EQ(f.inner->font().pointSizeF(), f.outer->font().pointSizeF());
    EXPECT_DOUBLE_EQ(f.deep->font().pointSizeF(), f.outer->font().pointSizeF());
  }
}

TEST_F(FormResizerTest, ALaidOutWindowZoomsThroughItsSizeAndComesBackExactlyAt100) {
  LaidOutForm f;
  const LaidOutForm::Look designed = f.Now();
  pagora::FormResizer resizer(&f.form);
  resizer.adaptToScreen();
  // The design screen is this screen, so adapting must not change anything, fonts and row heights
  // included.
  EXPECT_EQ(f.Now(), designed);

  ASSERT_TRUE(resizer.setZoom(150));
  // The new window size reaches the widgets when the layouts run, so their places may be read
  // after the events are handled.
  QCoreApplication::processEvents();
  // 420 x 1.5 and 360 x 1.5. Spacing and margins follow the same factor: 8 becomes 12 and 10
  // becomes 15.
  EXPECT_EQ(f.form.size(), QSize(630, 540));
  EXPECT_EQ(f.table->rowHeight(7), qRound(designed.row_height * 1.5));
  EXPECT_EQ(f.form.layout()->spacing(), 12);
  EXPECT_EQ(f.form.layout()->contentsMargins(), QMargins(15, 15, 15, 15));
  // The layout, not the component, places the widgets: inside the window,
  // the table below the group box.
  EXPECT_GT(f.table->width(), designed.places[3].width());
  EXPECT_LE(f.table->geometry().right(), f.form.width());
  EXPECT_GT(f.table->y(), f.outer->geometry().bottom());

  ASSERT_TRUE(resizer.setZoom(100));
  QCoreApplication::processEvents();
  // An exact match, which scaling rounded values back down could miss by a pixel.
  EXPECT_EQ(f.Now(), designed);
}

}  // namespace
}  // namespace hosts::qwidget
