/*
 * Paints stored pages off screen and passes each to a callback as a picture. Both entry points
 * pick a zoom and end in PaintRange, which fills its own preview values, lets PrintPage draw on
 * the surface kept in them, and grabs the sheet's rectangle back. PictureTarget takes the preview
 * window's place, supplying resolution and raster surface. The first failure, from painting or
 * from the callback, ends the run and is returned.
 */
#include "NewPrev/preview/page_pictures.h"

#include <algorithm>

#include "NewPrev/preview/page_painter.h"
#include "NewPrev/preview/preview_state.h"
#include "NewPrev/state.h"
#include "platform/host/rounding.h"
#include "platform/host/text.h"
#include "platform/qt/qt_device_context.h"
#include "platform/ui/ui.h"

namespace newprev {

namespace {

int32_t Nearest(double x) { return platform::RoundToInt32(x); }

platform::Status Failure(const std::string& message) {
  return platform::HostError::Of(platform::kErrInvalidCall, platform::FromUtf8(message));
}

// The preview window's part in painting.
class PictureTarget : public PreviewPaintTarget {
 public:
  // One pixel is enough for the view, because SurfaceFactory takes only the resolution from it.
  explicit PictureTarget(int32_t dpi) : view_(1, 1, dpi) {}

  platform::DeviceContext& ViewDc() override { return view_; }
  MemoryDcFactory SurfaceFactory() override {
    return [](const platform::DeviceContext& compatible, int32_t width, int32_t height,
              bool colour) -> std::unique_ptr<platform::DeviceContext> {
      if (width <= 0 || height <= 0) return nullptr;
      auto dc = std::make_unique<platform::qt::RasterDeviceContext>(
          width, height, compatible.PixelsPerInchY(), platform::kWhite);
      dc->set_grayscale(!colour);
      return dc;
    };
  }
  bool RightToLeft() const override { return false; }
  // Keeps the picture alive until the next one replaces it; the painter passes null for a picture
  // without pixels, which drops the previous one.
  void HoldPicture(const std::shared_ptr<platform::Picture>& picture) override { held_ = picture; }


 private:
  platform::qt::RasterDeviceContext view_;
  std::shared_ptr<platform::Picture> held_;
};

}  // namespace

namespace {

// Paints pages `first` to `last` of the store at one zoom and hands each
// picture to `take`: with the sheet's dark edge, as the preview shows it, or
// the sheet alone.
platform::Status PaintRange(
    PrintModule& module, int16_t first, int16_t last, int16_t zoom_mode, double preview_zoom,
    bool with_edge,
    const std::function<platform::Status(int16_t page, const platform::Picture& picture)>& take,
    const std::function<void(int16_t page, int16_t count)>& progress) {
  const platform::ScreenMetrics screen = platform::CurrentUi().Screen();
  // An inch is 1440 twips, so 15 twips per pixel gives 96 dpi.
  const int32_t dpi = std::max(1, Nearest(1440.0 / screen.twips_per_pixel_y));
  PictureTarget target(dpi);
  const PageGeometry& g = module.Geometry;

  PreviewValues v;
  v.ScreenRatio = 12000 / screen.width_twips();
  // One sheet of the paper's shape: the page in layout pixels.
  v.SurfaceWidth = g.PagePixelWidth;
  v.SurfaceHeight = g.PagePixelHeight;
  if (v.SurfaceWidth <= 0 || v.SurfaceHeight <= 0) {
    return Failure("the job left no page size to paint");
  }

  const int16_t count = module.Store.PageCount();
  platform::Status status = platform::Status::Ok();
  // The cap at count - 1 lets a caller pass INT16_MAX for the rest of the store and keeps p from
  // overflowing. An empty store paints nothing and succeeds.
  for (int16_t p = first; p <= std::min(last, static_cast<int16_t>(count - 1)) && status.ok();
       ++p) {
    if (progress) progress(p, count);
    // The sheet sits at the same place of the surface at every zoom.
    v.CurrentPage = p;
    // Set anew for each page, since PrintPage moves PageLeft one pitch to the right when another
    // page follows.
    v.PageLeft = 8;
    v.PageTop = 6;
    v.ZoomMode = zoom_mode;
    v.PreviewZoom = preview_zoom;
    // A layout of 800 x 1000 at 0.75 gives a 600 x 750 sheet and a canvas of 618 x 764: margins of
    // 8 and 6 on both sides, plus 2.
    const CanvasSize canvas = CanvasFor(v, v.PreviewZoom, 1);
    v.CanvasWidth = canvas.width;
    v.CanvasHeight = canvas.height;
    // The painter leaves the place of a following page in PageLeft.
    const int32_t page_left = v.PageLeft;
    const int32_t page_top = v.PageTop;
    const double page_zoom = v.PreviewZoom;
    if (platform::Status s = PrintPage(v, target, module); !s) {
      // Only the message of the painter's error is kept; its number gives way to the one Failure
      // uses.
      status = Failure("page " + std::to_string(p + 1) +
                       " cannot be painted: " + platform::ToUtf8(s.error().message));
      break;
    }
    platform::DeviceContext* memory = v.PreviewSurface ? v.PreviewSurface->memory_dc() : nullptr;
    if (memory == nullptr) {
      status = Failure("the drawing surface was lost");
      break;
    }

    // The sheet with its dark edge: one pixel to the left, two above, two to
    // the right and below.
    const double z = page_zoom;
    const int32_t edge = with_edge ? 1 : 0;
    // With the edge, a sheet 600 wide at 8 is cut from 7 to 610, the 603 pixels the painter
    // blackens; without it, from 8 to 608.
    platform::Rect sheet{page_left - edge, page_top - 2 * edge,
                         page_left + Nearest(z * v.SurfaceWidth) + 2 * edge,
                         page_top + Nearest(z * v.SurfaceHeight) + 2 * edge};
    sheet.left = std::max(sheet.left, 0);
    sheet.top = std::max(sheet.top, 0);
    sheet.right = std::min(sheet.right, memory->WidthPx());
    sheet.bottom = std::min(sheet.bottom, memory->HeightPx());
    std::shared_ptr<platform::Picture> picture = memory->Grab(sheet);
    if (!picture) {
      status = Failure("the drawing surface cannot be read back");
      break;
    }
    status = take(p, *picture);
  }
  // Failures inside the loop break rather than return, so that the surface still gets this call.
  if (v.PreviewSurface) v.PreviewSurface->Finale();
  return status;
}

}  // namespace

platform::Status PaintStoredPages(
    PrintModule& module, PictureZoom zoom,
    const std::function<platform::Status(int16_t page, const platform::Picture& picture)>& take,
    const std::function<void(int16_t page, int16_t count)>& progress) {
  // The zoom the preview window gives each level.
  int16_t mode = 2;
  double factor = 1.0;
  switch (zoom) {
    case PictureZoom::kFull:
      break;
    case PictureZoom::kThreeQuarter:
      mode = 1;
      factor = 0.75;
      break;
    case PictureZoom::kFit:
      mode = 0;
      // A page 1000 pixels high on a 1080-pixel screen gives 1.0; a taller screen enlarges it
      // beyond full size.
      factor = (platform::CurrentUi().Screen().height_px - 80.0) / module.Geometry.PagePixelHeight;
      break;
  }
  return PaintRange(module, 0, INT16_MAX, mode, factor, true, take, progress);
}

platform::Status PaintStoredPage(
    PrintModule& module, int16_t page, double zoom,
    const std::function<platform::Status(int16_t page, const platform::Picture& picture)>& take) {
  // A page past the end has to be refused here: PaintRange would run no round for it and report
  // success without calling take.
  if (page < 0 || page >= module.Store.PageCount()) {
    return platform::HostError::Of(platform::kErrSubscript,
                                   platform::FromUtf8("there is no page " +
                                                      std::to_string(page + 1)));
  }
  // Written as a negation so that NaN is refused too.
  if (!(zoom > 0) || zoom > 64) return Failure("the zoom is out of range");
  return PaintRange(module, page, page, 2, zoom, false, take, {});
}

}  // namespace newprev
