#include "platform/ui/ui.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/host/text.h"

namespace platform {

namespace {

std::atomic<Ui*> installed_ui{nullptr};

// The Ui of a process that installed none: no display, so message boxes go
// to standard error and a yield has no window messages to process; the
// screen is the default 1024 x 768 of 15 twips per pixel; the clipboard lives
// in the process.
class NoDisplayUi : public Ui {
 public:
  void Yield() override {}
  void MessageBox(std::u16string_view text, MessageIcon, std::u16string_view title) override {
    std::cerr << (title.empty() ? std::string() : ToUtf8(title) + ": ") << ToUtf8(text) << '\n';
  }
  bool HasDisplay() const override { return false; }
  ScreenMetrics Screen() const override { return ScreenMetrics(); }
  void SetClipboardPicture(const std::shared_ptr<Picture>& picture) override {
    clipboard_ = picture;
  }
  std::shared_ptr<Picture> ClipboardPicture() override { return clipboard_; }
  void ClearClipboard() override { clipboard_.reset(); }
  int64_t AvailablePhysicalMemory() override { return SystemAvailableMemory(); }
  uint32_t TickCount() override { return SystemTickCount(); }

 private:
  std::shared_ptr<Picture> clipboard_;
};

}  // namespace

Ui& CurrentUi() {
  Ui* ui = installed_ui.load();
  if (ui != nullptr) return *ui;
  static NoDisplayUi* none = new NoDisplayUi();
  return *none;
}

Ui* SetUi(Ui* ui) { return installed_ui.exchange(ui); }

bool PacedYield::operator()() {
  Ui& ui = CurrentUi();
  const uint32_t now = ui.TickCount();
  // Unsigned difference: right across the tick count's wrap.
  if (yielded_ && now - last_ < interval_ms_) return false;
  ui.Yield();
  last_ = now;
  yielded_ = true;
  return true;
}

int64_t SystemAvailableMemory() {
  std::ifstream in("/proc/meminfo");
  if (!in) return 0;
  std::string line;
  while (std::getline(in, line)) {
    // "MemAvailable:   12345678 kB"
    if (line.rfind("MemAvailable:", 0) != 0) continue;
    std::istringstream fields(line.substr(13));
    int64_t amount = 0;
    std::string unit;
    if (!(fields >> amount)) return 0;
    fields >> unit;
    if (unit == "kB" || unit == "KB") return amount * 1024;
    if (unit == "MB") return amount * 1024 * 1024;
    return amount;
  }
  return 0;
}

uint32_t SystemTickCount() {
  const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count();
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

}  // namespace platform
