// The pagora command end to end on the example forms: usage errors, form
// errors, the dump's fields, settings through the component's let, PDF
// output read back, rendered pages and failed jobs.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "NewPrev/control/pagora_settings.h"
#include "platform/host/text.h"
#include "apps/pagora/cli/options.h"
#include "pagora/version.h"
#include "tests/apps/cli_fixture.h"

namespace pagora_cli::testing {
namespace {

using nlohmann::json;

json Dump(const std::vector<std::string>& extra = {}) {
  std::vector<std::string> args{"dump", Example("invoice.frm")};
  args.insert(args.end(), extra.begin(), extra.end());
  CommandRun r = RunCommand(args);
  EXPECT_EQ(r.status, 0) << r.err;
  return json::parse(r.out);
}

// The first text item of any page whose caption starts with `prefix`.
const json* FindText(const json& dump, const std::string& prefix, int* page = nullptr) {
  for (const json& p : dump["pages"]) {
    for (const json& item : p["items"]) {
      if (item["kind"] == "text" && item["Caption"].get<std::string>().rfind(prefix, 0) == 0) {
        if (page) *page = p["number"];
        return &item;
      }
    }
  }
  return nullptr;
}

struct UsageCase {
  std::vector<std::string> args;
  std::string message;
};

TEST(PagoraUsage, BadCommandLinesExitTwoWithTheReason) {
  const std::string form = Example("invoice.frm");
  const UsageCase cases[] = {
      {{}, "no command given"},
      {{"publish", form}, "unknown command publish"},
      {{"print"}, "print needs a form file"},
      {{"dump", form, "extra"}, "unexpected argument extra"},
      {{"dump", form, "--colour"}, "unknown option --colour"},
      {{"print", form, "--png", "out"}, "--png does not apply to print"},
      {{"dump", form, "--pdf", "x.pdf"}, "--pdf does not apply to dump"},
      {{"render", form}, "render needs --png DIR"},
      {{"render", form, "--png", "d", "--zoom", "half"}, "unknown zoom half"},
      {{"print", form, "--printer", "PDF", "--pdf", "x.pdf"}, "exclude each other"},
      {{"print", form, "--paper", "B5"}, "unknown paper B5"},
      {{"print", form, "--dpi", "12x"}, "--dpi needs a whole number"},
      {{"print", form, "--dpi", "10"}, "--dpi needs a whole number"},
      {{"print", form, "--set", "Zoom"}, "--set needs PROPERTY=VALUE"},
      {{"print", form, "--set"}, "--set needs a value"},
      {{"print", form, "--landscape=yes"}, "--landscape takes no value"},
      {{"print", form, "--pages", "5-2"}, "--pages needs A-B"},
      {{"print", form, "--pages", "0-2"}, "--pages needs A-B"},
      {{"print", form, "--pages", "two"}, "--pages needs A-B"},
      {{"print", form, "--copies", "0"}, "--copies needs a whole number from 1"},
      {{"print", form, "-x"}, "unknown option -x"},
  };
  for (const UsageCase& c : cases) {
    CommandRun r = RunCommand(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(PagoraUsage, HelpAndPrinterListGoToStandardOutput) {
  CommandRun help = RunCommand({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("pagora render FORM --png DIR"), std::string::npos);
  EXPECT_EQ(RunCommand({"-h"}).out, help.out);
  // Every setting of the print control, each on a line of its own with its
  // type, and the unit and range where it has them.
  auto line_of = [&](const std::string& name) {
    const size_t at = help.out.find("\n  " + name + " ");
    if (at == std::string::npos) return std::string();
    return help.out.substr(at + 1, help.out.find('\n', at + 1) - at - 1);
  };
  int settings = 0;
  newprev::settings::ForEach([&](const auto& row) {
    ++settings;
    EXPECT_FALSE(line_of(platform::ToUtf8(std::u16string(row.name))).empty())
        << platform::ToUtf8(std::u16string(row.name));
  });
  EXPECT_GT(settings, 30);
  EXPECT_NE(line_of("Zoom").find("Integer: percent, 26 to 249"), std::string::npos);
  EXPECT_NE(line_of("TopMargin").find("Double: margin units"), std::string::npos);
  EXPECT_NE(line_of("Copies").find("Single: above 0"), std::string::npos);
  EXPECT_NE(line_of("GridToFit").find("Long: 0 as it stands"), std::string::npos);
  EXPECT_NE(line_of("PagesNumbers").find("Boolean"), std::string::npos);
  EXPECT_NE(help.out.find("--pages A-B"), std::string::npos);
  EXPECT_NE(help.out.find("--copies N"), std::string::npos);

  CommandRun version = RunCommand({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "pagora " PAGORA_VERSION_STRING "\n");
  EXPECT_EQ(RunCommand({"--version=5"}).status, 2);

  CommandRun printers = RunCommand({"dump", Example("invoice.frm"), "--printers"});
  EXPECT_EQ(printers.status, 0);
  EXPECT_EQ(printers.out.substr(0, 4), "PDF\n");
}

TEST(PagoraUsage, SettingsTheComponentRefusesExitTwo) {
  const std::string form = Example("invoice.frm");
  CommandRun unknown = RunCommand({"dump", form, "--set", "Colour=1"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("Pagora has no setting Colour"), std::string::npos);
  // The message lists what can be set, from the print control's own table.
  EXPECT_NE(unknown.err.find("its settings: Color, Orientation,"), std::string::npos)
      << unknown.err;
  EXPECT_NE(unknown.err.find("KeyColumns"), std::string::npos) << unknown.err;
  EXPECT_EQ(unknown.err.find("TitlesFont"), std::string::npos) << unknown.err;

  CommandRun mismatch = RunCommand({"dump", form, "--set", "Zoom=large"});
  EXPECT_EQ(mismatch.status, 2);
  EXPECT_NE(mismatch.err.find("--set Zoom=large: Type mismatch"), std::string::npos)
      << mismatch.err;

  CommandRun printer = RunCommand({"print", form, "--printer", "No Such Printer"});
  EXPECT_EQ(printer.status, 2);
  EXPECT_NE(printer.err.find("No Such Printer"), std::string::npos);
}

// Values the component stores but the job cannot follow are named with what
// the job does instead.
TEST(PagoraUsage, StoredSettingsTheJobCannotFollowAreNamed) {
  const struct {
    const char* set;
    const char* warning;
  } cases[] = {
      {"Orientation=7", "warning: Orientation is 7, neither 0 (portrait) nor 1 (landscape)"},
      {"Orientation=-1", "warning: Orientation is -1, neither"},
      {"Copies=32768", "warning: Copies is 32768, outside the 1 to 32767 copies"},
      {"FromPage=0", "warning: FromPage is 0: the pages are numbered from 0"},
      {"GridToFit=99", "warning: GridToFit is 99, none of 0 (none)"},
      {"GridToFit=-1", "warning: GridToFit is -1, none of"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    CommandRun r = RunCommand({"dump", Example("invoice.frm"), "--set", c.set});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
  }
  CommandRun plain = RunCommand({"dump", Example("invoice.frm"), "--set", "Copies=2"});
  EXPECT_EQ(plain.err.find("warning: Copies"), std::string::npos) << plain.err;
}

TEST(PagoraForms, AFormThatCannotBeReadExitsTwoWithFileAndLine) {
  TempDir dir;
  const std::string bad = dir / "broken.frm";
  std::ofstream(bad) << "VERSION 5.00\nBegin VB.Form F\n   Begin VB.Label L\n"
                        "      Caption = \"never closed\n   End\nEnd\n";
  CommandRun r = RunCommand({"dump", bad});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("broken.frm:4: "), std::string::npos) << r.err;

  CommandRun missing = RunCommand({"print", dir / "missing.frm"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("missing.frm"), std::string::npos) << missing.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.pdf"));
}

TEST(PagoraDump, TextItemsCarryTheirRecordFields) {
  const json dump = Dump();
  ASSERT_EQ(dump["pages"].size(), 2u);
  EXPECT_EQ(dump["pages"][0]["number"], 1);
  EXPECT_EQ(dump["pages"][1]["number"], 2);

  const json* company = FindText(dump, "Harbour Lane Stationery");
  ASSERT_NE(company, nullptr);
  EXPECT_EQ((*company)["FontName"], "Arial");
  EXPECT_EQ((*company)["FontSize"], 18.0);
  EXPECT_EQ((*company)["Weight"], 700);
  EXPECT_EQ((*company)["Width"], 5400);
  EXPECT_EQ((*company)["Transparent"], true);
  EXPECT_EQ((*company)["HeightTag"], 100);

  // Controls at the same form Left start at the same place on paper; a
  // control lower on the form is lower on the page.
  const json* bill_to = FindText(dump, "Bill to");
  ASSERT_NE(bill_to, nullptr);
  EXPECT_EQ((*bill_to)["Left"], (*company)["Left"]);
  EXPECT_GT((*bill_to)["Top"].get<int>(), (*company)["Top"].get<int>());

  const json* items = FindText(dump, " Qty  Description");
  ASSERT_NE(items, nullptr);
  EXPECT_EQ((*items)["FontName"], "Courier New");
  EXPECT_EQ((*items)["ForeColor"], 0);
  EXPECT_EQ((*items)["CaptionAlign"], 0);

  const json* total = FindText(dump, "598.40");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ((*total)["CaptionAlign"], 1);  // right-aligned text box

  // The terms flow over both pages: their first and last clauses are on
  // different pages.
  int first_page = 0, last_page = 0;
  ASSERT_NE(FindText(dump, "1. Payment is due", &first_page), nullptr);
  bool found_last = false;
  for (const json& p : dump["pages"]) {
    for (const json& item : p["items"]) {
      if (item["kind"] == "text" &&
          item["Caption"].get<std::string>().find("40. Where a delivery") != std::string::npos) {
        last_page = p["number"];
        found_last = true;
      }
    }
  }
  ASSERT_TRUE(found_last);
  EXPECT_EQ(first_page, 1);
  EXPECT_EQ(last_page, 2);

  // The form's Pagora block gave the title and the foot text.
  ASSERT_NE(FindText(dump, "Harbour Lane Stationery - Invoice 2024-117"), nullptr);
  int foot_page = 0;
  ASSERT_NE(FindText(dump, "Invoice 2024-117 - page 2", &foot_page), nullptr);
  EXPECT_EQ(foot_page, 2);
}

TEST(PagoraDump, SettingsApplyThroughTheComponent) {
  const json base = Dump();
  const json zoomed = Dump({"--set", "Zoom=50", "--set", "TopTitle=Copy for the file"});
  const json* company = FindText(zoomed, "Harbour Lane Stationery");
  ASSERT_NE(company, nullptr);
  EXPECT_EQ((*company)["FontSize"], 9.0);
  EXPECT_NE(FindText(zoomed, "Copy for the file"), nullptr);

  // Zoom is kept only from 26 to 249: 20 is ignored, which the command says
  // instead of laying out pages without it.
  for (const char* ignored : {"Zoom=20", "Zoom=0", "Zoom=-100", "Copies=0", "Copies=-1"}) {
    SCOPED_TRACE(ignored);
    CommandRun r = RunCommand({"dump", Example("invoice.frm"), "--set", ignored});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find(std::string("--set ") + ignored + ": the value was not applied"),
              std::string::npos)
        << r.err;
  }
  // A value the component stores as given is applied, whatever it looks like.
  EXPECT_EQ(RunCommand({"dump", Example("invoice.frm"), "--set", "FromPage=0"}).status, 0);

  // Landscape paper is shorter: the foot line moves up.
  const json landscape = Dump({"--landscape"});
  const json* foot = FindText(base, "Invoice 2024-117 - page 1");
  const json* foot_landscape = FindText(landscape, "Invoice 2024-117 - page 1");
  ASSERT_NE(foot, nullptr);
  ASSERT_NE(foot_landscape, nullptr);
  EXPECT_LT((*foot_landscape)["Top"].get<int>(), (*foot)["Top"].get<int>());
}

// A setting the component refuses with its own message ends the command with
// that message and nothing printed.
// --pages and --copies set the page range and the copies; items a negative
// margin puts off the paper are said, and the job still runs.
TEST(PagoraDump, PagesCopiesAndItemsOffThePaper) {
  const json second = Dump({"--pages", "2-2"});
  ASSERT_EQ(second["pages"].size(), 1u);
  EXPECT_EQ(second["pages"][0]["number"], 2);
  EXPECT_EQ(Dump({"--pages", "1"})["pages"].size(), 1u);
  EXPECT_EQ(RunCommand({"dump", Example("invoice.frm"), "--copies", "3"}).status, 0);

  const CommandRun plain = RunCommand({"dump", Example("invoice.frm")});
  EXPECT_EQ(plain.err.find("off the paper"), std::string::npos) << plain.err;
  const CommandRun raised = RunCommand({"dump", Example("invoice.frm"), "--set", "TopMargin=-5"});
  EXPECT_EQ(raised.status, 0) << raised.err;
  EXPECT_NE(raised.err.find("above the top of the paper"), std::string::npos) << raised.err;
  const CommandRun left = RunCommand({"dump", Example("invoice.frm"), "--set", "RightOffset=-3"});
  EXPECT_NE(left.err.find("left of its left edge"), std::string::npos) << left.err;
}

TEST(PagoraDump, AComponentMessageGoesToStandardError) {
  TempDir dir;
  CommandRun r =
      RunCommand({"dump", Example("invoice.frm"), "--set", "ToPage=1", "--set", "FromPage=2"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(r.err, "pagora: FromPage must be smaller or equal to ToPage\n");
  CommandRun print = RunCommand({"print", Example("invoice.frm"), "--pdf", dir / "out.pdf", "--set",
                                 "ToPage=1", "--set", "FromPage=2"});
  EXPECT_EQ(print.status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
}

TEST(PagoraDump, AFormWithoutPagoraGetsADefaultOne) {
  CommandRun r = RunCommand({"dump", Example("report.frm")});
  ASSERT_EQ(r.status, 0) << r.err;
  const json dump = json::parse(r.out);
  // The default foot text, and the "newpage" label starts page 2; the
  // "noprint" frame and text box are left out.
  int page = 0;
  ASSERT_NE(FindText(dump, "Page :"), nullptr);
  ASSERT_NE(FindText(dump, "Part 2 - Actions", &page), nullptr);
  EXPECT_EQ(page, 2);
  EXPECT_NE(FindText(dump, "1. Keep the east exit clear"), nullptr);
  EXPECT_EQ(FindText(dump, "Client asked"), nullptr);
  EXPECT_EQ(FindText(dump, "Reviewed by"), nullptr);
}

// Writes NAME.frm, a form whose text box holds `lines` lines (its content
// file gives them), with a Pagora block of default settings when
// `with_pagora`.
void WriteLongForm(const TempDir& dir, const std::string& name, int lines, bool with_pagora) {
  std::string frm = "VERSION 5.00\nBegin VB.Form Long\n   ClientHeight = 3000\n";
  if (with_pagora) frm += "   Begin ENPagora5.Pagora Pagora1\n      Left = 0\n   End\n";
  frm +=
      "   Begin VB.TextBox Text1\n      MultiLine = -1  'True\n      Left = 120\n      Top = 120\n"
      "      Width = 3000\n      Height = 2000\n   End\nEnd\n";
  std::ofstream(dir / (name + ".frm")) << frm;
  json text = json::array();
  for (int i = 0; i < lines; ++i) text.push_back("Line " + std::to_string(i));
  std::ofstream(dir / (name + ".frm.json")) << json{{"controls", {{"Text1", {{"text", text}}}}}};
}

TEST(PagoraDump, AFormWithoutPagoraPrintsWholeAndAJobCutAtToPageSaysSo) {
  TempDir dir;
  WriteLongForm(dir, "long", 9000, false);
  WriteLongForm(dir, "block", 9000, true);
  const auto pages = [](const CommandRun& r) {
    return r.status == 0 ? json::parse(r.out)["pages"].size() : 0u;
  };
  const size_t whole = pages(RunCommand({"dump", dir / "long.frm"}));
  EXPECT_GT(whole, 100u);
  struct Case {
    std::vector<std::string> args;
    size_t pages;
    std::string warning;  // empty: none
  };
  const Case cases[] = {
      {{"dump", dir / "long.frm"}, whole, ""},
      {{"dump", dir / "long.frm", "--set", "ToPage=3"}, 3, "ended at page 3 (ToPage)"},
      // The block's own settings hold: its last page is 100.
      {{"dump", dir / "block.frm"}, 100, "ended at page 100 (ToPage)"},
      {{"dump", dir / "block.frm", "--set", "ToPage=0"}, whole, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    CommandRun r = RunCommand(c.args);
    EXPECT_EQ(pages(r), c.pages) << r.err;
    if (c.warning.empty()) {
      EXPECT_EQ(r.err.find("more to print"), std::string::npos) << r.err;
    } else {
      EXPECT_NE(r.err.find("the form has more to print: the job " + c.warning), std::string::npos)
          << r.err;
    }
  }
}

TEST(PagoraPrint, WritesAPdfWhoseTextReadsBack) {
  if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  TempDir dir;
  const std::string pdf = dir / "invoice.pdf";
  CommandRun r = RunCommand({"print", Example("invoice.frm"), "--pdf", pdf, "--paper", "Letter"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("printed 2 pages"), std::string::npos) << r.err;
  const std::string text = Capture("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Harbour Lane Stationery - Invoice 2024-117"), std::string::npos);
  EXPECT_NE(text.find("Southampton SO14 2AR"), std::string::npos);
  EXPECT_NE(text.find("40. Where a delivery is split"), std::string::npos);
  EXPECT_NE(text.find("Invoice 2024-117 - page 2"), std::string::npos);
  const std::string info = Capture("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("612 x 792"), std::string::npos) << info;  // Letter, in points
}

TEST(PagoraPrint, WithoutAnOutputItWritesTheFormNameAsPdfHere) {
  TempDir dir;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  CommandRun r = RunCommand({"print", Example("report.frm")});
  std::filesystem::current_path(previous);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GT(std::filesystem::file_size(dir / "report.pdf"), 0u);
}

TEST(PagoraPrint, AFailedDocumentExitsOneWithTheComponentsMessage) {
  TempDir dir;
  // A folder where the PDF file should be: the document cannot be started.
  CommandRun r = RunCommand({"print", Example("invoice.frm"), "--pdf", dir.path().string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("pagora: "), std::string::npos);
  EXPECT_EQ(r.err.find("printed"), std::string::npos) << r.err;
}

// A control the job has to leave out makes the job a failure: the command
// names it with why, prints the rest, and exits 1.
TEST(PagoraPrint, AControlLeftOutIsNamedAndTheJobExitsOne) {
  TempDir dir;
  { std::ofstream(dir / "chart.frm") << "VERSION 5.00\n"
                                        "Begin VB.Form Form1\n"
                                        "   Caption = \"Charts\"\n"
                                        "   ClientHeight = 6000\n"
                                        "   ClientWidth = 9000\n"
                                        "   Begin VB.Label Label1\n"
                                        "      Caption = \"Above the chart\"\n"
                                        "      Width = 3000\n"
                                        "   End\n"
                                        "   Begin MSChart20Lib.MSChart Chart1\n"
                                        "      Top = 600\n"
                                        "      Width = 6000\n"
                                        "      Height = 3000\n"
                                        "   End\n"
                                        "End\n"; }
  std::string series(2 * 300 - 1, ',');
  for (size_t i = 0; i < series.size(); i += 2) series[i] = '1';
  { std::ofstream(dir / "chart.frm.json") << R"({"format": 1, "controls": {"Chart1": {"chart": {"data": [[)" << series << "]]}}}}"; }
  CommandRun r = RunCommand({"print", dir / "chart.frm", "--pdf", dir / "chart.pdf"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("pagora: warning: 1 control could not be printed and was left out: Chart1 "
                       "(A chart of 300 series is more than the 256 a chart draws, error 7)"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("printed 1 page"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "chart.pdf"));
}

// A text box of 50 000 lines (3.5 MB of text in its content file) prints
// every line.
TEST(PagoraPrint, AFiftyThousandLineTextBoxPrintsEveryLine) {
  if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  TempDir dir;
  { std::ofstream(dir / "long.frm") << "VERSION 5.00\nBegin VB.Form Form1\n   Caption = \"Long\"\n"
                                       "   Begin VB.TextBox Text1\n      MultiLine = -1 'True\n"
                                       "      Left = 240\n      Top = 240\n      Width = 8000\n"
                                       "      Height = 3000\n   End\nEnd\n"; }
  {
    std::ofstream json(dir / "long.frm.json");
    json << R"({"format": 1, "controls": {"Text1": {"text": [)";
    for (int i = 1; i <= 50'000; ++i) {
      json << (i > 1 ? ", " : "") << "\"Line " << i << " of the long text box, with a few words.\"";
    }
    json << "]}}}";
  }
  CommandRun r = RunCommand({"print", dir / "long.frm", "--pdf", dir / "long.pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string lines =
      Capture("pdftotext '" + dir / "long.pdf" + "' - | grep -c 'of the long text box'");
  EXPECT_EQ(lines, "50000\n");
  EXPECT_NE(Capture("pdftotext '" + dir / "long.pdf" + "' - | grep -c 'Line 50000 of'"), "0\n");
}

// A PDF that could not be written in full is a failed job: exit 1 with the
// printer error, no claim of success, and whatever was at the output path
// before stays there.
TEST(PagoraPrint, AWriteErrorFailsTheJobAndKeepsTheFileThatWasThere) {
  if (std::filesystem::exists("/dev/full")) {
    CommandRun full = RunCommand({"print", Example("invoice.frm"), "--pdf", "/dev/full"});
    EXPECT_EQ(full.status, 1);
    // The number and its cause.
    EXPECT_EQ(full.err,
              "pagora: Printer Operation #482: cannot write /dev/full: No space left on device\n");
  }
  // A file-size limit far below the document's size, in a process of its own.
  TempDir dir;
  const std::string pdf = dir / "invoice.pdf";
  { std::ofstream(pdf) << "the report of yesterday"; }
  const std::string command = "ulimit -f 4; '" PAGORA_COMMAND "' print '" + Example("invoice.frm") +
                              "' --pdf '" + pdf + "' 2>&1; echo \"exit $?\"";
  const std::string out = Capture(command);
  EXPECT_NE(out.find("pagora: Printer Operation #482: cannot write " + pdf +
                     ": File too large\nexit 1"),
            std::string::npos)
      << out;
  std::ifstream in(pdf);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "the report of yesterday");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);  // no half-written file left beside it
}

TEST(PagoraPrint, ProgressLineOnATerminalForJobsOfMoreThanOnePage) {
  TempDir dir;
  auto run = [&](const std::string& form, bool terminal) {
    std::ostringstream out, err;
    RunEnvironment env;
    env.err_is_terminal = terminal;
    EXPECT_EQ(RunPagora({"print", Example(form), "--pdf", dir / "out.pdf"}, out, err, env), 0);
    return err.str();
  };
  const std::string two_pages = run("invoice.frm", true);
  EXPECT_NE(two_pages.find("\rpagora: laying out page 2\x1b[K"), std::string::npos) << two_pages;
  EXPECT_NE(two_pages.find("\rpagora: printing page 2 of 2\x1b[K"), std::string::npos);
  // The line is erased before the closing report.
  EXPECT_NE(two_pages.find("\r\x1b[Kpagora: printed 2 pages"), std::string::npos);

  EXPECT_EQ(run("invoice.frm", false).find('\r'), std::string::npos);
  EXPECT_EQ(run("orders.frm", true).find('\r'), std::string::npos);
}

TEST(PagoraRender, OnePngPerStoredPageAtEachZoom) {
  TempDir dir;
  CommandRun full = RunCommand({"render", Example("invoice.frm"), "--png", dir / "full"});
  ASSERT_EQ(full.status, 0) << full.err;
  const std::string first = dir / "full/invoice-page001.png";
  EXPECT_EQ(full.out, first + "\n" + dir / "full/invoice-page002.png" + "\n");

  CommandRun quarter = RunCommand(
      {"render", Example("invoice.frm"), "--png", dir / "tq", "--zoom", "three-quarter"});
  ASSERT_EQ(quarter.status, 0) << quarter.err;
  // PNG width and height are big-endian words at bytes 16 and 20.
  auto size = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(h + 1), 3), "PNG");
    auto word = [&](int at) {
      return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3];
    };
    return std::pair<int, int>(word(16), word(20));
  };
  const auto [fw, fh] = size(first);
  const auto [qw, qh] = size(dir / "tq/invoice-page001.png");
  EXPECT_NEAR(qh, fh * 0.75, 4);
  EXPECT_NEAR(qw, fw * 0.75, 4);
  // The sheet has the paper's shape (A4, 1 : 1.414), its edge two pixels
  // right of and below it, one left of it and two above, at every zoom.
  CommandRun fit =
      RunCommand({"render", Example("invoice.frm"), "--png", dir / "fit", "--zoom", "fit"});
  ASSERT_EQ(fit.status, 0) << fit.err;
  for (const auto& [w, h] :
       {size(first), size(dir / "tq/invoice-page001.png"), size(dir / "fit/invoice-page001.png")}) {
    EXPECT_NEAR((h - 4.0) / (w - 3.0), 16840.0 / 11900, 0.01) << w << " x " << h;
  }
  EXPECT_NEAR(fw, 11907 / 14.7 + 3, 1);  // full size: a layout pixel per pixel
  // Landscape turns the sheet.
  CommandRun wide =
      RunCommand({"render", Example("invoice.frm"), "--png", dir / "wide", "--landscape"});
  ASSERT_EQ(wide.status, 0) << wide.err;
  const auto [lw, lh] = size(dir / "wide/invoice-page001.png");
  EXPECT_NEAR((lw - 3.0) / (lh - 4.0), 16840.0 / 11900, 0.01) << lw << " x " << lh;
}

TEST(PagoraPreview, WithoutADisplayExitsOneAndSaysWhy) {
  CommandRun r = RunCommand({"preview", Example("invoice.frm")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("preview needs a display"), std::string::npos) << r.err;
}

TEST(PagoraExamples, TheGridAndListFormLoadsAndPrintsItsLabels) {
  CommandRun r = RunCommand({"dump", Example("orders.frm")});
  ASSERT_EQ(r.status, 0) << r.err;
  const json dump = json::parse(r.out);
  EXPECT_NE(FindText(dump, "Order lines"), nullptr);
  EXPECT_NE(FindText(dump, "Carriers booked"), nullptr);
  EXPECT_NE(FindText(dump, "The grid lists every open order line"), nullptr);
}

}  // namespace
}  // namespace pagora_cli::testing

namespace pagora_cli::testing {
namespace {

TEST(PagoraDesignerForm, AUiFormPrintsItsWidgetsFilledFromItsContentFile) {
  CommandRun r = RunCommand({"dump", Example("order.ui")});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json dump = nlohmann::json::parse(r.out);
  const nlohmann::json* customer = FindText(dump, "Harbour Supplies Ltd");  // from the content file
  const nlohmann::json* label = FindText(dump, "Customer");
  const nlohmann::json* street = FindText(dump, "12 Quay Road");  // inside a group box
  ASSERT_TRUE(customer && label && street);
  EXPECT_NE(FindText(dump, "Parcel 3 of 3"), nullptr);
  EXPECT_EQ(FindText(dump, "Print"), nullptr);  // buttons are not printed
  EXPECT_LT((*customer)["Top"].get<int>(), (*label)["Top"].get<int>());  // 2 pixels higher
  EXPECT_GT((*customer)["Left"].get<int>(), (*label)["Left"].get<int>());
  EXPECT_GT((*street)["Top"].get<int>(), (*label)["Top"].get<int>());

  CommandRun broken = RunCommand({"dump", Example("order.ui.json")});
  EXPECT_EQ(broken.status, 2);
}

// The caption of the first text record of a dump whose caption holds
// `part`; empty when none does.
std::string CaptionHolding(const json& dump, const std::string& part) {
  for (const json& page : dump["pages"]) {
    for (const json& item : page["items"]) {
      if (item.value("kind", "") != "text") continue;
      const std::string caption = item.value("Caption", "");
      if (caption.find(part) != std::string::npos) return caption;
    }
  }
  return {};
}

// A form saved on a Chinese system whose fonts all say Western: its GBK
// bytes read as mojibake, with a warning that names the guessed code page
// and the option, unless --codepage names the code page it was saved in.
TEST(PagoraCodePage, TheOptionReadsTheFormInTheGivenCodePage) {
  TempDir dir;
  const std::string caption = "\xE5\xAE\xA2\xE6\x88\xB7\xE5\x90\x8D\xE7\xA7\xB0";  // 客户名称
  // The caption's GBK bytes: BF CD BB A7 C3 FB B3 C6.
  const std::string gbk = "\xBF\xCD\xBB\xA7\xC3\xFB\xB3\xC6 \x81\x40";  // ... and 丂
  std::ofstream(dir / "cn.frm", std::ios::binary)
      << "VERSION 5.00\r\nBegin VB.Form Form1\r\n   Caption = \"Chinese\"\r\n"
         "   ClientHeight = 3000\r\n   ClientWidth = 5000\r\n"
         "   BeginProperty Font\r\n      Name = \"Arial\"\r\n      Size = 9\r\n"
         "      Charset = 0\r\n   EndProperty\r\n"
         "   Begin VB.Label Label1\r\n      Caption = \""
      << gbk
      << "\"\r\n      Height = 300\r\n      Left = 300\r\n      Top = 300\r\n"
         "      Width = 3000\r\n   End\r\nEnd\r\n";
  const CommandRun guessed = RunCommand({"dump", dir / "cn.frm"});
  ASSERT_EQ(guessed.status, 0) << guessed.err;
  EXPECT_EQ(CaptionHolding(json::parse(guessed.out), caption), "");
  EXPECT_NE(guessed.err.find("CP1252"), std::string::npos) << guessed.err;
  EXPECT_NE(guessed.err.find("--codepage"), std::string::npos) << guessed.err;

  const CommandRun given = RunCommand({"dump", dir / "cn.frm", "--codepage", "936"});
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(CaptionHolding(json::parse(given.out), caption), caption + " \xE4\xB8\x82");
  EXPECT_EQ(given.err.find("warning"), std::string::npos) << given.err;

  const CommandRun bad = RunCommand({"dump", dir / "cn.frm", "--codepage", "x9"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--codepage"), std::string::npos) << bad.err;
}

TEST(PagoraSymbolFonts, SymbolTextPrintsItsCharactersAndAMissingFaceIsNamedOnce) {
  if (!HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  TempDir dir;
  const auto label = [](const std::string& name, const std::string& face, int top,
                        const std::string& caption) {
    return "   Begin VB.Label " + name + "\r\n      BeginProperty Font\r\n         Name = \"" +
           face + "\"\r\n         Size = 12\r\n         Charset = 2\r\n      EndProperty\r\n" +
           "      Caption = \"" + caption + "\"\r\n      Height = 400\r\n      Left = 300\r\n" +
           "      Top = " + std::to_string(top) + "\r\n      Width = 4000\r\n   End\r\n";
  };
  // The face's codes for a, D, ->, infinity, >=, root; then a face of codes
  // that is not installed here, used by two labels.
  std::ofstream(dir / "sym.frm", std::ios::binary)
      << "VERSION 5.00\r\nBegin VB.Form Form1\r\n   ClientHeight = 3000\r\n"
         "   ClientWidth = 5000\r\n"
      << label("Greek", "Symbol", 300, "a D \xAE \xA5 \xB3 \xD6") +
             label("Marks", "NoSuchDingbats", 900, "\x4A\xFC") +
             label("More", "NoSuchDingbats", 1500, "\x6C")
      << "End\r\n";
  const std::string pdf = dir / "sym.pdf";
  const CommandRun r = RunCommand({"print", dir / "sym.frm", "--pdf", pdf});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string missing = "the symbol font \"NoSuchDingbats\" is not installed";
  const size_t at = r.err.find(missing);
  EXPECT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(missing, at + 1), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("\"Symbol\""), std::string::npos) << r.err;
  const std::string text = Capture("pdftotext '" + pdf + "' -");
  // α Δ → ∞ ≥ √, in order (the extraction may drop the narrow spaces).
  size_t from = 0;
  for (const char* c : {"\xCE\xB1", "\xCE\x94", "\xE2\x86\x92", "\xE2\x88\x9E", "\xE2\x89\xA5",
                        "\xE2\x88\x9A"}) {
    from = text.find(c, from);
    ASSERT_NE(from, std::string::npos) << c << " in " << text;
  }
  EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << text;  // U+FFFD
}

}  // namespace
}  // namespace pagora_cli::testing
