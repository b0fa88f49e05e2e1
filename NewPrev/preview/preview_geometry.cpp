/*
 * Works out the preview window's pixel geometry: the split into strip, page area and status bar,
 * the fitting zooms, the scroll bars, the view's position and the next zoom level. The functions
 * keep no state and do not call each other; the caller carries sizes and zooms from one to the
 * next.
 */
#include "NewPrev/preview/preview_geometry.h"

#include <algorithm>

#include "NewPrev/preview/page_painter.h"

namespace newprev {

PageAreaLayout LayOutPageArea(PixelSize client, int top, int status_height, bool strip_shown,
                              bool right_to_left) {
  const int width = std::max(0, client.width);
  const int height = std::max(0, client.height);
  // The strip gives way in a narrow window: it takes at most a third of the width.
  const int strip = strip_shown ? std::min(kStripWidth, width / 3) : 0;
  const int area = std::max(0, height - top - status_height);
  PageAreaLayout layout;
  layout.strip = {right_to_left ? width - strip : 0, top, strip, area};
  layout.page_area = {right_to_left ? 0 : strip, top, std::max(0, width - strip), area};
  layout.status = {0, height - status_height, width, status_height};
  return layout;
}

double FitZoom(PixelSize page_area, PixelSize sheet, bool two_pages) {
  // If 1200 across and 900 down remain for two sheets of 800 x 1000, the ratios are 0.75 and 0.9,
  // and the smaller one fits both ways.
  const int pages = two_pages ? 2 : 1;
  // Room for the sheets with their edges and the margins around them.
  const double across = page_area.width - 2.0 * kSheetLeft - (pages - 1) * kSheetGap - 2;
  const double down = page_area.height - 2.0 * kSheetTop - 2;
  const double zoom = std::min(across / (pages * sheet.width), down / sheet.height);
  return std::max(zoom, kSmallestFitZoom);
}

double FitWidthZoom(int page_area_width, int bar_width, int sheet_width) {
  // The bar's width is taken off beforehand, so a vertical scroll bar does not cover part of the
  // fitted sheet.
  const double across = page_area_width - bar_width - 2.0 * kSheetLeft - 2;
  return std::max(across / sheet_width, kSmallestFitZoom);
}

ScrollLayout LayOutScrollBars(PixelSize page_area, PixelSize content, PixelSize bar, bool fitted,
                              bool right_to_left) {
  ScrollLayout s;
  bool vertical = content.height > page_area.height;
  bool horizontal = content.width > page_area.width - (vertical ? bar.width : 0);
  // A horizontal bar costs height, which can call for the vertical one. With an area of 800 x 600,
  // bars of 17 and content of 810 x 590, the width overflows first, then 590 exceeds 583 and both
  // appear.
  if (horizontal && !vertical) vertical = content.height > page_area.height - bar.height;
  if (fitted) vertical = horizontal = false;
  s.vertical = vertical;
  s.horizontal = horizontal;

  const int view_width = std::max(0, page_area.width - (vertical ? bar.width : 0));
  const int view_height = std::max(0, page_area.height - (horizontal ? bar.height : 0));
  const int bar_left = right_to_left ? 0 : page_area.width - bar.width;
  s.vertical_bar = {bar_left, 0, bar.width, view_height};
  s.horizontal_bar = {right_to_left && vertical ? bar.width : 0, page_area.height - bar.height,
                      view_width, bar.height};
  s.corner = {bar_left, page_area.height - bar.height, bar.width, bar.height};
  // The furthest scroll brings the content's end to the view's end: content 610 high in a view of
  // 583 scrolls by up to 27.
  s.horizontal_maximum = std::max(0, content.width - view_width);
  s.horizontal_page_step = std::max(1, view_width - kArrowStep);
  s.vertical_maximum = std::max(0, content.height - view_height);
  s.vertical_page_step = std::max(1, view_height - kArrowStep);
  return s;
}

PixelPoint PlaceViewIn(PixelSize viewport, PixelSize view, bool horizontal_shown, int scrolled_x,
                       bool vertical_shown, int scrolled_y, int vertical_bar_width,
                       bool right_to_left) {
  // A scrolled view moves by the negative offset; otherwise it is centred, or starts at 0 if
  // larger than the viewport.
  const int x = horizontal_shown ? -scrolled_x : std::max(0, (viewport.width - view.width) / 2);
  const int y = vertical_shown ? -scrolled_y : std::max(0, (viewport.height - view.height) / 2);
  return {(right_to_left && vertical_shown) ? x + vertical_bar_width : x, y};
}

int16_t ZoomStep(double fit_zoom, double current_zoom, bool larger) {
  struct Level {
    int16_t mode;
    double zoom;
  };
  const Level levels[] = {{0, fit_zoom}, {1, 0.75}, {2, 1.0}};
  // Zooms this close are the same size on the screen.
  constexpr double kSame = 1e-6;
  // Stays -1 when no level lies in the wanted direction.
  int16_t step = -1;
  double step_zoom = 0;
  for (const Level& l : levels) {
    const bool beyond = larger ? l.zoom > current_zoom + kSame : l.zoom < current_zoom - kSame;
    // The fit zoom can fall anywhere among the fixed levels, so the nearest is searched for: from
    // 0.75 upwards, a fit of 0.9 wins over 1.0. On a tie the earlier entry stays.
    const bool nearer = step < 0 || (larger ? l.zoom < step_zoom : l.zoom > step_zoom);
    if (beyond && nearer) {
      step = l.mode;
      step_zoom = l.zoom;
    }
  }
  return step;
}

}  // namespace newprev
