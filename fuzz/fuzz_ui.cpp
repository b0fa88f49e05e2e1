// Loads a Qt Designer form with its content file as the pagora command does.
// The input is the .ui XML, then a line "==json==", then the content file
// (none when the separator is missing).

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common.h"
#include "hosts/qwidget/ui_form.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pagora_fuzz::StartPlatform();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto [ui, json] = pagora_fuzz::SplitAt(input, "\n==json==\n");
  pagora_fuzz::ClearScratch();
  pagora_fuzz::WriteScratch("form.ui", ui);
  if (!json.empty()) pagora_fuzz::WriteScratch("form.ui.json", json);
  const QString path =
      QString::fromStdU16String((pagora_fuzz::ScratchFolder() / "form.ui").u16string());
  QString error;
  std::vector<std::string> warnings;
  auto form = hosts::qwidget::LoadUiForm(path, &error, &warnings);
  return 0;
}
