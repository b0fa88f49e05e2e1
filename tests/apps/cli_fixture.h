#pragma once
// Runs the pagora command in the test process and keeps what it wrote.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/pagora/cli/cli.h"

namespace pagora_cli::testing {

struct CommandRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline CommandRun RunCommand(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CommandRun r;
  r.status = RunPagora(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

inline std::string Example(const std::string& name) {
  return std::string(PAGORA_SOURCE_DIR) + "/examples/" + name;
}

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pagora-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The standard output of a shell command; empty when it cannot run.
inline std::string Capture(const std::string& command) {
  std::string text;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe.get())) > 0) text.append(buf, n);
  return text;
}

inline bool HaveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace pagora_cli::testing
