#include "NewPrev/preview/prview.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "NewPrev/preview/preview_state.h"
#include "NewPrev/state.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_device_context.h"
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
  EXPECT_DOUBLE_EQ(PreviewState().PreviewZoom, (w.WindowHeightPx() - 80.0) / 1146);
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

TEST_F(PrviewTest, TwoPagesInFitMode) {
  StartJob(4);
  Prview& w = Window();
  ASSERT_TRUE(w.ClickButton(u"Zoomout"));
  ASSERT_TRUE(w.ClickButton(u"Zoomout"));
  ASSERT_TRUE(w.ClickButton(u"TPages"));
  EXPECT_TRUE(PreviewState().TwoPages);
  EXPECT_EQ(CaptionOf(u"TPages"), u"One Page");
  EXPECT_DOUBLE_EQ(PreviewState().PreviewZoom,
                   ((w.WindowWidthPx() - 80.0) / 2) / PreviewState().SurfaceWidth);
  // Pairs advance by two while another pair follows, then by one.
  ASSERT_TRUE(w.ClickButton(u"Down"));
  EXPECT_EQ(PreviewState().CurrentPage, 2);
  ASSERT_TRUE(w.ClickButton(u"Down"));
  EXPECT_EQ(PreviewState().CurrentPage, 3);
  ASSERT_TRUE(w.ClickButton(u"Up"));
  EXPECT_EQ(PreviewState().CurrentPage, 1);
  ASSERT_TRUE(w.ChoosePage(0));
  // A click on the right-hand page zooms that page to three-quarter size.
  w.ClickView(500);
  EXPECT_EQ(PreviewState().CurrentPage, 1);
  EXPECT_EQ(PreviewState().ZoomMode, 1);
  EXPECT_TRUE(PreviewState().TwoPages);            // kept for the next fit
  ASSERT_TRUE(w.ClickButton(u"TPages") == false);  // disabled outside fit mode
}

TEST_F(PrviewTest, ViewShowsTheSheetWithItsEdgeAndText) {
  StartJob(1);
  Prview& w = Window();
  ASSERT_TRUE(w.ClickButton(u"Zoomout"));
  ASSERT_TRUE(w.ClickButton(u"Zoomout"));  // fit: the sheet at (8, 6)
  const QImage view = w.GrabView();
  ASSERT_EQ(view.width(), 1071);
  auto dark = [&](int x, int y) { return qGray(view.pixel(x, y)) < 100; };
  EXPECT_TRUE(dark(7, 100));
  EXPECT_TRUE(dark(100, 5));
  EXPECT_FALSE(dark(8, 100));
  EXPECT_FALSE(dark(100, 6));
  // The body text inside its box: 100, 100 layout pixels from the corner.
  const double z = PreviewState().PreviewZoom;
  int text_pixels = 0;
  for (int y = 6 + static_cast<int>(100 * z); y < 6 + static_cast<int>(140 * z); ++y) {
    for (int x = 8 + static_cast<int>(100 * z); x < 8 + static_cast<int>(400 * z); ++x) {
      text_pixels += dark(x, y) ? 1 : 0;
    }
  }
  EXPECT_GT(text_pixels, 10);
  const QImage window = w.GrabWindow();
  EXPECT_EQ(window.width(), w.ScaleWidthPx());
}

TEST_F(PrviewTest, ScrollingMovesTheView) {
  StartJob(1);
  Prview& w = Window();
  const Prview::ScrollState v = w.VScroll();
  ASSERT_TRUE(v.visible);
  EXPECT_EQ(v.maximum, 1146 - 290);
  EXPECT_EQ(v.small_change, 10);
  w.ScrollVertical(100);
  EXPECT_EQ(w.PlaceOf(u"View").top, -100);
  if (w.HScroll().visible) {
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
  // On a screen of at least 12000 twips the page area ends 23 pixels short.
  EXPECT_EQ(w.PlaceOf(u"Back").height, 500 - w.PlaceOf(u"Back").top - 23);
  EXPECT_EQ(surface->PixelAt(505, 505), 0x0000FFu);
  ASSERT_TRUE(w.ClickButton(u"Zoomout"));
  ASSERT_TRUE(w.ClickButton(u"Zoomout"));
  surface->FillRect(platform::Rect{500, 500, 510, 510}, platform::Brush::Solid(0x0000FF));
  w.ResizeWindow(720, 520);
  EXPECT_NE(surface->PixelAt(505, 505), 0x0000FFu);
  EXPECT_DOUBLE_EQ(PreviewState().PreviewZoom, (520 - 80.0) / 1146);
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
