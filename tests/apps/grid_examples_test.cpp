// The example form with a grid, printed by the pagora command: the grid's
// rows in order and the controls below it below its last row.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/device/printer.h"
#include "tests/apps/cli_fixture.h"

namespace pagora_cli::testing {
namespace {

using nlohmann::json;

const json* TextNamed(const json& dump, const std::string& caption) {
  for (const json& p : dump["pages"]) {
    for (const json& item : p["items"]) {
      if (item["kind"] == "text" && item["Caption"] == caption) return &item;
    }
  }
  return nullptr;
}

TEST(GridExamples, OrdersGridKeepsItsSpaceAndTheControlsBelowItFollow) {
  CommandRun r = RunCommand({"dump", Example("orders.frm")});
  ASSERT_EQ(r.status, 0) << r.err;
  const json dump = json::parse(r.out);
  ASSERT_EQ(dump["pages"].size(), 1u);
  const json* heading = TextNamed(dump, "Order lines");
  const json* header = TextNamed(dump, "Order");
  const json* first = TextNamed(dump, "24-3100");
  const json* last = TextNamed(dump, "24-3139");
  const json* below = TextNamed(dump, "Carriers booked");
  const json* beside = TextNamed(dump, "Remarks");
  ASSERT_TRUE(heading && header && first && last && below && beside);
  EXPECT_GT((*header)["Top"].get<int>(), (*heading)["Top"].get<int>());
  // Rows follow each other (within the rounding of twips).
  EXPECT_NEAR((*first)["Top"].get<int>(),
              (*header)["Top"].get<int>() + (*header)["Height"].get<int>(), 1);
  EXPECT_NE((*header)["BackColor"], (*first)["BackColor"]);
  const int grid_bottom = (*last)["Top"].get<int>() + (*last)["Height"].get<int>();
  EXPECT_GT((*below)["Top"].get<int>(), grid_bottom);
  EXPECT_EQ((*beside)["Top"], (*below)["Top"]);
  // The quantities are numbers: right-aligned in their column.
  const json* qty = TextNamed(dump, "14");
  ASSERT_TRUE(qty);
  EXPECT_EQ((*qty)["CaptionAlign"], 1);
}

// A grey page as poppler renders a PDF page at `dpi`; empty when it cannot.
struct GreyPage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  bool DarkAt(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           pixels[static_cast<size_t>(y) * width + x] < 128;
  }
};

GreyPage RenderGrey(const std::string& pdf, int dpi, const std::string& out) {
  GreyPage page;
  const std::string command = "pdftoppm -gray -r " + std::to_string(dpi) +
                              " -f 1 -l 1 -singlefile '" + pdf + "' '" + out + "'";
  if (std::system(command.c_str()) != 0) return page;
  std::ifstream in(out + ".pgm", std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> page.width >> page.height >> maxval;
  in.get();
  if (magic != "P5" || maxval != 255) return GreyPage{};
  page.pixels.resize(static_cast<size_t>(page.width) * page.height);
  in.read(reinterpret_cast<char*>(page.pixels.data()),
          static_cast<std::streamsize>(page.pixels.size()));
  return page;
}

// The orders grid printed to PDF and viewed at a resolution of its own: every
// line between two rows, the grid's bottom line and its right edge are dark
// across the grid, whether the viewer's pixels are coarser than the printer's
// or the printer's own pixels are coarser than the frame's pen.
TEST(GridExamples, OrdersGridIsClosedOnEveryRowWhenViewedAtAnyResolution) {
  if (!HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  struct Case {
    const char* printer_dpi;
    const char* engine;
    int view_dpi;
  };
  const Case cases[] = {
      {"600", "pagora", 150}, {"600", "pagora", 72}, {"600", "qt", 150}, {"96", "pagora", 96}};
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.printer_dpi) + " dpi, " + c.engine + ", viewed at " +
                 std::to_string(c.view_dpi));
    const std::string pdf = dir / "orders.pdf";
    CommandRun printed = RunCommand({"print", Example("orders.frm"), "--dpi", c.printer_dpi,
                                     "--pdf-engine", c.engine, "--pdf", pdf});
    ASSERT_EQ(printed.status, 0) << printed.err;
    CommandRun dumped = RunCommand({"dump", Example("orders.frm"), "--dpi", c.printer_dpi});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    const json dump = json::parse(dumped.out);

    // The framed boxes on the page are the grid's cells.
    std::set<int> tops;
    int left = 1 << 30, right = 0, bottom = 0;
    for (const json& item : dump["pages"][0]["items"]) {
      if (item["kind"] != "text" || item["Frame"] != 1) continue;
      const int top = item["Top"].get<int>();
      tops.insert(top);
      left = std::min(left, item["Left"].get<int>());
      right = std::max(right, item["Left"].get<int>() + item["Width"].get<int>());
      bottom = std::max(bottom, top + item["Height"].get<int>());
    }
    ASSERT_EQ(tops.size(), 41u);  // the header row and 40 order lines

    const GreyPage page = RenderGrey(pdf, c.view_dpi, dir / "orders");
    ASSERT_GT(page.width, 0);
    // Page positions start at the printable area's corner on the sheet.
    const auto px_x = [&](int twips) {
      return static_cast<int>((twips + platform::kOfficePrinterMargins.left) * c.view_dpi / 1440.0);
    };
    const auto px = [&](int twips) {
      return static_cast<int>((twips + platform::kOfficePrinterMargins.top) * c.view_dpi / 1440.0);
    };
    // Dark within a pixel or two of the line's place in the viewer's pixels.
    const auto dark_near = [&](int x, int y) {
      for (int d = -2; d <= 1; ++d) {
        if (page.DarkAt(x, y + d)) return true;
      }
      return false;
    };
    std::vector<int> lines(tops.begin(), tops.end());
    lines.push_back(bottom);
    for (size_t row = 0; row < lines.size(); ++row) {
      const int y = px(lines[row]);
      int gaps = 0;
      for (int x = px_x(left) + 2; x < px_x(right) - 2; ++x) gaps += dark_near(x, y) ? 0 : 1;
      EXPECT_EQ(gaps, 0) << "line " << row << " at y " << y;
    }
    // The right edge, beside the middle of every row.
    for (size_t row = 0; row + 1 < lines.size(); ++row) {
      const int y = (px(lines[row]) + px(lines[row + 1])) / 2;
      const int x = px_x(right);
      EXPECT_TRUE(page.DarkAt(x - 1, y) || page.DarkAt(x, y) || page.DarkAt(x - 2, y))
          << "row " << row;
    }
  }
}

// How often each caption is printed, over all pages.
std::map<std::string, int> CaptionCounts(const json& dump) {
  std::map<std::string, int> counts;
  for (const json& p : dump["pages"]) {
    for (const json& item : p["items"]) {
      if (item["kind"] == "text") ++counts[item["Caption"].get<std::string>()];
    }
  }
  return counts;
}

// The stock report: a 600-row flex grid over pages with its header row on
// each, a list view wider than the page in two strips, and a data grid; every
// record appears once in every strip.
TEST(GridExamples, StockReportPrintsEveryRecordOnceInEveryStrip) {
  CommandRun r = RunCommand({"dump", Example("stock.frm")});
  ASSERT_EQ(r.status, 0) << r.err;
  const json dump = json::parse(r.out);
  const auto counts = CaptionCounts(dump);
  const auto count = [&](const std::string& caption) {
    auto it = counts.find(caption);
    return it == counts.end() ? 0 : it->second;
  };
  for (int i = 0; i < 600; ++i) ASSERT_EQ(count("S-" + std::to_string(10000 + i)), 1) << i;
  // The grid's header row starts each page after the first that holds grid
  // rows.
  int pages_with_rows = 0;
  for (const json& p : dump["pages"]) {
    bool has_rows = false;
    for (const json& item : p["items"]) {
      const std::string caption = item.value("Caption", "");
      has_rows = has_rows || (caption.rfind("S-1", 0) == 0 && caption.size() == 7);
    }
    if (!has_rows || p["number"] == 1) continue;
    ++pages_with_rows;
    EXPECT_EQ(p["items"][0]["Caption"], "Code") << "page " << p["number"];
    EXPECT_EQ(p["items"][4]["Caption"], "Unit price") << "page " << p["number"];
  }
  EXPECT_GE(pages_with_rows, 9);
  // The list view: 40 suppliers, their first and last columns in two strips,
  // each strip under its own headings.
  for (int i = 1; i <= 40; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    ASSERT_EQ(count("Supplier " + n + " Ltd"), 1) << i;
    ASSERT_EQ(count("Contact person " + std::to_string(i)), 1) << i;
  }
  EXPECT_GE(count("Supplier"), 1);
  EXPECT_GE(count("Terms"), 1);
  EXPECT_EQ(count("14 days net") + count("30 days net"), 40);
  // The data grid: 90 movements under a heading row.
  EXPECT_EQ(count("received from supplier") + count("sent to customer") +
                count("moved between warehouses"),
            90);
  EXPECT_GE(count("Movement"), 1);
}

}  // namespace
}  // namespace pagora_cli::testing

namespace pagora_cli::testing {
namespace {

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// How many text records of the dump show exactly `caption`.
int CountNamed(const nlohmann::json& dump, const std::string& caption) {
  int n = 0;
  for (const nlohmann::json& p : dump["pages"]) {
    for (const nlohmann::json& item : p["items"]) {
      if (item["kind"] == "text" && item["Caption"] == caption) ++n;
    }
  }
  return n;
}

// The other maker's flex grid and bound grid print every cell and heading
// once, from their design keys and the content file; a control the command
// cannot print is named on standard error, and the label below it keeps its
// place.
TEST(GridExamples, OutsideGridsPrintAndWhatCannotPrintIsNamed) {
  TempDir dir;
  WriteFile(dir / "outside.frm",
            "VERSION 5.00\n"
            "Begin VB.Form frmOutside\n"
            "   ClientHeight = 7000\n   ClientWidth = 9000\n"
            "   Begin VSFlex8LCtl.VSFlexGrid fgStock\n"
            "      Height = 1500\n      Left = 240\n      Top = 240\n      Width = 6000\n"
            "      Rows = 3\n      Cols = 2\n      FixedRows = 1\n      FixedCols = 0\n"
            "      FormatString = \"<Item|>Quantity\"\n   End\n"
            "   Begin TrueOleDBGrid80.TDBGrid tdbSuppliers\n"
            "      Height = 2000\n      Left = 240\n      Top = 2000\n      Width = 6000\n"
            "      Caption = \"Suppliers\"\n      Columns.Count = 2\n"
            "      Columns(0).Caption = \"Supplier\"\n      Columns(1).Caption = \"Telephone\"\n"
            "      Splits(0)._ColumnProps(1) = \"Column(0).Width=2725\"\n   End\n"
            "   Begin MSComctlLib.TreeView tvParts\n"
            "      Height = 1000\n      Left = 240\n      Top = 4200\n      Width = 3000\n   End\n"
            "   Begin VB.Label lblEnd\n      Caption = \"End of report\"\n"
            "      Height = 255\n      Left = 240\n      Top = 5400\n      Width = 3000\n   End\n"
            "End\n");
  WriteFile(dir / "outside.frm.json", R"json({"format": 1, "controls": {
    "fgStock": {"cells": [["Item", "Quantity"], ["Bolts M6", "1200"], ["Nuts M6", "800"]],
                "colWidths": [2000, 1500]},
    "tdbSuppliers": {"records": [["Nordic Steel", "+47 22 00 11"], ["Baltic Fasteners", "+371 6"]]}
  }})json");
  CommandRun r = RunCommand({"dump", dir / "outside.frm"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json dump = json::parse(r.out);
  for (const char* text : {"Item", "Quantity", "Bolts M6", "1200", "Nuts M6", "800", "Suppliers",
                           "Supplier", "Telephone", "Nordic Steel", "+47 22 00 11",
                           "Baltic Fasteners", "+371 6", "End of report"}) {
    EXPECT_EQ(CountNamed(dump, text), 1) << text;
  }
  EXPECT_NE(r.err.find("pagora: warning: tvParts (TreeView) is not printed"), std::string::npos)
      << r.err;
  // The label below the tree stands as far below the grid's last record as
  // on the form: the tree's space is kept.
  const json* last = TextNamed(dump, "Baltic Fasteners");
  const json* end = TextNamed(dump, "End of report");
  ASSERT_TRUE(last && end);
  EXPECT_GT((*end)["Top"].get<int>() - (*last)["Top"].get<int>(), 1000);
}

// A list view too wide for the page: with --key-columns 1 the second strip
// names its supplier again; a bad count is bad usage.
TEST(GridExamples, KeyColumnsRepeatTheSupplierOnTheSecondStrip) {
  TempDir dir;
  WriteFile(dir / "suppliers.frm",
            "VERSION 5.00\nBegin VB.Form frmSuppliers\n   ClientHeight = 6000\n"
            "   ClientWidth = 9000\n   Begin MSComctlLib.ListView lvSuppliers\n"
            "      Height = 2500\n      Left = 240\n      Top = 240\n      Width = 8000\n"
            "   End\nEnd\n");
  WriteFile(dir / "suppliers.frm.json", R"json({"format": 1, "controls": {"lvSuppliers": {
    "columns": [{"text": "Supplier", "width": 2500}, {"text": "Street", "width": 3000},
                {"text": "City", "width": 2500}, {"text": "Telephone", "width": 2500},
                {"text": "Terms", "width": 2500}],
    "items": [["Nordic Steel", "Havnegata 4", "Oslo", "+47 22 00 11", "30 days"],
              ["Baltic Fasteners", "Brivibas 12", "Riga", "+371 670 000", "14 days"]]}}})json");
  for (const bool keys : {false, true}) {
    SCOPED_TRACE(keys);
    std::vector<std::string> args = {"dump", dir / "suppliers.frm"};
    if (keys) args.insert(args.end(), {"--key-columns", "1"});
    CommandRun r = RunCommand(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const json dump = json::parse(r.out);
    EXPECT_EQ(CountNamed(dump, "Nordic Steel"), keys ? 2 : 1);
    EXPECT_EQ(CountNamed(dump, "Supplier"), keys ? 2 : 1);
    EXPECT_EQ(CountNamed(dump, "30 days"), 1);
    if (keys) {
      // On the same row as its terms.
      const json* terms = TextNamed(dump, "30 days");
      int key_top = -1;
      for (const json& p : dump["pages"]) {
        for (const json& item : p["items"]) {
          if (item["kind"] == "text" && item["Caption"] == "Nordic Steel") key_top = item["Top"];
        }
      }
      ASSERT_TRUE(terms);
      EXPECT_EQ(key_top, (*terms)["Top"].get<int>());
    }
  }
  CommandRun bad = RunCommand({"dump", dir / "suppliers.frm", "--key-columns", "-1"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--key-columns needs a whole number"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace pagora_cli::testing
