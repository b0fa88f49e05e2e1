#pragma once
// Pictures of the stored pages as the preview window shows them: each page
// painted by the preview's page painter onto an off-screen surface at one of
// the preview's zoom levels, and cut to the sheet and its dark edge. The
// `pagora render` command writes them as PNG files; the public printer class
// hands them to a program as images.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/device/picture.h"
#include "platform/host/error.h"

namespace newprev {

struct PrintModule;

// The preview's zoom levels: full size, three quarters, and the whole page
// in a window that fills the screen.
enum class PictureZoom { kFull, kThreeQuarter, kFit };

// Paints every page of `module`'s store in order and hands each picture to
// `take` with the page's 0-based place in the store. The screen metrics are
// the current Ui's, as the preview window uses them. Fails with a message
// that names the page when a page cannot be painted, or with `take`'s own
// error. `progress` (may be empty) is told each page before it is painted.
platform::Status PaintStoredPages(
    PrintModule& module, PictureZoom zoom,
    const std::function<platform::Status(int16_t page, const platform::Picture& picture)>& take,
    const std::function<void(int16_t page, int16_t count)>& progress = {});

// Paints page `page` (0-based) of `module`'s store alone, the sheet without
// its edge, at `zoom` times the layout's size (a page's layout is
// kLayoutDpi pixels to the inch), and hands it to `take`. Pages with rich
// text are painted at full size, as the preview shows them.
platform::Status PaintStoredPage(
    PrintModule& module, int16_t page, double zoom,
    const std::function<platform::Status(int16_t page, const platform::Picture& picture)>& take);

// Pixels to the inch of a page's layout.
inline constexpr double kLayoutDpi = 1440.0 / 14.7;

}  // namespace newprev
