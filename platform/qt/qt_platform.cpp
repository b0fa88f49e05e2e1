#include "platform/qt/qt_platform.h"

#include <memory>

#include "platform/device/print_dialog.h"
#include "platform/device/printer.h"
#include "platform/device/rich_text.h"
#include "platform/qt/qt_device_context.h"
#include "platform/qt/qt_print_dialog.h"
#include "platform/qt/qt_printers.h"
#include "platform/qt/qt_rich_text_layout.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui/ui.h"

namespace platform::qt {

namespace {

// Installs `impl` through `set` unless something is installed already.
template <class T>
void InstallUnlessSet(T* (*set)(T*), T* impl) {
  if (T* previous = set(impl); previous != nullptr) set(previous);
}

std::unique_ptr<DeviceContext> MakeRasterSurface(int32_t width, int32_t height, int32_t dpi) {
  return std::make_unique<RasterDeviceContext>(width, height, dpi, kWhite);
}

}  // namespace

void InstallQtPlatform() {
  InstallUnlessSet(&SetUi, &DefaultUi());
  InstallUnlessSet(&SetPrinters, &DefaultPrinters());
  InstallUnlessSet(&SetPrintDialog, &DefaultPrintDialog());
  InstallUnlessSet(&SetRichTextLayout, &DefaultRichTextLayout());
  InstallUnlessSet(&SetMemoryDeviceContextFactory, &MakeRasterSurface);
}

}  // namespace platform::qt
