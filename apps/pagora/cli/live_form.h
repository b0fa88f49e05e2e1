#pragma once
// A form file brought to life as Qt widgets: the form is loaded, built into
// a widget window (hosts/qwidget/form_builder.h), and its Pagora and Fitora
// components are placed on that window through the QWidget host, with the
// settings the form file saved for them. What they print and resize is the
// live window.

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "Ajustor/control/fitora.h"
#include "NewPrev/control/pagora.h"
#include "hosts/qwidget/form_builder.h"
#include "hosts/qwidget/widget_host.h"
#include "hosts/qwidget/widget_site.h"
#include "platform/forms/frm_loader.h"

namespace pagora_cli {

struct LiveForm {
  platform::forms::LoadedForm loaded;
  // The built window; `form` follows it when a main window takes it over.
  hosts::qwidget::BuiltForm built;
  QPointer<QWidget> form;
  std::shared_ptr<hosts::qwidget::WidgetForm> host;
  std::shared_ptr<newprev::Pagora> pagora;
  std::shared_ptr<hosts::qwidget::WidgetSite> pagora_site;
  // The form's Fitora, or a new one on a form without.
  std::shared_ptr<ajustor::Fitora> fitora;
  std::shared_ptr<hosts::qwidget::WidgetSite> fitora_site;
  // Whether the form file has a Fitora of its own.
  bool own_fitora = false;

  LiveForm() = default;
  LiveForm(const LiveForm&) = delete;
  LiveForm& operator=(const LiveForm&) = delete;
  // The components go first, and the job's windows and pages with them.
  ~LiveForm();
};

// Loads the form file at `path` and builds its live window (not shown).
// Null, with the reason on `err`, for a form that cannot be loaded; load
// warnings and the controls shown as placeholders go to `err` too.
// Warns once for each symbol face the form's texts use that is not
// installed: their glyph codes print in another face.
void WarnMissingSymbolFaces(const platform::forms::LoadedForm& loaded, std::ostream& err);

std::unique_ptr<LiveForm> OpenLiveForm(const std::filesystem::path& path, std::ostream& err);

// The Fitora's first paint: the form as designed becomes the layout that
// Zoom scales (the window keeps its designed size, whatever the screen).
void StartLiveResize(LiveForm& live);

}  // namespace pagora_cli
