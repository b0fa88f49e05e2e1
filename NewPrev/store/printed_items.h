#pragma once
// The printed text box and the printed picture: the paper recipes of a text
// record and of a picture record, in printer pixels.

#include <cstdint>
#include <string_view>

#include "platform/device/device_context.h"
#include "platform/device/picture.h"
#include "platform/host/error.h"

namespace platform {
class PrinterDevice;
}

namespace newprev {

struct PrintModule;

// A framed text box in printer pixels.
struct PrintedBox {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  std::u16string_view Caption;
  int16_t CaptionAlign = 0;  // 0 to 8; above 8 the caption lands at the page origin
  int16_t Frame = 0;         // 1 draws the frame
  // The width of each side of the frame in printer pixels, grown outward
  // from the box's background; 0 keeps the pen scale's thin frame.
  int32_t FrameWidth = 0;
  bool WordWrap = false;
  bool Transparent = false;
  bool RightToLeft = false;  // the caption reads right to left
  int32_t AccessKey = -1;    // the character of Caption underlined, -1 none
};

// Where the printed box puts its caption, in printer pixels: the outer edge
// of its frame (framed boxes only), the box's background rectangle (inside
// its frame), the rectangle the caption is drawn
// in and clipped to, the point a one-line caption is written at and the
// format a wrapped caption is laid out with. `extent` is the caption's extent
// in the box's font and `s` the pen scale (7.4 / the printer's twips per
// pixel).
struct PrintedCaption {
  platform::Rect frame;
  platform::Rect box;
  platform::Rect text;
  int32_t x = 0;
  int32_t y = 0;
  uint32_t format = 0;
};
PrintedCaption PlacePrintedCaption(const PrintedBox& box, platform::TextSize extent, double s);

// Draws the box with the printer's current font, text colour and background
// colour; the frame is in the module's FrameColor. Sets PenScale. The first
// failing drawing call ends the box and is returned; the background mode is
// opaque again afterwards either way.
platform::Status PrnFillRect(platform::PrinterDevice& printer, PrintModule& module,
                             const PrintedBox& box);

// Prints `picture` with its top-left corner at (left, top), w x h pixels of
// the picture printed 13.5 w x 14.6 h twips at `scale` 1. The first error
// ends it.
platform::Status PrnPicture(platform::PrinterDevice& printer, const platform::Picture& picture,
                            double scale, int32_t left, int32_t top);

}  // namespace newprev
