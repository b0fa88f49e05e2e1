#include "platform/forms/vs_flex_grid.h"

#include "platform/host/steps.h"

namespace platform::forms {

namespace {

// A flag of a row or column list grown on demand: reading past its end
// answers False.
bool FlagAt(const std::vector<bool>& flags, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < flags.size() && flags[static_cast<size_t>(i)];
}

Status SetFlag(std::vector<bool>& flags, int32_t i, int32_t count, const Variant& v,
               int32_t error) {
  if (i < 0 || i >= count) return HostError::Of(error);
  HOST_ASSIGN_OR_RETURN(bool on, v.ToBoolean());
  if (static_cast<size_t>(i) >= flags.size()) {
    if (!on) return Status::Ok();
    flags.resize(static_cast<size_t>(i) + 1, false);
  }
  flags[static_cast<size_t>(i)] = on;
  return Status::Ok();
}

}  // namespace

VSFlexGrid::VSFlexGrid(std::u16string type_name)
    : ControlClass<VSFlexGrid, FlexGrid>(std::move(type_name)) {}

bool VSFlexGrid::merge_row(int32_t r) const { return FlagAt(merge_rows_, r); }
bool VSFlexGrid::merge_col(int32_t c) const { return FlagAt(merge_cols_, c); }

const MemberTable<VSFlexGrid>& VSFlexGrid::Table() {
  static const MemberTable<VSFlexGrid> table = [] {
    using G = VSFlexGrid;
    MemberTable<G> t;
    t.Inherit(FlexGrid::Table());
    {
      // The current grid spells the strike-through of a cell its own way;
      // its older release keeps the flex grid's spelling.
      const MemberKey flex_spelling(u"CellFontStrikeThrough");
      const auto get = [flex_spelling](G& g, Args a) -> Result<Variant> {
        if (g.TypeName() != u"VSFlexGrid") return HostError::Of(kErrMemberNotFound);
        return FlexGrid::Table().Get(g, flex_spelling, a);
      };
      const auto let = [flex_spelling](G& g, Args a, const Variant& v) -> Status {
        if (g.TypeName() != u"VSFlexGrid") return HostError::Of(kErrMemberNotFound);
        return FlexGrid::Table().Let(g, flex_spelling, a, v);
      };
      t.Property(u"CellFontStrikethru", get, let);
    }
    t.Property(u"MergeCells", ReadFrom(&G::merge_cells_), RangeTo(&G::merge_cells_, 0, 6));
    // MergeRow(r) and MergeCol(c): a flag per row or column.
    const auto flags = [&t](std::u16string_view name, std::vector<bool> G::*list,
                            int32_t (FlexGrid::*count)() const, int32_t error) {
      t.Property(
          name,
          [list, count, error](G& g, Args a) -> Result<Variant> {
            HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
            if (i < 0 || i >= (g.*count)()) return HostError::Of(error);
            return Variant(FlagAt(g.*list, i));
          },
          [list, count, error](G& g, Args a, const Variant& v) -> Status {
            HOST_ASSIGN_OR_RETURN(int32_t i, IndexArgument(a));
            return SetFlag(g.*list, i, (g.*count)(), v, error);
          });
    };
    flags(u"MergeRow", &G::merge_rows_, &FlexGrid::rows, kErrInvalidRow);
    flags(u"MergeCol", &G::merge_cols_, &FlexGrid::cols, kErrInvalidCol);
    return t;
  }();
  return table;
}

}  // namespace platform::forms
