#pragma once
// The drawing interface: a device context in device pixels with a selected
// pen, brush and font, background and text colours, and the classic drawing
// primitives. Selected objects are values, so selecting one never hands out
// or leaks a handle; implementations own whatever native objects they need.
//
// Geometry follows the classic rules: a rectangle (left, top, right, bottom)
// covers the pixels left..right-1 and top..bottom-1; FillRect paints exactly
// those; Rectangle, RoundRect and Ellipse outline them with the pen (drawn
// inside the rectangle) and fill the inside with the brush.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/text_metrics.h"
#include "platform/host/error.h"
#include "platform/host/font.h"

namespace platform {

class Picture;

// 32-bit colour, red in the low byte: 0x00BBGGRR.
using Color = uint32_t;
constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}
constexpr uint8_t RedOf(Color c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t GreenOf(Color c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t BlueOf(Color c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }
inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Pen styles, numbered as the classic pen styles are.
enum class PenStyle : int16_t {
  Solid = 0,
  Dash = 1,
  Dot = 2,
  DashDot = 3,
  DashDotDot = 4,
  Null = 5,
  InsideFrame = 6,  // solid
};

struct Pen {
  PenStyle style = PenStyle::Solid;
  int32_t width = 1;  // pixels; 0 is drawn as 1
  Color color = kBlack;
  static Pen Solid(int32_t width, Color color) { return Pen{PenStyle::Solid, width, color}; }
  static Pen NullPen() { return Pen{PenStyle::Null, 0, kBlack}; }
  // A pen from a style number (0 to 6; anything else is the null pen).
  static Pen FromStyle(int32_t style, int32_t width, Color color);
  friend bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle : int16_t { Solid = 0, Hollow = 1, Hatched = 2 };

// Hatch patterns, numbered as the classic hatch styles are. Each is an 8 x 8
// pattern aligned to the device origin: lines on every eighth row, column or
// diagonal, in the brush colour; the gaps show the background colour when the
// background mode is opaque and stay unpainted when it is transparent.
enum class HatchStyle : int16_t {
  Horizontal = 0,        // rows with y % 8 == 0
  Vertical = 1,          // columns with x % 8 == 0
  ForwardDiagonal = 2,   // falling from top left to bottom right: (x - y) % 8 == 0
  BackwardDiagonal = 3,  // rising from bottom left to top right: (x + y) % 8 == 7
  Cross = 4,             // horizontal and vertical
  DiagonalCross = 5,     // both diagonals
};

// Whether the hatch pattern sets the pixel at device position (x, y).
bool HatchCovers(HatchStyle hatch, int32_t x, int32_t y);

struct Brush {
  BrushStyle style = BrushStyle::Solid;
  Color color = kWhite;
  HatchStyle hatch = HatchStyle::Horizontal;  // for Hatched
  static Brush Solid(Color color) { return Brush{BrushStyle::Solid, color}; }
  static Brush Hollow() { return Brush{BrushStyle::Hollow, kBlack}; }
  static Brush Hatched(HatchStyle hatch, Color color) {
    return Brush{BrushStyle::Hatched, color, hatch};
  }
  friend bool operator==(const Brush& a, const Brush& b) {
    if (a.style != b.style) return false;
    if (a.style == BrushStyle::Hollow) return true;
    return a.color == b.color && (a.style != BrushStyle::Hatched || a.hatch == b.hatch);
  }
};

// A logical font. `height` follows the classic convention: negative is the
// character height (the em size) in pixels, positive the cell height
// (ascent + descent), 0 a default of 8.25 points at the device's resolution.
struct Font {
  int32_t height = 0;
  int32_t weight = 400;  // 100..900; 700 is bold
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  int16_t charset = 0;
  std::u16string face = u"MS Sans Serif";

  // The font for a host font description at `dpi` (character height
  // points x dpi / 72, rounded; weight 700 when bold).
  static Font FromSpec(const FontSpec& font_spec, int dpi);
  // The host description of this font, its size in points at `dpi`.
  FontSpec ToSpec(int dpi) const;
  friend bool operator==(const Font&, const Font&) = default;
};

enum class BackgroundMode : int16_t { Transparent = 1, Opaque = 2 };

// Text-out options.
inline constexpr uint32_t kTextOutOpaque = 0x0002;   // fill the clip rectangle first
inline constexpr uint32_t kTextOutClipped = 0x0004;  // clip the text to the rectangle
// The text is a right-to-left paragraph. Without it the paragraph's
// direction is that of its first strong character (left to right when it
// has none). Either way the directional runs of the text are ordered by the
// bidirectional algorithm.
inline constexpr uint32_t kTextOutRtlReading = 0x0080;

// Formats of DrawText, as bits (the classic values, so a stored format such as
// 2064 = no prefix | word break | left can be passed as it stands).
inline constexpr uint32_t kDtLeft = 0x0000;
inline constexpr uint32_t kDtCenter = 0x0001;
inline constexpr uint32_t kDtRight = 0x0002;
inline constexpr uint32_t kDtVCenter = 0x0004;  // single line only
inline constexpr uint32_t kDtBottom = 0x0008;   // single line only
inline constexpr uint32_t kDtWordBreak = 0x0010;
inline constexpr uint32_t kDtSingleLine = 0x0020;
inline constexpr uint32_t kDtExpandTabs = 0x0040;
inline constexpr uint32_t kDtNoClip = 0x0100;
inline constexpr uint32_t kDtExternalLeading = 0x0200;
inline constexpr uint32_t kDtCalcRect = 0x0400;
inline constexpr uint32_t kDtNoPrefix = 0x0800;
inline constexpr uint32_t kDtRtlReading = 0x20000;  // as kTextOutRtlReading

// Raster operations of block transfers (the classic codes).
enum class RasterOp : uint32_t {
  SrcCopy = 0x00CC0020,
  SrcPaint = 0x00EE0086,   // source OR destination
  SrcAnd = 0x008800C6,     // source AND destination
  SrcInvert = 0x00660046,  // source XOR destination
  NotSrcCopy = 0x00330008,
  Blackness = 0x00000042,
  Whiteness = 0x00FF0062,
};

class DeviceContext {
 public:
  virtual ~DeviceContext() = default;

  // --- Capabilities -------------------------------------------------------
  virtual int32_t PixelsPerInchX() const = 0;
  virtual int32_t PixelsPerInchY() const = 0;
  // The drawable size in pixels.
  virtual int32_t WidthPx() const = 0;
  virtual int32_t HeightPx() const = 0;

  // --- Attributes (each setter returns the previous value) ---------------
  virtual Color BackColor() const = 0;
  virtual Color SetBackColor(Color color) = 0;
  virtual BackgroundMode BackMode() const = 0;
  virtual BackgroundMode SetBackMode(BackgroundMode mode) = 0;
  virtual Color TextColor() const = 0;
  virtual Color SetTextColor(Color color) = 0;
  virtual const Pen& CurrentPen() const = 0;
  virtual Pen SelectPen(const Pen& pen) = 0;
  virtual const Brush& CurrentBrush() const = 0;
  virtual Brush SelectBrush(const Brush& brush) = 0;
  virtual const Font& CurrentFont() const = 0;
  virtual Font SelectFont(const Font& font) = 0;

  // Saves the attributes, the selected objects and the current position;
  // returns the new save depth (1 for the first save).
  virtual int32_t Save() = 0;
  // Restores the state saved by the Save() that returned `depth` (the most
  // recent one when -1), dropping the later ones. 5 when there is none.
  virtual Status Restore(int32_t depth = -1) = 0;

  // --- Lines and shapes ---------------------------------------------------
  // Moves the current position; returns the previous one.
  virtual Point MoveTo(int32_t x, int32_t y) = 0;
  // A line with the pen from the current position to (x, y), leaving out the
  // end point; (x, y) becomes the current position.
  virtual Status LineTo(int32_t x, int32_t y) = 0;
  virtual Status Rectangle(const Rect& r) = 0;
  // `ellipse_width` x `ellipse_height` is the size of the corner ellipse.
  virtual Status RoundRect(const Rect& r, int32_t ellipse_width, int32_t ellipse_height) = 0;
  virtual Status Ellipse(const Rect& r) = 0;
  // Paints the rectangle's pixels with `brush` (the pen is not used).
  virtual Status FillRect(const Rect& r, const Brush& brush) = 0;
  // A one-pixel frame just inside the rectangle, in `brush`.
  virtual Status FrameRect(const Rect& r, const Brush& brush) = 0;

  // --- Text ---------------------------------------------------------------
  // One line of text whose top left is (x, y), in the text colour and font.
  // With kTextOutOpaque and a clip rectangle the rectangle is first filled
  // with the background colour (so an empty text fills a rectangle); with
  // kTextOutClipped the text is clipped to it. Without kTextOutOpaque the
  // text's own background follows the background mode.
  virtual Status TextOut(int32_t x, int32_t y, std::u16string_view text, uint32_t options = 0,
                         const std::optional<Rect>& clip = std::nullopt) = 0;
  // Text laid out in `rect` with a kDt* format; returns the height of the
  // text. With kDtCalcRect nothing is drawn and `rect` is set to the text's
  // bounds (its bottom, and its right for a single line).
  virtual Result<int32_t> DrawText(std::u16string_view text, Rect& rect, uint32_t format) = 0;
  // The extent of one line of text in the current font; the height is the
  // font's line height (ascent + descent), also for an empty text.
  virtual TextSize TextExtent(std::u16string_view text) = 0;
  // Text laid out in `layout` with the selected font exactly as DrawText lays
  // it out there, then drawn `scale` times its size: the layout point (x, y)
  // lands on the device point (origin_x + x * scale, origin_y + y * scale).
  // A font of a given pixel size breaks a text at the same words on every
  // device, so this shows another device's lines (a printer's) at any size
  // without the rounding of font sizes to whole pixels. Drawing is clipped to
  // `clip` (device pixels) and paints line backgrounds in opaque mode. With
  // kDtCalcRect nothing is drawn. Returns the number of lines.
  virtual Result<int32_t> DrawTextScaled(std::u16string_view text, const Rect& layout,
                                         uint32_t format, double scale, double origin_x,
                                         double origin_y, const Rect& clip);

  // --- Pictures -----------------------------------------------------------
  // Copies the w x h block of `picture` at (src_x, src_y) to (x, y).
  virtual Status BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const Picture& picture,
                        int32_t src_x, int32_t src_y, RasterOp op = RasterOp::SrcCopy) = 0;
  // Stretches the source block of `picture` onto the destination block.
  virtual Status StretchBlt(const Rect& dest, const Picture& picture, const Rect& src,
                            RasterOp op = RasterOp::SrcCopy) = 0;
  // A copy of the device's pixels in `r`; null where the device cannot be
  // read back (a printer).
  virtual std::shared_ptr<Picture> Grab(const Rect& r) { return nullptr; }
  // Copies the w x h block of `source` at (src_x, src_y) to (x, y), as a
  // source copy. The default goes through a picture of the block; devices
  // that can read each other's pixels directly copy without it.
  virtual Status CopyFrom(int32_t x, int32_t y, int32_t w, int32_t h, DeviceContext& source,
                          int32_t src_x, int32_t src_y);
};

// Saves a device context's state and restores it when it goes out of scope.
class ScopedDcState {
 public:
  explicit ScopedDcState(DeviceContext& dc) : dc_(dc), depth_(dc.Save()) {}
  ~ScopedDcState() { dc_.Restore(depth_); }
  ScopedDcState(const ScopedDcState&) = delete;
  ScopedDcState& operator=(const ScopedDcState&) = delete;

 private:
  DeviceContext& dc_;
  int32_t depth_;
};

// --- System colours, integer arithmetic -----------------------------------

// The classic system colour indices.
inline constexpr int32_t kColorScrollBar = 0;
inline constexpr int32_t kColorDesktop = 1;
inline constexpr int32_t kColorActiveCaption = 2;
inline constexpr int32_t kColorInactiveCaption = 3;
inline constexpr int32_t kColorMenu = 4;
inline constexpr int32_t kColorWindow = 5;
inline constexpr int32_t kColorWindowFrame = 6;
inline constexpr int32_t kColorMenuText = 7;
inline constexpr int32_t kColorWindowText = 8;
inline constexpr int32_t kColorCaptionText = 9;
inline constexpr int32_t kColorActiveBorder = 10;
inline constexpr int32_t kColorInactiveBorder = 11;
inline constexpr int32_t kColorAppWorkspace = 12;
inline constexpr int32_t kColorHighlight = 13;
inline constexpr int32_t kColorHighlightText = 14;
inline constexpr int32_t kColorButtonFace = 15;
inline constexpr int32_t kColorButtonShadow = 16;
inline constexpr int32_t kColorGrayText = 17;
inline constexpr int32_t kColorButtonText = 18;
inline constexpr int32_t kColorInactiveCaptionText = 19;
inline constexpr int32_t kColorButtonHighlight = 20;
inline constexpr int32_t kColor3dDarkShadow = 21;
inline constexpr int32_t kColor3dLight = 22;
inline constexpr int32_t kColorInfoText = 23;
inline constexpr int32_t kColorInfoBackground = 24;

// The system colour of `index` (0 to 24) in the classic default scheme
// (window &HFFFFFF, window text 0, button face &HC0C0C0, ...); 0 for an index
// outside the table.
Color SysColor(int32_t index);

// a x b / c with a 64-bit intermediate, rounded half away from zero; -1 when
// c is 0 or the result does not fit in 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// Geometry every device draws alike, so that paper and screen cover the same
// pixels.
//
// The one-pixel bands a frame of `r` is painted as: top, bottom, left, right.
std::array<Rect, 4> FrameBands(const Rect& r);
// The pixels a solid axis-parallel line from `from` to `to`, `width` pixels
// wide, covers: an exact pixel run with the end point left out. Nothing for
// a slanted line or one of no length.
std::optional<Rect> AxisLineRun(Point from, Point to, int32_t width);

}  // namespace platform
