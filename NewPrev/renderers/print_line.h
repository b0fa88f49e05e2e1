#pragma once
// The renderer of line controls: each becomes one line record at its form
// place on the current page, end points in layout pixels, drawn in the
// direction the control runs.

namespace newprev {

class PrintJob;

// Renders the job's CurrentControl (its entry is job.Entry()). A property
// that cannot be read is skipped and leaves its field 0.
void PrintLine(PrintJob& job);

}  // namespace newprev
