#pragma once
// The preview's page painter: draws the page the preview window shows (or the
// pair of pages in two-page fit mode) onto the preview surface: a white sheet
// with a dark edge and, on it, every stored item of the page in stored order,
// scaled by the display scale and shifted to the sheet's place. It reads the
// page store and never changes it.

#include <cstdint>
#include <memory>

#include "NewPrev/store/offscreen_dc.h"
#include "platform/device/device_context.h"
#include "platform/host/error.h"

namespace platform {
class Picture;
}

namespace newprev {

struct PrintModule;
struct PreviewValues;
class PageStore;

// What the painter needs from the window that shows the pages.
class PreviewPaintTarget {
 public:
  virtual ~PreviewPaintTarget() = default;
  // The view's device context: the surface is made compatible with it.
  virtual platform::DeviceContext& ViewDc() = 0;
  // Where the surface's memory device context comes from.
  virtual MemoryDcFactory SurfaceFactory() = 0;
  // Whether the window is laid out right to left.
  virtual bool RightToLeft() const = 0;
  // The colour the surface shows around the sheets (&H00BBGGRR).
  virtual int32_t DeskColor() const { return 0xFFFFFF; }
  // Hands the picture being drawn to the window's hidden picture holder.
  virtual void HoldPicture(const std::shared_ptr<platform::Picture>& picture) = 0;
};

// The space between two sheets side by side, in surface pixels.
inline constexpr int32_t kSheetGap = 16;

// The size of a surface that holds `pages` sheets (1 or 2) at `zoom` with
// their dark edges: the sheets start at (page_left, page_top) of `values`
// and the same margins are kept right of and below them. A sheet is
// SurfaceWidth x SurfaceHeight pixels at zoom 1.
struct CanvasSize {
  int32_t width = 0;
  int32_t height = 0;
};
CanvasSize CanvasFor(const PreviewValues& values, double zoom, int pages);

// Whether stored page `page` holds a rich-text slice (such a page is shown
// at full size).
bool PageHasRichText(const PageStore& store, int16_t page);

// Paints the current page or pages of `module`'s store onto the preview
// surface of `values` (creating it on the first paint of a showing, and again
// when the surface size asked for changes). Text boxes break their lines
// where the printer breaks them: each is laid out with the printer's font
// size in the printer's rectangle and drawn at the zoom. The
// first error ends the paint and is returned (a page, font or picture index
// outside its table is error 9).
platform::Status PrintPage(PreviewValues& values, PreviewPaintTarget& target, PrintModule& module);

// The same on the process's preview values and module.
platform::Status PrintPage(PreviewPaintTarget& target);

}  // namespace newprev
