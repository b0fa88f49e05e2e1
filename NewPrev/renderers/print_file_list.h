#pragma once
// The renderer of file list boxes: every file name of the list, in rows
// across the page, as many names per row as the box's width fits into the
// page, on as many pages as the names need. The names print in a fresh font
// of the platform's default face, not in the box's own font.

namespace newprev {

class PrintJob;

// Renders the job's CurrentControl (its entry is job.Entry()).
void PrintFileList(PrintJob& job);

}  // namespace newprev
