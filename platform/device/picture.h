#pragma once
// Pictures: images with a stable handle, a pixel size and 32-bit pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/error.h"

namespace platform {

class Picture {
 public:
  // A picture of width x height pixels, all set to `argb` (0xAARRGGBB).
  Picture(int32_t width, int32_t height, uint32_t argb = 0xFFFFFFFF);
  static std::shared_ptr<Picture> Make(int32_t width, int32_t height, uint32_t argb = 0xFFFFFFFF) {
    return std::make_shared<Picture>(width, height, argb);
  }
  // Loads a BMP, PNG, GIF or JPEG file (the first frame of an animated GIF).
  static Result<std::shared_ptr<Picture>> Load(const std::u16string& path);
  // Decodes an image held in memory (the same formats).
  static Result<std::shared_ptr<Picture>> Decode(const std::vector<uint8_t>& bytes);

  // A process-unique, never-zero handle: the value the host's Picture
  // property answers (0 stands for "no picture").
  int32_t handle() const { return handle_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // Row-major pixels, 0xAARRGGBB.
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  std::vector<uint32_t>& pixels() { return pixels_; }
  uint32_t pixel(int32_t x, int32_t y) const {
    return pixels_[static_cast<size_t>(y) * width_ + x];
  }
  void set_pixel(int32_t x, int32_t y, uint32_t argb) {
    pixels_[static_cast<size_t>(y) * width_ + x] = argb;
  }
  // Sets the pixels x0..x1-1, y0..y1-1 that lie on the picture.
  void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb);

 private:
  int32_t handle_;
  int32_t width_;
  int32_t height_;
  std::vector<uint32_t> pixels_;
};

}  // namespace platform
