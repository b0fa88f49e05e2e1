#pragma once
// The geometry of the preview window as pure functions of sizes in screen
// pixels: where the thumbnail strip, the page area and the status line lie,
// the zooms that fit a page into the page area, which scroll bars the view
// needs and where they go, and where the view lies in the page area. The
// window applies the results to its widgets; the functions know no widget.

#include <cstdint>

namespace newprev {

// Where the sheet lies on the surface at every zoom: its dark edge needs one
// pixel left of it and two above.
inline constexpr int32_t kSheetLeft = 8;
inline constexpr int32_t kSheetTop = 6;
// The thumbnail strip's widest width, in pixels.
inline constexpr int kStripWidth = 150;
// Pixels scrolled by an arrow key; a page step of a scroll bar keeps that
// much of the previous view in sight.
inline constexpr int kArrowStep = 40;
// The smallest zoom a fitted page gets, however small the window.
inline constexpr double kSmallestFitZoom = 0.02;

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The window's client area below the button row: the thumbnail strip on the
// leading side (at most a third of the width), the page area beside it and
// the status line along the bottom.
struct PageAreaLayout {
  PixelRect strip;
  PixelRect page_area;
  PixelRect status;
};
PageAreaLayout LayOutPageArea(PixelSize client, int top, int status_height, bool strip_shown,
                              bool right_to_left);

// The zoom at which one sheet (or two side by side) of `sheet` pixels at
// full size fits into the page area with its edges and margins.
double FitZoom(PixelSize page_area, PixelSize sheet, bool two_pages);
// The zoom at which a sheet's width fits into the page area beside a
// vertical scroll bar `bar_width` wide.
double FitWidthZoom(int page_area_width, int bar_width, int sheet_width);

// The level Zoom In (`larger`) or Zoom Out steps to from `current_zoom`:
// the fixed levels, whole page fitted (0, at `fit_zoom`), three-quarter (1)
// and full size (2), taken in the order of their zooms, so the steps run in
// size order whatever the screen makes of the fitted page; -1 when no level
// lies beyond the current zoom that way.
int16_t ZoomStep(double fit_zoom, double current_zoom, bool larger);

// The scroll bars a view of `content` pixels needs in the page area: a
// vertical one when it is taller, a horizontal one when it is wider than what
// is left beside the vertical one (which the horizontal one may then need in
// turn). A fitted page needs none. `bar` is the vertical bar's width and the
// horizontal bar's height.
struct ScrollLayout {
  bool horizontal = false;
  bool vertical = false;
  PixelRect horizontal_bar;
  PixelRect vertical_bar;
  PixelRect corner;
  // The scroll ranges (0 to maximum) and page steps.
  int horizontal_maximum = 0;
  int vertical_maximum = 0;
  int horizontal_page_step = 1;
  int vertical_page_step = 1;
};
ScrollLayout LayOutScrollBars(PixelSize page_area, PixelSize content, PixelSize bar, bool fitted,
                              bool right_to_left);

// The view's top-left corner in the page area: centred on an axis without a
// scroll bar, moved by the scrolled amount on an axis with one. `viewport` is
// the page area less the bars shown; `scrolled_x` counts from the view's
// leading edge. Right to left, a shown vertical bar sits on the left and the
// view starts after it.
struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};
PixelPoint PlaceViewIn(PixelSize viewport, PixelSize view, bool horizontal_shown, int scrolled_x,
                       bool vertical_shown, int scrolled_y, int vertical_bar_width,
                       bool right_to_left);

}  // namespace newprev
