// Time to paint one full page of text boxes onto the preview surface at each
// zoom of the preview (full size, three-quarter size, fitted to a window,
// fitted to its width, two pages side by side), and to copy the surface into
// the view.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "NewPrev/preview/page_painter.h"
#include "NewPrev/preview/preview_state.h"
#include "NewPrev/state.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_device_context.h"

namespace {

using newprev::PreviewValues;
using newprev::PrintModule;

class BenchWindow : public newprev::PreviewPaintTarget {
 public:
  platform::DeviceContext& ViewDc() override { return view_; }
  newprev::MemoryDcFactory SurfaceFactory() override {
    return [](const platform::DeviceContext& compatible, int32_t w, int32_t h, bool) {
      return std::make_unique<platform::qt::RasterDeviceContext>(w, h, compatible.PixelsPerInchY());
    };
  }
  bool RightToLeft() const override { return false; }
  void HoldPicture(const std::shared_ptr<platform::Picture>&) override {}

 private:
  platform::qt::RasterDeviceContext view_{1071, 1146};
};

// A4 filled with a grid of framed one-line text boxes (40 rows of 5 columns,
// 20 layout pixels high), a long wrapped text box and the page decoration's
// three items.
void FillPage(PrintModule& module) {
  newprev::PageStore& store = module.Store;
  const int16_t font = *store.AddFontName(u"Arial");
  auto add = [&](int32_t left, int32_t top, int32_t width, int32_t height, std::u16string text) {
    newprev::TextItem& t = store.AppendText();
    t.FontName = font;
    t.FontSize = 9;
    t.Weight = 400;
    t.BackColor = 0xFFFFFF;
    t.Left = left;
    t.Top = top;
    t.Width = width;
    t.Height = height;
    t.Caption = std::move(text);
    t.Frame = 1;
    t.HeightTag = 100;
    t.WordWrap = t.Caption.size() > 40;
  };
  for (int row = 0; row < 40; ++row) {
    for (int col = 0; col < 5; ++col) {
      add(735 + col * 2058, 1470 + row * 294, 2058, 294,
          u"Cell " + std::u16string(1, u'A' + col) + u" row text");
    }
  }
  // A long wrapped text box below the grid: forty lines of terms.
  std::u16string terms;
  for (int i = 0; i < 40; ++i) {
    terms += u"Payment is due within thirty days of the invoice date unless agreed. ";
  }
  add(735, 13400, 10290, 2400, terms);
  add(0, 0, 11900, 600, u"");
  add(1470, 200, 5000, 300, u"Title of the report");
  add(1470, 16000, 3000, 300, u"Page 1");
  (void)store.ClosePage();
}

struct PaintSetup {
  PrintModule module;
  PreviewValues values;
  BenchWindow window;

  PaintSetup(int16_t zoom_mode, double zoom, bool two_pages = false) {
    platform::qt::EnsureApplication();
    module.Replay.BlankLine = newprev::MakeBlankLine();
    module.Geometry.PagePixelWidth = 809;
    module.Geometry.PagePixelHeight = 1146;
    FillPage(module);
    if (two_pages) FillPage(module);
    // One A4 sheet, placed as the window places it.
    values.SurfaceWidth = 809;
    values.SurfaceHeight = 1146;
    values.ZoomMode = zoom_mode;
    values.PreviewZoom = zoom;
    values.TwoPages = two_pages;
    values.PageLeft = 8;
    values.PageTop = 6;
    const newprev::CanvasSize canvas = newprev::CanvasFor(values, zoom, two_pages ? 2 : 1);
    values.CanvasWidth = canvas.width;
    values.CanvasHeight = canvas.height;
  }
};

void Paint(benchmark::State& state, int16_t zoom_mode, double zoom, bool two_pages = false) {
  PaintSetup setup(zoom_mode, zoom, two_pages);
  for (auto _ : state) {
    const int32_t page_left = setup.values.PageLeft;
    platform::Status s = newprev::PrintPage(setup.values, setup.window, setup.module);
    if (!s) state.SkipWithError("paint failed");
    setup.values.PageLeft = page_left;
  }
  state.counters["items"] = static_cast<double>(setup.module.Store.PageItemCount());
}

void BM_PaintPageFullSize(benchmark::State& state) { Paint(state, 2, 1.0); }
void BM_PaintPageThreeQuarter(benchmark::State& state) { Paint(state, 1, 0.75); }
// Fit in the page area of a window filling a 1920 x 1080 screen.
void BM_PaintPageFit(benchmark::State& state) { Paint(state, 0, (1080 - 90 - 14.0) / 1146); }
// Fit to the width of that window: about twice full size.
void BM_PaintPageFitWidth(benchmark::State& state) {
  Paint(state, newprev::kZoomFitWidth, (1920 - 17 - 18.0) / 809);
}
void BM_PaintTwoPagesFit(benchmark::State& state) {
  Paint(state, 0, (1080 - 90 - 14.0) / 1146, true);
}

void BM_CopySurfaceToView(benchmark::State& state) {
  PaintSetup setup(2, 1.0);
  (void)newprev::PrintPage(setup.values, setup.window, setup.module);
  for (auto _ : state) {
    int32_t width = setup.values.CanvasWidth;
    int32_t height = setup.values.CanvasHeight;
    (void)setup.values.PreviewSurface->BlastToScreen(0, 0, width, height);
  }
}

BENCHMARK(BM_PaintPageFullSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPageThreeQuarter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPageFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintPageFitWidth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintTwoPagesFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySurfaceToView)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
