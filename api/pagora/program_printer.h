#pragma once
// A printer the program configured (a QPrinter), as the print component's
// printer for one job: its paper, orientation, copies and colour mode are
// the printer object's starting settings, and the QPrinter's own page layout,
// full-page mode and resolution are put back when the document ends.

#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <optional>
#include <string>

#include "platform/device/printer.h"
#include "platform/qt/painter_printer.h"

namespace pagora::api {

// The paper ids the component lays out on for a page size; none for others.
std::optional<int16_t> PaperOf(const QPageSize& size);

class ProgramPrinter : public platform::qt::PainterPrinter {
 public:
  // `printer` must outlive the job; `paper` is one of PaperOf()'s ids.
  ProgramPrinter(QPrinter* printer, int16_t paper);

  std::u16string DeviceName() const override;
  std::u16string DriverName() const override { return u"Qt"; }
  std::u16string Port() const override;

 protected:
  QPagedPaintDevice* BeginDevice(std::u16string& error) override;
  platform::Status EndDevice(bool cancelled) override;

 private:
  QPrinter* printer_;
  QPageLayout saved_layout_;
  bool saved_full_page_ = false;
  int saved_resolution_ = 0;
};

// A printer system of one printer, current for the job it is installed for.
class OnePrinterSystem : public platform::PrinterSystem {
 public:
  explicit OnePrinterSystem(platform::PrinterDevice& printer) : printer_(printer) {}
  std::vector<std::u16string> InstalledPrinters() override { return {printer_.DeviceName()}; }
  platform::PrinterDevice* Current() override { return &printer_; }
  platform::Status Select(std::u16string_view device_name) override;

 private:
  platform::PrinterDevice& printer_;
};

}  // namespace pagora::api
