#include "platform/device/text_layout.h"

#include <algorithm>
#include <optional>

namespace platform {

namespace {

bool IsRightToLeftUnit(char16_t c) {
  // Hebrew, Arabic, Syriac, Thaana, NKo, Samaritan, Mandaic and the Arabic
  // extensions; the presentation forms; the directional marks, embeddings,
  // overrides and isolates; the high surrogates of the right-to-left blocks
  // of the supplementary planes (U+10800..U+10FFF, U+1E800..U+1EFFF).
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF) || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0x061C || c == 0xD802 || c == 0xD803 || c == 0xD83A ||
         c == 0xD83B;
}

std::u16string ExpandTabs(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'\t') {
      do out.push_back(u' ');
      while (out.size() % 8 != 0);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::vector<std::u16string> SplitParagraphs(const std::u16string& text) {
  std::vector<std::u16string> out(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out.emplace_back();
    } else {
      out.back().push_back(c);
    }
  }
  return out;
}

// A line of a paragraph and its width when it is already known.
struct BrokenLine {
  std::u16string text;
  std::optional<int32_t> width;
};

// Greedy breaking at spaces; the spaces at a break are dropped. Each line
// takes the longest run of whole words from its start that fits, at least
// one word.
void BreakParagraph(const std::u16string& para, int32_t width,
                    const std::function<int32_t(std::u16string_view)>& measure,
                    std::vector<BrokenLine>& lines) {
  if (para.empty()) {
    lines.push_back({});
    return;
  }
  std::vector<size_t> ends;  // the end of each word of the line, in order
  size_t start = 0;
  while (start < para.size()) {
    ends.clear();
    size_t scan = start;  // where the next word starts; npos past the last
    const auto available = [&](size_t n) {
      while (ends.size() < n && scan != std::u16string::npos) {
        size_t word_end = para.find(u' ', scan);
        if (word_end == std::u16string::npos) word_end = para.size();
        ends.push_back(word_end);
        scan = word_end;
        while (scan < para.size() && para[scan] == u' ') ++scan;
        if (scan >= para.size()) scan = std::u16string::npos;
      }
      return ends.size();
    };
    std::optional<int32_t> last_width;
    size_t last_measured = 0;
    const auto fits = [&](size_t i) {
      const int32_t w = measure(std::u16string_view(para.data() + start, ends[i] - start));
      last_measured = i;
      last_width = w;
      return w <= width;
    };
    // The first word is taken whatever its width; the first line of the
    // paragraph is tried whole first, as a paragraph that fits is common.
    available(1);
    const size_t count = CountFittingWords(1, available, fits, start == 0);
    const size_t taken = count - 1;
    std::optional<int32_t> taken_width;
    if (last_width && last_measured == taken) taken_width = last_width;
    const size_t end = ends[taken];
    lines.push_back({para.substr(start, end - start), taken_width});
    start = end;
    while (start < para.size() && para[start] == u' ') ++start;
  }
}

}  // namespace

AccessKeyText StripAccessKey(std::u16string_view caption) {
  AccessKeyText out;
  out.text.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      if (i + 1 == caption.size()) break;  // a trailing '&' shows nothing
      ++i;                                 // "&&" keeps one '&'; "&x" keeps x
      if (caption[i] != u'&' && out.access_key < 0) {
        out.access_key = static_cast<int32_t>(out.text.size());
      }
    }
    out.text.push_back(caption[i]);
  }
  return out;
}

std::u16string MarkAccessKey(std::u16string_view text, int32_t access_key) {
  std::u16string out;
  out.reserve(text.size() + 2);
  for (size_t i = 0; i < text.size(); ++i) {
    if (static_cast<int32_t>(i) == access_key) out.push_back(u'&');
    if (text[i] == u'&') out.push_back(u'&');
    out.push_back(text[i]);
  }
  return out;
}

bool HasRightToLeft(std::u16string_view text) {
  for (char16_t c : text) {
    if (IsRightToLeftUnit(c)) return true;
  }
  return false;
}

size_t CountFittingWords(size_t known, const std::function<size_t(size_t)>& available,
                         const std::function<bool(size_t)>& fits, bool try_all_first) {
  constexpr size_t kUnknown = static_cast<size_t>(-1);
  size_t good = known;    // the words before this index fit
  size_t bad = kUnknown;  // this word does not fit
  if (try_all_first) {
    const size_t all = available(kUnknown);
    if (all <= good) return all;
    if (fits(all - 1)) return all;
    bad = all - 1;
  }
  // Probes double in reach until one fails or the words run out ...
  for (size_t step = 1;; step *= 2) {
    const size_t want = good + step;
    if (bad != kUnknown && want > bad) break;
    const size_t have = available(want);
    if (have <= good) return good;  // no word left: every word fits
    if (!fits(have - 1)) {
      bad = have - 1;
      break;
    } else {
      good = have;
      if (have < want) return good;  // that was the last word
    }
  }
  // ... then the first word that does not fit is found between the two.
  while (good < bad) {
    const size_t mid = good + (bad - good) / 2;
    if (fits(mid)) {
      good = mid + 1;
    } else {
      bad = mid;
    }
  }
  return good;
}

TextPlacement PlaceText(std::u16string_view text, const Rect& rect, uint32_t format,
                        const std::function<int32_t(std::u16string_view)>& measure,
                        int32_t line_height) {
  int32_t access_key = -1;
  std::u16string prepared;
  if (format & kDtNoPrefix) {
    prepared = std::u16string(text);
  } else {
    AccessKeyText stripped = StripAccessKey(text);
    prepared = std::move(stripped.text);
    access_key = stripped.access_key;
  }
  if (format & kDtExpandTabs) {
    if (access_key >= 0) {
      // The key's place after the tabs before it are expanded.
      access_key = static_cast<int32_t>(
          ExpandTabs(std::u16string_view(prepared).substr(0, static_cast<size_t>(access_key)))
              .size());
    }
    prepared = ExpandTabs(prepared);
  }

  std::vector<BrokenLine> lines;
  const bool single = (format & kDtSingleLine) != 0;
  if (single) {
    std::u16string joined;
    for (char16_t c : prepared) {
      if (c != u'\r' && c != u'\n') joined.push_back(c);
    }
    lines.push_back({std::move(joined), std::nullopt});
  } else {
    for (auto& para : SplitParagraphs(prepared)) {
      if (format & kDtWordBreak) {
        BreakParagraph(para, rect.width(), measure, lines);
      } else {
        lines.push_back({std::move(para), std::nullopt});
      }
    }
  }

  TextPlacement out;
  out.height = static_cast<int32_t>(lines.size()) * line_height;
  int32_t y = rect.top;
  if (single && (format & kDtBottom)) {
    y = rect.bottom - line_height;
  } else if (single && (format & kDtVCenter)) {
    y = rect.top + (rect.height() - line_height) / 2;
  }
  // The lines stand in the prepared text in order; breaks drop only the
  // spaces and line ends between them.
  size_t line_start = 0;
  for (auto& line : lines) {
    PlacedLine placed;
    if (access_key >= 0) {
      const size_t at = prepared.find(line.text, line_start);
      if (at != std::u16string::npos) {
        const auto key = static_cast<size_t>(access_key);
        if (key >= at && key < at + line.text.size() && !HasRightToLeft(line.text)) {
          placed.access_key = static_cast<int32_t>(key - at);
        }
        line_start = at + line.text.size();
      }
    }
    placed.width = line.width ? *line.width : measure(line.text);
    placed.y = y;
    if (format & kDtRight) {
      placed.x = rect.right - placed.width;
    } else if (format & kDtCenter) {
      placed.x = rect.left + (rect.width() - placed.width) / 2;
    } else {
      placed.x = rect.left;
    }
    out.max_width = std::max(out.max_width, placed.width);
    placed.text = std::move(line.text);
    out.lines.push_back(std::move(placed));
    y += line_height;
  }
  return out;
}

}  // namespace platform
