#include "apps/pagora/cli/designer_components.h"

#include "apps/pagora/cli/pagora_block.h"
#include "platform/host/text.h"

namespace pagora_cli {

QString ComponentBlockText(const platform::forms::LoadedComponent& component) {
  const BlockText block =
      WriteComponentBlock(component.library.empty() ? u"ENPagora5" : component.library,
                          component.type_name, component.name, component.extender.get(),
                          *component.bag, 1);
  if (!block.ok()) return {};
  return QString::fromStdU16String(block.text);
}

std::optional<platform::forms::LoadedComponent> KeptPagoraBlock(const QWidget* form,
                                                                QString* error) {
  const QString text = form->property(kPagoraComponentProperty).toString();
  if (text.isEmpty()) return std::nullopt;
  // The block is read as the only control of a form of its own.
  const std::string bytes = "VERSION 5.00\r\nBegin VB.Form Carrier\r\n" + text.toStdString() +
                            "End\r\n";
  platform::forms::FormLoadOptions options;
  options.component_classes = {u"Pagora"};
  options.apply_content_file = false;
  options.code_page = "UTF-8";
  auto loaded = platform::forms::LoadForm(bytes, u".", u"pagoraComponent", options);
  if (!loaded || loaded->components.empty()) {
    if (error) {
      *error = QStringLiteral("the kept Pagora settings cannot be read: ") +
               (loaded ? QStringLiteral("no Pagora block")
                       : QString::fromStdString(loaded.error().Describe()));
    }
    return std::nullopt;
  }
  return std::move(loaded->components.front());
}

}  // namespace pagora_cli
