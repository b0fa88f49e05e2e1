#include "platform/device/text_layout.h"

#include <algorithm>

namespace platform {

namespace {

std::u16string StripPrefixes(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;  // "&&" keeps one '&'; "&x" keeps x
    } else if (text[i] == u'&') {
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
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

// Greedy breaking at spaces; the spaces at a break are dropped.
void BreakParagraph(const std::u16string& para, int32_t width,
                    const std::function<int32_t(std::u16string_view)>& measure,
                    std::vector<std::u16string>& lines) {
  if (para.empty()) {
    lines.emplace_back();
    return;
  }
  size_t start = 0;
  while (start < para.size()) {
    // The longest run of whole words from `start` that fits.
    size_t best_end = std::u16string::npos;
    size_t pos = start;
    while (pos < para.size()) {
      size_t word_end = para.find(u' ', pos);
      if (word_end == std::u16string::npos) word_end = para.size();
      const std::u16string_view candidate(para.data() + start, word_end - start);
      if (best_end != std::u16string::npos && measure(candidate) > width) break;
      best_end = word_end;
      pos = word_end;
      while (pos < para.size() && para[pos] == u' ') ++pos;
      if (best_end == para.size()) break;
    }
    if (best_end == std::u16string::npos) best_end = para.size();
    lines.push_back(para.substr(start, best_end - start));
    start = best_end;
    while (start < para.size() && para[start] == u' ') ++start;
  }
}

}  // namespace

TextPlacement PlaceText(std::u16string_view text, const Rect& rect, uint32_t format,
                        const std::function<int32_t(std::u16string_view)>& measure,
                        int32_t line_height) {
  std::u16string prepared((format & kDtNoPrefix) ? std::u16string(text) : StripPrefixes(text));
  if (format & kDtExpandTabs) prepared = ExpandTabs(prepared);

  std::vector<std::u16string> lines;
  const bool single = (format & kDtSingleLine) != 0;
  if (single) {
    std::u16string joined;
    for (char16_t c : prepared) {
      if (c != u'\r' && c != u'\n') joined.push_back(c);
    }
    lines.push_back(std::move(joined));
  } else {
    for (const auto& para : SplitParagraphs(prepared)) {
      if (format & kDtWordBreak) {
        BreakParagraph(para, rect.width(), measure, lines);
      } else {
        lines.push_back(para);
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
  for (auto& line : lines) {
    PlacedLine placed;
    placed.width = measure(line);
    placed.y = y;
    if (format & kDtRight) {
      placed.x = rect.right - placed.width;
    } else if (format & kDtCenter) {
      placed.x = rect.left + (rect.width() - placed.width) / 2;
    } else {
      placed.x = rect.left;
    }
    out.max_width = std::max(out.max_width, placed.width);
    placed.text = std::move(line);
    out.lines.push_back(std::move(placed));
    y += line_height;
  }
  return out;
}

}  // namespace platform
