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

// What the painter needs from the window that shows the pages.
class PreviewPaintTarget {
 public:
  virtual ~PreviewPaintTarget() = default;
  // The view's device context: the surface is made compatible with it and
  // text fonts are sized for its resolution.
  virtual platform::DeviceContext& ViewDc() = 0;
  // Where the surface's memory device context comes from.
  virtual MemoryDcFactory SurfaceFactory() = 0;
  // Whether the window is laid out right to left.
  virtual bool RightToLeft() const = 0;
  // The window's outer width in pixels.
  virtual int32_t WindowWidthPx() const = 0;
  // The view's left edge inside its container, in pixels.
  virtual int32_t ViewLeft() const = 0;
  // The screen's width in twips.
  virtual double ScreenWidthTwips() const = 0;
  // Disables the zoom in, zoom out and two-pages buttons.
  virtual void DisableZoomButtons() = 0;
  // Hands the picture being drawn to the window's hidden picture holder.
  virtual void HoldPicture(const std::shared_ptr<platform::Picture>& picture) = 0;
};

// Paints the current page or pages of `module`'s store onto the preview
// surface of `values` (creating it on the first paint of a showing). The
// first error ends the paint and is returned (a page, font or picture index
// outside its table is error 9).
platform::Status PrintPage(PreviewValues& values, PreviewPaintTarget& target, PrintModule& module);

// The same on the process's preview values and module.
platform::Status PrintPage(PreviewPaintTarget& target);

}  // namespace newprev
