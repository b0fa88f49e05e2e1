#pragma once
// The renderer of labels, text boxes, combo boxes and masked edit boxes: each
// becomes a framed text record at its form position; a multi-line text box
// that does not fit on the rest of the page continues, line range by line
// range, on the following pages.

namespace newprev {

class PrintJob;

// Renders the job's CurrentControl (its entry is job.Entry()).
void PrintTextControl(PrintJob& job);

}  // namespace newprev
