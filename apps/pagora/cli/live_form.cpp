#include "apps/pagora/cli/live_form.h"

#include "NewPrev/preview/preview_state.h"
#include "NewPrev/state.h"
#include "apps/pagora/cli/resize_component.h"
#include "platform/host/property_bag.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"
#include "platform/pdf/pdf_fonts.h"

namespace pagora_cli {

namespace {

const platform::forms::LoadedComponent* Block(const platform::forms::LoadedForm& loaded,
                                              std::u16string_view type_name) {
  for (const auto& c : loaded.components) {
    if (platform::EqualsNoCase(c.type_name, type_name)) return &c;
  }
  return nullptr;
}

}  // namespace

LiveForm::~LiveForm() {
  if (pagora) pagora->CloseJobWindows();
  pagora.reset();
  pagora_site.reset();
  fitora.reset();
  fitora_site.reset();
  host.reset();
  built = {};
  newprev::Module().Reset();
  newprev::PreviewState().Reset();
}

void WarnMissingSymbolFaces(const platform::forms::LoadedForm& loaded, std::ostream& err) {
  for (const std::u16string& face : loaded.symbol_faces) {
    if (platform::pdf::FaceInstalled(platform::ToUtf8(face))) continue;
    err << "pagora: warning: the symbol font \"" << platform::ToUtf8(face)
        << "\" is not installed: the texts set in it do not print as the form shows them\n";
  }
}

std::unique_ptr<LiveForm> OpenLiveForm(const std::filesystem::path& path, std::ostream& err) {
  platform::forms::FormLoadOptions load_options;
  load_options.component_classes = {u"Pagora", u"Fitora"};
  auto loaded = platform::forms::LoadFormFile(path.u16string(), load_options);
  if (!loaded) {
    err << "pagora: " << loaded.error().Describe() << '\n';
    return nullptr;
  }
  for (const auto& w : loaded->warnings) err << "pagora: warning: " << w.Describe() << '\n';
  WarnMissingSymbolFaces(*loaded, err);
  if (loaded->content) {
    for (const auto& w : loaded->content->warnings) {
      err << "pagora: warning: " << w.Describe() << '\n';
    }
  }
  auto live = std::make_unique<LiveForm>();
  live->loaded = std::move(*loaded);
  live->built = hosts::qwidget::BuildWidgetForm(live->loaded);
  live->form = live->built.form.get();
  for (const auto& p : live->built.placeholders) {
    err << "pagora: warning: " << platform::ToUtf8(p.name) << ": a "
        << platform::ToUtf8(p.type_name) << " has no Qt widget; it shows as a placeholder\n";
  }
  live->host = hosts::qwidget::WidgetForm::Wrap(live->form);

  // The print component, with the settings the form file saved for it; a
  // form without one gets one that prints all of it.
  live->pagora = newprev::Pagora::Make(nullptr);
  const auto* block = Block(live->loaded, u"Pagora");
  live->pagora_site =
      hosts::qwidget::WidgetSite::Place(live->host, live->pagora, block ? block->name : u"Pagora1");
  live->pagora->SetSite(live->pagora_site.get());
  if (block) {
    live->pagora->ReadProperties(*block->bag);
  } else {
    live->pagora->InitProperties();
    live->pagora->SetToPage(0);
  }

  // The resize component: the form's own with its saved design screen, or
  // a new one whose design screen is this one.
  live->fitora = ajustor::Fitora::Make();
  const auto* resize_block = Block(live->loaded, u"Fitora");
  live->own_fitora = resize_block != nullptr;
  live->fitora_site = hosts::qwidget::WidgetSite::Place(
      live->host, live->fitora, resize_block ? resize_block->name : u"Fitora1");
  live->fitora->OnSite(live->fitora_site.get());
  if (resize_block) {
    live->fitora->ReadProperties(*resize_block->bag);
  } else {
    platform::IgnoreError(live->fitora->InitProperties());
    platform::MemoryPropertyBag bag;
    live->fitora->WriteProperties(bag);
    live->fitora->ReadProperties(bag);
  }
  return live;
}

void StartLiveResize(LiveForm& live) {
  if (!live.form || !live.fitora) return;
  live.host->Refresh();
  // Painted as on the screen it was designed for: the window shows the form
  // at its designed size, and Zoom scales that layout.
  const ScreenSize design{live.fitora->SetScale(), live.fitora->HScale()};
  if (design.width <= 0 || design.height <= 0) {
    live.fitora->OnPaint();
    return;
  }
  ScreenSizeUi sized(platform::CurrentUi(), design);
  platform::Ui* previous = platform::SetUi(&sized);
  live.fitora->OnPaint();
  platform::SetUi(previous);
}

}  // namespace pagora_cli
