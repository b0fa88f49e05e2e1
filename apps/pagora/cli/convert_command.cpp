#include "apps/pagora/cli/convert_command.h"

#include <filesystem>

#include "apps/pagora/cli/cli.h"
#include "apps/pagora/cli/designer_components.h"
#include "apps/pagora/cli/live_form.h"
#include "platform/host/text.h"
#include "hosts/qwidget/ui_writer.h"

namespace pagora_cli {

int RunConvert(const Options& o, std::ostream& out, std::ostream& err) {
  const std::filesystem::path form_path(o.form);
  std::string ext = form_path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".ui") {
    err << "pagora: " << o.form << " is a Designer form already; convert reads form files (.frm)\n";
    return kExitUsage;
  }
  std::unique_ptr<LiveForm> live = OpenLiveForm(form_path, err);
  if (!live) return kExitUsage;
  // The print component's saved settings go along in the Designer file.
  for (const auto& c : live->loaded.components) {
    if (!platform::EqualsNoCase(c.type_name, u"Pagora")) continue;
    const QString block = ComponentBlockText(c);
    if (block.isEmpty()) {
      err << "pagora: warning: the settings of " << platform::ToUtf8(c.name)
          << " cannot be kept in the Designer file; it prints with the default settings\n";
    } else {
      live->form->setProperty(kPagoraComponentProperty, block);
    }
    break;
  }
  QString error;
  const QString ui_path = QString::fromStdString(*o.ui_file);
  if (!hosts::qwidget::WriteUiForm(live->form, live->built.menu_bar.get(), ui_path, &error)) {
    err << "pagora: " << error.toStdString() << '\n';
    return kExitJobFailed;
  }
  out << *o.ui_file << '\n' << *o.ui_file << ".json\n";
  return kExitOk;
}

}  // namespace pagora_cli
