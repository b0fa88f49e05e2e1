#pragma once
// DeviceContext on a QPainter: the drawing shared by the raster surface, the
// PDF printer and the system printers. Geometry is drawn without
// antialiasing so axis-parallel fills and frames hit exact pixels; text is
// antialiased.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/device/basic_device_context.h"

namespace platform::qt {

class QtDeviceContext : public BasicDeviceContext {
 public:
  QtDeviceContext(int32_t dpi_x, int32_t dpi_y, int32_t width, int32_t height);

  // The painter to draw with (owned elsewhere; null detaches) and whether its
  // device is a raster image (which also supports the bitwise raster ops).
  void Attach(QPainter* painter, bool raster);
  QPainter* painter() const { return painter_; }
  // Monochrome output: every colour and picture is drawn in its grey.
  void set_grayscale(bool on) { grayscale_ = on; }
  bool grayscale() const { return grayscale_; }

  int32_t PixelsPerInchX() const override { return dpi_x_; }
  int32_t PixelsPerInchY() const override { return dpi_y_; }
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
  Result<int32_t> DrawTextScaled(std::u16string_view text, const Rect& layout, uint32_t format,
                                 double scale, double origin_x, double origin_y,
                                 const Rect& clip) override;
  Status BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, const Picture& picture, int32_t src_x,
                int32_t src_y, RasterOp op = RasterOp::SrcCopy) override;
  Status StretchBlt(const Rect& dest, const Picture& picture, const Rect& src,
                    RasterOp op = RasterOp::SrcCopy) override;
  // A raster source is drawn straight from its image.
  Status CopyFrom(int32_t x, int32_t y, int32_t w, int32_t h, DeviceContext& source, int32_t src_x,
                  int32_t src_y) override;

  // The Qt font for a logical font at this device's resolution.
  QFont QtFont(const Font& font) const;
  QColor QtColor(Color color) const;

 protected:
  void set_size(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
  }

 private:
  Status Ready() const;
  QBrush QtBrush(const Brush& brush) const;
  QPen QtPen(const Pen& pen) const;
  // Fills `path` with the brush and strokes `outline` with the pen.
  void DrawShape(const QRectF& fill_rect, const QRectF& pen_rect,
                 const std::function<void(QPainterPath&, const QRectF&)>& add);
  const QFont& CurrentQtFont();
  // An error when the text has something to draw and no installed face
  // could draw it.
  Status CheckFace(std::u16string_view text);

  QPainter* painter_ = nullptr;
  bool raster_ = false;
  bool grayscale_ = false;
  int32_t dpi_x_;
  int32_t dpi_y_;
  int32_t width_;
  int32_t height_;
  std::optional<Font> cached_font_;
  QFont cached_qfont_;
  bool cached_font_usable_ = true;
};

// A memory drawing surface: a 32-bit image of the given size in pixels,
// 96 pixels per inch unless told otherwise, filled with `fill` at the start.
class RasterDeviceContext : public QtDeviceContext {
 public:
  RasterDeviceContext(int32_t width, int32_t height, int32_t dpi = 96, Color fill = kWhite);
  ~RasterDeviceContext() override;

  const QImage& image() const { return image_; }
  // The pixel at (x, y) as 0x00BBGGRR; 0 outside the image.
  Color PixelAt(int32_t x, int32_t y) const;
  // Writes the surface to a PNG file; 75 (path/file access error) when it
  // cannot be written.
  Status SavePng(const std::u16string& path) const;
  std::shared_ptr<Picture> ToPicture() const;
  std::shared_ptr<Picture> Grab(const Rect& r) override;

 private:
  QImage image_;
  std::unique_ptr<QPainter> own_painter_;
};

}  // namespace platform::qt
