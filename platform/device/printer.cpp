#include "platform/device/printer.h"

#include <atomic>

#include "platform/device/device_context.h"
#include "platform/host/steps.h"
#include "platform/qt/qt_printers.h"

namespace platform {

namespace {
std::atomic<PrinterSystem*> installed_printers{nullptr};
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
  return printers != nullptr ? *printers : qt::DefaultPrinters();
}

PrinterSystem* SetPrinters(PrinterSystem* printers) {
  return installed_printers.exchange(printers);
}

}  // namespace platform
