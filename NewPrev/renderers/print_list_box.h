#pragma once
// The renderer of list boxes: every item of the list, not only the visible
// ones, as white text boxes in black, laid out in columns about as tall as
// the box and as many columns side by side as the items need. A list in
// check-box style also gets a ticked or empty box per item. The renderer
// never breaks the page and leaves the pen at the list's top.

namespace newprev {

class PrintJob;

// Renders the job's CurrentControl (its entry is job.Entry()).
void PrintListBox(PrintJob& job);

}  // namespace newprev
