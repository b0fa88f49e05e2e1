#pragma once
// The renderer of check boxes and option buttons: the caption becomes a
// white text box without a frame, and, when there is a caption, the box or
// circle in the state the control shows is drawn as a picture to the left of
// it. The pen stays at the control's top.

namespace newprev {

class PrintJob;

// Renders the job's CurrentControl (its entry is job.Entry()).
void PrintCheckOption(PrintJob& job);

}  // namespace newprev
