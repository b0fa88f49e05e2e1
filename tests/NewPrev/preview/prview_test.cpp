#include "NewPrev/preview/prview.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <algorithm>
#include <string>
#include <vector>

#include "NewPrev/preview/preview_state.h"
#include "NewPrev/state.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_device_context.h"
#include "platform/testing/scripted_print_dialog.h"
#include "platform/testing/scripted_ui.h"
#include "platform/testing/test_printer.h"
#include "tests/NewPrev/preview/preview_fixture.h"

namespace newprev {
namespace {

using testing::AddDecoration;
using testing::AddText;

constexpr char16_t kDefaultTexts[] = u"Print/Prev Page/Next Page/Zoom In/Zoom Out/Close";

// The preview window driven as a job drives it: close the last preview, mark
// the preview live, fill the store, size the view, prepare and show.
class PrviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::qt::EnsureApplication();
    Prview::Instance().Finir();
    Module().Reset();
    PreviewState().Reset();
    Module().Replay.BlankLine = MakeBlankLine();
    // A4 in layout pixels.
    Module().Geometry.PagePixelWidth = 809;
    Module().Geometry.PagePixelHeight = 1146;
  }

  void TearDown() override {
    Prview::Instance().Finir();
    Module().Reset();
    PreviewState().Reset();
  }

  Prview& Window() { return Prview::Instance(); }

  void StartJob(int16_t pages, int16_t from_page = 1,
                const std::u16string& captions = kDefaultTexts,
                const std::u16string& tips = kDefaultTexts) {
    Window().Finir();
    Module().Job.PreviewActive = true;
    Module().Job.FirstPageNumber = from_page;
    PageStore& store = Module().Store;
    for (int16_t p = 0; p < pages; ++p) {
      TextItem& t = AddText(store, 1470, 1470, 4410, 588, u"Body");
      t.FontSize = 18;
      AddDecoration(store, static_cast<int16_t>(from_page + p));
      ASSERT_TRUE(store.ClosePage().ok());
    }
    // 11900 twips / 15 twips per pixel x 1.35.
    Window().SetViewSize(1071, 1146);
    Window().PrepareForJob(captions, tips, u"Orders", from_page, pages);
    Window().ShowModeless();
  }

  // The zooms that fit one or two A4 sheets with their edges and margins
  // into the page area.
  double FitZoom(int pages) {
    const Prview::Place back = Window().PlaceOf(u"Back");
    return std::min((back.width - 16.0 - (pages - 1) * 16 - 2) / (pages * 809.0),
                    (back.height - 14.0) / 1146);
  }

  Prview::ControlState Control(const char16_t* name) { return Window().Control(name); }
  bool Enabled(const char16_t* name) { return Control(name).enabled; }
  std::u16string CaptionOf(const char16_t* name) { return Control(name).caption; }

  platform::testing::ScopedUi ui_;
  platform::testing::ScopedPrinters printers_;
};

TEST_F(PrviewTest, PreparedWindowShowsTheJobFullSize) {
  StartJob(3, 3);
  Prview& w = Window();
  EXPECT_TRUE(w.IsVisible());
  EXPECT_TRUE(w.IsMaximized());
  EXPECT_EQ(w.Caption(), u"Orders");
  const std::vector<std::u16string> captions = {u"Print",   u"Prev Page", u"Next Page",
                                                u"Zoom In", u"Zoom Out",  u"Close"};
  const char16_t* names[] = {u"Printbt", u"Up", u"Down", u"Zoomin", u"Zoomout", u"Closebtn"};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(CaptionOf(names[i]), captions[i]) << i;
    EXPECT_EQ(Control(names[i]).tool_tip, captions[i]) << i;
  }
  EXPECT_EQ(w.PageList(), (std::vector<std::u16string>{u"3", u"4", u"5"}));
  EXPECT_EQ(w.PageListText(), u"3");
  EXPECT_TRUE(Control(u"Comb").visible);
  // Full size on first showing: only zooming out is possible.
  EXPECT_EQ(PreviewState().ZoomMode, 2);
  EXPECT_EQ(PreviewState().PreviewZoom, 1.0);
  EXPECT_FALSE(Enabled(u"Zoomin"));
  EXPECT_FALSE(Enabled(u"TPages"));
  EXPECT_TRUE(Enabled(u"Zoomout"));
  EXPECT_FALSE(Enabled(u"Up"));
  EXPECT_TRUE(Enabled(u"Down"));
  EXPECT_EQ(w.BackColor(), 0x808080);
  EXPECT_TRUE(PreviewState().SurfaceReady);
}

TEST_F(PrviewTest, CaptionAndToolTipCuts) {
  // Too few parts: the later buttons keep their designed captions and the
  // close button gets what is left; with seven tips the sixth is dropped.
  StartJob(2, 1, u"Drucken/Zurück", u"t1/t2/t3/t4/t5/t6/t7");
  EXPECT_EQ(CaptionOf(u"Printbt"), u"Drucken");
  EXPECT_EQ(CaptionOf(u"Up"), u"Prev Page");
  EXPECT_EQ(CaptionOf(u"Down"), u"Next Page");
  EXPECT_EQ(CaptionOf(u"Zoomout"), u"");
  EXPECT_EQ(CaptionOf(u"Closebtn"), u"Zurück");
  EXPECT_EQ(Control(u"Printbt").tool_tip, u"t1");
  EXPECT_EQ(Control(u"Zoomout").tool_tip, u"t5");
  EXPECT_EQ(Control(u"Closebtn").tool_tip, u"t7");

  // Without any "/" only the close button changes.
  StartJob(2, 1, u"Fertig", u"Schliessen");
  EXPECT_EQ(CaptionOf(u"Printbt"), u"Print...");
  EXPECT_EQ(CaptionOf(u"Closebtn"), u"Fertig");
  EXPECT_EQ(Control(u"Up").tool_tip, u"Previous Page");
  EXPECT_EQ(Control(u"Closebtn").tool_tip, u"Schliessen");
}

TEST_F(PrviewTest, OnePageJobHasNoNavigation) {
  StartJob(1);
  EXPECT_FALSE(Enabled(u"Up"));
  EXPECT_FALSE(Enabled(u"Down"));
  EXPECT_FALSE(Control(u"Comb").visible);
  EXPECT_FALSE(Window().ClickButton(u"Down"));
}

TEST_F(PrviewTest, PagingWithButtonsAndThePageList) {
  StartJob(3, 3);
  Prview& w = Window();
  ASSERT_TRUE(w.ClickButton(u"Down"));
  EXPECT_EQ(PreviewState().CurrentPage, 1);
  EXPECT_EQ(w.PageListText(), u"4");
  EXPECT_TRUE(Enabled(u"Up"));
  ASSERT_TRUE(w.ClickButton(u"Down"));
  EXPECT_EQ(w.PageListText(), u"5");
  EXPECT_FALSE(Enabled(u"Down"));  // on the last page
  EXPECT_FALSE(w.ClickButton(u"Down"));
  ASSERT_TRUE(w.ClickButton(u"Up"));
  EXPECT_EQ(PreviewState().CurrentPage, 1);
  EXPECT_EQ(w.PageListText(), u"4");
  EXPECT_TRUE(Enabled(u"Down"));
  ASSERT_TRUE(w.ChoosePage(0));
  EXPECT_EQ(PreviewState().CurrentPage, 0);
  EXPECT_FALSE(Enabled(u"Up"));
  EXPECT_TRUE(Enabled(u"Down"));
  ASSERT_TRUE(w.ChoosePage(2));
  EXPECT_TRUE(Enabled(u"Up"));
  EXPECT_FALSE(Enabled(u"Down"));
}

TEST_F(PrviewTest, ZoomCyclesThroughThreeQuarterAndFit) {
  StartJob(2);
  Prview& w = Window();
  ASSERT_TRUE(w.VScroll().visible);  // a full page is taller than the window
  ASSERT_TRUE(w.ClickButton(u"Zoomout"));
  EXPECT_EQ(PreviewState().ZoomMode, 1);
  EXPECT_EQ(PreviewState().PreviewZoom, 0.75);
  EXPECT_TRUE(Enabled(u"Zoomin"));
  EXPECT_FALSE(Enabled(u"TPages"));
  ASSERT_TRUE(w.ClickButton(u"Zoomout"));
  EXPECT_EQ(PreviewState().ZoomMode, 0);
  EXPECT_DOUBLE_EQ(PreviewState().PreviewZoom, FitZoom(1));
  EXPECT_EQ(PreviewState().PageTop, 6);
  EXPECT_FALSE(Enabled(u"Zoomout"));
  EXPECT_TRUE(Enabled(u"TPages"));
  EXPECT_FALSE(w.HScroll().visible);
  EXPECT_FALSE(w.VScroll().visible);
  ASSERT_TRUE(w.ClickButton(u"Zoomin"));
  EXPECT_EQ(PreviewState().PreviewZoom, 0.75);
  ASSERT_TRUE(w.ClickButton(u"Zoomin"));
  EXPECT_EQ(PreviewState().PreviewZoom, 1.0);
  EXPECT_FALSE(Enabled(u"Zoomin"));
  // A click on the page cycles full size -> fit -> three-quarter.
  w.ClickView(100);
  EXPECT_EQ(PreviewState().ZoomMode, 0);
  w.ClickView(100);
  EXPECT_EQ(PreviewState().ZoomMode, 1);
}

// A job that stopped at ToPage with more of the form to print says so in
// the status line, not only on the command line.
TEST_F(PrviewTest, AJobCutAtToPageSaysSoInTheStatusLine) {
  StartJob(3);
  Prview& w = Window();
  EXPECT_EQ(w.StatusText(), u"Page 1 of 3");
  Module().Job.EndedAtToPage = true;
  ASSERT_TRUE(w.ClickButton(u"Down"));
  EXPECT_EQ(w.StatusText(), u"Page 2 of 3, job ended at page 3");
  Module().Job.EndedAtToPage = false;
}

TEST_F(PrviewTest, TwoPagesInFitMode) {
  StartJob(4);
  Prview& w = Window();
  ASSERT_TRUE(w.ClickButton(u"Zoomout"));
  ASSERT_TRUE(w.ClickButton(u"Zoomout"));
  ASSERT_TRUE(w.ClickButton(u"TPages"));
  EXPECT_TRUE(PreviewState().TwoPages);
  EXPECT_EQ(CaptionOf(u"TPages"), u"One Page");
  EXPECT_DOUBLE_EQ(PreviewState().PreviewZoom, FitZoom(2));
  EXPECT_EQ(w.StatusText(), u"Pages 1-2 of 4");
  // Pairs advance by two while another pair follows, then by one.
  ASSERT_TRUE(w.ClickButton(u"Down"));
  EXPECT_EQ(PreviewState().CurrentPage, 2);
  ASSERT_TRUE(w.ClickButton(u"Down"));
  EXPECT_EQ(PreviewState().CurrentPage, 3);
  ASSERT_TRUE(w.ClickButton(u"Up"));
  EXPECT_EQ(PreviewState().CurrentPage, 1);
  ASSERT_TRUE(w.ChoosePage(0));
  // A click on the right-hand page zooms that page to three-quarter size.
  w.ClickView(w.PlaceOf(u"View").width * 0.75f);
  EXPECT_EQ(PreviewState().CurrentPage, 1);
  EXPECT_EQ(PreviewState().ZoomMode, 1);
  EXPECT_TRUE(PreviewState().TwoPages);            // kept for the next fit
  ASSERT_TRUE(w.ClickButton(u"TPages") == false);  // disabled outside fit mode
}

// The box of the pixels that are not the gray desk: the sheets with their
// dark edges.
QRect SheetBox(const QImage& image, int from_x = 0, int to_x = -1) {
  if (to_x < 0) to_x = image.width();
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = from_x; x < to_x; ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) != 0x808080) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

// Height over width of a sheet without its edge (one pixel left, two above,
// two right and below).
double Aspect(const QRect& edge_box) {
  return (edge_box.height() - 4.0) / (edge_box.width() - 3.0);
}

TEST_F(PrviewTest, TheSheetHasThePapersShapeAtEveryZoom) {
  StartJob(3);
  Prview& w = Window();
  const double a4 = 1146.0 / 809;
  struct Step {
    const char16_t* button;
    double zoom;  // 0: a fitted zoom
  };
  for (const Step& step :
       {Step{nullptr, 1.0}, Step{u"Zoomout", 0.75}, Step{u"Zoomout", 0}, Step{u"FitWidth", 0}}) {
    if (step.button) {
      ASSERT_TRUE(w.ClickButton(step.button));
    }
    if (step.zoom > 0) {
      EXPECT_EQ(PreviewState().PreviewZoom, step.zoom);
    }
    const QImage view = w.GrabView();
    const QRect box = SheetBox(view);
    EXPECT_NEAR(Aspect(box), a4, 0.01) << PreviewState().PreviewZoom;
    EXPECT_NEAR(box.width() - 3, 809 * PreviewState().PreviewZoom, 1.0);
    // The dark edge around the white sheet.
    EXPECT_LT(qGray(view.pixel(box.left(), box.center().y())), 40);
    EXPECT_LT(qGray(view.pixel(box.center().x(), box.top())), 40);
    EXPECT_LT(qGray(view.pixel(box.right(), box.center().y())), 40);
    EXPECT_LT(qGray(view.pixel(box.center().x(), box.bottom())), 40);
    EXPECT_EQ(view.pixel(box.left() + 1, box.top() + 2) & 0xFFFFFF, 0xFFFFFFu);
  }
  // Fitted, the whole sheet lies in the page area, centred across it.
  for (int i = 0; i < 3 && PreviewState().ZoomMode != 0; ++i)
    ASSERT_TRUE(w.ClickButton(u"Zoomout"));
  ASSERT_EQ(PreviewState().ZoomMode, 0);
  const Prview::Place back = w.PlaceOf(u"Back");
  const Prview::Place view = w.PlaceOf(u"View");
  EXPECT_GE(view.left, 0);
  EXPECT_GE(view.top, 0);
  EXPECT_LE(view.left + view.width, back.width);
  EXPECT_LE(view.top + view.height, back.height);
  EXPECT_NEAR(view.left, back.width - view.left - view.width, 1);

  // Two pages: two such sheets side by side.
  ASSERT_TRUE(w.ClickButton(u"TPages"));
  const QImage pair = w.GrabView();
  const QRect left = SheetBox(pair, 0, pair.width() / 2);
  const QRect right = SheetBox(pair, pair.width() / 2);
  EXPECT_NEAR(Aspect(left), a4, 0.01);
  EXPECT_NEAR(Aspect(right), a4, 0.01);
  EXPECT_EQ(left.top(), right.top());
  EXPECT_GT(right.left(), left.right() + 8);
  const Prview::Place pair_view = w.PlaceOf(u"View");
  EXPECT_LE(pair_view.left + pair_view.width, back.width);
}

TEST_F(PrviewTest, TheWindowOpensAtTheScreensSizeAndFollowsAResize) {
  StartJob(2);
  Prview& w = Window();
  // The available screen, not the designed 614 x 252 pixels.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_GE(w.ScaleWidthPx(), screen.width() - 40);
  EXPECT_GE(w.ScaleHeightPx(), screen.height() - 80);

  for (const QSize size : {QSize(700, 500), QSize(1000, 760), QSize(520, 400)}) {
    w.ResizeWindow(size.width(), size.height());
    const Prview::Place back = w.PlaceOf(u"Back");
    const Prview::Place status = w.PlaceOf(u"StatusBar");
    // The page area fills the window between the toolbar and the status line.
    EXPECT_EQ(back.left, 0);
    EXPECT_EQ(back.width, w.ScaleWidthPx());
    EXPECT_EQ(back.top + back.height, status.top);
    EXPECT_EQ(status.top + status.height, w.ScaleHeightPx());
    // The scroll bars lie along the page area's right and bottom edges.
    const Prview::ScrollState v = w.VScroll();
    ASSERT_TRUE(v.visible) << size.width();
    EXPECT_EQ(v.left + v.width, back.width);
    EXPECT_EQ(v.top, 0);
    const Prview::ScrollState h = w.HScroll();
    if (h.visible) {
      EXPECT_EQ(h.top + h.height, back.height);
      EXPECT_EQ(v.height, h.top);
      EXPECT_EQ(h.width, v.left);
    } else {
      EXPECT_EQ(v.height, back.height);
    }
    // Scrolled to the end, the sheet's bottom edge shows just above the
    // bottom of the page area: nothing lies below or beyond it.
    w.ScrollVertical(v.maximum);
    const Prview::Place view = w.PlaceOf(u"View");
    EXPECT_EQ(view.top + view.height, h.visible ? h.top : back.height);
    const QImage window = w.GrabWindow();
    ASSERT_FALSE(window.isNull());
    // The sheet's bottom edge lies a margin of 6 pixels above the scroll bar
    // (or the status line).
    const int edge = back.top + (h.visible ? h.top : back.height) - 7;
    EXPECT_LT(qGray(window.pixel(view.left + view.width / 2, edge)), 40) << size.width();
    EXPECT_EQ(window.pixel(view.left + view.width / 2, edge + 1) & 0xFFFFFF, 0x808080u);
    w.ScrollVertical(0);
  }
}

TEST_F(PrviewTest, RightToLeftPutsTheScrollBarLeftAndStartsAtTheRight) {
  Window().SetRightToLeft(true);
  StartJob(2);
  Prview& w = Window();
  w.ResizeWindow(600, 500);
  const Prview::ScrollState v = w.VScroll();
  const Prview::ScrollState h = w.HScroll();
  ASSERT_TRUE(v.visible);
  ASSERT_TRUE(h.visible);
  EXPECT_EQ(v.left, 0);
  EXPECT_EQ(h.left, v.width);
  // The view's right edge meets the page area's right edge at first.
  const Prview::Place view = w.PlaceOf(u"View");
  EXPECT_EQ(view.left + view.width, w.PlaceOf(u"Back").width);
  Window().SetRightToLeft(false);
}

TEST_F(PrviewTest, ScrollingMovesTheView) {
  StartJob(1);
  Prview& w = Window();
  w.ResizeWindow(700, 500);
  const Prview::ScrollState v = w.VScroll();
  ASSERT_TRUE(v.visible);
  // The view is the sheet with its margins; the scroll bar covers what does
  // not fit beside the horizontal scroll bar.
  const Prview::Place view = w.PlaceOf(u"View");
  const Prview::ScrollState h = w.HScroll();
  EXPECT_EQ(view.height, 1146 + 14);
  EXPECT_EQ(v.maximum, view.height - (h.visible ? h.top : w.PlaceOf(u"Back").height));
  EXPECT_EQ(v.small_change, 10);
  w.ScrollVertical(100);
  EXPECT_EQ(w.PlaceOf(u"View").top, -100);
  if (h.visible) {
    w.ScrollHorizontal(40);
    EXPECT_EQ(w.PlaceOf(u"View").left, -40);
  }
}

TEST_F(PrviewTest, ResizeAtFullSizeLaysOutWithoutRepaintingButFitRepaints) {
  StartJob(1);
  Prview& w = Window();
  // A mark on the surface survives anything but a repaint.
  auto* surface =
      dynamic_cast<platform::qt::RasterDeviceContext*>(PreviewState().PreviewSurface->memory_dc());
  ASSERT_NE(surface, nullptr);
  surface->FillRect(platform::Rect{500, 500, 510, 510}, platform::Brush::Solid(0x0000FF));
  w.ResizeWindow(700, 500);
  EXPECT_EQ(w.WindowHeightPx(), 500);
  EXPECT_EQ(surface->PixelAt(505, 505), 0x0000FFu);
  ASSERT_TRUE(w.ClickButton(u"Zoomout"));
  ASSERT_TRUE(w.ClickButton(u"Zoomout"));
  surface =
      dynamic_cast<platform::qt::RasterDeviceContext*>(PreviewState().PreviewSurface->memory_dc());
  ASSERT_NE(surface, nullptr);
  surface->FillRect(platform::Rect{100, 100, 110, 110}, platform::Brush::Solid(0x0000FF));
  w.ResizeWindow(720, 520);
  EXPECT_DOUBLE_EQ(PreviewState().PreviewZoom, FitZoom(1));
  surface =
      dynamic_cast<platform::qt::RasterDeviceContext*>(PreviewState().PreviewSurface->memory_dc());
  ASSERT_NE(surface, nullptr);
  EXPECT_NE(surface->PixelAt(105, 105), 0x0000FFu);
}

TEST_F(PrviewTest, KeysAndTheWheelPageZoomAndClose) {
  StartJob(4, 3);
  Prview& w = Window();
  w.ResizeWindow(800, 600);
  EXPECT_EQ(w.StatusText(), u"Page 3 of 6");
  EXPECT_EQ(w.ZoomText(), u"100 %");
  w.PressKey(Qt::Key_PageDown);
  EXPECT_EQ(PreviewState().CurrentPage, 1);
  EXPECT_EQ(w.PageListText(), u"4");
  EXPECT_EQ(w.StatusText(), u"Page 4 of 6");
  w.PressKey(Qt::Key_End, true);
  EXPECT_EQ(PreviewState().CurrentPage, 3);
  EXPECT_FALSE(Enabled(u"Down"));
  w.PressKey(Qt::Key_PageUp);
  EXPECT_EQ(PreviewState().CurrentPage, 2);
  w.PressKey(Qt::Key_Home, true);
  EXPECT_EQ(PreviewState().CurrentPage, 0);
  // End and Home scroll within the page.
  w.PressKey(Qt::Key_End);
  EXPECT_EQ(w.VScroll().value, w.VScroll().maximum);
  w.PressKey(Qt::Key_Home);
  EXPECT_EQ(w.VScroll().value, 0);
  // Minus and plus change the zoom as the buttons do.
  w.PressKey(Qt::Key_Minus);
  EXPECT_EQ(PreviewState().ZoomMode, 1);
  EXPECT_EQ(w.ZoomText(), u"75 %");
  w.PressKey(Qt::Key_Plus);
  EXPECT_EQ(PreviewState().ZoomMode, 2);

  // The wheel scrolls the page; at its end the next notch turns the page.
  w.TurnWheel(-120);
  EXPECT_GT(w.VScroll().value, 0);
  EXPECT_EQ(PreviewState().CurrentPage, 0);
  w.ScrollVertical(w.VScroll().maximum);
  w.TurnWheel(-120);
  EXPECT_EQ(PreviewState().CurrentPage, 1);
  EXPECT_EQ(w.VScroll().value, 0);
  // Back up: at the top the page before shows from its bottom.
  w.TurnWheel(120);
  EXPECT_EQ(PreviewState().CurrentPage, 0);
  EXPECT_EQ(w.VScroll().value, w.VScroll().maximum);
  // Ctrl and the wheel zoom.
  w.TurnWheel(-120, true);
  EXPECT_EQ(PreviewState().ZoomMode, 1);
  w.TurnWheel(-120, true);
  EXPECT_EQ(PreviewState().ZoomMode, 0);
  // Fitted, every notch turns a page.
  w.TurnWheel(-120);
  EXPECT_EQ(PreviewState().CurrentPage, 1);

  // A page number typed into the page box shows that page; one that is not
  // in the document changes nothing.
  ASSERT_TRUE(w.TypePageNumber(u"5"));
  EXPECT_EQ(PreviewState().CurrentPage, 2);
  ASSERT_TRUE(w.TypePageNumber(u"6"));
  EXPECT_EQ(PreviewState().CurrentPage, 3);
  ASSERT_TRUE(w.TypePageNumber(u"9"));
  EXPECT_EQ(PreviewState().CurrentPage, 3);
  EXPECT_EQ(w.PageListText(), u"6");

  // Esc closes the preview.
  w.PressKey(Qt::Key_Escape);
  EXPECT_FALSE(w.IsLoaded());
  EXPECT_EQ(Module().Store.PageCount(), 0);
}

TEST_F(PrviewTest, FitWidthFillsTheWidthAndZoomsBackToTheLevels) {
  StartJob(2);
  Prview& w = Window();
  w.ResizeWindow(900, 600);
  ASSERT_TRUE(w.ClickButton(u"FitWidth"));
  EXPECT_EQ(PreviewState().ZoomMode, kZoomFitWidth);
  EXPECT_FALSE(Enabled(u"FitWidth"));
  const Prview::Place back = w.PlaceOf(u"Back");
  const Prview::ScrollState v = w.VScroll();
  ASSERT_TRUE(v.visible);
  EXPECT_FALSE(w.HScroll().visible);
  // The sheet and its margins take the width beside the scroll bar.
  EXPECT_EQ(w.PlaceOf(u"View").width, back.width - v.width);
  EXPECT_GT(PreviewState().PreviewZoom, 1.0);
  EXPECT_FALSE(Enabled(u"Zoomin"));  // wider than full size already
  ASSERT_TRUE(w.ClickButton(u"Zoomout"));
  EXPECT_EQ(PreviewState().ZoomMode, 2);
  ASSERT_TRUE(w.ClickButton(u"FitWidth"));
  w.ResizeWindow(600, 600);  // follows the window
  EXPECT_LT(PreviewState().PreviewZoom, 0.75);
  ASSERT_TRUE(w.ClickButton(u"Zoomin"));
  EXPECT_EQ(PreviewState().ZoomMode, 1);
}

TEST_F(PrviewTest, ThumbnailStripShowsEveryPageAndPagesOnClick) {
  StartJob(5);
  Prview& w = Window();
  EXPECT_FALSE(Control(u"Strip").visible);
  const int back_width = w.PlaceOf(u"Back").width;
  ASSERT_TRUE(w.ClickButton(u"Thumbs"));
  EXPECT_TRUE(Control(u"Strip").visible);
  EXPECT_LT(w.PlaceOf(u"Back").width, back_width);
  EXPECT_EQ(w.PlaceOf(u"Back").left, w.PlaceOf(u"Strip").width);
  ASSERT_EQ(w.ThumbnailCount(), 5);
  for (int i = 0; i < 20 && !w.ThumbnailPainted(4); ++i) QCoreApplication::processEvents();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(w.ThumbnailPainted(i)) << i;
  ASSERT_TRUE(w.ClickThumbnail(3));
  EXPECT_EQ(PreviewState().CurrentPage, 3);
  EXPECT_EQ(w.PageListText(), u"4");
  EXPECT_EQ(w.StatusText(), u"Page 4 of 5");
  ASSERT_TRUE(w.ClickButton(u"Thumbs"));
  EXPECT_FALSE(Control(u"Strip").visible);
  EXPECT_EQ(w.PlaceOf(u"Back").width, back_width);
}

TEST_F(PrviewTest, ALongDocumentPaintsOnlyTheThumbnailsInView) {
  StartJob(60);
  Prview& w = Window();
  ASSERT_TRUE(w.ClickButton(u"Thumbs"));
  for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(w.ThumbnailPainted(0));
  EXPECT_FALSE(w.ThumbnailPainted(59));
  // Going to the last page brings its thumbnail into view and paints it.
  w.PressKey(Qt::Key_End, true);
  for (int i = 0; i < 50 && !w.ThumbnailPainted(59); ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(w.ThumbnailPainted(59));
  EXPECT_EQ(w.StatusText(), u"Page 60 of 60");
}

TEST_F(PrviewTest, PrintButtonVisibilityFollowsTheSetting) {
  Module().Mirror.PrevPrintVisible = false;
  StartJob(1);
  EXPECT_FALSE(Control(u"Printbt").visible);
  EXPECT_FALSE(Window().ClickButton(u"Printbt"));
}

TEST_F(PrviewTest, PrintFromThePreviewHidesPrintsAndEmptiesTheStore) {
  StartJob(2);
  platform::testing::TestPrinter& printer = printers_.printer();
  int yields_with_document = 0;
  bool visible_while_printing = false;
  ui_.ui().OnEveryYield([&](int) {
    if (printer.DocumentOpen()) {
      ++yields_with_document;
      visible_while_printing |= Window().IsVisible();
    }
  });
  ASSERT_TRUE(Window().ClickButton(u"Printbt"));
  ui_.ui().OnEveryYield(nullptr);
  ASSERT_EQ(printer.documents().size(), 1u);
  EXPECT_EQ(printer.documents()[0].pages.size(), 2u);
  EXPECT_TRUE(printer.documents()[0].ended);
  EXPECT_GT(yields_with_document, 0);
  EXPECT_FALSE(visible_while_printing);
  EXPECT_EQ(Module().Store.PageCount(), 0);
  EXPECT_EQ(Module().Store.PageItemCount(), 0);
  EXPECT_FALSE(Module().Job.PreviewActive);
  EXPECT_FALSE(PreviewState().PrintFromPreview);
  EXPECT_FALSE(Window().IsLoaded());
}

TEST_F(PrviewTest, PrintingAsksWithTheDialogOverTheDocumentsPages) {
  Module().Mirror.ShowPrinterAlways = true;
  platform::testing::ScriptedPrintDialog dialog;
  platform::testing::ScopedPrintDialog installed(dialog);
  StartJob(4, 3);
  platform::testing::TestPrinter& printer = printers_.printer();

  // Cancelled: nothing printed, the preview stays.
  dialog.ChooseCancel();
  ASSERT_TRUE(Window().ClickButton(u"Printbt"));
  ASSERT_EQ(dialog.shown().size(), 1u);
  EXPECT_EQ(dialog.shown()[0].min_page, 3);
  EXPECT_EQ(dialog.shown()[0].max_page, 6);
  EXPECT_EQ(dialog.shown()[0].from_page, 3);
  EXPECT_EQ(dialog.shown()[0].to_page, 6);
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_TRUE(printer.documents().empty());

  // Pages 4 and 5 chosen: those two are printed. Ctrl+P is the print button.
  dialog.ChooseOk([](platform::PrintDialogSettings& s) {
    s.from_page = 4;
    s.to_page = 5;
  });
  Window().PressKey(Qt::Key_P, true);
  EXPECT_EQ(dialog.shown().size(), 2u);
  ASSERT_EQ(printer.documents().size(), 1u);
  EXPECT_EQ(printer.documents()[0].pages.size(), 2u);
  EXPECT_FALSE(Window().IsLoaded());
}

TEST_F(PrviewTest, CloseEmptiesTheStoreWithoutPrintingAndIsHarmlessAgain) {
  StartJob(3);
  Prview& w = Window();
  ASSERT_TRUE(w.ClickButton(u"Down"));
  ASSERT_TRUE(w.ClickButton(u"Closebtn"));
  EXPECT_FALSE(w.IsLoaded());
  EXPECT_FALSE(w.IsVisible());
  EXPECT_EQ(Module().Store.PageCount(), 0);
  EXPECT_FALSE(Module().Job.PreviewActive);
  EXPECT_EQ(PreviewState().CurrentPage, 0);
  EXPECT_FALSE(PreviewState().SurfaceReady);
  EXPECT_EQ(printers_.printer().documents().size(), 0u);
  // Idle: nothing to close, nothing happens.
  Module().Store.AppendText();
  w.Finir();
  EXPECT_EQ(Module().Store.PageItemCount(), 1);
  EXPECT_FALSE(w.IsLoaded());
}

}  // namespace
}  // namespace newprev
