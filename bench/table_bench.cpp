// The table workload W(N): one flex grid of N rows x 8 columns filled from a
// CSV (a fixed header row; each cell 5 to 25 characters from a deterministic
// generator; columns that fit A4 portrait), RepeatHeader on, printed on the
// PDF printer at 600 dpi. For each N it measures
//   - the walk into the page store alone (ns_per_cell, store_bytes_per_cell
//     without the captions' own heap bytes, caption_bytes_per_cell),
//   - the replay of the stored pages onto the PDF printer,
//   - the whole direct print job (walk, replay, PDF file),
//   - and, as the platform's floor, a plain loop that draws the same table
//     straight onto a QPdfWriter: one framed text per cell, the header
//     repeated on every page, no layout.
// Peak resident memory of the process is reported with every run.
//
//   build/bench/bench_table_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NewPrev/control/pagora.h"
#include "NewPrev/job/interin.h"
#include "NewPrev/job/print_job.h"
#include "NewPrev/job/walker.h"
#include "NewPrev/state.h"
#include "NewPrev/store/replay.h"
#include "bench/table_workload.h"
#include "platform/device/printer.h"
#include "platform/forms/component_site.h"
#include "platform/forms/content_file.h"
#include "platform/forms/flex_grid.h"
#include "platform/forms/form.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_printers.h"
#include "platform/testing/scripted_ui.h"

namespace {

using platform::IgnoreError;
using table_workload::PrintPlainTable;
using table_workload::TableForm;

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

std::string PdfPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// The PDF printer at its 600 dots per inch, writing into the temporary folder.
void UsePdfPrinter() {
  platform::PrinterSystem& printers = platform::CurrentPrinters();
  IgnoreError(printers.Select(platform::qt::kPdfPrinterName));
  IgnoreError(printers.Current()->SetOutputFile(
      std::filesystem::path(PdfPath("pagora_table_bench.pdf")).u16string()));
}

template <class T>
double VectorBytes(const std::vector<T>& v) {
  return static_cast<double>(v.capacity() * sizeof(T));
}

void ReportStore(benchmark::State& state, double cells) {
  const newprev::PageStore& store = newprev::Module().Store;
  double captions = 0;
  for (const newprev::TextItem& t : store.TextItems()) {
    // Texts longer than the string's own buffer live on the heap.
    if (t.Caption.capacity() > 7) captions += static_cast<double>((t.Caption.capacity() + 1) * 2);
  }
  state.counters["pages"] = store.PageCount();
  // The records the table's cells take, and what the arrays hold reserved
  // (they grow by doubling).
  state.counters["store_bytes_per_cell"] =
      static_cast<double>(store.PageItems().size() * sizeof(newprev::PageItem) +
                          store.TextItems().size() * sizeof(newprev::TextItem)) /
      cells;
  state.counters["reserved_bytes_per_cell"] =
      (VectorBytes(store.PageItems()) + static_cast<double>(store.TextItems().reserved_bytes())) /
      cells;
  state.counters["caption_bytes_per_cell"] = captions / cells;
  state.counters["peak_MB"] = PeakResidentMegabytes();
}

// The walk into the store with the platform's own Ui (a yield to the event
// loop per row, the progress window over the form), or with a Ui whose yields
// and windows cost nothing, which leaves the renderer and the store alone.
void WalkAndStore(benchmark::State& state, bool quiet_ui) {
  std::optional<platform::testing::ScopedUi> quiet;
  if (quiet_ui) quiet.emplace();
  TableForm table(static_cast<int>(state.range(0)));
  UsePdfPrinter();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    table.WalkIntoStore();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(newprev::Module().Store.PageItemCount());
  }
  state.counters["ns_per_cell"] =
      seconds * 1e9 / (table.cell_count * static_cast<double>(state.iterations()));
  ReportStore(state, table.cell_count);
  newprev::Interin::Instance().Finito();
}
void BM_WalkAndStore(benchmark::State& state) { WalkAndStore(state, false); }
void BM_WalkAndStoreQuietUi(benchmark::State& state) { WalkAndStore(state, true); }

void BM_ReplayToPdf(benchmark::State& state) {
  TableForm table(static_cast<int>(state.range(0)));
  UsePdfPrinter();
  table.WalkIntoStore();
  for (auto _ : state) {
    newprev::PrintStoredPages();
    benchmark::DoNotOptimize(newprev::Module().Store.PageCount());
  }
  ReportStore(state, table.cell_count);
  newprev::Interin::Instance().Finito();
}

void BM_WholeJob(benchmark::State& state) {
  TableForm table(static_cast<int>(state.range(0)));
  UsePdfPrinter();
  for (auto _ : state) {
    newprev::Module().Reset();
    table.pagora->LVPrint();
    benchmark::DoNotOptimize(newprev::Module().Store.PageCount());
  }
  ReportStore(state, table.cell_count);
}

// The same table drawn straight onto a QPdfWriter at 600 dpi: the grid's
// cells at the places the layout gives them, the header row again at the top
// of each page.
void BM_PlainQPdfWriter(benchmark::State& state) {
  TableForm table(static_cast<int>(state.range(0)));
  UsePdfPrinter();
  int pages = 0;
  for (auto _ : state) pages = PrintPlainTable(*table.grid, PdfPath("pagora_table_plain.pdf"));
  state.counters["pages"] = pages;
  state.counters["peak_MB"] = PeakResidentMegabytes();
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {1000, 10000, 50000}) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_WalkAndStore)->Apply(Sizes);
BENCHMARK(BM_WalkAndStoreQuietUi)->Apply(Sizes);
BENCHMARK(BM_ReplayToPdf)->Apply(Sizes)->Iterations(1);
BENCHMARK(BM_WholeJob)->Apply(Sizes)->Iterations(1);
BENCHMARK(BM_PlainQPdfWriter)->Apply(Sizes)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
