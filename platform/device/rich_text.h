#pragma once
// Rich text: the document model a rich text box holds (paragraphs of styled
// runs), and the platform's rich-text layout service that lays a range of a
// document out on any device context and tells where it stopped.
//
// Character positions count the text as the box's Text answers it: the
// characters of the runs, with a line break inside a paragraph as one
// character (U+000B) and each paragraph end but the last as two ("\r\n").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/device_context.h"
#include "platform/host/error.h"

namespace platform {

// A stretch of text with one look.
struct RichTextRun {
  std::u16string text;  // may hold tabs (U+0009) and line breaks (U+000B)
  std::u16string face = u"Times New Roman";
  int16_t charset = 0;
  float size = 12;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  Color color = kBlack;
  friend bool operator==(const RichTextRun&, const RichTextRun&) = default;
};

enum class RichTextAlign : int16_t { Left = 0, Center = 1, Right = 2, Justify = 3 };

struct RichTextParagraph {
  std::vector<RichTextRun> runs;
  RichTextAlign align = RichTextAlign::Left;
  int32_t left_indent = 0;    // twips
  int32_t right_indent = 0;   // twips
  int32_t first_indent = 0;   // twips, relative to the left indent
  int32_t space_before = 0;   // twips
  int32_t space_after = 0;    // twips
  std::vector<int32_t> tabs;  // tab stops in twips from the text's left edge, ascending
  // A bullet or number drawn before the paragraph's first line, in its own
  // look (`list_look.text` is unused). It is not part of the text: it has no
  // character positions.
  std::u16string list_text;
  RichTextRun list_look;
};

struct RichTextDocument {
  std::vector<RichTextParagraph> paragraphs;

  // The text as the box's Text answers it.
  std::u16string PlainText() const;
  // Its length in characters.
  int32_t Length() const;
  // A document of plain text: one paragraph per line (CR LF, CR or LF), in
  // one look.
  static RichTextDocument FromPlainText(std::u16string_view text, const RichTextRun& look);
};

// Where a range of a document is laid out: the format rectangle in twips of
// the device (its own pixels at its resolution), and the range of characters
// [first_char, last_char), -1 for the end of the text.
struct RichTextRange {
  Rect format_twips;
  Rect page_twips;
  int32_t first_char = 0;
  int32_t last_char = -1;
  // Where the device's twips start, in device pixels: drawing is shifted by
  // it (a sheet placed on a larger surface); the layout is not.
  Point origin_px;
  // Twips per device pixel of the drawing (the fonts' size follows); 0 for
  // the device's own resolution.
  double twips_per_pixel = 0;
  // The text is laid out at the format rectangle's width / zoom and drawn
  // zoom times its size in the rectangle, so that it breaks its lines at the
  // same words at every zoom (the box's form width laid out on a page at the
  // job's zoom).
  double zoom = 1;
};

// What a formatting pass did.
struct RichTextFormatted {
  int32_t next_char = 0;     // the first character that did not fit (the length at the end)
  int32_t bottom_twips = 0;  // where the text laid out ends, in twips from the device top
};

// Lays rich text out. Layouts of a document at a width are cached between
// calls until released, so that formatting a long text page by page lays it
// out once.
class RichTextLayout {
 public:
  virtual ~RichTextLayout() = default;
  // Lays `doc` out in `range` on `dc`; draws it when `render`, otherwise only
  // measures. Lines that do not fit below the format rectangle's bottom are
  // left for the next pass, except that a pass always takes at least one line
  // into a non-empty rectangle, so that paging through a text always ends.
  virtual Result<RichTextFormatted> Format(const RichTextDocument& doc, uint64_t doc_version,
                                           DeviceContext& dc, const RichTextRange& range,
                                           bool render) = 0;
  // Forgets every cached layout.
  virtual void Release() = 0;
};

// The process's rich-text layout: the one installed (Qt's by
// platform::qt::InstallQtPlatform); with none installed every layout fails
// with error 5.
RichTextLayout& CurrentRichTextLayout();
// Installs a layout for the process (null uninstalls it); returns the
// previous one. The caller keeps ownership.
RichTextLayout* SetRichTextLayout(RichTextLayout* layout);

// A memory device context of `width` x `height` pixels at `dpi`, white: a
// surface to measure or draw rich text on where no window gives one. Made by
// the installed factory; null when none is installed.
std::unique_ptr<DeviceContext> MakeMemoryDeviceContext(int32_t width, int32_t height, int32_t dpi);
using MemoryDeviceContextFactory = std::unique_ptr<DeviceContext> (*)(int32_t width, int32_t height,
                                                                      int32_t dpi);
// Installs the factory of memory device contexts; returns the previous one.
MemoryDeviceContextFactory SetMemoryDeviceContextFactory(MemoryDeviceContextFactory factory);

// A host object that lays its rich text out on a device context: the rich
// edit format-range operation. A range with render false only measures.
class RichTextFormatter {
 public:
  virtual ~RichTextFormatter() = default;
  virtual Result<RichTextFormatted> FormatRange(DeviceContext& dc, const RichTextRange& range,
                                                bool render) = 0;
  // Releases the cached formatting information (format-range with no range).
  virtual void ReleaseFormatting() = 0;
};

}  // namespace platform
