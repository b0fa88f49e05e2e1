#include "common.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/qt/application.h"
#include "platform/qt/qt_platform.h"

namespace pagora_fuzz {

namespace fs = std::filesystem;

void StartPlatform() {
  static const bool started = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::qt::EnsureApplication();
    platform::qt::InstallQtPlatform();
    return true;
  }();
  (void)started;
}

const fs::path& ScratchFolder() {
  static const fs::path folder = [] {
    fs::path p = fs::temp_directory_path() / ("pagora_fuzz_" + std::to_string(getpid()));
    fs::create_directories(p);
    return p;
  }();
  return folder;
}

void ClearScratch() {
  for (const auto& entry : fs::directory_iterator(ScratchFolder())) fs::remove_all(entry.path());
}

void WriteScratch(const std::string& name, std::string_view bytes) {
  std::ofstream out(ScratchFolder() / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::pair<std::string_view, std::string_view> SplitAt(std::string_view data,
                                                      std::string_view separator) {
  const size_t at = data.find(separator);
  if (at == std::string_view::npos) return {data, {}};
  return {data.substr(0, at), data.substr(at + separator.size())};
}

}  // namespace pagora_fuzz
