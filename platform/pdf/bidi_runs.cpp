#include "platform/pdf/bidi_runs.h"

#include <unicode/ubidi.h>

#include <memory>

#include "platform/device/text_layout.h"

namespace platform::pdf {

namespace {

struct BidiCloser {
  void operator()(UBiDi* b) const { ubidi_close(b); }
};

}  // namespace

std::vector<DirectionalRun> VisualRuns(std::u16string_view line, ParagraphDirection direction) {
  std::vector<DirectionalRun> runs;
  if (line.empty()) return runs;
  if (direction != ParagraphDirection::RightToLeft && !HasRightToLeft(line)) {
    runs.push_back(DirectionalRun{0, line.size(), false});
    return runs;
  }
  const auto length = static_cast<int32_t>(line.size());
  UErrorCode error = U_ZERO_ERROR;
  std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(length, 0, &error));
  UBiDiLevel level = UBIDI_DEFAULT_LTR;
  if (direction == ParagraphDirection::LeftToRight) level = 0;
  if (direction == ParagraphDirection::RightToLeft) level = 1;
  if (U_SUCCESS(error)) {
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(line.data()), length, level, nullptr,
                  &error);
  }
  const int32_t count = U_SUCCESS(error) ? ubidi_countRuns(bidi.get(), &error) : 0;
  if (U_FAILURE(error) || count <= 0) {
    // The algorithm could not run (out of memory): the text in its own
    // order, in the direction of the paragraph.
    runs.push_back(DirectionalRun{0, line.size(), direction == ParagraphDirection::RightToLeft});
    return runs;
  }
  runs.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    int32_t start = 0;
    int32_t run_length = 0;
    const UBiDiDirection d = ubidi_getVisualRun(bidi.get(), i, &start, &run_length);
    runs.push_back(DirectionalRun{static_cast<size_t>(start),
                                  static_cast<size_t>(start + run_length), d == UBIDI_RTL});
  }
  return runs;
}

}  // namespace platform::pdf
