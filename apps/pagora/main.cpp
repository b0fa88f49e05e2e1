// The pagora command: previews, prints, renders or dumps the pages of a form
// file. All of its logic is in apps/pagora/cli.

#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "apps/pagora/cli/cli.h"
#include "platform/qt/qt_platform.h"

namespace {

// Qt's own debug notes and warnings (runtime folders, painter start-up) are
// not for the command's user, who gets the command's messages instead;
// PAGORA_QT_MESSAGES=1 shows them.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  std::cerr << message.toStdString() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  // A file beyond the file-size limit is a write error the job reports, not
  // a signal that ends the process with the output half written.
  std::signal(SIGXFSZ, SIG_IGN);
  if (std::getenv("PAGORA_QT_MESSAGES") == nullptr) qInstallMessageHandler(QuietQtMessages);
  platform::qt::InstallQtPlatform();
  std::vector<std::string> args(argv + 1, argv + argc);
  pagora_cli::RunEnvironment env;
  env.err_is_terminal = isatty(STDERR_FILENO) == 1;
  return pagora_cli::RunPagora(args, std::cout, std::cerr, env);
}
