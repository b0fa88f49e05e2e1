#pragma once
// The job's one error message and the cancelling of the printer document.

#include <cstdint>
#include <string_view>

namespace newprev {

struct PrintModule;

// Abandons the job (JobAborted) and shows the module's Err_Mess followed by
// the error number, with the critical icon. A printer error (482) is
// followed by its cause when it has one ("Printer Operation #482: The PDF
// file a.pdf could not be written: No space left on device"), so that the
// user learns what to mend.
void ReportPrintError(PrintModule& module, int32_t error_number, std::u16string_view cause = {});

// Cancels the current printer's open document, if any.
void CancelPrintJob();

}  // namespace newprev
