#pragma once
// A Ui for tests: records message boxes, counts yields and runs scripted
// actions at chosen yields, with fixed screen metrics, settable memory status
// and tick count, and an in-memory clipboard. It never shows a window.
//
//   platform::testing::ScopedUi scoped;          // installs its own ScriptedUi
//   scoped.ui().AtYield(3, [&] { stop_button.click(); });
//   RunJob();
//   EXPECT_EQ(scoped.ui().yield_count(), 7);
//   EXPECT_EQ(scoped.ui().messages().at(0).text, u"...");

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/picture.h"
#include "platform/ui/ui.h"

namespace platform::testing {

struct RecordedMessage {
  std::u16string text;
  MessageIcon icon = MessageIcon::None;
  std::u16string title;
};

class ScriptedUi : public Ui {
 public:
  ScriptedUi() = default;
  ScriptedUi(const ScriptedUi&) = delete;
  ScriptedUi& operator=(const ScriptedUi&) = delete;

  // Counts the yield, then runs the actions scheduled for this yield number
  // (the first Yield() is number 1) and the every-yield action.
  void Yield() override;
  // Runs `action` during the `n`-th yield (1-based). Several actions for the
  // same yield run in the order they were added.
  void AtYield(int n, std::function<void()> action);
  // Runs `action` during every yield with the yield's number.
  void OnEveryYield(std::function<void(int)> action) { every_yield_ = std::move(action); }
  int yield_count() const { return yield_count_; }

  // Records the message (nothing is shown), then runs the message action.
  void MessageBox(std::u16string_view text, MessageIcon icon = MessageIcon::None,
                  std::u16string_view title = {}) override;
  const std::vector<RecordedMessage>& messages() const { return messages_; }
  // The text of the last message, empty when none was shown.
  std::u16string last_message() const;
  void OnMessage(std::function<void(const RecordedMessage&)> action) {
    on_message_ = std::move(action);
  }

  bool HasDisplay() const override { return false; }
  // 15 twips per pixel, 1024 x 768 unless set.
  ScreenMetrics Screen() const override { return screen_; }
  void set_screen(const ScreenMetrics& screen) { screen_ = screen; }

  void SetClipboardPicture(const std::shared_ptr<Picture>& picture) override {
    clipboard_ = picture;
  }
  std::shared_ptr<Picture> ClipboardPicture() override { return clipboard_; }
  void ClearClipboard() override { clipboard_.reset(); }

  // 1 GiB unless set.
  int64_t AvailablePhysicalMemory() override { return available_memory_; }
  void set_available_memory(int64_t bytes) { available_memory_ = bytes; }

  // Answers the set tick count, then advances it by the tick step (0 unless
  // set, so the clock stands still).
  uint32_t TickCount() override;
  void set_tick_count(uint32_t ticks) { tick_count_ = ticks; }
  void set_tick_step(uint32_t step) { tick_step_ = step; }

  // Forgets messages and yields (the scripted actions stay).
  void Reset();

 private:
  int yield_count_ = 0;
  std::multimap<int, std::function<void()>> yield_actions_;
  std::function<void(int)> every_yield_;
  std::vector<RecordedMessage> messages_;
  std::function<void(const RecordedMessage&)> on_message_;
  ScreenMetrics screen_;
  std::shared_ptr<Picture> clipboard_;
  int64_t available_memory_ = int64_t{1} << 30;
  uint32_t tick_count_ = 0;
  uint32_t tick_step_ = 0;
};

// Installs a Ui with SetUi for its lifetime and puts the previous one back.
// Default-constructed it installs a ScriptedUi of its own.
class ScopedUi {
 public:
  ScopedUi() : owned_(std::make_unique<ScriptedUi>()), previous_(SetUi(owned_.get())) {}
  explicit ScopedUi(Ui& ui) : previous_(SetUi(&ui)) {}
  ~ScopedUi() { SetUi(previous_); }
  ScopedUi(const ScopedUi&) = delete;
  ScopedUi& operator=(const ScopedUi&) = delete;

  // The ScriptedUi this guard owns; only for a default-constructed guard.
  ScriptedUi& ui() { return *owned_; }

 private:
  std::unique_ptr<ScriptedUi> owned_;
  Ui* previous_;
};

}  // namespace platform::testing
