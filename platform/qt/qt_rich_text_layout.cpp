#include "platform/qt/qt_rich_text_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/device/text_metrics.h"
#include "platform/host/steps.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_font.h"

namespace platform::qt {

namespace {

// Documents kept laid out at once: the measuring surface's and a printer's
// resolution of the same text, with room to spare.
constexpr size_t kCachedLayouts = 4;

QString ToQString(std::u16string_view s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

constexpr int32_t kTwipsPerInch = 1440;

double TwipsToPx(double twips, int32_t dpi) { return twips * dpi / 1440.0; }

FontSpec SpecOf(const RichTextRun& run) {
  FontSpec font_spec;
  font_spec.name = run.face;
  font_spec.size = run.size;
  font_spec.bold = run.bold;
  font_spec.weight = run.bold ? 700 : 400;
  font_spec.italic = run.italic;
  font_spec.underline = run.underline;
  font_spec.strikethrough = run.strikethrough;
  font_spec.charset = run.charset;
  return font_spec;
}

// The device font the run is drawn in: its character height in whole pixels
// at the device's resolution, as the layout measured it.
Font DeviceFontOf(const RichTextRun& run, int32_t dpi_y) {
  Font f;
  f.height = -std::max(TextMetrics::PixelHeight(run.size, dpi_y), 1);
  f.weight = run.bold ? 700 : 400;
  f.italic = run.italic;
  f.underline = run.underline;
  f.strike_out = run.strikethrough;
  f.charset = run.charset;
  f.face = run.face;
  return f;
}

// A run's text as the layout takes it, one character for one: a line break
// becomes the layout's line separator, and characters the layout would take
// as a paragraph end or an object become spaces, so that positions stay the
// text's.
QString LayoutText(std::u16string_view text) {
  QString out = ToQString(text);
  for (QChar& c : out) {
    if (c == QChar(u'\v')) {
      c = QChar::LineSeparator;
    } else if ((c.unicode() < 0x20 && c != QChar(u'\t')) || c == QChar::ParagraphSeparator ||
               c == QChar::ObjectReplacementCharacter) {
      c = QChar(u' ');
    }
  }
  return out;
}

QTextCharFormat CharFormatOf(const RichTextRun& run, int32_t dpi_y) {
  QTextCharFormat cf;
  cf.setFont(ToQFontPixels(SpecOf(run), TextMetrics::PixelHeight(run.size, dpi_y)));
  cf.setForeground(QColor(RedOf(run.color), GreenOf(run.color), BlueOf(run.color)));
  return cf;
}

Qt::Alignment QtAlign(RichTextAlign a) {
  switch (a) {
    case RichTextAlign::Center:
      return Qt::AlignHCenter;
    case RichTextAlign::Right:
      return Qt::AlignRight | Qt::AlignAbsolute;
    case RichTextAlign::Justify:
      return Qt::AlignJustify;
    case RichTextAlign::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignAbsolute;
}

}  // namespace

// One document laid out at one width and resolution.
struct QtRichTextLayout::Laid {
  uint64_t version = 0;
  int32_t width_px = 0;
  int32_t dpi_x = 0;
  int32_t dpi_y = 0;
  QTextDocument qdoc;

  // A line of the laid-out text, in document pixels.
  struct LineInfo {
    int32_t paragraph = 0;
    int32_t line = 0;   // line number in its block
    int32_t start = 0;  // text position (the box's Text) of its first character
    int32_t end = 0;    // one past its last character
    double top = 0;
    double bottom = 0;
  };
  std::vector<LineInfo> lines;
  std::vector<QTextBlock> blocks;
  std::vector<int32_t> paragraph_start;  // text position of each paragraph
  std::vector<int32_t> prefix;           // layout characters of its bullet or number
  int32_t length = 0;
};

QtRichTextLayout::QtRichTextLayout() = default;
QtRichTextLayout::~QtRichTextLayout() = default;

void QtRichTextLayout::Release() { cache_.clear(); }

size_t QtRichTextLayout::CachedLayouts() const { return cache_.size(); }

const QtRichTextLayout::Laid& QtRichTextLayout::LayoutFor(const RichTextDocument& doc,
                                                          uint64_t doc_version, int32_t width_px,
                                                          int32_t dpi_x, int32_t dpi_y) {
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    const Laid& l = **it;
    if (l.version == doc_version && l.width_px == width_px && l.dpi_x == dpi_x &&
        l.dpi_y == dpi_y) {
      cache_.splice(cache_.begin(), cache_, it);
      return *cache_.front();
    }
  }
  auto laid = std::make_unique<Laid>();
  laid->version = doc_version;
  laid->width_px = width_px;
  laid->dpi_x = dpi_x;
  laid->dpi_y = dpi_y;
  QTextDocument& q = laid->qdoc;
  q.setUndoRedoEnabled(false);
  q.setDocumentMargin(0);
  QTextOption option = q.defaultTextOption();
  option.setTabStopDistance(TwipsToPx(720, dpi_x));  // the default tab every half inch
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  q.setDefaultTextOption(option);
  RichTextRun plain;
  q.setDefaultFont(ToQFontPixels(SpecOf(plain), TextMetrics::PixelHeight(plain.size, dpi_y)));

  QTextCursor cursor(&q);
  int32_t position = 0;
  for (size_t p = 0; p < doc.paragraphs.size(); ++p) {
    const RichTextParagraph& para = doc.paragraphs[p];
    QTextBlockFormat bf;
    bf.setAlignment(QtAlign(para.align));
    bf.setLeftMargin(TwipsToPx(para.left_indent, dpi_x));
    bf.setRightMargin(TwipsToPx(para.right_indent, dpi_x));
    bf.setTextIndent(TwipsToPx(para.first_indent, dpi_x));
    bf.setTopMargin(TwipsToPx(para.space_before, dpi_y));
    bf.setBottomMargin(TwipsToPx(para.space_after, dpi_y));
    QList<QTextOption::Tab> tabs;
    // Tab stops are measured from the text's left edge; the layout measures
    // them from where a line starts, which for the first line, where tabs
    // mostly stand (a hanging indent), is the indent plus the first-line
    // indent.
    for (int32_t t : para.tabs) {
      const double at = TwipsToPx(t - para.left_indent - para.first_indent, dpi_x);
      if (at > 0) tabs.append(QTextOption::Tab(at, QTextOption::LeftTab));
    }
    bf.setTabPositions(tabs);
    // An empty paragraph is as high as a line of its first run's font.
    QTextCharFormat first;
    const RichTextRun& look = para.runs.empty() ? plain : para.runs.front();
    first.setFont(ToQFontPixels(SpecOf(look), TextMetrics::PixelHeight(look.size, dpi_y)));
    if (p == 0) {
      cursor.setBlockFormat(bf);
      cursor.setBlockCharFormat(first);
    } else {
      cursor.insertBlock(bf, first);
      position += 2;
    }
    laid->paragraph_start.push_back(position);
    // A bullet or number goes before the text, with the tab that parts them;
    // it has no positions of the text's.
    int32_t prefix = 0;
    if (!para.list_text.empty()) {
      QString list = LayoutText(para.list_text);
      list.append(QChar(u'\t'));
      prefix = static_cast<int32_t>(list.size());
      cursor.insertText(list, CharFormatOf(para.list_look, dpi_y));
    }
    laid->prefix.push_back(prefix);
    for (const RichTextRun& run : para.runs) {
      const QTextCharFormat cf = CharFormatOf(run, dpi_y);
      cursor.insertText(LayoutText(run.text), cf);
      position += static_cast<int32_t>(run.text.size());
    }
  }
  laid->length = position;

  q.setTextWidth(std::max(width_px, 1));
  QAbstractTextDocumentLayout* layout = q.documentLayout();
  int32_t p = 0;
  for (QTextBlock block = q.begin(); block.isValid(); block = block.next(), ++p) {
    if (p >= static_cast<int32_t>(laid->paragraph_start.size())) break;
    (void)layout->blockBoundingRect(block);  // lays the block out
    laid->blocks.push_back(block);
    const QTextLayout* tl = block.layout();
    const QPointF at = tl->position();
    const int32_t base = laid->paragraph_start[static_cast<size_t>(p)];
    const int32_t prefix = laid->prefix[static_cast<size_t>(p)];
    for (int i = 0; i < tl->lineCount(); ++i) {
      const QTextLine line = tl->lineAt(i);
      Laid::LineInfo info;
      info.paragraph = p;
      info.line = i;
      info.start = base + std::max(line.textStart() - prefix, 0);
      info.end = base + std::max(line.textStart() + line.textLength() - prefix, 0);
      info.top = at.y() + line.y();
      info.bottom = info.top + line.height();
      laid->lines.push_back(info);
    }
  }
  cache_.push_front(std::move(laid));
  while (cache_.size() > kCachedLayouts) cache_.pop_back();
  return *cache_.front();
}

Result<RichTextFormatted> QtRichTextLayout::Format(const RichTextDocument& doc,
                                                   uint64_t doc_version, DeviceContext& dc,
                                                   const RichTextRange& range, bool render) {
  EnsureApplication();  // fonts need the application object, with or without a display
  // The text is laid out in twips, whatever the device, so that a text
  // measured on the screen breaks its lines and pages exactly where it does
  // on paper; only the drawing is in device pixels.
  const Rect& r = range.format_twips;
  RichTextFormatted out;
  out.next_char = std::max(range.first_char, 0);
  out.bottom_twips = r.top;
  if (r.empty()) return out;

  const double z = range.zoom > 0 ? range.zoom : 1.0;
  const auto layout_width = static_cast<int32_t>(std::lround(r.width() / z));
  const Laid& laid = LayoutFor(doc, doc_version, layout_width, kTwipsPerInch, kTwipsPerInch);
  const int32_t first = std::max(range.first_char, 0);
  const int32_t last = range.last_char < 0 ? laid.length : std::min(range.last_char, laid.length);
  if (first >= laid.length || laid.lines.empty()) {
    out.next_char = laid.length;
    return out;
  }
  if (first >= last) return out;

  // The first line that holds a character of the range.
  // (Lines run in text order, so their ends ascend: a binary search keeps
  // paging through a long text linear.)
  auto begin = std::partition_point(laid.lines.begin(), laid.lines.end(),
                                    [&](const Laid::LineInfo& l) { return l.end <= first; });
  if (begin == laid.lines.end()) {
    out.next_char = laid.length;
    return out;
  }
  const double y0 = begin->top;
  const double room = r.height() / z;
  auto end = begin;
  while (end != laid.lines.end() && end->start < last &&
         (end == begin || end->bottom - y0 <= room)) {
    ++end;
  }
  out.next_char = end == laid.lines.end() ? laid.length : std::min(end->start, last);
  out.bottom_twips = r.top + static_cast<int32_t>(std::lround((std::prev(end)->bottom - y0) * z));
  if (!render) return out;

  const bool scaled = range.twips_per_pixel > 0;
  const double sx =
      scaled ? 1.0 / range.twips_per_pixel : std::max(dc.PixelsPerInchX(), 1) / 1440.0;
  const int32_t dpi_y =
      scaled ? std::max(static_cast<int32_t>(std::lround(1440.0 / range.twips_per_pixel)), 1)
             : std::max(dc.PixelsPerInchY(), 1);
  const double sy = scaled ? sx : dpi_y / 1440.0;
  // The fonts at the zoom: their pixel size on the device.
  const auto font_dpi = std::max(static_cast<int32_t>(std::lround(dpi_y * z)), 1);
  const Point o = range.origin_px;
  const Rect clip{o.x + static_cast<int32_t>(std::floor(r.left * sx)),
                  o.y + static_cast<int32_t>(std::floor(r.top * sy)),
                  o.x + static_cast<int32_t>(std::ceil(r.right * sx)),
                  o.y + static_cast<int32_t>(std::ceil(r.bottom * sy))};
  ScopedDcState state(dc);
  dc.SetBackMode(BackgroundMode::Transparent);
  for (auto it = begin; it != end; ++it) {
    const Laid::LineInfo& info = *it;
    const RichTextParagraph& para = doc.paragraphs[static_cast<size_t>(info.paragraph)];
    const QTextLayout* tl = laid.blocks[static_cast<size_t>(info.paragraph)].layout();
    const QTextLine line = tl->lineAt(info.line);
    // Layout twips from the rectangle's corner, zoomed, to device pixels.
    const double line_left = tl->position().x();
    const auto device_x = [&](double layout_x) { return (r.left + layout_x * z) * sx + o.x; };
    const double baseline = (r.top + ((info.top - y0) + line.ascent()) * z) * sy + o.y;
    const int32_t base = laid.paragraph_start[static_cast<size_t>(info.paragraph)];
    const int32_t prefix = laid.prefix[static_cast<size_t>(info.paragraph)];

    // The bullet or number, on the paragraph's first line when the slice
    // starts with the paragraph.
    if (prefix > 0 && info.line == 0 && first <= base) {
      const RichTextRun& look = para.list_look;
      const Font font = DeviceFontOf(look, font_dpi);
      dc.SelectFont(font);
      dc.SetTextColor(look.color);
      const int32_t ascent = CellMetricsOf(ToQFontPixels(SpecOf(look), -font.height)).ascent;
      IgnoreError(dc.TextOut(static_cast<int32_t>(std::lround(device_x(line_left + line.cursorToX(0)))),
                             static_cast<int32_t>(std::lround(baseline)) - ascent, para.list_text,
                             kTextOutClipped, clip));
    }

    // Pieces of the line: each run's part of it cut into words, each word at
    // its own place, so that the device's own text widths never push a word
    // out of place and justified lines keep their stretched spaces.
    // Underlines and strike-through lines are drawn across the run's part as
    // the layout spaced it, spaces included.
    int32_t run_start = base;
    for (const RichTextRun& run : para.runs) {
      const int32_t run_end = run_start + static_cast<int32_t>(run.text.size());
      const int32_t from = std::max({run_start, info.start, first});
      const int32_t to = std::min({run_end, info.end, last});
      if (from < to) {
        Font font = DeviceFontOf(run, font_dpi);
        font.underline = false;
        font.strike_out = false;
        dc.SelectFont(font);
        dc.SetTextColor(run.color);
        const QFont qfont = ToQFontPixels(SpecOf(run), -font.height);
        const int32_t ascent = CellMetricsOf(qfont).ascent;
        const int32_t y = static_cast<int32_t>(std::lround(baseline)) - ascent;
        const auto x_of = [&](int32_t pos) {
          return device_x(line_left + line.cursorToX(pos - base + prefix));
        };
        int32_t piece = from;
        int32_t inked_end = from;  // one past the last character that is not white space
        for (int32_t i = from; i <= to; ++i) {
          const char16_t c = i == to ? u'\0' : run.text[static_cast<size_t>(i - run_start)];
          const bool cut = i == to || c == u'\t' || c == u'\v' || c == u' ';
          if (!cut) {
            inked_end = i + 1;
            continue;
          }
          if (i > piece) {
            const std::u16string_view text = std::u16string_view(run.text).substr(
                static_cast<size_t>(piece - run_start), static_cast<size_t>(i - piece));
            // Text is drawn from its left edge: a word's first character
            // stands at its right in right-to-left text.
            const double x = std::min(x_of(piece), x_of(i));
            IgnoreError(
                dc.TextOut(static_cast<int32_t>(std::lround(x)), y, text, kTextOutClipped, clip));
          }
          piece = i + 1;
        }
        if ((run.underline || run.strikethrough) && inked_end > from) {
          const QFontMetricsF fm(qfont);
          const double a = x_of(from);
          const double b = x_of(inked_end);
          const int32_t x0 = static_cast<int32_t>(std::lround(std::min(a, b)));
          const int32_t x1 = static_cast<int32_t>(std::lround(std::max(a, b)));
          const int32_t thickness = std::max(1, static_cast<int32_t>(std::lround(fm.lineWidth())));
          const Brush ink = Brush::Solid(run.color);
          const auto stroke = [&](double at) {
            const int32_t top = static_cast<int32_t>(std::lround(baseline + at));
            IgnoreError(dc.FillRect(
                Rect{std::max(x0, clip.left), top, std::min(x1, clip.right), top + thickness},
                ink));
          };
          if (run.underline) stroke(fm.underlinePos());
          if (run.strikethrough) stroke(-fm.strikeOutPos());
        }
      }
      run_start = run_end;
    }
  }
  return out;
}

RichTextLayout& DefaultRichTextLayout() {
  // Never destroyed: its documents must not outlive the application object
  // at exit.
  static auto* layout = new QtRichTextLayout();
  return *layout;
}

}  // namespace platform::qt
