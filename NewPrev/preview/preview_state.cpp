#include "NewPrev/preview/preview_state.h"

namespace newprev {

void PreviewValues::Reset() { *this = PreviewValues(); }

PreviewValues& PreviewState() {
  static PreviewValues values;
  return values;
}

}  // namespace newprev
