#pragma once
// The frame bands of the walk: each frame's controls printed as a group after
// the frame, the gaps between controls, and the border that grows around
// what a frame's controls printed.
#include <cstdint>
#include <vector>

#include "NewPrev/job/print_job.h"
#include "platform/host/host_object.h"

namespace newprev {

// Step 27: the table ordered by AbsTop, controls of equal tops in the order
// they were collected. One stable sort of the whole table gives the order an
// insertion after the last entry of lower or equal top would give, without
// moving the table once per control when the controls do not arrive in top
// order.
void OrderByTop(std::vector<ControlEntry>& table);

// A frame's controls print with their frame: in the table each frame is
// followed by the controls inside it (its group), and the pen goes back to
// the frame's top after the group, so that what stands beside the frame keeps
// its distance from the frame's top.
struct FrameGroups {
  // Per entry: the entry of its innermost frame, -1 for none.
  std::vector<int32_t> frame_of;
  // Per entry: the last entry of its group when it is a frame, else -1.
  std::vector<int32_t> group_end;

  bool Inside(int32_t i, int32_t frame) const {
    for (int32_t f = frame_of[static_cast<size_t>(i)]; f >= 0; f = frame_of[static_cast<size_t>(f)]) {
      if (f == frame) return true;
    }
    return false;
  }
  // The entry the pen stands at when entry i comes: the one before, or the
  // outermost frame whose group ended just before i.
  int32_t Base(int32_t i) const {
    int32_t base = i - 1;
    for (int32_t f = i - 1; f >= 0; f = frame_of[static_cast<size_t>(f)]) {
      if (group_end[static_cast<size_t>(f)] == i - 1 && !Inside(i, f)) base = f;
    }
    return base;
  }
};

// Puts each frame's controls right after the frame (in their order by top)
// and answers the groups. `frames` holds each entry's innermost frame.
FrameGroups GroupFrames(std::vector<ControlEntry>& table,
                        const std::vector<platform::ObjectRef>& frames);

// A frame whose controls are being printed: where it stands on its page,
// so that its border can be sized to what was printed inside it and the pen
// put back at its top.
struct OpenFrame {
  int32_t group_end = -1;
  int32_t items = 0;   // display-list items before the frame's own
  int32_t shapes = 0;  // shape records before the frame's own
  int16_t pages = 0;   // pages closed before the frame
  int32_t border = -1; // the frame's border record, if it drew one
  double top = 0;      // the pen at the frame's top (layout px)
  double height = 0;   // the frame's height on paper (layout px)

  static OpenFrame Before(PrintJob& job, int32_t index, int32_t group_end);
  void After(PrintJob& job);

  // After the frame's controls: the border grows to enclose what they
  // printed on the frame's page, and the pen goes back to the frame's top,
  // lower by what the frame grew, so that what follows keeps its distance.
  void Close(PrintJob& job);
};

// Step 28: the vertical gap before each control.
void ComputeGaps(PrintJob& job, const FrameGroups& groups);

}  // namespace newprev
