#pragma once
// Printing the stored pages: one printer document, one sheet per stored page,
// each record drawn with its printer recipe on the current printer.
//
// The recipes work in printer pixels. Text boxes are stored in twips and are
// divided by the printer's twips per pixel; lines, shapes and pictures are
// stored in layout pixels and are multiplied by PrnScale. The printed text
// box and the printed picture live in printed_items.h.

#include <cstdint>
#include <optional>

#include "NewPrev/state.h"
#include "platform/device/device_context.h"
#include "platform/device/rich_text.h"
#include "platform/host/error.h"
#include "platform/host/host_object.h"

namespace platform {
class PrinterDevice;
}

namespace newprev {

struct PrintModule;

// Prints every page of the library's page store on the current printer. Does
// not change or clear the store. A failure is reported with the job's error
// message and cancels the document.
void PrintStoredPages();
// The same for the stored pages `first` to `last` (0-based, inclusive) only.
void PrintStoredPages(int16_t first, int16_t last);

// Opens the printer document by printing one space. When that fails the
// document is cancelled, the user is told, and the result is false.
bool PrnStartDoc(platform::PrinterDevice& printer);

// The module's cache of the last horizontal or vertical line's brush
// (ReplayValues::LineBrushes).
LineBrushCache& PrinterLineBrush();

// A line from (x1, y1) to (x2, y2) in printer pixels. Horizontal and vertical
// lines (and points) are filled rectangles in the cached brush, whatever the
// style; slanted ones are drawn with a pen of style `style` - 1 (style 0 and
// 6 draw nothing). The first failure of the printer ends the line and is
// answered, so that the replay reports it and ends the document as for any
// other item instead of printing a page without the line.
platform::Status PrnLine(platform::PrinterDevice& printer, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t style, int32_t color, int32_t width);

// The arguments of a printed shape, in printer pixels and the shape control's
// codes.
struct PrintedShape {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Shape =
      0;  // 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square
  int32_t BackColor = 0;
  int32_t BackStyle = 0;
  int32_t BorderColor = 0;
  int32_t BorderStyle = 0;
  int32_t BorderWidth = 0;
  int32_t FillStyle = 0;  // 0 solid, 1 transparent, 2 to 7 hatches
  int32_t FillColor = 0;
};

// A shape outline with its fill. The first failure of the printer ends the
// shape and is answered, as for a line. The device's background colour and
// mode are the same afterwards as before.
platform::Status PrnShape(platform::PrinterDevice& printer, const PrintModule& module,
                          const PrintedShape& shape);

// One page's slice of the rich text box `source` from `first_char` (-999:
// where the last slice stopped), printed into the page area whose top, left
// margin and bottom are given in twips, the box standing at `source_left` on
// the form (its own Left when not given): the same rectangle the slice was
// measured in on the preview surface, so that each sheet prints exactly its
// own slice. Updates RtfNextChar. The first error ends it.
platform::Status PrnRichText(platform::PrinterDevice& printer, PrintModule& module,
                             const platform::ObjectRef& source, int32_t top, int32_t left,
                             int32_t bottom, int32_t first_char,
                             std::optional<int32_t> source_left = std::nullopt, double zoom = 1);

}  // namespace newprev
