#pragma once
// The box a caption needs on paper: measured in the face and size it is
// printed with, at the printer's resolution, with the room the printed box
// gives up around its text. The preview lays captions out as the printer
// does, so a box that holds its caption on paper holds it there too. Labels
// size themselves to their caption this way, so a substitute face a little
// wider than the one the form was designed with never pushes the last word
// out of the box.

#include <cstdint>
#include <string_view>

#include "platform/host/font.h"

namespace newprev {

// The printer a caption box is drawn on: its resolution, the size of its
// pixels in twips, and the pixels the box gives up around its text there.
struct CaptionDevice {
  int dpi = 600;
  double twips_per_pixel = 2.4;
  int32_t inset_width_px = 0;
  int32_t inset_height_px = 0;
};

// The printer of a job whose printer pixels are `printer_twips_per_pixel`.
CaptionDevice PrinterOfJob(double printer_twips_per_pixel);

struct CaptionBox {
  int32_t width_twips = 0;
  int32_t height_twips = 0;
};

// The smallest box, in twips, that shows every line of `caption` in `font`
// (its size already the printed size) on `printer`: without `word_wrap` as
// wide as its widest line (line breaks in the caption start new lines) and as
// high as its lines; with `word_wrap` the width stays `width_twips` and the
// height is that of the caption wrapped to it.
CaptionBox FitCaption(const platform::FontSpec& font, std::u16string_view caption, bool word_wrap,
                      int32_t width_twips, const CaptionDevice& printer);

// A heading broken into the lines it needs in a box `width_twips` wide on
// `printer`: at spaces where the next word would pass the box's right edge,
// and inside a word that is wider than the box by itself (a heading must
// not lose its last letters at the column edge). The lines are joined by
// line feeds; a heading that fits stays as it is. `lines` gets the count.
std::u16string BreakHeading(const platform::FontSpec& font, std::u16string_view heading,
                            int32_t width_twips, const CaptionDevice& printer, int32_t& lines);

// The most lines a heading is broken into; the rest of a longer one is cut
// at the box's edge as before.
inline constexpr int32_t kMaxHeadingLines = 4;

// The printed size, in points, at which a caption on a box one line high
// keeps every word on its line. The classic faces are often replaced by
// faces a little wider, so a caption the designer fitted tightly to its box
// would otherwise wrap onto a second line the box clips (or run out of the
// box's right edge). Such a caption is drawn slightly condensed, in a smaller
// size; the box, and so the form's layout, stays as it is.
//
// Answers `font.size` (already the printed size) when the caption fits, when
// the box is two lines high or more, when the caption has line breaks of its
// own, and when it would need more condensing than a substitute face's extra
// width explains: such a caption did not fit on the form either.
//
// Cheap for the many captions that fit or plainly do not: a sum of cached
// character advances bounds the caption's width, and only a caption near
// its box's width is measured, once per caption, font and width.
float OneLineCaptionSize(const platform::FontSpec& font, std::u16string_view caption,
                         int32_t width_twips, int32_t height_twips, const CaptionDevice& printer);

// The printed size, in points, at which a wrapped caption shows all its
// lines in a box `height_twips` high: `font.size` when it does already,
// otherwise the largest size down to `font.size` / kMaxCaptionCondense at
// which it does (a substitute face a little wider than the designer's needs
// a line more for the same words). `cut` is set when not even that size
// holds every line: the box shows fewer lines than the caption has.
float WrappedCaptionSize(const platform::FontSpec& font, std::u16string_view caption,
                         int32_t width_twips, int32_t height_twips, const CaptionDevice& printer,
                         bool& cut);

// How much wider than the box a caption may be and still be condensed into it.
inline constexpr double kMaxCaptionCondense = 1.2;

}  // namespace newprev
