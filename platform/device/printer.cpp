#include "platform/device/printer.h"

#include <atomic>

#include "platform/device/device_context.h"
#include "platform/host/steps.h"

namespace platform {

namespace {

std::atomic<PrinterSystem*> installed_printers{nullptr};

// The printers of a process that installed no printer system: none.
class NoPrinters : public PrinterSystem {
 public:
  std::vector<std::u16string> InstalledPrinters() override { return {}; }
  PrinterDevice* Current() override { return nullptr; }
  Status Select(std::u16string_view) override {
    return HostError::Of(kErrPrinter, u"No printer is installed");
  }
};

}  // namespace

Status PrinterDevice::Print(std::u16string_view text) {
  HOST_ASSIGN_OR_RETURN(DeviceContext * dc, Dc());
  const Point at = dc->MoveTo(0, 0);
  dc->MoveTo(at.x, at.y);
  const BackgroundMode mode = dc->SetBackMode(BackgroundMode::Transparent);
  Status drawn = dc->TextOut(at.x, at.y, text);
  dc->SetBackMode(mode);
  return drawn;
}

PrinterSystem& CurrentPrinters() {
  PrinterSystem* printers = installed_printers.load();
  if (printers != nullptr) return *printers;
  static NoPrinters* none = new NoPrinters();
  return *none;
}

PrinterSystem* SetPrinters(PrinterSystem* printers) {
  return installed_printers.exchange(printers);
}

}  // namespace platform
