#pragma once
// The attribute half of a device context: colours, background mode, the
// selected pen, brush and font, the current position and the save stack.
// Devices derive from it and implement the drawing calls.

#include <vector>

#include "platform/device/device_context.h"

namespace platform {

class BasicDeviceContext : public DeviceContext {
 public:
  Color BackColor() const override { return state_.back_color; }
  Color SetBackColor(Color color) override { return Exchange(state_.back_color, color); }
  BackgroundMode BackMode() const override { return state_.back_mode; }
  BackgroundMode SetBackMode(BackgroundMode mode) override {
    return Exchange(state_.back_mode, mode);
  }
  Color TextColor() const override { return state_.text_color; }
  Color SetTextColor(Color color) override { return Exchange(state_.text_color, color); }
  const Pen& CurrentPen() const override { return state_.pen; }
  Pen SelectPen(const Pen& pen) override { return Exchange(state_.pen, pen); }
  const Brush& CurrentBrush() const override { return state_.brush; }
  Brush SelectBrush(const Brush& brush) override { return Exchange(state_.brush, brush); }
  const Font& CurrentFont() const override { return state_.font; }
  Font SelectFont(const Font& font) override { return Exchange(state_.font, font); }

  int32_t Save() override {
    saved_.push_back(state_);
    return static_cast<int32_t>(saved_.size());
  }
  Status Restore(int32_t depth = -1) override {
    if (depth == -1) depth = static_cast<int32_t>(saved_.size());
    if (depth < 1 || depth > static_cast<int32_t>(saved_.size())) {
      return HostError::Of(kErrInvalidCall);
    }
    state_ = saved_[depth - 1];
    saved_.resize(depth - 1);
    return Status::Ok();
  }

  Point MoveTo(int32_t x, int32_t y) override { return Exchange(state_.position, Point{x, y}); }
  Point CurrentPosition() const { return state_.position; }

  // Takes over another context's attributes, selected objects and position
  // (not its save stack): a printer's next page continues with the state the
  // previous page left.
  void AdoptState(const BasicDeviceContext& other) { state_ = other.state_; }

 protected:
  // The defaults of a fresh device context: white background, opaque mode,
  // black text, a one-pixel black solid pen, a white solid brush, the
  // default font.
  struct State {
    Color back_color = kWhite;
    BackgroundMode back_mode = BackgroundMode::Opaque;
    Color text_color = kBlack;
    Pen pen;
    Brush brush;
    Font font;
    Point position;
  };
  const State& state() const { return state_; }
  State& mutable_state() { return state_; }
  // Back to a fresh context's state, dropping the saved ones.
  void ResetState() {
    state_ = State();
    saved_.clear();
  }

 private:
  template <class T>
  static T Exchange(T& slot, T value) {
    T old = slot;
    slot = std::move(value);
    return old;
  }
  State state_;
  std::vector<State> saved_;
};

}  // namespace platform
