#pragma once
// Printing the stored pages: one printer document, one sheet per stored page,
// each record drawn with its printer recipe on the current printer.

namespace newprev {

// Prints every page of the library's page store on the current printer. Does
// not change or clear the store. A failure is reported with the job's error
// message and cancels the document.
void PrintStoredPages();

}  // namespace newprev
