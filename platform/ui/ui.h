#pragma once
// User-interface services of the platform: yielding to pending window
// messages, message boxes, the clipboard picture, screen metrics, memory
// status and the tick count. One instance serves the process; tests install a
// scripted one.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Picture;

enum class MessageIcon { None, Critical, Exclamation, Information };

struct ScreenMetrics {
  double twips_per_pixel_x = 15.0;
  double twips_per_pixel_y = 15.0;
  int32_t width_px = 1024;  // screen size in pixels
  int32_t height_px = 768;
  // Screen size in twips, as the host's Screen object answers Width/Height.
  double width_twips() const { return width_px * twips_per_pixel_x; }
  double height_twips() const { return height_px * twips_per_pixel_y; }
};

class Ui {
 public:
  virtual ~Ui() = default;

  // Processes pending window messages (clicks, repaints), then returns.
  virtual void Yield() = 0;
  // A modal message box with an OK button and an optional icon. Where no
  // display exists the text goes to standard error.
  virtual void MessageBox(std::u16string_view text, MessageIcon icon = MessageIcon::None,
                          std::u16string_view title = {}) = 0;
  // Whether windows can be shown to a person.
  virtual bool HasDisplay() const = 0;
  virtual ScreenMetrics Screen() const = 0;

  // The clipboard's picture: put, read (null when it holds none) and clear.
  virtual void SetClipboardPicture(const std::shared_ptr<Picture>& picture) = 0;
  virtual std::shared_ptr<Picture> ClipboardPicture() = 0;
  virtual void ClearClipboard() = 0;

  // Available physical memory in bytes, from the operating system; 0 when it
  // cannot be read.
  virtual int64_t AvailablePhysicalMemory() = 0;
  // Milliseconds since some fixed point (wraps at 2^32).
  virtual uint32_t TickCount() = 0;
};

// The process's Ui: the one installed with SetUi. A program installs its
// implementation at start-up (platform::qt::InstallQtPlatform for Qt's); with
// none installed the Ui has no display: message boxes go to standard error.
Ui& CurrentUi();
// Installs a Ui for the process (null uninstalls it); returns the previous
// one. The caller keeps ownership.
Ui* SetUi(Ui* ui);

// Yields to pending window messages from a loop over many small steps, but
// only once `interval_ms` milliseconds of the Ui's tick count have passed
// since the last time it did (the first call always yields): a click on a
// stop button or a progress line still shows within the interval, and a
// step that takes microseconds does not pay for a round of the event loop.
class PacedYield {
 public:
  static constexpr uint32_t kDefaultIntervalMs = 25;
  explicit PacedYield(uint32_t interval_ms = kDefaultIntervalMs) : interval_ms_(interval_ms) {}

  // Yields when the interval has passed; returns whether it yielded.
  bool operator()();

 private:
  uint32_t interval_ms_;
  uint32_t last_ = 0;
  bool yielded_ = false;
};

// Available physical memory as the operating system reports it
// (MemAvailable of /proc/meminfo), in bytes; 0 when unknown.
int64_t SystemAvailableMemory();

// Milliseconds of the system's monotonic clock (time since boot), wrapped to
// 32 bits as a tick count is.
uint32_t SystemTickCount();

}  // namespace platform
