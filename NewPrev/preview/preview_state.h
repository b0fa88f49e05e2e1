#pragma once
// The preview window's values: one set per process, like the window itself.
// The page painter reads and writes them too. Tests start from a clean set
// with PreviewState().Reset().

#include <cstdint>
#include <memory>

#include "NewPrev/store/offscreen_dc.h"

namespace newprev {

struct PreviewValues {
  // 0 fit the page (or two pages) to the window, 1 three-quarter size,
  // 2 full size; 3 is transient and becomes 0 at the next repaint.
  int16_t ZoomMode = 2;
  // 0-based index of the (first) stored page shown.
  int16_t CurrentPage = 0;
  // Two pages side by side; honoured in fit mode only.
  bool TwoPages = false;
  // Size of the off-screen surface in pixels: one page at scale 1.
  int32_t SurfaceWidth = 0;
  int32_t SurfaceHeight = 0;
  // The surface exists for this showing.
  bool SurfaceReady = false;
  // Last horizontal mouse position over the view, in view pixels.
  float MouseX = 0;
  // Surface position of the page being painted.
  int32_t PageLeft = 0;
  int32_t PageTop = 0;
  // 12000 / screen width in twips.
  double ScreenRatio = 1.0;
  // Scale of the page on the surface.
  double PreviewZoom = 1.0;
  // Closing prints the stored pages.
  bool PrintFromPreview = false;
  // The preview's drawing surface, created at the first paint of a showing.
  std::unique_ptr<OffScreenDC> PreviewSurface;

  // Back to the initial set, finishing the surface.
  void Reset();
};

// The process's preview values.
PreviewValues& PreviewState();

}  // namespace newprev
