// A whole direct print job on large forms: the walk, the text renderer, the
// page flow and the printer replay onto a test printer. Reports the pages
// made and the peak resident memory of the process.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "NewPrev/control/pagora.h"
#include "NewPrev/state.h"
#include "platform/forms/component_site.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/host/text.h"
#include "platform/testing/scripted_ui.h"
#include "platform/testing/test_printer.h"

namespace {

using platform::forms::Form;
using platform::forms::Label;
using platform::forms::TextBox;

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// `labels` labels in two columns, 300 twips apart, and one multi-line text
// box of `lines` lines below them.
struct LargeForm {
  LargeForm(int labels, int lines) {
    form = Form::Make(u"Large");
    for (int i = 0; i < labels; ++i) {
      auto label = form->Add<Label>(u"L" + platform::FormatNumber(i),
                                    {300 + (i % 2) * 4000, 300 + (i / 2) * 300, 3500, 285});
      label->set_caption(u"Label number " + platform::FormatNumber(i));
    }
    if (lines > 0) {
      auto text = form->Add<TextBox>(u"Notes", {300, 600 + (labels / 2) * 300, 8000, 3000});
      text->set_multi_line(true);
      std::u16string body;
      for (int i = 0; i < lines; ++i) body += u"Line " + platform::FormatNumber(i) + u"\r\n";
      text->set_text(body);
    }
    pagora = newprev::Pagora::Make(nullptr);
    site = form->AddComponent(pagora, u"Pagora1", {-2000, -2000, 721, 375});
    pagora->SetSite(site.get());
  }
  std::shared_ptr<Form> form;
  std::shared_ptr<newprev::Pagora> pagora;
  std::shared_ptr<platform::forms::ComponentSite> site;
};

void BM_DirectJob(benchmark::State& state) {
  platform::testing::ScopedUi ui;
  LargeForm large(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int pages = 0;
  for (auto _ : state) {
    platform::testing::ScopedPrinters printers;
    large.pagora->LVPrint();
    pages = newprev::Module().Store.PageCount();
    benchmark::DoNotOptimize(pages);
  }
  state.counters["pages"] = pages;
  state.counters["items"] = newprev::Module().Store.PageItemCount();
  state.counters["peak_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_DirectJob)
    ->Args({200, 0})
    ->Args({2000, 0})
    ->Args({200, 5000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
