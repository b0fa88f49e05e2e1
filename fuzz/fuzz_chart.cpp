// Reads the "chart" entry of a content file, gives it to a chart control
// and draws the chart, as printing a form with a chart does.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "common.h"
#include "platform/forms/chart.h"
#include "platform/forms/chart_content.h"
#include "platform/forms/form.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pagora_fuzz::StartPlatform();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const nlohmann::json entry = nlohmann::json::parse(input, nullptr, false);
  if (entry.is_discarded()) return 0;
  platform::forms::ChartContent content;
  if (platform::forms::ReadChartContent(entry, content)) return 0;
  auto form = platform::forms::Form::Make(u"Form1");
  auto chart = form->Add<platform::forms::MSChart>(u"Chart1", {0, 0, 4500, 3000});
  (void)platform::forms::ApplyChartContent(*chart, content);
  (void)chart->Draw();
  return 0;
}
