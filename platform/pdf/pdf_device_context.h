#pragma once
// DeviceContext on a page of the project's own PDF writer. Drawing appends
// PDF operators in device pixels (the page's transformation maps them to
// points, y down), drawn as the Qt devices draw them: axis-parallel fills and
// frames on exact pixels, styled pens one pixel wide, hatches as 8 x 8 tiles
// aligned to the device origin. Text is measured with the platform's text
// metrics, so it breaks and aligns as the layout measured it, and shaped
// when the page is finished.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/basic_device_context.h"
#include "platform/pdf/pdf_document.h"

namespace platform::pdf {

class PdfDeviceContext : public BasicDeviceContext {
 public:
  PdfDeviceContext(int32_t dpi, int32_t width, int32_t height);

  // Starts drawing a new page of `document`: `width` x `height` pixels on
  // paper of `width_pt` x `height_pt` points, the device origin
  // `origin_x_pt` and `origin_y_pt` points in from the paper's left and top
  // edges (the corner of the printable area).
  void BeginPage(PdfDocument* document, int32_t width, int32_t height, double width_pt,
                 double height_pt, double origin_x_pt = 0, double origin_y_pt = 0);
  // The page drawn since BeginPage, ready for the document.
  PageContent TakePage();
  void set_grayscale(bool on) { grayscale_ = on; }

  int32_t PixelsPerInchX() const override { return dpi_; }
  int32_t PixelsPerInchY() const override { return dpi_; }
  int32_t WidthPx() const override { return width_; }
  int32_t HeightPx() const override { return height_; }

  Status LineTo(int32_t x, int32_t y) override;
  Status Rectangle(const Rect& r) override;
  Status RoundRect(const Rect& r, int32_t ellipse_width, int32_t ellipse_height) override;
  Status Ellipse(const Rect& r) override;
  Status FillRect(const Rect& r, const Brush& brush) override;
  Status FrameRect(const Rect& r, const Brush& brush) override;
  Status TextOut(int32_t x, int32_t y, std::u16string_view text, uint32_t options = 0,
                 const std::optional<Rect>& clip = std::nullopt) override;
  Result<int32_t> DrawText(std::u16string_view text, Rect& rect, uint32_t format) override;
  TextSize TextExtent(std::u16string_view text) override;
  Status BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const Picture& picture, int32_t src_x,
                int32_t src_y, RasterOp op = RasterOp::SrcCopy) override;
  Status StretchBlt(const Rect& dest, const Picture& picture, const Rect& src,
                    RasterOp op = RasterOp::SrcCopy) override;

 private:
  struct FontInfo {
    Font font;           // the font as selected
    FontSpec font_spec;  // its description for the text metrics, the em in pixels
    FontFace* face = nullptr;
    int32_t em = 0;
    int32_t ascent = 0;
    int32_t line_height = 0;
    // Widths measured from the face itself, which give the platform metrics'
    // answers exactly (checked on sample texts when the font is first
    // used); otherwise every text is measured by the platform metrics.
    bool own_widths = false;
    std::vector<int32_t> advances;  // 1/64 pixel for U+0000..U+02FF; -1 none
  };
  Status Ready() const;
  const FontInfo& CurrentFontInfo();
  // An error when the text has something to draw and no face to draw it with.
  static Status CheckFace(const FontInfo& fi, std::u16string_view text);
  // The width of one line of text in the font, as the text metrics answer.
  int32_t Measure(const FontInfo& fi, std::u16string_view text);
  // The face's own answer, or nothing where the text needs shaping.
  std::optional<int32_t> OwnWidth(const FontInfo& fi, std::u16string_view text) const;
  // How far beside its advances a line of text may put ink: a line that far
  // inside a clip rectangle needs no clip.
  static int32_t InkMargin(const FontInfo& fi);
  Color Device(Color c) const;
  void FillColor(Color c);
  void StrokeColor(Color c);
  // Sets the fill to a brush; false for a hollow brush.
  bool FillBrush(const Brush& brush);
  void AddRect(int32_t x, int32_t y, int32_t w, int32_t h);
  void FillBox(int32_t x, int32_t y, int32_t w, int32_t h, Color c);
  void StrokeSetup(const Pen& pen);
  void PushClip(const Rect& r);
  void PopClip();
  // One line of text with its baseline's start at (x, y + ascent), a
  // right-to-left paragraph or one whose direction its text decides.
  void AddText(int32_t x, int32_t y, std::u16string_view text, const FontInfo& fi,
               bool right_to_left);
  void Decorations(int32_t x, int32_t y, int32_t width, const FontInfo& fi);
  // Fills and strokes a closed path drawn by `path` for each rectangle.
  template <class PathFn>
  void DrawShape(double fl, double ft, double fw, double fh, double pl, double pt, double pw,
                 double ph, PathFn path);

  PdfDocument* document_ = nullptr;
  PageContent page_;
  int32_t dpi_;
  int32_t width_;
  int32_t height_;
  bool grayscale_ = false;
  double origin_x_pt_ = 0;
  double origin_y_pt_ = 0;
  // The fill and stroke colours set in the stream, to write each change once.
  std::optional<Color> fill_;
  std::optional<Color> stroke_;
  // Where the stream ends after the last solid fill and that fill's last
  // box, while nothing else has been drawn since.
  size_t fill_end_ = std::string::npos;
  Rect last_fill_;
  bool page_open_ = false;
  // The fonts used lately, the latest first.
  std::vector<std::unique_ptr<FontInfo>> fonts_;
};

}  // namespace platform::pdf
