#pragma once
// The renderer of shape controls: each becomes one shape record at its form
// place on the current page, in layout pixels.

namespace newprev {

class PrintJob;

// Renders the job's CurrentControl (its entry is job.Entry()). The first host
// error shows the job's error message, abandons the job and ends the call.
void PrintShape(PrintJob& job);

}  // namespace newprev
