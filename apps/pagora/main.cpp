// The pagora command: previews, prints, renders or dumps the pages of a form
// file. All of its logic is in apps/pagora/cli.

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "apps/pagora/cli/cli.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  pagora_cli::RunEnvironment env;
  env.err_is_terminal = isatty(STDERR_FILENO) == 1;
  return pagora_cli::RunPagora(args, std::cout, std::cerr, env);
}
