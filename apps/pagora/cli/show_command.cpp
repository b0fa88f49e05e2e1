#include "apps/pagora/cli/show_command.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "apps/pagora/cli/cli.h"
#include "apps/pagora/cli/live_form.h"
#include "apps/pagora/cli/show_window.h"

namespace pagora_cli {

int RunShow(const std::filesystem::path& form_path,
            const std::optional<std::filesystem::path>& pdf_file,
            const std::optional<std::string>& screenshot, const DocumentLog& log,
            std::ostream& err) {
  std::unique_ptr<LiveForm> live = OpenLiveForm(form_path, err);
  if (!live) return kExitUsage;
  {
    ShowWindow window(*live);
    window.set_log(&log);
    window.show();
    bool grab_failed = false;
    if (screenshot) {
      // Once the window is drawn (the window system has shown it and its
      // first paint has run), its picture is taken and it closes.
      QTimer::singleShot(500, &window, [&] {
        const QString file = QString::fromStdString(*screenshot);
        if (!window.grab().save(file, "PNG")) {
          err << "pagora: cannot write " << *screenshot << '\n';
          grab_failed = true;
        }
        window.close();
      });
    }
    while (window.isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (grab_failed) return kExitJobFailed;
  }
  if (log.killed > 0 || log.end_failed > 0) return kExitJobFailed;
  if (log.ended > 0 && pdf_file) err << "pagora: printed to " << pdf_file->string() << '\n';
  return kExitOk;
}

}  // namespace pagora_cli
