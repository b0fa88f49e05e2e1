#pragma once
// The print dialog: the user chooses the printer, page range, copies and
// paper settings. The caller puts the current values in and takes the chosen
// ones out; the dialog is modal.

#include <cstdint>
#include <string>

#include "platform/device/printer.h"

namespace platform {

struct PrintDialogSettings {
  std::u16string printer_name;  // device name of the chosen printer
  std::u16string output_file;   // the file a printer that writes files writes to
  int16_t copies = 1;
  int16_t from_page = 1;
  int16_t to_page = 1;
  int16_t min_page = 1;
  int16_t max_page = 1;    // the page fields cannot go past it
  bool page_range = true;  // the page-numbers choice is selected
  bool collate = false;
  bool print_to_file_allowed = false;
  bool selection_allowed = false;
  int16_t orientation = kOrientationPortrait;
  int16_t paper_size = kPaperA4;
  int16_t print_quality = 600;
  int16_t duplex = kDuplexSimplex;
  int16_t color_mode = kColorModeColor;
};

enum class DialogResult { Ok, Cancel };

class PrintDialog {
 public:
  virtual ~PrintDialog() = default;
  // Shows the dialog over `owner` (a platform window, may be null) with
  // `settings`; on Ok `settings` holds the choice, on Cancel it is unchanged.
  virtual DialogResult Show(PrintDialogSettings& settings, void* owner = nullptr) = 0;
};

// The process's print dialog: the one installed with SetPrintDialog (Qt's,
// which answers Cancel where there is no display to show it on, by
// platform::qt::InstallQtPlatform); with none installed it answers Cancel.
PrintDialog& CurrentPrintDialog();
// Installs a print dialog (null uninstalls it); returns the previous one.
PrintDialog* SetPrintDialog(PrintDialog* dialog);

// The dialog's starting values from a printer's settings (a setting that
// cannot be read keeps its default).
PrintDialogSettings SettingsFromPrinter(PrinterDevice& printer);

}  // namespace platform
