#pragma once
// The form at its design screen for the length of a print job: the layout
// the form was designed with (captured before the screen adaptation) laid
// out at factor 1, and the adapted layout put back exactly as it was.

#include <cstdint>
#include <vector>

#include "Ajustor/capture/layout.h"

namespace ajustor {

class Fitora;

// Row heights of the flex grids of a layout, by entry (empty for the other
// controls): the capture of Fill_List keeps only their columns.
using RowHeights = std::vector<std::vector<int32_t>>;

struct DesignState {
  Layout design;  // before the screen adaptation; empty when none ran
  RowHeights design_rows;
  Layout adapted;  // the form as it was when the design layout was shown
  RowHeights adapted_rows;
  bool shown = false;
  double factor = 1;  // Factor while the adapted layout is away
  bool enabled = true;
};

// Captures the form as designed; the first paint calls it before it adapts
// the form to the screen.
void CaptureDesignLayout(Fitora& fitora);
// Lays the form out as designed (Factor reads 1 meanwhile); nothing when it
// is shown already.
void ShowDesignLayout(Fitora& fitora);
// Puts the layout back as it was before ShowDesignLayout, and Factor with
// it; nothing when the design layout is not shown.
void ShowAdaptedLayout(Fitora& fitora);

}  // namespace ajustor
