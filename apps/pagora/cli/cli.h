#pragma once
// The `pagora` command: loads a form file into the in-memory host, puts the
// form's Pagora component (or a default one) to work on it, and previews,
// prints, renders or dumps the pages. See UsageText() in options.h.

#include <ostream>
#include <string>
#include <vector>

namespace pagora_cli {

// What the command needs to know about the process it runs in.
struct RunEnvironment {
  // Standard error is a terminal: a job of more than one page shows a
  // one-line progress display there.
  bool err_is_terminal = false;
};

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitJobFailed = 1;  // cancelled, stopped or failed; or no display
inline constexpr int kExitUsage = 2;      // bad usage or a form file that cannot be read

// Runs the command with the arguments after the program name. `out` gets
// the output (the dump, the rendered files, the printer list, the help),
// `err` the progress, warnings, the component's messages where no display
// exists, and errors. Returns the exit status.
int RunPagora(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const RunEnvironment& env = {});

}  // namespace pagora_cli
