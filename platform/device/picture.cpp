#include "platform/device/picture.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<int32_t> next_handle{0x2000};
}  // namespace

Picture::Picture(int32_t width, int32_t height, uint32_t argb)
    : handle_(next_handle.fetch_add(4)),
      width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<size_t>(width_) * height_, argb) {}

}  // namespace platform
