#include "NewPrev/preview/page_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "NewPrev/preview/preview_state.h"
#include "NewPrev/state.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_device_context.h"
#include "platform/testing/recording_device_context.h"
#include "tests/NewPrev/preview/preview_fixture.h"

namespace newprev {
namespace {

using platform::testing::RecordingDeviceContext;
using testing::AddDecoration;
using testing::AddLine;
using testing::AddShape;
using testing::AddText;

// The window as the painter sees it; the surface is a recorder, or a raster
// image when `raster` is set.
class FakeWindow : public PreviewPaintTarget {
 public:
  platform::DeviceContext& ViewDc() override { return view; }
  MemoryDcFactory SurfaceFactory() override {
    return [this](const platform::DeviceContext& compatible, int32_t w, int32_t h,
                  bool) -> std::unique_ptr<platform::DeviceContext> {
      if (raster) {
        return std::make_unique<platform::qt::RasterDeviceContext>(w, h,
                                                                   compatible.PixelsPerInchY());
      }
      auto dc = std::make_unique<RecordingDeviceContext>(compatible.PixelsPerInchY(), w, h);
      dc->set_log_extents(false);
      surface = dc.get();
      ++surfaces_made;
      return dc;
    };
  }
  bool RightToLeft() const override { return right_to_left; }
  void HoldPicture(const std::shared_ptr<platform::Picture>& picture) override {
    held = picture;
    ++pictures_held;
  }

  RecordingDeviceContext view{96, 800, 600};
  RecordingDeviceContext* surface = nullptr;
  bool raster = false;
  bool right_to_left = false;
  int surfaces_made = 0;
  std::shared_ptr<platform::Picture> held;
  int pictures_held = 0;
};

class PagePainterTest : public ::testing::Test {
 protected:
  PagePainterTest() {
    module_.Replay.BlankLine = MakeBlankLine();
    module_.Geometry.TwipsPerPixel = 14.7;
    values_.SurfaceWidth = 600;
    values_.SurfaceHeight = 800;
    values_.ZoomMode = 2;
    values_.PreviewZoom = 1.0;
  }

  PageStore& store() { return module_.Store; }
  platform::Status Paint() { return PrintPage(values_, window_, module_); }
  RecordingDeviceContext& surface() { return *window_.surface; }

  // Whether a text-out was clipped to `rect` ("(l, t, r, b)").
  bool TextOutClippedTo(const std::string& rect) const {
    for (const std::string& line : window_.surface->LinesStartingWith("TextOut(")) {
      if (line.find("clip=" + rect) != std::string::npos) return true;
    }
    return false;
  }
  // Whether a frame was painted on `rect` ("(l, t, r, b)"): four one-pixel
  // bands around the box, each a clipped text-out whose line contains
  // `colours`.
  bool FramedOn(const std::string& rect, const std::string& colours = "") const {
    int l = 0, t = 0, r = 0, b = 0;
    if (std::sscanf(rect.c_str(), "(%d, %d, %d, %d)", &l, &t, &r, &b) != 4) return false;
    const auto band = [&](int bl, int bt, int br, int bb) {
      return TextOutClippedTo("(" + std::to_string(bl) + ", " + std::to_string(bt) + ", " +
                              std::to_string(br) + ", " + std::to_string(bb) + ") " + colours);
    };
    return band(l, t, r, t + 1) && band(l, b - 1, r, b) && band(l, t + 1, l + 1, b - 1) &&
           band(r - 1, t + 1, r, b - 1);
  }
  // How often `caption` was drawn (as the printer lays it out).
  int TextOutsOf(const std::string& caption) const {
    return static_cast<int>(
        window_.surface->LinesStartingWith("DrawTextScaled(\"" + caption + "\"").size());
  }
  // The lines the captions were laid out in, in order.
  std::vector<std::string> LaidOutLines() const {
    return window_.surface->LinesStartingWith("  line ");
  }

  PrintModule module_;
  PreviewValues values_;
  FakeWindow window_;
};

struct HeightCase {
  const char* name;
  double zoom;
  int16_t height_tag;
  int32_t page_left, page_top;
  const char* frame_rect;  // the framed box's outer rectangle (L - 1, T - 2, L + W, T + H - 1)
};
// Names the case in test listings (its fields include pointers).
void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }

class PainterHeights : public PagePainterTest, public ::testing::WithParamInterface<HeightCase> {};

// A box of 147, 294, 1470 x 294 twips: 10, 20, 100 x 20 layout pixels at scale 1.
TEST_P(PainterHeights, TextBoxesAreScaledShiftedAndMadeTaller) {
  const HeightCase& c = GetParam();
  AddText(store(), 147, 294, 1470, 294, u"Label").HeightTag = c.height_tag;
  ASSERT_TRUE(store().ClosePage().ok());
  values_.PreviewZoom = c.zoom;
  values_.PageLeft = c.page_left;
  values_.PageTop = c.page_top;
  ASSERT_TRUE(Paint().ok());
  EXPECT_TRUE(FramedOn(c.frame_rect)) << surface().Text();
}

INSTANTIATE_TEST_SUITE_P(Heights, PainterHeights,
                         ::testing::Values(
                             // 20 x 1.09 = 21.8 -> 22 pixels high.
                             HeightCase{"full_label", 1.0, 100, 0, 0, "(9, 18, 110, 41)"},
                             HeightCase{"full_cell", 1.0, 0, 0, 0, "(9, 18, 110, 41)"},
                             // 15 x 1.07 = 16.05 -> 16 for a label; 15 x 1.09 = 16.35 -> 16 for a
                             // grid cell; the left edge 7.5 rounds to 8.
                             HeightCase{"three_quarter_label", 0.75, 100, 0, 0, "(7, 13, 83, 30)"},
                             HeightCase{"three_quarter_cell", 0.75, 0, 0, 0, "(7, 13, 83, 30)"},
                             // Fit scales use 1.09 and the sheet's place: 10 x 1.09 = 10.9 -> 11.
                             HeightCase{"fit_label_on_sheet", 0.5, 100, 8, 6, "(12, 14, 63, 26)"}),
                         [](const ::testing::TestParamInfo<HeightCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PagePainterTest, TextIsLaidOutWithThePrintersFontAndDrawnAtTheZoom) {
  TextItem& t = AddText(store(), 147, 294, 1470, 294, u"Bold");
  t.Bold = true;
  t.Weight = 700;
  t.Italic = true;
  t.ForeColor = 0x0000FF;
  t.BackColor = 0x00FFFF;
  t.FrameColor = 0x00C000;
  ASSERT_TRUE(store().ClosePage().ok());
  values_.PreviewZoom = 0.75;
  ASSERT_TRUE(Paint().ok());
  // 10 points on the 600 dpi printer: 83 pixels; a printer pixel (2.4 twips)
  // is 2.4 / 14.7 x 0.75 surface pixels.
  EXPECT_TRUE(surface().Contains("SelectFont(\"Arial\" h=-83 w=700 italic)")) << surface().Text();
  const auto drawn = surface().LinesStartingWith("DrawTextScaled(\"Bold\"");
  ASSERT_EQ(drawn.size(), 1u) << surface().Text();
  EXPECT_NE(drawn[0].find("scale=0.1224"), std::string::npos) << drawn[0];
  // The frame in the item's frame colour, the box in its background, the text in its colour.
  EXPECT_TRUE(FramedOn("(7, 13, 83, 30)", "color=#FF0000 back=#00C000")) << surface().Text();
  EXPECT_TRUE(TextOutClippedTo("(8, 14, 82, 29) color=#FF0000 back=#FFFF00")) << surface().Text();
  EXPECT_EQ(TextOutsOf("Bold"), 1);
  EXPECT_EQ(module_.Replay.FrameColor, 0x00C000);
}

// A long wrapped text box breaks at the same words at every zoom: the words
// the printer breaks at, whatever whole font size the zoom would round to.
TEST_F(PagePainterTest, WrappedCaptionBreaksAtTheSameWordsAtEveryZoom) {
  std::u16string text;
  for (int i = 0; i < 12; ++i)
    text += u"Claims for damaged goods must reach us within eight days. ";
  TextItem& t = AddText(store(), 603, 900, 5400, 4000, text);
  t.WordWrap = true;
  t.FontSize = 9;
  t.HeightTag = 100;
  ASSERT_TRUE(store().ClosePage().ok());
  std::vector<std::string> first;
  for (double zoom : {1.0, 0.75, 0.62, 0.41}) {
    values_.PreviewZoom = zoom;
    values_.SurfaceReady = false;
    ASSERT_TRUE(Paint().ok());
    const std::vector<std::string> lines = LaidOutLines();
    ASSERT_GT(lines.size(), 5u) << zoom;
    if (first.empty()) {
      first = lines;
    } else {
      EXPECT_EQ(lines, first) << zoom;
    }
  }
}

TEST_F(PagePainterTest, SheetDarkEdgeAndSkippedHeaderBand) {
  AddText(store(), 147, 1470, 2940, 294, u"Body");
  AddDecoration(store(), 1);
  ASSERT_TRUE(store().ClosePage().ok());
  store().AppendText().Caption = u"after";  // appended after the close: on no page
  values_.PageLeft = 8;
  values_.PageTop = 6;
  values_.PreviewZoom = 0.5;
  ASSERT_TRUE(Paint().ok());

  const auto fills = surface().LinesStartingWith("FillRect(");
  ASSERT_EQ(fills.size(), 4u) << surface().Text();
  EXPECT_EQ(fills[0], "FillRect(0, 0, 600, 800) brush=solid #FFFFFF");  // a fresh surface
  EXPECT_EQ(fills[1], "FillRect(0, 0, 600, 800) brush=solid #FFFFFF");  // the whole surface
  // The edge: one pixel left, two above, two right and below the 300 x 400 sheet.
  EXPECT_EQ(fills[2], "FillRect(7, 4, 310, 408) brush=solid #000000");
  EXPECT_EQ(fills[3], "FillRect(8, 6, 308, 406) brush=solid #FFFFFF");
  EXPECT_EQ(TextOutsOf("Body"), 1);
  EXPECT_EQ(TextOutsOf("Title"), 1);
  EXPECT_EQ(TextOutsOf("Page 1"), 1);
  EXPECT_EQ(TextOutsOf("after"), 0);
  // Framed body: fill, caption, the frame's four sides; unframed title and
  // footer: fill, caption. The blank header band would add a fill and an
  // empty caption.
  EXPECT_EQ(surface().Count("TextOut("), 6 + 2 + 2) << surface().Text();
}

TEST_F(PagePainterTest, PageOfOnlyDecorationDrawsTitleAndFooter) {
  AddDecoration(store(), 1);
  ASSERT_TRUE(store().ClosePage().ok());
  ASSERT_TRUE(Paint().ok());
  EXPECT_EQ(TextOutsOf("Title"), 1);
  EXPECT_EQ(TextOutsOf("Page 1"), 1);
  EXPECT_EQ(surface().Count("TextOut("), 2 + 2) << surface().Text();
}

TEST_F(PagePainterTest, LinesShapesAndPicturesAreScaledFromLayoutPixels) {
  AddLine(store(), 10, 20, 10, 50, 2, 0x0000FF);
  AddLine(store(), 10, 20, 30, 40, 2, 0x0000FF);
  ShapeItem& s = AddShape(store(), 40, 60, 40, 20, 3);
  s.FillStyle = 6;
  s.FillColor = 0x00FF00;
  s.BorderWidth = 4;
  const auto picture = platform::Picture::Make(30, 20);
  const int16_t index = *store().AddPictureObject(testing::HeldPicture::Make(picture));
  for (float left : {100.0f, 200.0f}) {
    PictureItem& q = store().AppendPicture();
    q.Picture = index;
    q.Left = left;
    q.Top = 10;
  }
  AddDecoration(store(), 1);
  ASSERT_TRUE(store().ClosePage().ok());
  values_.PreviewZoom = 0.5;
  values_.PageLeft = 8;
  values_.PageTop = 6;
  ASSERT_TRUE(Paint().ok());
  // (13, 16) to (13, 31), one pixel wide.
  EXPECT_TRUE(TextOutClippedTo("(12, 15, 13, 31) color=#000000 back=#FF0000")) << surface().Text();
  EXPECT_TRUE(surface().Contains("LineTo(23, 26) pen=solid 1 #FF0000")) << surface().Text();
  // A 20 x 10 circle at (28, 36): centred horizontally, pen 2 wide, cross hatch.
  EXPECT_TRUE(
      surface().Contains("Ellipse(33, 36, 43, 47) pen=solid 2 #000000 brush=hatch cross #00FF00"))
      << surface().Text();
  // Both pictures of the one handle, each at its place: 30 x 0.5 x 16 / 15.9 = 15.1 -> 15.
  EXPECT_TRUE(
      surface().Contains("StretchBlt((58, 11, 73, 21), picture 30x20, (0, 0, 30, 20), srccopy)"))
      << surface().Text();
  EXPECT_TRUE(
      surface().Contains("StretchBlt((108, 11, 123, 21), picture 30x20, (0, 0, 30, 20), srccopy)"))
      << surface().Text();
  EXPECT_EQ(window_.pictures_held, 2);
  EXPECT_EQ(window_.held, picture);
}

TEST_F(PagePainterTest, TextAfterAnOpaqueBackedShapeUsesItsOwnBackground) {
  ShapeItem& s = AddShape(store(), 0, 0, 50, 50, 0);
  s.BackStyle = 0;
  s.BackColor = 0x0000FF;
  s.FillStyle = 2;
  AddText(store(), 147, 294, 1470, 294, u"After").BackColor = 0xFFFFFF;
  ASSERT_TRUE(store().ClosePage().ok());
  ASSERT_TRUE(Paint().ok());
  EXPECT_TRUE(TextOutClippedTo("(10, 19, 109, 40) color=#000000 back=#FFFFFF")) << surface().Text();
}

TEST_F(PagePainterTest, TwoPagesSideBySideAndTheLastPageAlone) {
  for (int16_t page = 1; page <= 3; ++page) {
    AddText(store(), 147, 294, 1470, 294, u"P" + std::u16string(1, u'0' + page));
    ASSERT_TRUE(store().ClosePage().ok());
  }
  values_.ZoomMode = 0;
  values_.TwoPages = true;
  values_.PreviewZoom = 0.5;
  values_.PageLeft = 8;
  values_.PageTop = 6;
  ASSERT_TRUE(Paint().ok());
  EXPECT_EQ(TextOutsOf("P1"), 1);
  EXPECT_EQ(TextOutsOf("P2"), 1);
  // The second sheet a gap right of the first: 8 + 300 + 16.
  EXPECT_TRUE(surface().Contains("FillRect(324, 6, 624, 406) brush=solid #FFFFFF"))
      << surface().Text();

  values_.CurrentPage = 2;
  values_.PageLeft = 8;
  surface().ClearLog();
  ASSERT_TRUE(Paint().ok());
  EXPECT_EQ(TextOutsOf("P3"), 1);
  EXPECT_EQ(surface().Count("FillRect("), 3) << surface().Text();  // clear, edge, one sheet
  EXPECT_EQ(window_.surfaces_made, 1);  // the surface is reused across repaints
}

TEST_F(PagePainterTest, RightToLeftFitPutsTheFirstPageOnTheRight) {
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(store().ClosePage().ok());
  window_.right_to_left = true;
  values_.ZoomMode = 0;
  values_.TwoPages = true;
  values_.PreviewZoom = 0.5;
  ASSERT_TRUE(Paint().ok());
  // The first page a sheet and a gap to the right, the second at the left.
  EXPECT_TRUE(surface().Contains("FillRect(316, 0, 616, 400) brush=solid #FFFFFF"))
      << surface().Text();
  EXPECT_TRUE(surface().Contains("FillRect(0, 0, 300, 400) brush=solid #FFFFFF"))
      << surface().Text();
}

TEST_F(PagePainterTest, RichTextPageZoomsWithItsOtherItems) {
  AddText(store(), 147, 294, 1470, 294, u"Before");
  store().AppendRichText().Bottom = 15000;
  ASSERT_TRUE(store().ClosePage().ok());
  values_.PreviewZoom = 0.5;
  values_.PageLeft = 8;
  values_.PageTop = 6;
  ASSERT_TRUE(Paint().ok());
  EXPECT_EQ(values_.PreviewZoom, 0.5);
  const std::string log = surface().Text();
  // The sheet at half size at its place, and the item before the slice drawn
  // on it, not covered by it.
  const size_t sheet = log.rfind("FillRect(8, 6, 308, 406) brush=solid #FFFFFF");
  ASSERT_NE(sheet, std::string::npos) << log;
  const size_t before = log.find("\"Before\"");
  ASSERT_NE(before, std::string::npos) << log;
  EXPECT_GT(before, sheet);
  EXPECT_EQ(log.find("FillRect(8, 6, 308, 406)", sheet + 1), std::string::npos) << log;
}

TEST_F(PagePainterTest, BadIndexesEndThePaintWithSubscriptError) {
  EXPECT_EQ(Paint().number(), platform::kErrSubscript);  // no page at all
  AddText(store(), 0, 0, 100, 100, u"x").FontName = 5;
  ASSERT_TRUE(store().ClosePage().ok());
  EXPECT_EQ(Paint().number(), platform::kErrSubscript);
}

// A page painted on a raster surface and written to PNG: what a person sees.
TEST_F(PagePainterTest, RenderedPageShowsSheetEdgeAndTextInsideItsBoxes) {
  platform::qt::EnsureApplication();
  window_.raster = true;
  TextItem& a = AddText(store(), 1470, 1470, 4410, 588, u"HELLO");
  a.FontSize = 18;
  TextItem& b = AddText(store(), 1470, 2940, 4410, 588, u"WORLD");
  b.FontSize = 18;
  b.Frame = 0;
  AddLine(store(), 100, 300, 400, 300, 2, 0);
  AddDecoration(store(), 1);
  ASSERT_TRUE(store().ClosePage().ok());
  values_.PageLeft = 8;
  values_.PageTop = 6;
  values_.PreviewZoom = 0.75;
  ASSERT_TRUE(Paint().ok());
  auto* raster =
      dynamic_cast<platform::qt::RasterDeviceContext*>(values_.PreviewSurface->memory_dc());
  ASSERT_NE(raster, nullptr);
  const std::filesystem::path png =
      std::filesystem::temp_directory_path() / "pagora_preview_page_test.png";
  ASSERT_TRUE(raster->SavePng(png.u16string()).ok());
  QImage image(QString::fromStdString(png.string()));
  ASSERT_FALSE(image.isNull());
  auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 100; };

  // The sheet is 450 x 600 at (8, 6); its edge is black to the left, above,
  // right and below; the surface around it is white.
  EXPECT_TRUE(dark(7, 300));
  EXPECT_TRUE(dark(200, 4));
  EXPECT_TRUE(dark(459, 300));
  EXPECT_TRUE(dark(200, 607));
  EXPECT_FALSE(dark(8, 300));
  EXPECT_FALSE(dark(470, 300));
  EXPECT_FALSE(dark(200, 620));

  // Dark text pixels inside each box (75, 75, 225 x 30 and 75, 150, 225 x 30
  // on the sheet) and none between the boxes.
  auto dark_in = [&](int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) n += dark(x, y) ? 1 : 0;
    }
    return n;
  };
  EXPECT_GT(dark_in(8 + 78, 6 + 76, 8 + 297, 6 + 100), 30);
  EXPECT_GT(dark_in(8 + 78, 6 + 151, 8 + 297, 6 + 175), 30);
  EXPECT_EQ(dark_in(8 + 100, 6 + 115, 8 + 250, 6 + 140), 0);
  // The horizontal line at y = 300 x 0.75 + 6, growing upward.
  EXPECT_TRUE(dark(8 + 150, 6 + 224));
  if (::testing::Test::HasFailure()) return;  // keep the picture to look at
  std::filesystem::remove(png);
}

// The last rows of a grid at three-quarter size: the boxes are drawn shorter
// than the printer's, whose caption clip then reaches below the background;
// still the line between the rows and the grid's bottom line are whole.
TEST_F(PagePainterTest, FramedGridRowsAreClosedAtThreeQuarterSize) {
  platform::qt::EnsureApplication();
  window_.raster = true;
  const int32_t tops[] = {14656, 14862};
  const int32_t lefts[] = {608, 1975};
  const int32_t widths[] = {1367, 1176};
  for (int32_t top : tops) {
    for (int c = 0; c < 2; ++c) {
      AddText(store(), lefts[c], top, widths[c], 206, u"No. 10471").FontSize = 8.25;
    }
  }
  ASSERT_TRUE(store().ClosePage().ok());
  values_.PageLeft = 8;
  values_.PageTop = 6;
  values_.PreviewZoom = 0.75;
  ASSERT_TRUE(Paint().ok());
  auto* raster =
      dynamic_cast<platform::qt::RasterDeviceContext*>(values_.PreviewSurface->memory_dc());
  ASSERT_NE(raster, nullptr);
  const std::filesystem::path png =
      std::filesystem::temp_directory_path() / "pagora_preview_grid_test.png";
  ASSERT_TRUE(raster->SavePng(png.u16string()).ok());
  QImage image(QString::fromStdString(png.string()));
  ASSERT_FALSE(image.isNull());
  auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 100; };

  // A box's frame is painted on (L - 1, T - 2, L + W, T + H - 1) of the
  // surface, its height made taller by 1.09.
  const auto at = [&](double twips, double offset) {
    return static_cast<int>(std::nearbyint(twips / 14.7 * 0.75 + offset));
  };
  const int height = static_cast<int>(std::nearbyint(206 / 14.7 * 0.75 * 1.09));
  const int left = at(lefts[0], 8);
  const int right = at(lefts[1], 8) + at(widths[1], 0);
  const int lines[] = {at(tops[1], 6) - 2, at(tops[1], 6) + height - 2};
  for (int y : lines) {
    int gaps = 0;
    for (int x = left; x < right; ++x) gaps += dark(x, y) ? 0 : 1;
    EXPECT_EQ(gaps, 0) << "line at y " << y;
  }
  if (::testing::Test::HasFailure()) return;  // keep the picture to look at
  std::filesystem::remove(png);
}

}  // namespace
}  // namespace newprev
