#include "platform/forms/text_layout.h"

#include <algorithm>
#include <utility>

#include "platform/device/text_layout.h"
#include "platform/device/text_metrics.h"
#include "platform/forms/units.h"

namespace platform::forms {

namespace {

int32_t Width(const FontSpec& font, std::u16string_view text) {
  if (text.empty()) return 0;
  return SystemTextMetrics().Extent(font, text, kScreenDpi).width;
}

// The end of the line content before position `hard` (a LF or the end of the
// text): a CR right before the LF belongs to the break.
size_t ContentEnd(std::u16string_view text, size_t start, size_t hard) {
  if (hard < text.size() && hard > start && text[hard - 1] == u'\r') return hard - 1;
  return hard;
}

// The first prefix length tried for a run that may not fit, doubled until a
// prefix no longer fits: a run far longer than a line (one word of 100 000
// characters) is measured a line's worth at a time, not whole for every line.
constexpr size_t kFirstProbe = 64;

// Whether `length` characters from `from` fit in `width_px`, measuring
// growing prefixes first so that a run much wider than the line is refused
// after measuring about a line's worth of it.
bool RunFits(const FontSpec& font, std::u16string_view text, size_t from, size_t length,
             int32_t width_px) {
  for (size_t probe = kFirstProbe; probe < length; probe *= 2) {
    if (Width(font, text.substr(from, probe)) > width_px) return false;
  }
  return Width(font, text.substr(from, length)) <= width_px;
}

// The number of characters from `from` (at least one, at most `limit`) that
// fit in `width_px`.
size_t FittingPrefix(const FontSpec& font, std::u16string_view text, size_t from, size_t limit,
                     int32_t width_px) {
  size_t lo = 1, hi = limit;  // lo always accepted, even when it does not fit
  // The bisection starts from the first doubled prefix that does not fit.
  for (size_t probe = kFirstProbe; probe < limit; probe *= 2) {
    if (Width(font, text.substr(from, probe)) > width_px) {
      hi = probe - 1;
      break;
    }
    lo = probe;
  }
  while (lo < hi) {
    size_t mid = lo + (hi - lo + 1) / 2;
    if (Width(font, text.substr(from, mid)) <= width_px) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  // Never split a surrogate pair.
  if (lo < limit && (text[from + lo] & 0xFC00) == 0xDC00 && lo > 1) --lo;
  return lo;
}

}  // namespace

TextBlockSize MeasureTextBlock(const FontSpec& font, std::u16string_view text) {
  TextMetrics& metrics = SystemTextMetrics();
  const int32_t line_height = metrics.Extent(font, u"", kScreenDpi).height;
  TextBlockSize size;
  int32_t lines = 0;
  size_t start = 0;
  while (true) {
    size_t hard = text.find(u'\n', start);
    if (hard == std::u16string_view::npos) hard = text.size();
    size_t end = ContentEnd(text, start, hard);
    size.width = std::max(size.width, Width(font, text.substr(start, end - start)));
    ++lines;
    if (hard >= text.size()) break;
    start = hard + 1;
  }
  size.height = lines * line_height;
  return size;
}

std::vector<int32_t> EditLineStarts(std::u16string_view text, const FontSpec& font,
                                    int32_t width_px, bool word_wrap) {
  std::vector<int32_t> starts;
  size_t start = 0;
  while (true) {
    starts.push_back(static_cast<int32_t>(start));
    size_t hard = text.find(u'\n', start);
    if (hard == std::u16string_view::npos) hard = text.size();
    const size_t end = ContentEnd(text, start, hard);
    if (word_wrap) {
      size_t line = start;
      // The words of the line from `line`: where each ends, and where the
      // text after it (and the spaces that follow it) resumes.
      std::vector<std::pair<size_t, size_t>> words;
      while (line < end) {
        // Take whole words (with the spaces after them) while the line up to
        // the end of the word fits. The line's width grows with each word, so
        // the last word that fits is searched for rather than measured up to
        // word by word.
        words.clear();
        size_t scan = line;
        const auto available = [&](size_t n) {
          while (words.size() < n && scan < end) {
            size_t word_end = scan;
            while (word_end < end && text[word_end] != u' ') ++word_end;
            size_t after = word_end;
            while (after < end && text[after] == u' ') ++after;
            words.emplace_back(word_end, after);
            scan = after;
          }
          return words.size();
        };
        const auto fits = [&](size_t i) {
          const size_t word_start = i == 0 ? line : words[i - 1].second;
          const size_t word_end = words[i].first;
          return word_end == word_start || RunFits(font, text, line, word_end - line, width_px);
        };
        const size_t taken = CountFittingWords(0, available, fits, line == start);
        size_t next = taken == 0 ? line : words[taken - 1].second;
        if (next >= end) break;  // the rest of the line fits
        if (next == line) {
          // The first word alone is wider than the line: break inside it.
          size_t word_end = line;
          while (word_end < end && text[word_end] != u' ') ++word_end;
          next = line + FittingPrefix(font, text, line, word_end - line, width_px);
        }
        starts.push_back(static_cast<int32_t>(next));
        line = next;
      }
    }
    if (hard >= text.size()) break;
    start = hard + 1;
  }
  return starts;
}

}  // namespace platform::forms
