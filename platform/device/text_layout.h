#pragma once
// Line layout of DrawText, shared by every device so that each one breaks
// and places text the same way given its own measurements.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/device_context.h"

namespace platform {

struct PlacedLine {
  std::u16string text;
  int32_t x = 0;  // top left of the line
  int32_t y = 0;
  int32_t width = 0;
  // The character of `text` that prefix processing underlines (the access
  // key); -1 for none, and for a line with right-to-left text, whose
  // characters do not stand where their widths from the line's start say.
  int32_t access_key = -1;
};

struct TextPlacement {
  std::vector<PlacedLine> lines;
  int32_t height = 0;     // lines x line height
  int32_t max_width = 0;  // the widest line
};

// A caption as a form shows it: without its access-key prefixes ("&x" shows
// as "x", "&&" as "&", a trailing "&" as nothing) and the index in it of the
// character the first single "&" marks, -1 when none does.
struct AccessKeyText {
  std::u16string text;
  int32_t access_key = -1;
};
AccessKeyText StripAccessKey(std::u16string_view caption);
// The reverse: `text` with its "&" doubled and `access_key` (when not -1)
// marked, for drawing with prefix processing.
std::u16string MarkAccessKey(std::u16string_view text, int32_t access_key);

// Whether a text holds a right-to-left character (Hebrew, Arabic and the
// other right-to-left scripts) or explicit directional formatting.
bool HasRightToLeft(std::u16string_view text);

// Lays `text` out in `rect` by a kDt* format. Line ends (CR LF, LF, CR) start
// new lines unless kDtSingleLine; kDtWordBreak breaks lines at spaces where the
// next word would pass the right edge (a word wider than the rectangle stays
// whole on its own line); kDtExpandTabs expands tabs to stops of eight
// characters; without kDtNoPrefix "&x" shows as "x" (and x is the line's
// access key) and "&&" as "&".
// Horizontal alignment per line; kDtVCenter and kDtBottom apply to a single
// line. `measure` answers a line's width, `line_height` the height of a line.
TextPlacement PlaceText(std::u16string_view text, const Rect& rect, uint32_t format,
                        const std::function<int32_t(std::u16string_view)>& measure,
                        int32_t line_height);

// The search of word wrapping. The words of a line are found on demand:
// `available(n)` makes sure the first n words are known and answers how many
// there are, at most n. `fits(i)` tells whether the line up to the end of
// word i fits; it holds for a leading run of words only, as the line grows
// with every word. Answers how many words fit, given that the first `known`
// of them do, asking `fits` about twice the binary logarithm of that many
// times (and once, when `try_all_first` and every word fits) instead of once
// per word.
size_t CountFittingWords(size_t known, const std::function<size_t(size_t)>& available,
                         const std::function<bool(size_t)>& fits, bool try_all_first);

}  // namespace platform
