#include "platform/forms/flex_grid.h"

#include <algorithm>

#include "platform/device/text_metrics.h"
#include "platform/forms/form.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"

namespace platform::forms {

namespace {

constexpr int32_t kMaxCells = 50'000'000;
// A row of the default font (8.25 points) is this many twips high; other
// fonts scale it.
constexpr int32_t kDefaultRowTwips = 240;
constexpr float kDefaultFontPoints = 8.25f;
constexpr int16_t kAlignGeneral = 9;
// Space a heading of FormatString keeps on either side of its text (twips).
constexpr int32_t kHeadingPadTwips = 120;

HostError BadRow() { return HostError::Of(kErrInvalidRow, u"Invalid Row value"); }
HostError BadCol() { return HostError::Of(kErrInvalidCol, u"Invalid Col value"); }

// One answer for every cell without a picture: no allocation per read.
const Variant& NoPicture() {
  static const Variant none(ObjectRef(PictureObject::Make(nullptr)));
  return none;
}

}  // namespace

FlexGrid::FlexGrid(std::u16string type_name)
    : type_name_(std::move(type_name)),
      back_color_fixed_(kColorButtonFace),
      fore_color_fixed_(kColorButtonText) {
  back_color_ = kColorWindowBackground;
  fore_color_ = kColorWindowText;
  Resize(2, 2);
  fixed_rows_ = 1;
  fixed_cols_ = 1;
  row_ = 1;
  col_ = 1;
  top_row_ = 1;
  left_col_ = 1;
}

MemberKey FlexGrid::DefaultProperty() const {
  static const MemberKey k(u"Text");
  return k;
}

void FlexGrid::OnAttached() {
  if (auto f = form()) right_to_left_ = f->right_to_left();
}

int32_t FlexGrid::col_width(int32_t c) const {
  const int32_t w = col_widths_[static_cast<size_t>(c)];
  return w < 0 ? kDefaultColWidth : w;
}

int32_t FlexGrid::row_height(int32_t r) const {
  const int32_t h = row_heights_[static_cast<size_t>(r)];
  if (h >= 0) return h;
  const float size = font_->font_spec().size;
  if (size <= kDefaultFontPoints) return kDefaultRowTwips;
  return RoundToInt32(static_cast<double>(kDefaultRowTwips) * size / kDefaultFontPoints);
}

const std::u16string& FlexGrid::text_matrix(int32_t r, int32_t c) const {
  static const std::u16string kEmpty;
  const RowCells* row = FindRow(r);
  return row == nullptr ? kEmpty : row->texts[static_cast<size_t>(c)];
}

const FlexGrid::RowCells* FlexGrid::FindRow(int32_t r) const {
  // A printer reads a dozen members of each cell in turn: the row found last
  // answers them without a search.
  if (found_.row != nullptr && found_.index == r) return found_.row;
  const auto it = filled_.find(r);
  if (it == filled_.end()) return nullptr;
  found_.index = r;
  found_.row = &it->second;
  return found_.row;
}

FlexGrid::RowCells& FlexGrid::CellsOf(int32_t r) {
  auto [it, made] = filled_.try_emplace(r);
  if (made) it->second.texts.resize(static_cast<size_t>(cols_));
  return it->second;
}

int32_t FlexGrid::LastRowWithContent() const {
  for (auto it = filled_.rbegin(); it != filled_.rend() && it->first > 0; ++it) {
    const RowCells& row = it->second;
    for (const std::u16string& text : row.texts) {
      if (!text.empty()) return it->first;
    }
    for (const uint32_t look : row.look_of) {
      if (look != 0) {
        const auto& picture = looks_[look - 1].picture;
        if (picture && picture->handle() != 0) return it->first;
      }
    }
  }
  return 0;
}

void FlexGrid::Resize(int32_t rows, int32_t cols) {
  found_.row = nullptr;
  filled_.erase(filled_.lower_bound(rows), filled_.end());
  if (cols != cols_) {
    for (auto& [r, row] : filled_) {
      row.texts.resize(static_cast<size_t>(cols));
      if (!row.look_of.empty()) row.look_of.resize(static_cast<size_t>(cols), 0);
    }
  }
  col_widths_.resize(static_cast<size_t>(cols), -1);
  col_alignments_.resize(static_cast<size_t>(cols), kAlignGeneral);
  row_heights_.resize(static_cast<size_t>(rows), -1);
  rows_ = rows;
  cols_ = cols;
  fixed_rows_ = std::min(fixed_rows_, std::max(rows_ - 1, 0));
  fixed_cols_ = std::min(fixed_cols_, std::max(cols_ - 1, 0));
  row_ = std::clamp(row_, 0, std::max(rows_ - 1, 0));
  col_ = std::clamp(col_, 0, std::max(cols_ - 1, 0));
  top_row_ = std::clamp(top_row_, fixed_rows_, std::max(rows_ - 1, fixed_rows_));
  left_col_ = std::clamp(left_col_, fixed_cols_, std::max(cols_ - 1, fixed_cols_));
}

Status FlexGrid::SetRows(int32_t rows) {
  if (rows < 0 || (cols_ > 0 && rows > kMaxCells / cols_)) return HostError::Of(kErrInvalidValue);
  Resize(rows, cols_);
  return Status::Ok();
}

Status FlexGrid::SetCols(int32_t cols) {
  if (cols < 0 || (rows_ > 0 && cols > kMaxCells / rows_)) return HostError::Of(kErrInvalidValue);
  Resize(rows_, cols);
  return Status::Ok();
}

Status FlexGrid::SetFixedRows(int32_t n) {
  // The grid keeps at least one scrollable row.
  if (n < 0 || n >= std::max(rows_, 1)) return HostError::Of(kErrInvalidValue);
  fixed_rows_ = n;
  row_ = std::max(row_, std::min(n, rows_ - 1));
  top_row_ = std::max(top_row_, n);
  return Status::Ok();
}

Status FlexGrid::SetFixedCols(int32_t n) {
  if (n < 0 || n >= std::max(cols_, 1)) return HostError::Of(kErrInvalidValue);
  fixed_cols_ = n;
  col_ = std::max(col_, std::min(n, cols_ - 1));
  left_col_ = std::max(left_col_, n);
  return Status::Ok();
}

Status FlexGrid::SetTextMatrix(int32_t r, int32_t c, std::u16string text) {
  if (r < 0 || r >= rows_) return BadRow();
  if (c < 0 || c >= cols_) return BadCol();
  TextSlot(r, c) = std::move(text);
  return Status::Ok();
}

Status FlexGrid::SetRow(int32_t r) {
  if (r < 0 || r >= rows_) return BadRow();
  row_ = r;
  return Status::Ok();
}

Status FlexGrid::SetCol(int32_t c) {
  if (c < 0 || c >= cols_) return BadCol();
  col_ = c;
  return Status::Ok();
}

Status FlexGrid::SetColWidth(int32_t c, int32_t twips) {
  if (c < 0 || c >= cols_) return BadCol();
  if (twips < -1) return HostError::Of(kErrInvalidValue);
  col_widths_[static_cast<size_t>(c)] = twips;
  return Status::Ok();
}

Status FlexGrid::SetRowHeight(int32_t r, int32_t twips) {
  if (r < 0 || r >= rows_) return BadRow();
  if (twips < -1) return HostError::Of(kErrInvalidValue);
  row_heights_[static_cast<size_t>(r)] = twips;
  return Status::Ok();
}

Status FlexGrid::SetFormatString(const std::u16string& format) {
  // "col0|col1|col2;row1|row2": the column headings go to row 0, the row
  // headings to column 0 from row 1 on.
  const size_t semi = format.find(u';');
  const std::u16string_view all(format);
  const std::u16string_view heads = all.substr(0, semi);
  const std::u16string_view row_heads =
      semi == std::u16string::npos ? std::u16string_view() : all.substr(semi + 1);
  const auto split = [](std::u16string_view s) {
    std::vector<std::u16string_view> parts;
    if (s.empty()) return parts;
    size_t start = 0;
    for (size_t bar = s.find(u'|'); bar != std::u16string_view::npos; bar = s.find(u'|', start)) {
      parts.push_back(s.substr(start, bar - start));
      start = bar + 1;
    }
    parts.push_back(s.substr(start));
    return parts;
  };
  const std::vector<std::u16string_view> columns = split(heads);
  const std::vector<std::u16string_view> row_texts = split(row_heads);
  const auto want_cols = static_cast<int32_t>(columns.size());
  const auto want_rows = static_cast<int32_t>(row_texts.size());
  if (want_cols > cols_) HOST_TRY(SetCols(want_cols));
  if (!columns.empty() && rows_ < 1) HOST_TRY(SetRows(1));
  if (want_rows > 0 && rows_ < want_rows) HOST_TRY(SetRows(want_rows));
  TextMetrics& metrics = SystemTextMetrics();
  for (int32_t c = 0; c < want_cols; ++c) {
    std::u16string_view text = columns[static_cast<size_t>(c)];
    if (!text.empty()) {
      const char16_t mark = text.front();
      const int16_t align = mark == u'<' ? 1 : mark == u'^' ? 4 : mark == u'>' ? 7 : -1;
      if (align >= 0) {
        col_alignments_[static_cast<size_t>(c)] = align;
        text.remove_prefix(1);
      }
    }
    TextSlot(0, c) = std::u16string(text);
    const int32_t px = metrics.Extent(font_->font_spec(), text, kScreenDpi).width;
    col_widths_[static_cast<size_t>(c)] = px * 1440 / kScreenDpi + kHeadingPadTwips;
  }
  for (int32_t r = 0; r < want_rows; ++r) {
    if (r == 0 && want_cols > 0) continue;  // the corner belongs to the headings
    if (cols_ > 0) TextSlot(r, 0) = std::u16string(row_texts[static_cast<size_t>(r)]);
  }
  format_string_ = format;
  return Status::Ok();
}

const FlexGrid::CellLook* FlexGrid::Look() const {
  if (rows_ == 0 || cols_ == 0) return nullptr;
  const RowCells* row = FindRow(row_);
  if (row == nullptr || row->look_of.empty()) return nullptr;
  const uint32_t at = row->look_of[static_cast<size_t>(col_)];
  return at == 0 ? nullptr : &looks_[at - 1];
}

FlexGrid::CellLook& FlexGrid::OwnLook() {
  RowCells& row = CellsOf(row_);
  if (row.look_of.empty()) row.look_of.assign(static_cast<size_t>(cols_), 0);
  uint32_t& at = row.look_of[static_cast<size_t>(col_)];
  if (at == 0) {
    looks_.emplace_back();
    at = static_cast<uint32_t>(looks_.size());
  }
  return looks_[at - 1];
}

Result<std::pair<int32_t, int32_t>> FlexGrid::CellArgs(Args args) const {
  if (args.size() != 2) return HostError::Of(kErrInvalidCall);
  HOST_ASSIGN_OR_RETURN(int32_t r, args[0].ToLong());
  HOST_ASSIGN_OR_RETURN(int32_t c, args[1].ToLong());
  if (r < 0 || r >= rows_) return BadRow();
  if (c < 0 || c >= cols_) return BadCol();
  return std::pair<int32_t, int32_t>{r, c};
}

Result<int32_t> FlexGrid::ColArg(Args args) const {
  HOST_ASSIGN_OR_RETURN(int32_t c, IndexArgument(args));
  if (c < 0 || c >= cols_) return BadCol();
  return c;
}

Result<int32_t> FlexGrid::RowArg(Args args) const {
  HOST_ASSIGN_OR_RETURN(int32_t r, IndexArgument(args));
  if (r < 0 || r >= rows_) return BadRow();
  return r;
}

Status FlexGrid::AddItem(Args args) {
  if (args.empty() || args.size() > 2) return HostError::Of(kErrInvalidCall);
  HOST_ASSIGN_OR_RETURN(std::u16string item, args[0].ToString());
  int32_t at = rows_;
  if (args.size() == 2 && !args[1].IsEmpty()) {
    HOST_ASSIGN_OR_RETURN(at, args[1].ToLong());
    if (at < 0 || at > rows_) return BadRow();
  }
  HOST_TRY(SetRows(rows_ + 1));
  // Moves the rows from `at` down by one, with their looks and heights: only
  // the rows that hold cells move.
  std::vector<int32_t> moving;
  for (auto it = filled_.lower_bound(at); it != filled_.end(); ++it) moving.push_back(it->first);
  found_.row = nullptr;
  for (auto r = moving.rbegin(); r != moving.rend(); ++r) {
    auto node = filled_.extract(*r);
    node.key() += 1;
    filled_.insert(std::move(node));
  }
  row_heights_.insert(row_heights_.begin() + at, -1);
  row_heights_.pop_back();
  RowCells& row = CellsOf(at);
  size_t start = 0;
  for (int32_t c = 0; c < cols_; ++c) {
    const size_t tab = item.find(u'\t', start);
    row.texts[static_cast<size_t>(c)] =
        start > item.size() ? std::u16string() : item.substr(start, tab - start);
    start = tab == std::u16string::npos ? item.size() + 1 : tab + 1;
  }
  return Status::Ok();
}

const MemberTable<FlexGrid>& FlexGrid::Table() {
  static const MemberTable<FlexGrid> table = [] {
    using G = FlexGrid;
    MemberTable<G> t;
    t.Inherit(Control::Table());
    const auto whole = [](Status (G::*setter)(int32_t)) {
      return [setter](G& g, Args, const Variant& v) -> Status {
        HOST_ASSIGN_OR_RETURN(int32_t n, v.ToLong());
        return (g.*setter)(n);
      };
    };
    t.Property(u"Rows", ReadFrom(&G::rows_), whole(&G::SetRows));
    t.Property(u"Cols", ReadFrom(&G::cols_), whole(&G::SetCols));
    t.LetOnly(u"_Band(0).Cols", whole(&G::SetCols));
    t.Property(u"FixedRows", ReadFrom(&G::fixed_rows_), whole(&G::SetFixedRows));
    t.Property(u"FixedCols", ReadFrom(&G::fixed_cols_), whole(&G::SetFixedCols));
    t.Property(u"Row", ReadFrom(&G::row_), whole(&G::SetRow));
    t.Property(u"Col", ReadFrom(&G::col_), whole(&G::SetCol));
    t.Property(
        u"TextMatrix",
        [](G& g, Args a) -> Result<Variant> {
          HOST_ASSIGN_OR_RETURN(auto rc, g.CellArgs(a));
          return Variant(g.text_matrix(rc.first, rc.second));
        },
        [](G& g, Args a, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(auto rc, g.CellArgs(a));
          return AssignText(g.TextSlot(rc.first, rc.second), v);
        });
    t.Property(
        u"Text",
        [](G& g, Args) -> Result<Variant> {
          if (g.rows_ == 0 || g.cols_ == 0) return Variant(u"");
          return Variant(g.text_matrix(g.row_, g.col_));
        },
        [](G& g, Args, const Variant& v) -> Status {
          if (g.rows_ == 0 || g.cols_ == 0) return BadRow();
          return AssignText(g.TextSlot(g.row_, g.col_), v);
        });

    // The current cell's look.
    t.Property(
        u"CellBackColor",
        [](G& g, Args) -> Result<Variant> {
          const CellLook* l = g.Look();
          return Variant(l ? l->back_color : 0);
        },
        [](G& g, Args, const Variant& v) -> Status {
          int32_t c = 0;
          HOST_TRY(AssignColor(c, v));
          g.OwnLook().back_color = c;
          return Status::Ok();
        });
    t.Property(
        u"CellForeColor",
        [](G& g, Args) -> Result<Variant> {
          const CellLook* l = g.Look();
          if (l && l->fore_color) return Variant(*l->fore_color);
          return Variant(g.IsFixed(g.row_, g.col_) ? g.fore_color_fixed_ : g.fore_color_);
        },
        [](G& g, Args, const Variant& v) -> Status {
          int32_t c = 0;
          HOST_TRY(AssignColor(c, v));
          g.OwnLook().fore_color = c;
          return Status::Ok();
        });
    t.Property(
        u"CellFontName",
        [](G& g, Args) -> Result<Variant> {
          const CellLook* l = g.Look();
          return Variant(l && l->font_name ? *l->font_name : g.font_->font_spec().name);
        },
        [](G& g, Args, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(std::u16string s, v.ToString());
          g.OwnLook().font_name = std::move(s);
          return Status::Ok();
        });
    t.Property(
        u"CellFontSize",
        [](G& g, Args) -> Result<Variant> {
          const CellLook* l = g.Look();
          return Variant(l && l->font_size ? *l->font_size : g.font_->font_spec().size);
        },
        [](G& g, Args, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(float size, v.ToSingle());
          if (!(size > 0 && size <= 2048)) return HostError::Of(kErrInvalidValue);
          g.OwnLook().font_size = size;
          return Status::Ok();
        });
    const auto font_flag = [&t](std::u16string_view name, std::optional<bool> CellLook::*field,
                                bool FontSpec::*grid_field) {
      t.Property(
          name,
          [field, grid_field](G& g, Args) -> Result<Variant> {
            const CellLook* l = g.Look();
            return Variant(l && l->*field ? *(l->*field) : g.font_->font_spec().*grid_field);
          },
          [field](G& g, Args, const Variant& v) -> Status {
            HOST_ASSIGN_OR_RETURN(bool b, v.ToBoolean());
            g.OwnLook().*field = b;
            return Status::Ok();
          });
    };
    font_flag(u"CellFontBold", &CellLook::bold, &FontSpec::bold);
    font_flag(u"CellFontItalic", &CellLook::italic, &FontSpec::italic);
    font_flag(u"CellFontUnderline", &CellLook::underline, &FontSpec::underline);
    font_flag(u"CellFontStrikeThrough", &CellLook::strikethrough, &FontSpec::strikethrough);
    t.Property(
        u"CellAlignment",
        [](G& g, Args) -> Result<Variant> {
          const CellLook* l = g.Look();
          if (l && l->alignment) return Variant(*l->alignment);
          if (g.cols_ == 0) return Variant(kAlignGeneral);
          return Variant(g.col_alignments_[static_cast<size_t>(g.col_)]);
        },
        [](G& g, Args, const Variant& v) -> Status {
          int16_t a = 0;
          HOST_TRY(AssignInRange(a, v, 0, 9));
          g.OwnLook().alignment = a;
          return Status::Ok();
        });
    t.Property(
        u"CellPictureAlignment",
        [](G& g, Args) -> Result<Variant> {
          const CellLook* l = g.Look();
          return Variant(l ? l->picture_alignment : int16_t{0});
        },
        [](G& g, Args, const Variant& v) -> Status {
          int16_t a = 0;
          HOST_TRY(AssignInRange(a, v, 0, 9));
          g.OwnLook().picture_alignment = a;
          return Status::Ok();
        });
    t.Property(
        u"CellPicture",
        [](G& g, Args) -> Result<Variant> {
          const CellLook* l = g.Look();
          if (l && l->picture) return Variant(ObjectRef(l->picture));
          return NoPicture();
        },
        [](G& g, Args, const Variant& v) -> Status {
          std::shared_ptr<Picture> picture;
          HOST_TRY(AssignPicture(picture, v));
          g.OwnLook().picture = picture ? PictureObject::Make(std::move(picture)) : nullptr;
          return Status::Ok();
        });

    // Columns and rows.
    t.Property(
        u"ColWidth",
        [](G& g, Args a) -> Result<Variant> {
          HOST_ASSIGN_OR_RETURN(int32_t c, g.ColArg(a));
          return Variant(g.col_width(c));
        },
        [](G& g, Args a, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(int32_t c, g.ColArg(a));
          HOST_ASSIGN_OR_RETURN(int32_t w, v.ToLong());
          return g.SetColWidth(c, w);
        });
    t.Property(
        u"RowHeight",
        [](G& g, Args a) -> Result<Variant> {
          HOST_ASSIGN_OR_RETURN(int32_t r, g.RowArg(a));
          return Variant(g.row_height(r));
        },
        [](G& g, Args a, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(int32_t r, g.RowArg(a));
          HOST_ASSIGN_OR_RETURN(int32_t h, v.ToLong());
          return g.SetRowHeight(r, h);
        });
    t.Property(
        u"ColAlignment",
        [](G& g, Args a) -> Result<Variant> {
          HOST_ASSIGN_OR_RETURN(int32_t c, g.ColArg(a));
          return Variant(g.col_alignments_[static_cast<size_t>(c)]);
        },
        [](G& g, Args a, const Variant& v) -> Status {
          HOST_ASSIGN_OR_RETURN(int32_t c, g.ColArg(a));
          return AssignInRange(g.col_alignments_[static_cast<size_t>(c)], v, 0, 9);
        });

    // The grid as a whole.
    t.Property(u"GridLines", ReadFrom(&G::grid_lines_), RangeTo(&G::grid_lines_, 0, 3));
    t.Property(u"WordWrap", ReadFrom(&G::word_wrap_), BooleanTo(&G::word_wrap_));
    t.Property(u"BackColorFixed", ReadFrom(&G::back_color_fixed_), ColorTo(&G::back_color_fixed_));
    t.Property(u"ForeColorFixed", ReadFrom(&G::fore_color_fixed_), ColorTo(&G::fore_color_fixed_));
    t.Property(u"RightToLeft", ReadFrom(&G::right_to_left_), BooleanTo(&G::right_to_left_));
    t.Property(u"Redraw", ReadFrom(&G::redraw_), BooleanTo(&G::redraw_));
    t.Property(u"TopRow", ReadFrom(&G::top_row_), [](G& g, Args, const Variant& v) -> Status {
      HOST_ASSIGN_OR_RETURN(int32_t r, v.ToLong());
      if (r < 0 || r >= g.rows_) return BadRow();
      g.top_row_ = std::max(r, g.fixed_rows_);
      return Status::Ok();
    });
    t.Property(u"LeftCol", ReadFrom(&G::left_col_), [](G& g, Args, const Variant& v) -> Status {
      HOST_ASSIGN_OR_RETURN(int32_t c, v.ToLong());
      if (c < 0 || c >= g.cols_) return BadCol();
      g.left_col_ = std::max(c, g.fixed_cols_);
      return Status::Ok();
    });
    t.Property(u"FormatString", ReadFrom(&G::format_string_),
               [](G& g, Args, const Variant& v) -> Status {
                 HOST_ASSIGN_OR_RETURN(std::u16string s, v.ToString());
                 return g.SetFormatString(s);
               });
    t.Method(u"AddItem", [](G& g, Args a) -> Result<Variant> {
      HOST_TRY(g.AddItem(a));
      return Variant();
    });
    t.Method(u"Clear", [](G& g, Args) -> Result<Variant> {
      for (auto& [r, row] : g.filled_) {
        for (std::u16string& s : row.texts) s.clear();
      }
      return Variant();
    });
    return t;
  }();
  return table;
}

}  // namespace platform::forms
