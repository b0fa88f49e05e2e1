#pragma once
// The job's one error message and the cancelling of the printer document.

#include <cstdint>

namespace newprev {

struct PrintModule;

// Abandons the job (JobAborted) and shows the module's Err_Mess followed by
// the error number, with the critical icon.
void ReportPrintError(PrintModule& module, int32_t error_number);

// Cancels the current printer's open document, if any.
void CancelPrintJob();

}  // namespace newprev
