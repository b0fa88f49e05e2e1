#include "platform/device/rich_text.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<RichTextLayout*> installed_layout{nullptr};
std::atomic<MemoryDeviceContextFactory> installed_factory{nullptr};

// The rich-text layout of a process that installed none: it lays nothing
// out and says so.
class NoRichTextLayout : public RichTextLayout {
 public:
  Result<RichTextFormatted> Format(const RichTextDocument&, uint64_t, DeviceContext&,
                                   const RichTextRange&, bool) override {
    return HostError::Of(kErrInvalidCall, u"No rich-text layout is installed");
  }
  void Release() override {}
};

}  // namespace

RichTextLayout& CurrentRichTextLayout() {
  RichTextLayout* layout = installed_layout.load();
  if (layout != nullptr) return *layout;
  static NoRichTextLayout* none = new NoRichTextLayout();
  return *none;
}

RichTextLayout* SetRichTextLayout(RichTextLayout* layout) {
  return installed_layout.exchange(layout);
}

std::unique_ptr<DeviceContext> MakeMemoryDeviceContext(int32_t width, int32_t height, int32_t dpi) {
  MemoryDeviceContextFactory factory = installed_factory.load();
  return factory != nullptr ? factory(width, height, dpi) : nullptr;
}

MemoryDeviceContextFactory SetMemoryDeviceContextFactory(MemoryDeviceContextFactory factory) {
  return installed_factory.exchange(factory);
}

}  // namespace platform
