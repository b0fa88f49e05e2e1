// Applying a content file to a form: the lists, grids, list views and
// pictures its entries give the controls.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/device/picture.h"
#include "platform/forms/content_file.h"
#include "platform/forms/control.h"
#include "platform/forms/data_grid.h"
#include "platform/forms/flex_grid.h"
#include "platform/forms/form.h"
#include "platform/forms/frm_paths.h"
#include "platform/forms/picture_object.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::forms {

namespace fs = std::filesystem;

namespace {

// Widens byte by byte, which is right for ASCII only; Number passes it digits and a minus sign.
std::u16string Ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }
std::u16string Number(int64_t n) { return Ascii(std::to_string(n)); }

// The form's controls by name (any case) and index, built once for all the
// entries of a content file: the first control of the form's collection with
// that name and index answers, as a scan of the collection would find it.
class ControlIndex {
 public:
  explicit ControlIndex(Form& form) {
    const auto& controls = form.controls();
    by_key_.reserve(controls.size());
    for (const ObjectRef& ref : controls) {
      // Objects in the collection that are not controls are left out of the index.
      auto* control = dynamic_cast<Control*>(ref.get());
      // try_emplace keeps an entry that is already there, which is what makes the first control of
      // a name and index win.
      if (control) by_key_.try_emplace(Key(control->name(), control->index()), control);
    }
  }

  // The control of that name and index; null when none.
  Control* Find(const ControlContent& c) const {
    const auto it = by_key_.find(Key(c.name, c.index));
    return it == by_key_.end() ? nullptr : it->second;
  }

 private:
  // The folded name, then a separator no name holds and the index, if any.
  static std::u16string Key(std::u16string_view name, std::optional<int16_t> index) {
    // Option1 with index 2 becomes "option1", a zero unit and the unit 2. Without an index the key
    // is the bare name, so a plain control and element 0 of an array never share a key.
    std::u16string key = LowerAscii(name);
    if (index) {
      key += u'\0';
      key += static_cast<char16_t>(static_cast<uint16_t>(*index));
    }
    return key;
  }

  // The pointers are borrowed from the form, so the index must not outlive the controls it was
  // built from.
  std::unordered_map<std::u16string, Control*> by_key_;
};

// Gives grid cells their looks through the current cell: Row and Col, then
// the Cell... members; the current cell is put back afterwards. Answers how
// many assignments the grid refused.
int32_t ApplyCellFormats(Control& grid, const std::vector<CellFormat>& formats) {
  // With no formats the current cell is not touched at all.
  if (formats.empty()) return 0;
  int32_t refused = 0;
  // Counts a refusal and goes on, so one bad member does not stop the rest of the format.
  const auto let = [&](std::u16string_view member, const Variant& v) {
    if (!grid.Let(member, v).ok()) ++refused;
  };
  // Kept as results, not values: if the grid cannot answer Row or Col, that one is simply not
  // restored at the end.
  const Result<Variant> saved_row = grid.Get(u"Row");
  const Result<Variant> saved_col = grid.Get(u"Col");
  for (const CellFormat& f : formats) {
    // If the cell cannot be made current, the whole format is skipped and counted once; going on
    // would give its looks to whichever cell is current.
    if (!grid.Let(u"Row", Variant(f.row)).ok() || !grid.Let(u"Col", Variant(f.col)).ok()) {
      ++refused;
      continue;
    }
    // Only members the entry gave are assigned; the others keep what the grid has.
    if (f.back_color) let(u"CellBackColor", Variant(*f.back_color));
    if (f.fore_color) let(u"CellForeColor", Variant(*f.fore_color));
    if (f.font_name) let(u"CellFontName", Variant(*f.font_name));
    if (f.font_size) let(u"CellFontSize", Variant(*f.font_size));
    if (f.bold) let(u"CellFontBold", Variant(*f.bold));
    if (f.italic) let(u"CellFontItalic", Variant(*f.italic));
    if (f.underline) let(u"CellFontUnderline", Variant(*f.underline));
    if (f.strikethrough) let(u"CellFontStrikeThrough", Variant(*f.strikethrough));
    if (f.alignment) let(u"CellAlignment", Variant(*f.alignment));
  }
  // A failure to put the current cell back is ignored and does not add to the count.
  if (saved_row.ok()) IgnoreError(grid.Let(u"Row", *saved_row));
  if (saved_col.ok()) IgnoreError(grid.Let(u"Col", *saved_col));
  return refused;
}

// A list view's columns (through ColumnHeaders.Add, replacing the ones it
// has) and items (through ListItems.Add and SubItems). Answers how many
// steps the control refused.
int32_t ApplyListViewContent(const Variant& headers_value, Control& list_view,
                             const ControlContent& c) {
  int32_t refused = 0;
  const ObjectRef& headers = headers_value.object_ref();
  // Without a headers object the items are not tried either, and the whole content counts as one
  // refusal.
  if (!headers) return 1;
  // An entry without columns keeps the headers the list view already has.
  if (!c.columns.empty()) {
    if (!headers->Call(u"Clear").ok()) ++refused;
    for (const ContentColumn& col : c.columns) {
      // Arguments go by position, so the two unused leading ones and an absent width or alignment
      // are passed as empty Variants.
      const Variant args[] = {Variant(), Variant(), Variant(col.caption),
                              col.width ? Variant(*col.width) : Variant(),
                              col.alignment ? Variant(*col.alignment) : Variant()};
      if (!headers->Call(u"Add", Args(args, 5)).ok()) ++refused;
    }
  }
  // An absent item list leaves the items alone, while a present but empty one goes on to clear
  // them.
  if (!c.items) return refused;
  auto items_value = list_view.Get(u"ListItems");
  if (!items_value.ok() || !items_value->IsObject() || !items_value->object_ref()) {
    return refused + 1;
  }
  const ObjectRef& items = items_value->object_ref();
  if (!items->Call(u"Clear").ok()) ++refused;
  for (const ListViewItem& item : *c.items) {
    const Variant args[] = {Variant(), Variant(), Variant(item.text)};
    auto added = items->Call(u"Add", Args(args, 3));
    // Without the new item's object there is nothing to hang its sub items and looks on, so the
    // item counts once and the next one follows.
    if (!added.ok() || !added->IsObject() || !added->object_ref()) {
      ++refused;
      continue;
    }
    HostObject& li = *added->object_ref();
    for (size_t k = 0; k < item.sub_items.size(); ++k) {
      // SubItems is numbered from 1 here: the first sub item, k = 0, goes to SubItems(1).
      if (!li.Let(u"SubItems", Index(static_cast<int32_t>(k + 1)), Variant(item.sub_items[k]))
               .ok()) {
        ++refused;
      }
    }
    if (item.checked && !li.Let(u"Checked", Variant(*item.checked)).ok()) ++refused;
    if (item.bold && !li.Let(u"Bold", Variant(*item.bold)).ok()) ++refused;
    if (item.fore_color && !li.Let(u"ForeColor", Variant(*item.fore_color)).ok()) ++refused;
  }
  return refused;
}

}  // namespace

// Whether Clear succeeds decides the way in. A control that accepts it gets its items through
// AddItem; the others are filled slot by slot through List(i). Refusals are ignored on both ways,
// so the caller learns nothing of them.
void ApplyList(Control& control, const std::vector<std::u16string>& items) {
  if (IgnoreError(control.Call(u"Clear"))) {
    for (const std::u16string& item : items) {
      const Variant args[1] = {Variant(item)};
      IgnoreError(control.Call(u"AddItem", Args(args, 1)));
    }
    return;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    IgnoreError(control.Let(u"List", Index(static_cast<int32_t>(i)), Variant(items[i])));
  }
  // The count is set after the slots: three items fill List(0) to List(2), then ListCount becomes
  // 3.
  IgnoreError(control.Let(u"ListCount", Variant(static_cast<int32_t>(items.size()))));
}

// Values go to entries by position. ApplyContent calls this after ApplyList, because the clearing
// and refilling there would come too late for data already attached.
void ApplyItemData(Control& control, const std::vector<int32_t>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    IgnoreError(control.Let(u"ItemData", Index(static_cast<int32_t>(i)), Variant(values[i])));
  }
}

// Refusals become warnings and the work goes on; a picture path that cannot be resolved in the
// folder ends it with an error, and what was applied before stays applied. The content is not
// const because grid cells are moved out of it, so it can be applied only once.
Loaded<std::vector<LoadWarning>> ApplyContent(Form& form, ContentFile& content,
                                              const fs::path& folder, std::u16string_view file) {
  std::vector<LoadWarning> warnings;
  const std::u16string name(file);
  const ControlIndex controls(form);
  for (ControlContent& c : content.controls) {
    // Names the control in warnings as the content file does, for example "Option1(2)".
    const std::u16string label = c.index ? c.name + u"(" + Number(*c.index) + u")" : c.name;
    const auto warn = [&](std::u16string what) {
      warnings.push_back(LoadWarning{name, 0, label + u": " + std::move(what)});
    };
    Control* control = controls.Find(c);
    if (!control) {
      warn(u"the form has no such control");
      continue;
    }
    const auto let = [&](std::u16string_view member, Args args, const Variant& v) {
      // The member name and the control's own message go into the warning, so a refused value can
      // be found in the content file.
      const Status s = control->Let(member, args, v);
      if (!s.ok()) warn(std::u16string(member) + u" refused: " + s.error().message);
      return s.ok();
    };
    if (c.text) let(u"Text", {}, Variant(*c.text));
    if (c.caption) let(u"Caption", {}, Variant(*c.caption));
    if (c.list) ApplyList(*control, *c.list);
    if (!c.item_data.empty()) ApplyItemData(*control, c.item_data);
    if (c.picture) {
      // The path is resolved again, since the content holds only the name. A missing or unreadable
      // picture is a warning, unlike a path that does not resolve.
      Loaded<FolderFile> where = ResolveInFolder(folder, *c.picture);
      if (!where) return LoadError{name, 0, label + u".picture: " + where.error().message};
      if (!where->exists) {
        warn(u"picture \"" + *c.picture + u"\" is missing");
      } else if (auto picture = Picture::Load(FromPath(where->path)); !picture) {
        warn(u"picture \"" + *c.picture + u"\" cannot be loaded: " + picture.error().message);
      } else {
        let(u"Picture", {}, PictureValue(*picture));
      }
    }
    if (c.grid) {
      GridContent& g = *c.grid;
      // The grid is made large enough for both the stated counts and the cells: "rows" of 2 with
      // five rows of cells gives 5, and the widest row decides the columns in the same way.
      int32_t rows = g.rows.value_or(0);
      int32_t cols = g.cols.value_or(0);
      for (const auto& row : g.cells) {
        cols = std::max(cols, static_cast<int32_t>(row.size()));
      }
      rows = std::max(rows, static_cast<int32_t>(g.cells.size()));
      // The size goes in before the fixed counts, cells, widths and formats, because those address
      // rows and columns by number.
      let(u"Rows", {}, Variant(rows));
      let(u"Cols", {}, Variant(cols));
      if (g.fixed_rows) let(u"FixedRows", {}, Variant(*g.fixed_rows));
      if (g.fixed_cols) let(u"FixedCols", {}, Variant(*g.fixed_cols));
      int32_t refused = 0;
      // The cells move into the grid row by row, each row's memory released
      // as it goes: a table of a million rows is never held twice.
      auto* flex = dynamic_cast<FlexGrid*>(control);
      // Built once, as the lookup by name is repeated for every cell of a grid that is not a
      // FlexGrid.
      static const MemberKey kTextMatrix(u"TextMatrix");
      for (size_t r = 0; r < g.cells.size(); ++r) {
        std::vector<std::u16string>& row = g.cells[r];
        for (size_t k = 0; k < row.size(); ++k) {
          const auto rr = static_cast<int32_t>(r);
          const auto kk = static_cast<int32_t>(k);
          // A FlexGrid takes the string by move through a direct call; other controls get a copy
          // through the TextMatrix member.
          const Status s = flex != nullptr
                               ? flex->SetTextMatrix(rr, kk, std::move(row[k]))
                               : control->Let(kTextMatrix, Index(rr, kk), Variant(row[k]));
          if (!s.ok()) ++refused;
        }
        // Swapping with an empty temporary gives the row's buffer back at once; clear() would keep
        // its capacity.
        std::vector<std::u16string>().swap(row);
      }
      for (size_t i = 0; i < g.col_widths.size(); ++i) {
        // A negative width means leave this column as it is: -1, 900 changes only column 1. Row
        // heights work the same way.
        if (g.col_widths[i] >= 0) {
          if (!control->Let(u"ColWidth", Index(static_cast<int32_t>(i)), g.col_widths[i]).ok()) {
            ++refused;
          }
        }
      }
      for (size_t i = 0; i < g.row_heights.size(); ++i) {
        if (g.row_heights[i] >= 0) {
          if (!control->Let(u"RowHeight", Index(static_cast<int32_t>(i)), g.row_heights[i]).ok()) {
            ++refused;
          }
        }
      }
      refused += ApplyCellFormats(*control, g.formats);
      // Refusals are summed into one warning, so a large table with many bad cells does not flood
      // the list.
      if (refused > 0) warn(Number(refused) + u" grid cells, sizes or formats were refused");
    }
    // A data grid given neither columns nor records falls through to the ColumnHeaders test below.
    if (auto* grid = dynamic_cast<DataGrid*>(control); grid && (!c.columns.empty() || c.records)) {
      // The content file is the grid's data source: its columns and records.
      if (!c.columns.empty()) {
        std::vector<std::u16string> captions;
        for (const ContentColumn& col : c.columns) captions.push_back(col.caption);
        // The columns must exist before the loop reaches them through column(k).
        grid->SetColumns(std::move(captions));
        for (size_t k = 0; k < c.columns.size(); ++k) {
          DataGridColumn& column = grid->column(static_cast<int32_t>(k));
          const ContentColumn& col = c.columns[k];
          if (col.width) column.width = std::max(*col.width, 0);
          if (col.alignment) column.alignment = *col.alignment;
          if (!col.data_field.empty()) column.data_field = col.data_field;
          // Assigned even when empty, while an empty data field keeps the column's own.
          column.number_format = col.number_format;
        }
      }
      if (c.records) {
        // The widest record sets the count asked for: records of 2 and 4 values ask for 4 columns.
        // It comes before SetRecords so that the columns are there for the values.
        grid->EnsureColumnCount([&] {
          size_t n = 0;
          for (const auto& r : *c.records) n = std::max(n, r.size());
          return static_cast<int32_t>(n);
        }());
        grid->SetRecords(*c.records);
      }
    } else if (auto headers = control->Get(u"ColumnHeaders"); headers.ok() && headers->IsObject()) {
      const int32_t refused = ApplyListViewContent(*headers, *control, c);
      if (refused > 0) warn(Number(refused) + u" list view columns or items were refused");
    }
    if (c.rtf_text) {
      // Rich text is 7-bit with escapes; bytes above 127 are kept one to one.
      std::u16string rtf(c.rtf_text->begin(), c.rtf_text->end());
      // Where char is signed, the copy above turns byte 0xE9 into 0xFFE9; writing it again through
      // uint8_t gives 0x00E9.
      for (size_t i = 0; i < rtf.size(); ++i) rtf[i] = static_cast<uint8_t>((*c.rtf_text)[i]);
      let(u"TextRTF", {}, Variant(std::move(rtf)));
    }
    if (c.chart) {
      // Each refused part of a chart gets a warning of its own, unlike grids and list views.
      for (std::u16string& refused : ApplyChartContent(*control, *c.chart))
        warn(std::move(refused));
    }
  }
  return warnings;
}

}  // namespace platform::forms
