#include "apps/pagora/cli/show_command.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "apps/pagora/cli/cli.h"
#include "apps/pagora/cli/live_form.h"
#include "apps/pagora/cli/show_window.h"

namespace pagora_cli {

int RunShow(const std::filesystem::path& form_path,
            const std::optional<std::filesystem::path>& pdf_file, const DocumentLog& log,
            std::ostream& err) {
  std::unique_ptr<LiveForm> live = OpenLiveForm(form_path, err);
  if (!live) return kExitUsage;
  {
    ShowWindow window(*live);
    window.set_log(&log);
    window.show();
    while (window.isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  if (log.killed > 0 || log.end_failed > 0) return kExitJobFailed;
  if (log.ended > 0 && pdf_file) err << "pagora: printed to " << pdf_file->string() << '\n';
  return kExitOk;
}

}  // namespace pagora_cli
