#include "platform/forms/tdb_grid.h"

#include <optional>
#include <string>

#include "platform/forms/data_grid.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {

namespace {

// Reads "prefix(n)" at the start of `s` (prefix compared regardless of
// case); moves `s` past it.
std::optional<int32_t> IndexedPrefix(std::u16string_view& s, std::u16string_view prefix) {
  if (s.size() < prefix.size() + 3 || !EqualsNoCase(s.substr(0, prefix.size()), prefix) ||
      s[prefix.size()] != u'(') {
    return std::nullopt;
  }
  size_t at = prefix.size() + 1;
  int32_t n = 0;
  const size_t first = at;
  while (at < s.size() && s[at] >= u'0' && s[at] <= u'9') {
    if (n > kMaxSavedGridColumns) return std::nullopt;
    n = n * 10 + (s[at++] - u'0');
  }
  if (at == first || at >= s.size() || s[at] != u')') return std::nullopt;
  s.remove_prefix(at + 1);
  return n;
}

// Sets `member` of column `c`, making the columns up to it.
void ApplyColumn(DataGrid& grid, int32_t c, std::u16string_view member, const Variant& value) {
  if (c < 0 || c >= kMaxSavedGridColumns) return;
  if (EqualsNoCase(member, u"Order") || member.empty()) return;
  grid.EnsureColumnCount(c + 1);
  // Alignment keeps the grid's own numbers: 0 left, 1 right, 2 centre,
  // 3 general.
  IgnoreError(grid.column(c).Let(member, value));
}

}  // namespace

bool ApplyTDBGridKey(DataGrid& grid, std::u16string_view name, const Variant& value) {
  if (EqualsNoCase(name, u"Columns.Count")) {
    int32_t n = 0;
    if (TryAssign(n, Result<Variant>(value)) && n > 0 && n <= kMaxSavedGridColumns) {
      grid.EnsureColumnCount(n);
    }
    return true;
  }
  std::u16string_view rest = name;
  if (auto c = IndexedPrefix(rest, u"Columns")) {
    if (rest.empty() || rest.front() != u'.') return false;
    rest.remove_prefix(1);
    // Members of the designer's own (its styles, its combo lists) start
    // with an underscore; they are its business.
    if (!rest.empty() && rest.front() == u'_') return true;
    ApplyColumn(grid, *c, rest, value);
    return true;
  }
  rest = name;
  if (auto split = IndexedPrefix(rest, u"Splits")) {
    if (rest.empty() || rest.front() != u'.') return false;
    rest.remove_prefix(1);
    if (!IndexedPrefix(rest, u"_ColumnProps") || !rest.empty()) return true;
    // The column layout of the first split is the grid's; further splits
    // show the same columns again.
    if (*split != 0) return true;
    std::u16string text;
    if (!TryAssign(text, Result<Variant>(value))) return true;
    const size_t eq = text.find(u'=');
    if (eq == std::u16string::npos) return true;
    std::u16string_view key = std::u16string_view(text).substr(0, eq);
    const std::u16string_view setting = std::u16string_view(text).substr(eq + 1);
    auto c = IndexedPrefix(key, u"Column");
    if (!c || key.empty() || key.front() != u'.') return true;
    key.remove_prefix(1);
    if (!key.empty() && key.front() == u'_') return true;
    double number = 0;
    const Variant v =
        ParseNumber(setting, number) ? Variant(number) : Variant(std::u16string(setting));
    ApplyColumn(grid, *c, key, v);
    return true;
  }
  return false;
}

}  // namespace platform::forms
