#pragma once
// Text layout of the in-memory host's controls, measured with the platform's
// text metrics at the screen's 96 dpi.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/host/font.h"

namespace platform::forms {

// The size of a text of one or more lines (CR LF or LF separate lines), in
// screen pixels: the widest line, and the number of lines times the font's
// line height. An empty text is one line high and 0 wide.
struct TextBlockSize {
  int32_t width = 0;
  int32_t height = 0;
};
TextBlockSize MeasureTextBlock(const FontSpec& font, std::u16string_view text);

// The character index (0-based) at which each line of `text` starts when an
// edit control `width_px` pixels wide shows it:
// - CR LF and a lone LF end a line; the characters after them start the next
//   one (a text ending in a line break has an empty last line);
// - with `word_wrap`, a line that does not fit breaks after the last space
//   that still lets it fit; spaces at the end of a line hang past the edge
//   and do not count; a word longer than the width breaks inside the word
//   after as many characters as fit (at least one);
// - an empty text is one line.
std::vector<int32_t> EditLineStarts(std::u16string_view text, const FontSpec& font,
                                    int32_t width_px, bool word_wrap);

}  // namespace platform::forms
