// The print job against its floors, side by side in one run: each round runs
// the floor in this process and the whole job through the `pagora print
// --pdf` command, one after the other, and the figures are the medians of
// the rounds' ratios, so that the load of the machine weighs on both alike.
//
//   - W(N), a flex grid of N rows x 8 columns from a CSV with its header
//     repeated, against the minimal writer of floor_writer.h (job_over_floor),
//     with the command's peak memory per grid row;
//   - a table of 2 000 rows of 8 framed labels, and a text box of 9 000
//     lines, against a plain QPainter on QPdfWriter loop that draws the same
//     texts with no layout (job_over_plain);
//   - W(1 000 000): every row printed, its peak memory, and its time per row
//     against that of W(100 000) (per_row_over_100k, 1 when time per row is
//     flat).
//
//   build/bench/bench_floor_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/floor_writer.h"
#include "bench/table_workload.h"
#include "platform/qt/application.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path WorkDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("pagora_floor_bench_" + name);
  fs::create_directories(dir);
  return dir;
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  if (v.empty()) return 0;
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Command {
  double seconds = 0;
  double peak_kb = 0;
  bool ok = false;
};

// Runs the pagora command with `args`, its output thrown away.
Command RunPagora(const std::vector<std::string>& args) {
  std::vector<std::string> all = {PAGORA_COMMAND};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Command out;
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
      out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      out.peak_kb = static_cast<double>(usage.ru_maxrss);
    }
  }
  out.seconds = Seconds(start);
  posix_spawn_file_actions_destroy(&actions);
  return out;
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The form of W(N): the grid, its column widths and the CSV, as a program's
// form file and content file give them.
fs::path WriteGridForm(int rows) {
  const fs::path dir = WorkDir("w" + std::to_string(rows));
  const fs::path csv = dir / "w.csv";
  if (!fs::exists(csv)) WriteFile(csv, table_workload::MakeCsv(rows));
  WriteFile(dir / "w.frm",
            "VERSION 5.00\n"
            "Object = \"{5E9E78A0-531B-11CF-91F6-C2863C385E30}#1.0#0\"; \"MSFLXGRD.OCX\"\n"
            "Begin VB.Form frmTable\n   Caption = \"Table\"\n   ClientHeight = 7200\n"
            "   ClientWidth = 9600\n"
            "   Begin MSFlexGridLib.MSFlexGrid Grid1\n      Height = 4000\n      Left = 0\n"
            "      Top = 300\n      Width = 9200\n      Rows = 2\n      Cols = 8\n"
            "      FixedCols = 0\n   End\nEnd\n");
  std::string widths;
  for (int c = 0; c < table_workload::kCols; ++c) {
    widths += (c ? "," : "") + std::to_string(table_workload::kColWidthTwips);
  }
  WriteFile(dir / "w.frm.json",
            "{\"format\": 1, \"controls\": {\"Grid1\": {\"csv\": \"w.csv\", "
            "\"fixedRows\": 1, \"colWidths\": [" +
                widths + "]}}}\n");
  return dir;
}

Command PrintGrid(const fs::path& dir) {
  return RunPagora({"print", (dir / "w.frm").string(), "--pdf", (dir / "job.pdf").string(), "--set",
                    "RepeatHeader=True"});
}

std::string CommandText(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[65536];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::string WithoutSpaces(std::string s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n'; }),
          s.end());
  return s;
}

// Whether the first field of rows `first` .. `last` (1-based, data rows) of
// W(N) reads back from pages `from` .. `to` of the job's PDF, in order. The
// text is read in the order of the page's content, with the spaces left out
// on both sides: a text extractor joins abutting cells and reads runs of
// spaces its own way.
bool RowsReadBack(const fs::path& dir, int first, int last, int from, int to) {
  const std::string text = WithoutSpaces(
      CommandText("pdftotext -raw -f " + std::to_string(from) + " -l " + std::to_string(to) + " '" +
                  (dir / "job.pdf").string() + "' - 2>/dev/null"));
  std::ifstream csv(dir / "w.csv");
  std::string line;
  std::getline(csv, line);
  size_t at = 0;
  for (int r = 1; r <= last && std::getline(csv, line); ++r) {
    if (r < first) continue;
    const std::string field = WithoutSpaces(line.substr(0, line.find(',')));
    if (field.empty()) continue;
    at = text.find(field, at);
    if (at == std::string::npos) return false;
  }
  return true;
}

int PdfPages(const fs::path& pdf) {
  const std::string info = CommandText("pdfinfo '" + pdf.string() + "' 2>/dev/null");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

void BM_GridJobOverFloor(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const int rounds = rows >= 100000 ? 3 : 5;
  const fs::path dir = WriteGridForm(rows);
  const fs::path tiny = WriteGridForm(10);
  std::vector<double> ratios, floors, jobs;
  double peak_kb = 0;
  int floor_pages = 0;
  for (auto _ : state) {
    const Command base = PrintGrid(tiny);
    for (int round = 0; round < rounds; ++round) {
      const auto start = Clock::now();
      const floor_writer::Result floor = floor_writer::PrintTable(
          (dir / "w.csv").string(), (dir / "floor.pdf").string(), table_workload::kCols);
      floors.push_back(Seconds(start));
      floor_pages = floor.pages;
      const Command job = PrintGrid(dir);
      if (!floor.error.empty()) state.SkipWithError(("the floor failed: " + floor.error).c_str());
      if (!job.ok || !base.ok) state.SkipWithError("the pagora command failed");
      jobs.push_back(job.seconds);
      ratios.push_back(job.seconds / floors.back());
      peak_kb = std::max(peak_kb, job.peak_kb - base.peak_kb);
    }
  }
  state.counters["floor_s"] = Median(floors);
  state.counters["job_s"] = Median(jobs);
  state.counters["job_over_floor"] = Median(ratios);
  state.counters["peak_KB_per_row"] = peak_kb / rows;
  state.counters["job_pages"] = PdfPages(dir / "job.pdf");
  state.counters["floor_pages"] = floor_pages;
  if (rows <= 10000) {
    const bool every_row = RowsReadBack(dir, 1, rows, 1, 100000);
    state.counters["every_row"] = every_row ? 1 : 0;
    if (!every_row) state.SkipWithError("a row is missing from the job's PDF");
  }
}

// A table of framed labels: a bold header row and `rows` rows of 8 labels.
struct LabelTable {
  static constexpr int kCols = 8;
  static constexpr int kWidth = 1150;
  static constexpr int kHeight = 240;
  static constexpr int kTop = 120;
  static std::string Caption(int row, int col) {
    return "R" + std::to_string(row) + " C" + std::to_string(col) + " item " +
           std::to_string((row * 7 + col * 13) % 1000);
  }
};

fs::path WriteLabelForm(int rows) {
  const fs::path dir = WorkDir("labels" + std::to_string(rows));
  std::string frm =
      "VERSION 5.00\nBegin VB.Form frmLabels\n   Caption = \"Labels\"\n"
      "   ClientHeight = 7200\n   ClientWidth = 9600\n";
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c < LabelTable::kCols; ++c) {
      frm += "   Begin VB.Label L" + std::to_string(r) + "_" + std::to_string(c) +
             "\n      BorderStyle = 1\n      Caption = \"" +
             (r == 0 ? "Heading " + std::to_string(c + 1) : LabelTable::Caption(r, c)) +
             "\"\n      Height = " + std::to_string(LabelTable::kHeight) +
             "\n      Left = " + std::to_string(120 + c * LabelTable::kWidth) +
             "\n      Top = " + std::to_string(LabelTable::kTop + r * LabelTable::kHeight) +
             "\n      Width = " + std::to_string(LabelTable::kWidth) + "\n   End\n";
    }
  }
  frm += "End\n";
  WriteFile(dir / "labels.frm", frm);
  return dir;
}

// The plain loop: `lines` of texts in boxes drawn straight onto a QPdfWriter
// at 600 dpi with a new page whenever the next row does not fit.
template <class TextOf>
void PlainLoop(const fs::path& pdf, int rows, int cols, int col_w, int row_h, bool frames,
               TextOf text_of) {
  QPdfWriter writer(QString::fromStdString(pdf.string()));
  table_workload::SetUpPlainWriter(writer, 600);
  QPainter painter(&writer);
  painter.setFont(table_workload::PlainFont());
  int y = 600;
  for (int r = 0; r < rows; ++r) {
    if (y + row_h > 7016 - 600) {
      writer.newPage();
      y = 600;
    }
    for (int c = 0; c < cols; ++c) {
      const QRect box(100 + c * col_w, y, col_w, row_h);
      if (frames) painter.drawRect(box);
      painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text_of(r, c));
    }
    y += row_h;
  }
}

void BM_LabelsOverPlainLoop(benchmark::State& state) {
  platform::qt::EnsureApplication();
  const int rows = static_cast<int>(state.range(0));
  const fs::path dir = WriteLabelForm(rows);
  std::vector<double> ratios;
  bool ok = true;
  for (auto _ : state) {
    for (int round = 0; round < 5; ++round) {
      const auto start = Clock::now();
      PlainLoop(dir / "plain.pdf", rows + 1, LabelTable::kCols, LabelTable::kWidth * 600 / 1440,
                LabelTable::kHeight * 600 / 1440, true, [](int r, int c) {
                  return QString::fromStdString(r == 0 ? "Heading " + std::to_string(c + 1)
                                                       : LabelTable::Caption(r, c));
                });
      const double plain = Seconds(start);
      const Command job =
          RunPagora({"print", (dir / "labels.frm").string(), "--pdf", (dir / "job.pdf").string()});
      ok = ok && job.ok;
      ratios.push_back(job.seconds / plain);
    }
  }
  state.counters["job_over_plain"] = Median(ratios);
  state.counters["job_pages"] = PdfPages(dir / "job.pdf");
  if (!ok) state.SkipWithError("a run failed");
}

std::string TextLine(int i) {
  return "Line " + std::to_string(i + 1) + " of the report, with a few words after it";
}

void BM_TextBoxOverPlainLoop(benchmark::State& state) {
  platform::qt::EnsureApplication();
  const int lines = static_cast<int>(state.range(0));
  const fs::path dir = WorkDir("textbox" + std::to_string(lines));
  WriteFile(dir / "text.frm",
            "VERSION 5.00\nBegin VB.Form frmText\n   Caption = \"Text\"\n"
            "   ClientHeight = 7200\n   ClientWidth = 9600\n"
            "   Begin VB.TextBox Text1\n      Height = 3000\n      Left = 120\n"
            "      MultiLine = -1  'True\n      Top = 120\n      Width = 9000\n   End\nEnd\n");
  std::string json = "{\"format\": 1, \"controls\": {\"Text1\": {\"text\": [";
  for (int i = 0; i < lines; ++i) json += (i ? ",\"" : "\"") + TextLine(i) + "\"";
  json += "]}}}\n";
  WriteFile(dir / "text.frm.json", json);
  std::vector<double> ratios;
  bool ok = true;
  for (auto _ : state) {
    for (int round = 0; round < 5; ++round) {
      const auto start = Clock::now();
      PlainLoop(dir / "plain.pdf", lines, 1, 9000 * 600 / 1440, 195 * 600 / 1440, false,
                [](int r, int) { return QString::fromStdString(TextLine(r)); });
      const double plain = Seconds(start);
      const Command job =
          RunPagora({"print", (dir / "text.frm").string(), "--pdf", (dir / "job.pdf").string()});
      ok = ok && job.ok;
      ratios.push_back(job.seconds / plain);
    }
  }
  state.counters["job_over_plain"] = Median(ratios);
  state.counters["job_pages"] = PdfPages(dir / "job.pdf");
  if (!ok) state.SkipWithError("a run failed");
}

void BM_MillionRows(benchmark::State& state) {
  const int rows = 1000000;
  const fs::path dir = WriteGridForm(rows);
  const fs::path tiny = WriteGridForm(10);
  const fs::path tenth = WriteGridForm(rows / 10);
  Command job, base, smaller;
  for (auto _ : state) {
    base = PrintGrid(tiny);
    smaller = PrintGrid(tenth);
    job = PrintGrid(dir);
  }
  const int pages = PdfPages(dir / "job.pdf");
  state.counters["job_s"] = job.seconds;
  state.counters["job_pages"] = pages;
  state.counters["peak_MB"] = job.peak_kb / 1024;
  state.counters["peak_KB_per_row"] = (job.peak_kb - base.peak_kb) / rows;
  state.counters["per_row_over_100k"] = (job.seconds / rows) / (smaller.seconds / (rows / 10));
  // The first and the last rows read back from the first and last pages.
  const bool ends = pages > 0 && RowsReadBack(dir, 1, 20, 1, 1) &&
                    RowsReadBack(dir, rows - 5, rows, pages, pages);
  state.counters["rows_read_back"] = ends ? 1 : 0;
  if (!job.ok || !ends) state.SkipWithError("the job failed or lost rows");
}

BENCHMARK(BM_GridJobOverFloor)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_LabelsOverPlainLoop)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_TextBoxOverPlainLoop)->Arg(9000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MillionRows)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
