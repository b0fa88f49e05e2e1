#include "platform/device/print_dialog.h"

#include <atomic>

#include "platform/host/steps.h"

namespace platform {

namespace {

std::atomic<PrintDialog*> installed_dialog{nullptr};

// The print dialog of a process that installed none: there is nothing to
// show it on, so it answers Cancel, as a dialog without a display does.
class NoPrintDialog : public PrintDialog {
 public:
  DialogResult Show(PrintDialogSettings&, void*) override { return DialogResult::Cancel; }
};

}  // namespace

PrintDialog& CurrentPrintDialog() {
  PrintDialog* dialog = installed_dialog.load();
  if (dialog != nullptr) return *dialog;
  static NoPrintDialog* none = new NoPrintDialog();
  return *none;
}

PrintDialog* SetPrintDialog(PrintDialog* dialog) { return installed_dialog.exchange(dialog); }

PrintDialogSettings SettingsFromPrinter(PrinterDevice& printer) {
  PrintDialogSettings s;
  s.printer_name = printer.DeviceName();
  s.output_file = printer.OutputFile();
  TryAssign(s.copies, printer.Copies());
  TryAssign(s.orientation, printer.Orientation());
  TryAssign(s.paper_size, printer.PaperSize());
  TryAssign(s.print_quality, printer.PrintQuality());
  TryAssign(s.duplex, printer.Duplex());
  TryAssign(s.color_mode, printer.ColorMode());
  return s;
}

}  // namespace platform
