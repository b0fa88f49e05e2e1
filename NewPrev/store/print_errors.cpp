#include "NewPrev/store/print_errors.h"

#include "NewPrev/state.h"
#include "platform/device/printer.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"
#include "platform/ui/ui.h"

namespace newprev {

void ReportPrintError(PrintModule& module, int32_t error_number) {
  module.Job.JobAborted = true;
  platform::CurrentUi().MessageBox(module.Mirror.Err_Mess + platform::FormatNumber(error_number),
                                   platform::MessageIcon::Critical);
}

void CancelPrintJob() {
  if (platform::PrinterDevice* printer = platform::CurrentPrinters().Current()) {
    platform::IgnoreError(printer->KillDoc());
  }
}

}  // namespace newprev
