/*
 * Reports a failed print job to the user and discards the printer's open document, as two
 * independent steps: reporting does not cancel the document, and cancelling does not set
 * JobAborted.
 */
#include "NewPrev/store/print_errors.h"

#include "NewPrev/state.h"
#include "platform/device/printer.h"
#include "platform/host/error.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"
#include "platform/ui/ui.h"

namespace newprev {

void ReportPrintError(PrintModule& module, int32_t error_number, std::u16string_view cause) {
  // Set before the message box opens, so the job already counts as aborted while it shows.
  module.Job.JobAborted = true;
  std::u16string text = module.Mirror.Err_Mess + platform::FormatNumber(error_number);
  // The number's own generic text ("Printer error") says nothing more.
  if (error_number == platform::kErrPrinter && !cause.empty() &&
      cause != platform::HostError::Of(error_number).message) {
    text += u": ";
    text += cause;
  }
  platform::CurrentUi().MessageBox(text, platform::MessageIcon::Critical);
}

void CancelPrintJob() {
  if (platform::PrinterDevice* printer = platform::CurrentPrinters().Current()) {
    // A failure here is dropped, so the error that stopped the job stays the one reported.
    platform::IgnoreError(printer->KillDoc());
  }
}

}  // namespace newprev
