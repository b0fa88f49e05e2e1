#include "platform/testing/scripted_ui.h"

namespace platform::testing {

void ScriptedUi::Yield() {
  const int n = ++yield_count_;
  // Copy the actions first: an action may schedule further ones.
  std::vector<std::function<void()>> due;
  auto [first, last] = yield_actions_.equal_range(n);
  for (auto it = first; it != last; ++it) due.push_back(it->second);
  for (auto& action : due) action();
  if (every_yield_) {
    auto action = every_yield_;
    action(n);
  }
}

void ScriptedUi::AtYield(int n, std::function<void()> action) {
  yield_actions_.emplace(n, std::move(action));
}

void ScriptedUi::MessageBox(std::u16string_view text, MessageIcon icon, std::u16string_view title) {
  messages_.push_back(RecordedMessage{std::u16string(text), icon, std::u16string(title)});
  if (on_message_) {
    auto action = on_message_;
    action(messages_.back());
  }
}

std::u16string ScriptedUi::last_message() const {
  return messages_.empty() ? std::u16string() : messages_.back().text;
}

uint32_t ScriptedUi::TickCount() {
  const uint32_t now = tick_count_;
  tick_count_ += tick_step_;
  return now;
}

void ScriptedUi::Reset() {
  yield_count_ = 0;
  messages_.clear();
}

}  // namespace platform::testing
