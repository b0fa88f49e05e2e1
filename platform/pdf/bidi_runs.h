#pragma once
// The Unicode bidirectional algorithm on one line of text (ICU's ubidi): the
// line's directional runs in the order they stand on the page, from left to
// right. Each run is shaped in its own direction and the runs are placed one
// after the other; the characters keep their logical order in the text, so
// the text extracted from the page reads as it was written.

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform::pdf {

enum class ParagraphDirection {
  FromText,  // the first strong character decides; left to right without one
  LeftToRight,
  RightToLeft,
};

struct DirectionalRun {
  size_t start = 0;  // the run's characters in the text: [start, end)
  size_t end = 0;
  bool right_to_left = false;
};

// The runs of `line` in visual order, left to right. A line with no
// right-to-left character in a left-to-right paragraph is one run; an empty
// line has none.
std::vector<DirectionalRun> VisualRuns(std::u16string_view line, ParagraphDirection direction);

}  // namespace platform::pdf
