#pragma once
// The off-screen drawing surface of the preview: a memory device context of
// its own size into which the stored drawing items are painted with fixed
// recipes (framed text boxes, lines, shapes, pictures), and from which
// finished regions are copied to a target device context (the preview's
// view).
//
// Every operation is a thin recipe on the platform's drawing interface; the
// pixel offsets, fill rules and text placement of the recipes are what make
// the preview look the way it does, so they are kept exactly. Positions are
// surface pixels, colours 32-bit RGB (red in the low byte).
//
// The memory device context itself comes from a factory, so the surface can
// be backed by a raster image (the preview) or by a recording device context
// (tests).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/device/device_context.h"
#include "platform/device/rich_text.h"
#include "platform/host/error.h"
#include "platform/host/host_object.h"

namespace platform {
class Picture;
}

namespace newprev {

struct PrintModule;

// Creates a memory device context of `width` x `height` pixels compatible
// with `compatible` (same resolution); `colour` false asks for a monochrome
// one. Answers null when it cannot be created.
using MemoryDcFactory = std::function<std::unique_ptr<platform::DeviceContext>(
    const platform::DeviceContext& compatible, int32_t width, int32_t height, bool colour)>;

// A caption laid out as the printer lays it out: `text` and `format` are the
// printer's rectangle and text format, in printer pixels, with the box's
// font selected at the printer's size; a printer pixel is `scale` surface
// pixels and the printer's origin lands on (origin_x, origin_y). `clip` is
// the printer's clip rectangle.
struct PrintedLayout {
  platform::Rect text;
  uint32_t format = 0;
  double scale = 1.0;
  double origin_x = 0;
  double origin_y = 0;
  platform::Rect clip;
};

// Where a rich-text slice lands on the surface: the box's left on the form
// (its own Left when not given), the surface pixel where the page's twips
// start, and the twips per surface pixel (0 for the surface's resolution).
struct RichTextPlacement {
  // The box's left on the page right of the left margin, in twips; without
  // it, its Left on the form.
  std::optional<int32_t> source_left;
  // The job's zoom of the box's width and text.
  double zoom = 1;
  int32_t origin_x = 0;
  int32_t origin_y = 0;
  double twips_per_pixel = 0;
};

// The rectangle, in twips of the page, a rich text slice is laid out in:
// the box's own place and width, `box_left` twips right of the left margin
// `left_margin`, its form width `box_width` at `zoom`, from `top` to
// `bottom`.
platform::Rect RichTextRect(int32_t top, int32_t left_margin, int32_t bottom, int32_t box_left,
                            int32_t box_width, double zoom);

class OffScreenDC {
 public:
  // `module` supplies the frame colour (the module object unless a
  // test passes its own).
  explicit OffScreenDC(MemoryDcFactory factory);
  OffScreenDC(MemoryDcFactory factory, PrintModule& module);
  ~OffScreenDC();
  OffScreenDC(const OffScreenDC&) = delete;
  OffScreenDC& operator=(const OffScreenDC&) = delete;

  // Background and text colour of the memory device context (0 while the
  // surface has none).
  int32_t BackColor() const;
  void SetBackColor(int32_t rgb_new);
  int32_t TextColor() const;
  void SetTextColor(int32_t rgb_new);

  // Selects `new_font`; the font it replaces becomes the previous font. The
  // surface owns the fonts handed to it: the previous font is let go when the
  // next one is selected and at Finale.
  void NFont(const platform::Font& new_font);

  // Remembers the target and the size, creates the memory device context and
  // its bitmap (colour when `colors` is 2, otherwise monochrome) and fills it
  // white. An earlier surface is finished first.
  platform::Status Initialize(platform::DeviceContext& ctl_hdc, int32_t ctl_width,
                              int32_t ctl_height, int32_t colors);

  // One framed text box: background, optional frame in the module's
  // FrameColor and the caption, aligned by `caption_align` (0 to 8). With
  // `printed` the caption is drawn as the printer lays it out, scaled to the
  // surface (its lines break where they break on paper); the selected font
  // is then the printer's.
  void FillRect(int32_t n_left, int32_t n_top, int32_t nn_width, int32_t n_height,
                const std::u16string& s_caption, int16_t caption_align, int16_t frame, bool wr,
                bool transpar, const PrintedLayout* printed = nullptr);

  // Copies the rectangle at (left, top) of the given size 1:1 to the same
  // place of the target. A width or height of -1 is first replaced, in the
  // caller's variable, by the surface's.
  platform::Status BlastToScreen(int32_t left, int32_t top, int32_t& width, int32_t& height);

  // Releases the memory device context, its bitmap and the previous font;
  // the surface is left without a device context. Harmless when repeated.
  void Finale();

  // A line; horizontal and vertical ones are opaque rectangles that grow to
  // the left of a vertical line and upward from a horizontal one. `style` has
  // no effect: every line on the surface is solid.
  void DrawLine(float from_x, float from_y, float to_x, float to_y, float style, int32_t bord_color,
                float t_width);

  // A shape outline (0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded
  // rectangle, 5 rounded square) with its fill; other numbers draw nothing.
  // `back_style` and `border_style` have no effect on the surface.
  void Shape(int32_t t_left, int32_t st_top, int32_t t_width, int32_t t_height, int32_t shape,
             int32_t backolor, int32_t back_style, int32_t border_color, int32_t border_style,
             int32_t border_width, int32_t fill_style, int32_t fill_color);

  // A black rectangle; with `no_filled` only its one-pixel outline.
  void FillShape(int32_t t_left, int32_t st_top, int32_t t_width, int32_t t_height, bool no_filled);

  // Draws `fo` at (left, top), stretched by `scalefactor` (with the screen's
  // picture correction).
  platform::Status Printpic(const platform::Picture& fo, double scalefactor, int32_t left,
                            int32_t top);

  // Formats a slice of the rich text box `source` from `next_char` (-999:
  // where the last slice stopped, the module's RtfNextChar) into the page area
  // whose top, left margin and bottom are given in twips, drawing it when
  // `render`; the first character that did not fit is left in RtfNextChar.
  // The surface's background colour becomes the box's; `at` places the
  // slice. The first error ends it.
  platform::Result<platform::RichTextFormatted> CDRTF(const platform::ObjectRef& source,
                                                      int32_t topi, int32_t lefi, int32_t t_height,
                                                      int32_t next_char, bool render = true,
                                                      const RichTextPlacement& at = {});

  // Fills the rectangle at (offset, voffset) of the given size: white when
  // `colors` is non-zero, black when it is 0. The background colour becomes
  // `colors`.
  void Cls(int32_t ctl_width, int32_t ctl_height, int32_t colors, int32_t offset, int32_t voffset);

  // --- Inspection --------------------------------------------------------
  bool HasDc() const { return memory_dc_ != nullptr; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // The memory device context (null when finished).
  platform::DeviceContext* memory_dc() const { return memory_dc_.get(); }
  // The font that NFont replaced last (what the surface still holds).
  const platform::Font& previous_font() const { return previous_font_; }

 private:
  // Paints `r` in `color` with an opaque, clipped text-out of an empty
  // string, keeping the background colour.
  void PaintRect(const platform::Rect& r, platform::Color color);
  // The caption of a box (inside `box`) drawn as the printer lays it out.
  void DrawPrintedCaption(const std::u16string& caption, const platform::Rect& box,
                          const PrintedLayout& printed, bool wr);

  MemoryDcFactory factory_;
  PrintModule* module_;
  platform::DeviceContext* target_dc_ = nullptr;
  platform::Font previous_font_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::unique_ptr<platform::DeviceContext> memory_dc_;
};

}  // namespace newprev
