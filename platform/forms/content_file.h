#pragma once
// Content files: NAME.frm.json beside a form file gives what a form file
// cannot hold, by control name (and index): texts, captions, list items,
// pictures, and for grids, list views, data grids and rich text boxes their
// cells, items, records and text. The format is described in README.md
// ("Content files").
//
//   {
//     "format": 1,
//     "controls": {
//       "Text1":      { "text": ["first line", "second line"] },
//       "Option1(2)": { "caption": "Express" },
//       "List1":      { "list": ["Red", "Green"], "itemData": [1, 2] },
//       "Image1":     { "picture": "pictures/logo.png" },
//       "Grid1":      { "csv": "orders.csv", "fixedRows": 1 }
//     }
//   }

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/chart_content.h"
#include "platform/forms/frm_parser.h"

namespace platform::forms {

class Form;
class Control;

// The look of one grid cell; members left out keep the grid's own.
struct CellFormat {
  int32_t row = 0;
  int32_t col = 0;
  std::optional<bool> bold, italic, underline, strikethrough;
  std::optional<std::u16string> font_name;
  std::optional<float> font_size;
  std::optional<int32_t> fore_color, back_color;
  std::optional<int16_t> alignment;  // the grid's cell alignment numbers (0 to 9)
};

struct GridContent {
  std::optional<int32_t> rows, cols, fixed_rows, fixed_cols;
  std::vector<std::vector<std::u16string>> cells;  // row by row
  std::vector<int32_t> col_widths;                 // twips; -1 keeps the default
  std::vector<int32_t> row_heights;
  std::vector<CellFormat> formats;
};

// A column of a list view or a data grid.
struct ContentColumn {
  std::u16string caption;
  std::optional<int32_t> width;      // twips
  std::optional<int16_t> alignment;  // 0 left, 1 right, 2 centre
  std::u16string data_field;         // data grids
  std::u16string number_format;      // data grids
};

struct ListViewItem {
  std::u16string text;
  std::vector<std::u16string> sub_items;
  std::optional<bool> checked;
  std::optional<bool> bold;
  std::optional<int32_t> fore_color;
};

struct ControlContent {
  std::u16string name;
  std::optional<int16_t> index;
  std::optional<std::u16string> text;
  std::optional<std::u16string> caption;
  std::optional<std::vector<std::u16string>> list;
  std::vector<int32_t> item_data;
  std::optional<std::u16string> picture;  // path relative to the form's folder
  std::optional<GridContent> grid;        // "cells", "csv" and the grid layout keys
  std::optional<std::u16string> csv;      // the CSV file the cells came from
  std::vector<ContentColumn> columns;     // list views and data grids
  std::optional<std::vector<ListViewItem>> items;
  std::optional<std::vector<std::vector<std::u16string>>> records;
  std::optional<std::u16string> rtf;    // path of the rich text file
  std::optional<std::string> rtf_text;  // its content, once read
  std::optional<ChartContent> chart;    // charts: type, titles, labels and values
};

struct ContentFile {
  std::vector<ControlContent> controls;
  std::vector<LoadWarning> warnings;  // unknown keys
};

// Parses a content file. Fails with the file and a JSON position or key path
// for malformed JSON and for values of the wrong type. `folder` is where the
// files it names (CSV, RTF) are read from, under the rule of ResolveInFolder.
Loaded<ContentFile> ParseContentFile(std::string_view json, const std::filesystem::path& folder,
                                     std::u16string_view file);

// Applies the content to the controls of `form`: Text, Caption, the list
// items (through AddItem, or List(i) and ListCount on an outside control),
// ItemData(i), Picture (loaded from the form's folder), and on outside
// controls the grid cells as Rows, Cols, FixedRows, FixedCols, TextMatrix(r, c),
// ColWidth(c) and RowHeight(r), and the rich text as TextRTF. List view items
// and data grid records stay in `content` for the controls that show them;
// the cells of a flex grid move into it (its rows are emptied in `content`).
// An unknown control name or a member a control refuses is a warning; a
// picture path that leaves the folder is an error.
Loaded<std::vector<LoadWarning>> ApplyContent(Form& form, ContentFile& content,
                                              const std::filesystem::path& folder,
                                              std::u16string_view file);

// Replaces a control's list items: Clear, then AddItem for each; a control
// without AddItem (an outside control's free store) gets List(i) and
// ListCount. ItemData(i) is assigned item by item. Refusals are ignored.
void ApplyList(Control& control, const std::vector<std::u16string>& items);
void ApplyItemData(Control& control, const std::vector<int32_t>& values);

// Splits CSV text (RFC 4180: commas, quoted fields with doubled quotes, CR LF
// or LF rows; a UTF-8 byte order mark is skipped) into rows of fields.
std::vector<std::vector<std::u16string>> ParseCsv(std::string_view text);

}  // namespace platform::forms
