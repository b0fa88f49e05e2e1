#pragma once
// The bound grid of the other maker (type name "TDBGrid") and the keys its
// designer writes into a form file. The grid itself is the host's data grid
// (DataGrid, made with that type name): records and columns come from its
// data source or from the form's content file. What differs is how the
// designer saves the columns: as keys of the grid's own block rather than as
// nested blocks,
//
//   Columns.Count   =   2
//   Columns(0).Caption=   "Supplier"
//   Columns(0).DataField=   "Name"
//   Splits(0)._ColumnProps(1)=   "Column(0).Width=2725"
//   Splits(0)._ColumnProps(2)=   "Column(0).Visible=0"
//
// The older DBGrid of the same family keeps its design in a binary record;
// the keys it does write are read the same way.

#include <string_view>

#include "platform/host/variant.h"

namespace platform::forms {

class DataGrid;

// The most columns a saved grid may declare (a count beyond it is refused,
// so that a corrupt key cannot ask for millions of columns).
inline constexpr int32_t kMaxSavedGridColumns = 3000;

// Applies one saved key of a TDBGrid block to `grid`: "Columns.Count",
// "Columns(n).Member" (Caption, DataField, Width, Visible, Alignment,
// WrapText, NumberFormat) and the column properties of the first split,
// "Splits(0)._ColumnProps(k)" = "Column(n).Member=value". Answers whether the
// key is one of these (a value the column refuses is then ignored: the
// column keeps its own); any other key is left to the grid's own members.
bool ApplyTDBGridKey(DataGrid& grid, std::u16string_view name, const Variant& value);

}  // namespace platform::forms
