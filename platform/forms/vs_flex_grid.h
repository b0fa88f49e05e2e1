#pragma once
// The flex grids of the other maker (type names "VSFlexGrid" and, in its
// older releases, "vsFlexGrid"): the flex grid's table of texts with fixed
// rows and columns, sizes, per-cell looks and FormatString, and the members
// and design-time keys of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/flex_grid.h"

namespace platform::forms {

// Members beside the flex grid's:
// - CellFontStrikethru (the current cell's strike-through, as this grid
//   spells it; "VSFlexGrid" only, the older "vsFlexGrid" keeps the flex
//   grid's CellFontStrikeThrough).
// - MergeCells (0 to 6, the merge mode), MergeRow(r) and MergeCol(c) (the
//   rows and columns whose equal neighbouring cells merge on screen). The
//   grid keeps them as flags; the cells keep their own texts.
// Design-time keys of its designer that the host has no use for (scroll
// bars, editing, selection) are refused as unknown members, as on any grid.
class VSFlexGrid : public ControlClass<VSFlexGrid, FlexGrid> {
 public:
  explicit VSFlexGrid(std::u16string type_name = u"VSFlexGrid");

  int16_t merge_cells() const { return merge_cells_; }
  bool merge_row(int32_t r) const;
  bool merge_col(int32_t c) const;

  static const MemberTable<VSFlexGrid>& Table();

 private:
  int16_t merge_cells_ = 0;
  // Grown on demand: a grid of plain texts keeps no flags.
  std::vector<bool> merge_rows_;
  std::vector<bool> merge_cols_;
};

}  // namespace platform::forms
