/*
 * Turns a JSON content file into a ContentFile: one ControlContent for each key under "controls",
 * plus the warnings met on the way. ParseContentFile checks the outer object and hands each entry
 * to an EntryReader, whose helpers check one JSON value, write it through an out parameter and
 * answer nullopt or an error. The first error ends the whole read, while unknown keys and missing
 * files only add warnings. CSV and rich text files are read at once; a picture is only resolved
 * here and is loaded when the content is applied.
 */
#include "platform/forms/content_file.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "platform/device/picture.h"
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
using Json = nlohmann::json;

namespace {

std::u16string Ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }
std::u16string Number(int64_t n) { return Ascii(std::to_string(n)); }

// Reads the members of one control entry, failing with the key path.
class EntryReader {
 public:
  // Keeps a reference to the content being built, so the reader must not outlive it.
  EntryReader(std::u16string file, fs::path folder, ContentFile& out)
      : file_(std::move(file)), folder_(std::move(folder)), out_(out) {}

  // Reads one entry into a local ControlContent and adds it to out_ only when all of it was
  // accepted.
  std::optional<LoadError> Read(const std::string& key, const Json& entry);

 private:
  // The line number is always 0; the key path gives the place instead, as in
  // "controls.List1.itemData[2]: expected a whole number".
  LoadError Fail(const std::string& path, std::u16string_view what) const {
    return LoadError{file_, 0, FromUtf8(path) + u": " + std::u16string(what)};
  }
  // These helpers answer nullopt on success. After an error the out value may be half written, so
  // a caller must give it up.
  std::optional<LoadError> Text(const std::string& path, const Json& v, std::u16string& out);
  std::optional<LoadError> Cell(const std::string& path, const Json& v, std::u16string& out);
  std::optional<LoadError> Whole(const std::string& path, const Json& v, int32_t& out);
  std::optional<LoadError> Color(const std::string& path, const Json& v, int32_t& out);
  std::optional<LoadError> Flag(const std::string& path, const Json& v, bool& out);
  std::optional<LoadError> Table(const std::string& path, const Json& v,
                                 std::vector<std::vector<std::u16string>>& out);
  std::optional<LoadError> Wholes(const std::string& path, const Json& v,
                                  std::vector<int32_t>& out);
  std::optional<LoadError> File(const std::string& path, const Json& v, std::u16string& name,
                                std::optional<std::string>& content);
  std::optional<LoadError> Formats(const std::string& path, const Json& v, GridContent& grid);
  std::optional<LoadError> Columns(const std::string& path, const Json& v, ControlContent& c);
  std::optional<LoadError> Items(const std::string& path, const Json& v, ControlContent& c);

  std::u16string file_;
  fs::path folder_;
  // Shared by the helpers, which add their warnings to it directly.
  ContentFile& out_;
};

std::optional<LoadError> EntryReader::Text(const std::string& path, const Json& v,
                                           std::u16string& out) {
  if (!v.is_string()) return Fail(path, u"expected a string");
  // A content file holds the user's data (texts, items, cells): a value is
  // as long as the data is, bounded only by the size of the file it came
  // from, which the loader limits.
  out = FromUtf8(v.get_ref<const std::string&>());
  return std::nullopt;
}

// Makes text of a plain JSON value, so that tables and lists can hold numbers and flags unquoted.
// Null gives an empty text; arrays and objects are refused.
std::optional<LoadError> EntryReader::Cell(const std::string& path, const Json& v,
                                           std::u16string& out) {
  if (v.is_string()) return Text(path, v, out);
  if (v.is_boolean()) {
    out = v.get<bool>() ? u"True" : u"False";
  } else if (v.is_number()) {
    out = FormatNumber(v.get<double>());
  } else if (v.is_null()) {
    out.clear();
  } else {
    return Fail(path, u"expected a string, a number, true, false or null");
  }
  return std::nullopt;
}

std::optional<LoadError> EntryReader::Whole(const std::string& path, const Json& v, int32_t& out) {
  // The test is on how the number is written: 3 passes, while 3.0 is held as a floating-point
  // value and is refused.
  if (!v.is_number_integer()) return Fail(path, u"expected a whole number");
  // Numbers above the signed 64-bit range are held unsigned: read as signed
  // they would wrap to negative values.
  if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t{INT32_MAX}) {
    return Fail(path, u"number out of range");
  }
  // Exact by now, as large unsigned values are gone. 3000000000 fails the test above and
  // -3000000000 the one below.
  const int64_t n = v.get<int64_t>();
  if (n < INT32_MIN || n > INT32_MAX) return Fail(path, u"number out of range");
  out = static_cast<int32_t>(n);
  return std::nullopt;
}

// A colour: a number as the host stores it (red in the low byte; negative
// for a system colour) or "#RRGGBB".
std::optional<LoadError> EntryReader::Color(const std::string& path, const Json& v, int32_t& out) {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    char* end = nullptr;
    // When the length or the "#" is wrong, strtoul is not called and end stays null. The next test
    // thus catches both a wrong shape and a stray character: "#12G456" stops at the G.
    const unsigned long rgb =
        s.size() == 7 && s[0] == '#' ? std::strtoul(s.c_str() + 1, &end, 16) : 0;
    if (!end || *end != '\0') return Fail(path, u"expected a colour number or \"#RRGGBB\"");
    // Swaps the outer bytes, as the text has red first and the host has it in the low byte:
    // "#FF8000" becomes 0x0080FF.
    out = static_cast<int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    return std::nullopt;
  }
  return Whole(path, v, out);
}

std::optional<LoadError> EntryReader::Flag(const std::string& path, const Json& v, bool& out) {
  // Numbers are not taken for flags: 0 and 1 are refused.
  if (!v.is_boolean()) return Fail(path, u"expected true or false");
  out = v.get<bool>();
  return std::nullopt;
}

std::optional<LoadError> EntryReader::Table(const std::string& path, const Json& v,
                                            std::vector<std::vector<std::u16string>>& out) {
  if (!v.is_array()) return Fail(path, u"expected an array of rows");
  out.clear();
  for (size_t r = 0; r < v.size(); ++r) {
    const std::string row_path = path + "[" + std::to_string(r) + "]";
    if (!v[r].is_array()) return Fail(row_path, u"expected an array of values");
    // Each row gets its own length, so a table may be ragged; ApplyContent looks for the widest
    // row.
    std::vector<std::u16string> row(v[r].size());
    for (size_t c = 0; c < v[r].size(); ++c) {
      if (auto e = Cell(row_path + "[" + std::to_string(c) + "]", v[r][c], row[c])) return e;
    }
    out.push_back(std::move(row));
  }
  return std::nullopt;
}

std::optional<LoadError> EntryReader::Wholes(const std::string& path, const Json& v,
                                             std::vector<int32_t>& out) {
  if (!v.is_array()) return Fail(path, u"expected an array of whole numbers");
  // Sized first so that Whole can write straight into each slot. An empty array leaves an empty
  // list.
  out.assign(v.size(), 0);
  for (size_t i = 0; i < v.size(); ++i) {
    if (auto e = Whole(path + "[" + std::to_string(i) + "]", v[i], out[i])) return e;
  }
  return std::nullopt;
}

// A file the entry names, read now: a missing one is a warning.
std::optional<LoadError> EntryReader::File(const std::string& path, const Json& v,
                                           std::u16string& name,
                                           std::optional<std::string>& content) {
  if (auto e = Text(path, v, name)) return e;
  Loaded<FolderFile> where = ResolveInFolder(folder_, name);
  if (!where) return Fail(path, where.error().message);
  if (!where->exists) {
    // The content stays unset and the read goes on, so callers must test it before use.
    out_.warnings.push_back(
        LoadWarning{file_, 0, FromUtf8(path) + u": \"" + name + u"\" is missing"});
    return std::nullopt;
  }
  // The limit passed is 256 MiB, 268435456 bytes. The shift is done in 64 bits.
  Loaded<std::string> bytes = ReadWholeFile(where->path, uint64_t{256} << 20);
  if (!bytes) return Fail(path, u"\"" + name + u"\" " + bytes.error().message);
  content = std::move(*bytes);
  return std::nullopt;
}

std::optional<LoadError> EntryReader::Formats(const std::string& path, const Json& v,
                                              GridContent& grid) {
  if (!v.is_array()) return Fail(path, u"expected an array of cell formats");
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string at = path + "[" + std::to_string(i) + "]";
    const Json& f = v[i];
    // A format without a place has no cell to go to, so both keys are required and neither has a
    // default.
    if (!f.is_object() || !f.contains("row") || !f.contains("col")) {
      return Fail(at, u"expected an object with \"row\" and \"col\"");
    }
    CellFormat format;
    for (const auto& [key, value] : f.items()) {
      const std::string kp = std::string(at).append(".").append(key);
      std::optional<LoadError> e;
      bool b = false;
      int32_t n = 0;
      if (key == "row") {
        e = Whole(kp, value, format.row);
      } else if (key == "col") {
        e = Whole(kp, value, format.col);
      } else if (key == "bold" || key == "italic" || key == "underline" || key == "strikethrough") {
        e = Flag(kp, value, b);
        // Picks the one optional the key stands for, so the four flags share a single read and
        // store.
        auto& slot = key == "bold"        ? format.bold
                     : key == "italic"    ? format.italic
                     : key == "underline" ? format.underline
                                          : format.strikethrough;
        // Stored before e is looked at. That does no harm, because the check at the end of the
        // loop body returns and drops the half-read format.
        slot = b;
      } else if (key == "fontName") {
        std::u16string s;
        e = Text(kp, value, s);
        format.font_name = s;
      } else if (key == "fontSize") {
        // Accepts sizes above 0 and up to 2048, fractions included.
        if (!value.is_number() || value.get<double>() <= 0 || value.get<double>() > 2048) {
          return Fail(kp, u"expected a size in points");
        }
        format.font_size = value.get<float>();
      } else if (key == "foreColor" || key == "backColor") {
        e = Color(kp, value, n);
        (key == "foreColor" ? format.fore_color : format.back_color) = n;
      } else if (key == "alignment") {
        e = Whole(kp, value, n);
        // Tested only when Whole succeeded, so that its own message is not replaced by this one.
        // The range also makes the cast to int16_t exact.
        if (!e && (n < 0 || n > 9)) return Fail(kp, u"expected an alignment from 0 to 9");
        format.alignment = static_cast<int16_t>(n);
      } else {
        // An unknown key is reported and skipped, so the rest of the format still counts.
        out_.warnings.push_back(LoadWarning{file_, 0, FromUtf8(kp) + u": unknown key"});
      }
      if (e) return e;
    }
    grid.formats.push_back(std::move(format));
  }
  return std::nullopt;
}

std::optional<LoadError> EntryReader::Columns(const std::string& path, const Json& v,
                                              ControlContent& c) {
  if (!v.is_array()) return Fail(path, u"expected an array of columns");
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string at = path + "[" + std::to_string(i) + "]";
    ContentColumn column;
    // A bare string is short for a column with only a caption.
    if (v[i].is_string()) {
      column.caption = FromUtf8(v[i].get_ref<const std::string&>());
    } else if (v[i].is_object()) {
      for (const auto& [key, value] : v[i].items()) {
        const std::string kp = std::string(at).append(".").append(key);
        std::optional<LoadError> e;
        int32_t n = 0;
        // Two spellings of one member. If both are given, "text" wins, because the JSON library
        // walks an object's keys in sorted order.
        if (key == "caption" || key == "text") {
          e = Text(kp, value, column.caption);
        } else if (key == "width") {
          e = Whole(kp, value, n);
          // Negative widths pass here; for a data grid ApplyContent raises them to 0.
          column.width = n;
        } else if (key == "alignment") {
          e = Whole(kp, value, n);
          if (!e && (n < 0 || n > 2)) return Fail(kp, u"expected 0 (left), 1 (right) or 2");
          column.alignment = static_cast<int16_t>(n);
        } else if (key == "dataField") {
          e = Text(kp, value, column.data_field);
        } else if (key == "numberFormat") {
          e = Text(kp, value, column.number_format);
        } else {
          out_.warnings.push_back(LoadWarning{file_, 0, FromUtf8(kp) + u": unknown key"});
        }
        if (e) return e;
      }
    } else {
      return Fail(at, u"expected a caption or a column object");
    }
    c.columns.push_back(std::move(column));
  }
  return std::nullopt;
}

std::optional<LoadError> EntryReader::Items(const std::string& path, const Json& v,
                                            ControlContent& c) {
  if (!v.is_array()) return Fail(path, u"expected an array of items");
  // Collected aside and handed over at the end. An empty array therefore gives a list that is
  // present but empty, which clears the control's items when applied.
  std::vector<ListViewItem> items;
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string at = path + "[" + std::to_string(i) + "]";
    ListViewItem item;
    if (v[i].is_array()) {
      // [text, sub item, sub item, ...]
      for (size_t k = 0; k < v[i].size(); ++k) {
        // The first value is the item's text and the rest are its sub items: ["A", "B", "C"] gives
        // text A with B and C below it.
        std::u16string s;
        if (auto e = Cell(at + "[" + std::to_string(k) + "]", v[i][k], s)) return e;
        if (k == 0) {
          item.text = std::move(s);
        } else {
          item.sub_items.push_back(std::move(s));
        }
      }
    } else if (v[i].is_object()) {
      for (const auto& [key, value] : v[i].items()) {
        const std::string kp = std::string(at).append(".").append(key);
        std::optional<LoadError> e;
        bool b = false;
        int32_t n = 0;
        if (key == "text") {
          e = Cell(kp, value, item.text);
        } else if (key == "subItems") {
          if (!value.is_array()) return Fail(kp, u"expected an array of texts");
          for (size_t k = 0; k < value.size() && !e; ++k) {
            // The slot is added first so that Cell can write into it in place; the loop stops at
            // the first error.
            item.sub_items.emplace_back();
            e = Cell(kp + "[" + std::to_string(k) + "]", value[k], item.sub_items.back());
          }
        } else if (key == "checked" || key == "bold") {
          e = Flag(kp, value, b);
          (key == "checked" ? item.checked : item.bold) = b;
        } else if (key == "foreColor") {
          e = Color(kp, value, n);
          item.fore_color = n;
        } else {
          out_.warnings.push_back(LoadWarning{file_, 0, FromUtf8(kp) + u": unknown key"});
        }
        if (e) return e;
      }
    } else {
      return Fail(at, u"expected an array of texts or an item object");
    }
    items.push_back(std::move(item));
  }
  c.items = std::move(items);
  return std::nullopt;
}

std::optional<LoadError> EntryReader::Read(const std::string& key, const Json& entry) {
  const std::string path = "controls." + key;
  ControlContent c;
  // "Name" or "Name(index)".
  const size_t open = key.find('(');
  // In "Option1(2)" the number starts after position 7 and must be followed by exactly ")". "(2)"
  // has no name, "Option1()" has no digits and "Option1(2)x" has something left over, so all three
  // are refused. An overlong number is clamped by strtol and then fails the upper bound.
  if (open != std::string::npos) {
    char* end = nullptr;
    const long index = std::strtol(key.c_str() + open + 1, &end, 10);
    if (open == 0 || end == key.c_str() + open + 1 || std::string_view(end) != ")" || index < 0 ||
        index > 32767) {
      return Fail(path, u"a control is named \"Name\" or \"Name(index)\"");
    }
    c.index = static_cast<int16_t>(index);
  }
  // Without a parenthesis open is npos, and substr takes the whole key.
  c.name = FromUtf8(key.substr(0, open));
  if (!entry.is_object()) return Fail(path, u"expected an object");

  // Many keys feed the same grid, so it is gathered here and attached once at the end.
  GridContent grid;
  bool has_grid = false;
  // The library keeps object keys sorted, so members arrive in that order and not as the file has
  // them.
  for (const auto& [k, v] : entry.items()) {
    const std::string kp = std::string(path).append(".").append(k);
    std::optional<LoadError> e;
    int32_t n = 0;
    if (k == "text") {
      if (v.is_array()) {
        // Lines, joined as the text box keeps them.
        std::u16string joined;
        for (size_t i = 0; i < v.size() && !e; ++i) {
          std::u16string line;
          e = Text(kp + "[" + std::to_string(i) + "]", v[i], line);
          // The break goes before each line but the first: ["a", "b"] becomes a, CR LF, b, with no
          // break at the end.
          if (i > 0) joined += u"\r\n";
          joined += line;
        }
        c.text = std::move(joined);
      } else {
        // The optional is filled first so that the helper can write into it. An empty string is
        // then still a given text, unlike an absent key.
        c.text.emplace();
        e = Text(kp, v, *c.text);
      }
    } else if (k == "caption") {
      c.caption.emplace();
      e = Text(kp, v, *c.caption);
    } else if (k == "list") {
      if (!v.is_array()) return Fail(kp, u"expected an array of items");
      // Sized first, so each item is written into its own slot.
      c.list.emplace(v.size());
      for (size_t i = 0; i < v.size() && !e; ++i) {
        e = Cell(kp + "[" + std::to_string(i) + "]", v[i], (*c.list)[i]);
      }
    } else if (k == "itemData") {
      e = Wholes(kp, v, c.item_data);
    } else if (k == "picture") {
      c.picture.emplace();
      e = Text(kp, v, *c.picture);
      if (!e) {
        // Checked now so that a bad path fails before anything is applied.
        Loaded<FolderFile> where = ResolveInFolder(folder_, *c.picture);
        // A file that is merely missing passes here; ApplyContent warns about it.
        if (!where) return Fail(kp, where.error().message);
      }
    } else if (k == "cells") {
      has_grid = true;
      e = Table(kp, v, grid.cells);
    } else if (k == "csv") {
      has_grid = true;
      std::u16string name;
      std::optional<std::string> text;
      e = File(kp, v, name, text);
      c.csv = name;
      // A missing CSV file has already been reported by File and leaves text unset.
      if (!e && text) {
        // Both keys fill grid.cells, so one would silently replace the other. The entry itself is
        // searched, which makes the test independent of the order of keys.
        if (entry.contains("cells")) return Fail(kp, u"give either \"cells\" or \"csv\"");
        grid.cells = ParseCsv(*text);
      }
    } else if (k == "rows" || k == "cols" || k == "fixedRows" || k == "fixedCols") {
      has_grid = true;
      e = Whole(kp, v, n);
      if (!e && n < 0) return Fail(kp, u"expected a count of zero or more");
      (k == "rows"        ? grid.rows
       : k == "cols"      ? grid.cols
       : k == "fixedRows" ? grid.fixed_rows
                          : grid.fixed_cols) = n;
    } else if (k == "colWidths" || k == "rowHeights") {
      has_grid = true;
      // Negative numbers are let through on purpose of the format: ApplyContent skips them and
      // leaves that column or row alone.
      e = Wholes(kp, v, k == "colWidths" ? grid.col_widths : grid.row_heights);
    } else if (k == "formats") {
      has_grid = true;
      e = Formats(kp, v, grid);
    } else if (k == "columns") {
      e = Columns(kp, v, c);
    } else if (k == "items") {
      e = Items(kp, v, c);
    } else if (k == "records") {
      c.records.emplace();
      e = Table(kp, v, *c.records);
    } else if (k == "rtf") {
      c.rtf.emplace();
      // Both the name and the bytes are kept. The bytes are not decoded here, and ApplyContent
      // widens them one to one.
      e = File(kp, v, *c.rtf, c.rtf_text);
    } else if (k == "chart") {
      c.chart.emplace();
      std::vector<std::string> unknown;
      // The chart reader reports paths relative to the chart, which are joined to this key's path
      // without a separator.
      if (auto bad = ReadChartContent(v, *c.chart, &unknown))
        return Fail(kp + bad->path, bad->message);
      for (const std::string& key : unknown) {
        out_.warnings.push_back(LoadWarning{file_, 0, FromUtf8(kp + key) + u": unknown key"});
      }
    } else {
      out_.warnings.push_back(LoadWarning{file_, 0, FromUtf8(kp) + u": unknown key"});
    }
    if (e) return e;
  }
  // Left unset when no grid key was met, so that ApplyContent does not resize a control's grid.
  if (has_grid) c.grid = std::move(grid);
  out_.controls.push_back(std::move(c));
  return std::nullopt;
}

}  // namespace

// Splits the text in one pass. Bytes are gathered into field and decoded only when the field ends,
// so a multi-byte character is never cut. Rows may differ in width, and an empty line gives a row
// of one empty field.
std::vector<std::vector<std::u16string>> ParseCsv(std::string_view text) {
  // Drops a UTF-8 byte order mark, which would otherwise become part of the first field.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::vector<std::u16string>> rows;
  std::vector<std::u16string> row;
  std::string field;
  bool quoted = false;
  // Needed for a row that has begun but has nothing stored yet, such as a last line holding only
  // an empty pair of quotes.
  bool any = false;  // something on the current row
  const auto end_field = [&] {
    row.push_back(FromUtf8(field));
    field.clear();
  };
  const auto end_row = [&] {
    end_field();
    // Taken before the move, which leaves the row without its fields.
    const size_t width = row.size();
    rows.push_back(std::move(row));
    row.clear();
    row.reserve(width);  // the next row is most likely as wide
    any = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (!quoted && field.empty()) {
      // An unquoted field up to its delimiter is taken whole.
      size_t end = i;
      // A quote also stops the run, since it switches the reading mode even in the middle of a
      // field.
      while (end < text.size() && text[end] != ',' && text[end] != '"' && text[end] != '\r' &&
             text[end] != '\n') {
        ++end;
      }
      if (end > i) {
        field.assign(text.data() + i, end - i);
        any = true;
        // The loop's own ++i then lands on the delimiter, which is handled as usual.
        i = end - 1;
        continue;
      }
    }
    // Inside quotes commas and line breaks are plain data; only a quote has a meaning.
    if (quoted) {
      if (ch == '"') {
        // A doubled quote stands for one: "a""b" between commas gives a"b. The second one is
        // skipped so that it does not end the quoting.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field.push_back('"');
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field.push_back(ch);
      }
      continue;
    }
    if (ch == '"') {
      quoted = true;
      any = true;
    } else if (ch == ',') {
      end_field();
      any = true;
    } else if (ch == '\r' || ch == '\n') {
      // CR LF counts as one break, and a lone CR or LF also ends a row. Without the skip each CR
      // LF would add an empty row.
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      end_row();
    } else {
      // Reached by text that follows a closing quote: "ab"c gives abc.
      field.push_back(ch);
      any = true;
    }
  }
  // Keeps a last row that has no line break. After a final break nothing is pending, so no empty
  // row is added. A quote left open ends with the text, and what it gathered is kept.
  if (any || !field.empty() || !row.empty()) end_row();
  return rows;
}

Loaded<ContentFile> ParseContentFile(std::string_view json, const fs::path& folder,
                                     std::u16string_view file) {
  const std::u16string name(file);
  Json doc;
  try {
    // The handlers go from the particular to the general; Json::exception is the base of the other
    // two and must come last.
    doc = Json::parse(json);
  } catch (const Json::parse_error& e) {
    return LoadError{name, 0, u"malformed JSON at byte " + Number(static_cast<int64_t>(e.byte))};
  } catch (const Json::out_of_range&) {
    // A number beyond what a double holds (1E999).
    return LoadError{name, 0, u"a number in the JSON is out of range"};
  } catch (const Json::exception&) {
    return LoadError{name, 0, u"malformed JSON"};
  }
  if (!doc.is_object()) return LoadError{name, 0, u"expected a JSON object"};
  ContentFile out;
  // A file without a format number is read as format 1.
  if (doc.contains("format") && doc["format"] != 1) {
    return LoadError{name, 0, u"format: only format 1 is read"};
  }
  for (const auto& [key, value] : doc.items()) {
    if (key != "format" && key != "controls") {
      out.warnings.push_back(LoadWarning{name, 0, FromUtf8(key) + u": unknown key"});
    }
  }
  // A file without controls is valid and gives only its warnings.
  if (!doc.contains("controls")) return out;
  const Json& controls = doc["controls"];
  if (!controls.is_object()) return LoadError{name, 0, u"controls: expected an object"};
  EntryReader reader(name, folder, out);
  for (const auto& [key, entry] : controls.items()) {
    // Returning the error drops out with the entries read so far, so a caller gets either the
    // whole content or none of it.
    if (auto e = reader.Read(key, entry)) return *e;
  }
  return out;
}

}  // namespace platform::forms
