#pragma once
// The PDF printer of the project's own PDF writer: the printer settings, the
// document and page cycle, and the file written beside the target and put in
// place when the document ends.

#include <memory>
#include <string>

#include "platform/device/printer.h"

namespace platform::pdf {

// The device name it answers, the same as the Qt PDF printer's: it is the
// embedded PDF printer of the process, whichever engine draws it.
inline constexpr char16_t kPdfPrinterName[] = u"PDF";

// A PDF printer writing to `output_file` (or "pagora.pdf" in the current
// directory): A4 portrait at 600 dots per inch, colour, one copy. Its pages
// are drawn from the corner of a printable area inside `margins` (of the
// portrait sheet; a landscape sheet turns them with the paper).
std::unique_ptr<PrinterDevice> MakePdfPrinter(std::u16string output_file = {},
                                              PrintableMargins margins = kOfficePrinterMargins);

// Margins of a portrait sheet as they lie on the sheet turned to landscape
// (its top edge becomes the left one).
PrintableMargins LandscapeMargins(const PrintableMargins& portrait);

// The title the next documents carry in their metadata (the job's title or
// the form's caption); empty: the file's name.
void SetDocumentTitle(std::u16string title);
std::u16string DocumentTitle();

}  // namespace platform::pdf
