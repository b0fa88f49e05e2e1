#include "NewPrev/renderers/caption_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/device/device_context.h"
#include "platform/device/text_layout.h"
#include "platform/device/text_metrics.h"
#include "platform/host/rounding.h"

namespace newprev {

namespace {

// A box gives up about two of these pen units on each side of its text on
// paper, framed or not.
constexpr double kPenUnitTwips = 7.4;

// Text formats as the box draws a label's caption (see the replay).
constexpr uint32_t kFormat = platform::kDtNoPrefix | platform::kDtExpandTabs;

int32_t CeilTwips(double twips) {
  // A hair of tolerance keeps exact whole values from rounding up.
  return static_cast<int32_t>(std::ceil(twips - 1e-6));
}

// What the width bound needs of a font at a resolution: its line height and
// the advances of the characters below 256, each measured when first met.
struct FontFacts {
  platform::FontSpec font_spec;
  int dpi = 0;
  int32_t line_height = 0;
  std::array<int32_t, 256> advance{};
};

// The fonts and captions measured so far, for the life of the process: a
// form's captions come in a few fonts, and a caption printed again (a page
// header, a repeated report) is measured once.
class CaptionFitCache {
 public:
  FontFacts& FactsFor(const platform::FontSpec& font_spec, int dpi) {
    for (size_t i = 0; i < fonts_.size(); ++i) {
      if (fonts_[i]->dpi == dpi && fonts_[i]->font_spec == font_spec) {
        if (i > 0) std::swap(fonts_[i], fonts_[0]);
        return *fonts_[0];
      }
    }
    auto facts = std::make_unique<FontFacts>();
    facts->font_spec = font_spec;
    facts->dpi = dpi;
    facts->line_height = platform::SystemTextMetrics().Extent(font_spec, u"", dpi).height;
    facts->advance.fill(-1);
    if (fonts_.size() == kFontsKept) fonts_.pop_back();
    fonts_.insert(fonts_.begin(), std::move(facts));
    return *fonts_[0];
  }

  // The size found for a caption, font and width, if it was measured before.
  float* Sized(const std::u16string& key) {
    auto it = sizes_.find(key);
    return it == sizes_.end() ? nullptr : &it->second;
  }
  void Keep(std::u16string key, float size) {
    if (sizes_.size() >= kSizesKept) sizes_.clear();
    sizes_.emplace(std::move(key), size);
  }

 private:
  static constexpr size_t kFontsKept = 16;
  static constexpr size_t kSizesKept = 8192;
  std::vector<std::unique_ptr<FontFacts>> fonts_;
  std::unordered_map<std::u16string, float> sizes_;
};

CaptionFitCache& FitCache() {
  static auto* cache = new CaptionFitCache();
  return *cache;
}

// The key of a caption measured in a font for a width.
std::u16string SizeKey(const platform::FontSpec& font, std::u16string_view caption, int dpi,
                       int32_t width_px) {
  std::u16string key(caption);
  key += u'\0';
  key += font.name;
  key += u'\0';
  const int32_t numbers[] = {static_cast<int32_t>(std::lround(font.size * 1000)),
                             font.weight,
                             (font.bold ? 1 : 0) | (font.italic ? 2 : 0) |
                                 (font.underline ? 4 : 0) | (font.strikethrough ? 8 : 0),
                             font.charset,
                             dpi,
                             width_px};
  for (int32_t n : numbers) {
    key += static_cast<char16_t>(static_cast<uint32_t>(n) & 0xFFFF);
    key += static_cast<char16_t>(static_cast<uint32_t>(n) >> 16);
  }
  return key;
}

// The largest size, at most `font.size`, at which the caption is no wider
// than `room` pixels; `font.size` itself when no size down to the condensing
// limit is.
float CondensedSize(const platform::FontSpec& font, std::u16string_view caption, int dpi,
                    int32_t room) {
  platform::TextMetrics& metrics = platform::SystemTextMetrics();
  const int32_t width = metrics.Extent(font, caption, dpi).width;
  if (width <= room) return font.size;
  if (width > room * kMaxCaptionCondense) return font.size;
  const float smallest = static_cast<float>(font.size / kMaxCaptionCondense);
  platform::FontSpec trial = font;
  // Widths follow the size closely at printer resolutions; a few steps
  // down take up what hinting and rounding leave over.
  trial.size = static_cast<float>(font.size * room / static_cast<double>(width));
  for (int step = 0; step < 6; ++step) {
    trial.size = std::max(trial.size, smallest);
    if (metrics.Extent(trial, caption, dpi).width <= room) return trial.size;
    if (trial.size <= smallest) break;
    trial.size *= 0.98f;
  }
  return font.size;
}

}  // namespace

CaptionDevice PrinterOfJob(double printer_twips_per_pixel) {
  CaptionDevice printer;
  printer.dpi = std::max(1, platform::RoundToInt32(1440.0 / printer_twips_per_pixel));
  printer.twips_per_pixel = printer_twips_per_pixel;
  printer.inset_width_px =
      static_cast<int32_t>(std::ceil(4 * kPenUnitTwips / printer_twips_per_pixel)) + 1;
  printer.inset_height_px = 1;
  return printer;
}

CaptionBox FitCaption(const platform::FontSpec& font, std::u16string_view caption, bool word_wrap,
                      int32_t width_twips, const CaptionDevice& printer) {
  platform::TextMetrics& metrics = platform::SystemTextMetrics();
  auto measure = [&](std::u16string_view text) {
    return metrics.Extent(font, text, printer.dpi).width;
  };
  const int32_t line_height =
      metrics.Extent(font, u"", printer.dpi).height + metrics.Leading(font, printer.dpi);
  platform::Rect rect{0, 0, std::numeric_limits<int32_t>::max() / 2, 0};
  uint32_t format = kFormat;
  if (word_wrap) {
    rect.right = std::max(
        1, platform::RoundToInt32(width_twips / printer.twips_per_pixel) - printer.inset_width_px);
    format |= platform::kDtWordBreak;
  }
  const platform::TextPlacement placed =
      platform::PlaceText(caption, rect, format, measure, line_height);
  const auto lines = static_cast<int32_t>(std::max<size_t>(placed.lines.size(), 1));
  CaptionBox box;
  box.width_twips =
      word_wrap ? width_twips
                : CeilTwips((placed.max_width + printer.inset_width_px) * printer.twips_per_pixel);
  box.height_twips =
      CeilTwips((lines * line_height + printer.inset_height_px) * printer.twips_per_pixel);
  return box;
}

std::u16string BreakHeading(const platform::FontSpec& font, std::u16string_view heading,
                            int32_t width_twips, const CaptionDevice& printer, int32_t& lines) {
  lines = 1;
  if (heading.empty() || font.size <= 0 ||
      heading.find_first_of(u"\r\n") != std::u16string_view::npos) {
    return std::u16string(heading);
  }
  platform::TextMetrics& metrics = platform::SystemTextMetrics();
  const auto width = [&](std::u16string_view text) {
    return metrics.Extent(font, text, printer.dpi).width;
  };
  // The room of the wrapped text, as FitCaption and the replay give it.
  const int32_t room = std::max(
      1, platform::RoundToInt32(width_twips / printer.twips_per_pixel) - printer.inset_width_px);
  if (width(heading) <= room) return std::u16string(heading);

  std::vector<std::u16string> out;
  std::u16string line;
  // Appends a word to the lines, breaking it where it is wider than a line.
  const auto add_word = [&](std::u16string_view word) {
    std::u16string trial = line.empty() ? std::u16string(word) : line + u" " + std::u16string(word);
    if (width(trial) <= room) {
      line = std::move(trial);
      return;
    }
    if (!line.empty()) {
      out.push_back(std::move(line));
      line.clear();
    }
    while (!word.empty() && width(word) > room) {
      // The longest head of the word that fits, at least one character.
      size_t n = 1;
      while (n < word.size() && width(word.substr(0, n + 1)) <= room) ++n;
      // Keep a surrogate pair whole.
      if (n < word.size() && (word[n] & 0xFC00) == 0xDC00 && n > 1) --n;
      out.emplace_back(word.substr(0, n));
      word.remove_prefix(n);
    }
    line = std::u16string(word);
  };
  size_t start = 0;
  while (start <= heading.size()) {
    const size_t space = heading.find(u' ', start);
    const std::u16string_view word =
        heading.substr(start, space == std::u16string_view::npos ? space : space - start);
    if (!word.empty()) add_word(word);
    if (space == std::u16string_view::npos) break;
    start = space + 1;
  }
  if (!line.empty()) out.push_back(std::move(line));
  if (out.size() > static_cast<size_t>(kMaxHeadingLines)) out.resize(kMaxHeadingLines);
  std::u16string joined;
  for (size_t i = 0; i < out.size(); ++i) {
    if (i > 0) joined += u'\n';
    joined += out[i];
  }
  lines = std::max<int32_t>(1, static_cast<int32_t>(out.size()));
  return joined;
}

float OneLineCaptionSize(const platform::FontSpec& font, std::u16string_view caption,
                         int32_t width_twips, int32_t height_twips, const CaptionDevice& printer) {
  if (caption.empty() || font.size <= 0) return font.size;
  if (caption.find_first_of(u"\r\n") != std::u16string_view::npos) return font.size;
  CaptionFitCache& cache = FitCache();
  FontFacts& facts = cache.FactsFor(font, printer.dpi);
  const double tpp = printer.twips_per_pixel;
  // A box two lines high wraps its caption as the form does.
  if (height_twips / tpp >= 2.0 * facts.line_height) return font.size;

  // The room the printed box leaves its text, whatever its alignment and
  // frame: about eight pen units less than the box, and a pixel of rounding.
  const double pen = kPenUnitTwips / tpp;
  const auto room = static_cast<int32_t>(std::floor(width_twips / tpp - 8 * pen)) - 2;
  if (room <= 0) return font.size;

  // Bound the caption's width by its characters' advances: each is rounded
  // to a whole pixel, so the true width lies within half a pixel a character
  // of their sum (kerning only narrows pairs).
  int64_t sum = 0;
  bool bounded = true;
  for (char16_t c : caption) {
    if (c >= facts.advance.size() || c == u'\t') {
      bounded = false;
      break;
    }
    int32_t& advance = facts.advance[c];
    if (advance < 0) {
      const char16_t one[1] = {c};
      advance = platform::SystemTextMetrics()
                    .Extent(font, std::u16string_view(one, 1), printer.dpi)
                    .width;
    }
    sum += advance;
  }
  if (bounded) {
    const auto slack = static_cast<int64_t>(caption.size() / 2 + 1);
    if (sum + slack <= room) return font.size;
    if (static_cast<double>(sum - slack) > room * kMaxCaptionCondense) return font.size;
  }

  std::u16string key = SizeKey(font, caption, printer.dpi, room);
  if (const float* sized = cache.Sized(key)) return *sized;
  const float size = CondensedSize(font, caption, printer.dpi, room);
  cache.Keep(std::move(key), size);
  return size;
}

float WrappedCaptionSize(const platform::FontSpec& font, std::u16string_view caption,
                         int32_t width_twips, int32_t height_twips, const CaptionDevice& printer,
                         bool& cut) {
  cut = false;
  if (caption.empty() || font.size <= 0 || width_twips <= 0) return font.size;
  // The printed box lets wrapped text run three pen units below it.
  const int32_t room = height_twips + CeilTwips(3 * kPenUnitTwips);
  if (FitCaption(font, caption, true, width_twips, printer).height_twips <= room) {
    return font.size;
  }
  const float smallest = static_cast<float>(font.size / kMaxCaptionCondense);
  platform::FontSpec trial = font;
  // Each step a few per cent smaller: a line fewer comes at a size where
  // the words rewrap, which only trying finds.
  for (int step = 0; step < 12 && trial.size > smallest; ++step) {
    trial.size = std::max(smallest, trial.size * 0.97f);
    if (FitCaption(trial, caption, true, width_twips, printer).height_twips <= room) {
      return trial.size;
    }
  }
  cut = true;
  return font.size;
}

}  // namespace newprev
