#include "apps/pagora/cli/cli.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QWidget>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <type_traits>

#include "NewPrev/control/pagora.h"
#include "NewPrev/control/pagora_settings.h"
#include "NewPrev/job/content_width.h"
#include "NewPrev/preview/preview_state.h"
#include "NewPrev/preview/prview.h"
#include "NewPrev/state.h"
#include "apps/pagora/cli/job_watch.h"
#include "apps/pagora/cli/convert_command.h"
#include "apps/pagora/cli/designer_components.h"
#include "apps/pagora/cli/job_warnings.h"
#include "apps/pagora/cli/layout_command.h"
#include "apps/pagora/cli/live_form.h"
#include "apps/pagora/cli/options.h"
#include "apps/pagora/cli/page_render.h"
#include "apps/pagora/cli/resize_component.h"
#include "apps/pagora/cli/show_command.h"
#include "apps/pagora/cli/store_json.h"
#include "hosts/qwidget/ui_form.h"
#include "hosts/qwidget/widget_host.h"
#include "hosts/qwidget/widget_site.h"
#include "pagora/version.h"
#include "platform/forms/component_site.h"
#include "platform/forms/form.h"
#include "platform/forms/frm_loader.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"
#include "platform/pdf/pdf_printer.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_printers.h"

namespace pagora_cli {

namespace {

namespace fs = std::filesystem;
using platform::Variant;

std::u16string U16(const std::string& s) { return platform::FromUtf8(s); }
std::string U8(std::u16string_view s) { return platform::ToUtf8(s); }

// The settings --set assigns, as the print control's property table lists
// them (all but TitlesFont, which takes a font object).
std::string SettingNames() {
  std::string names;
  newprev::settings::ForEach([&names](const auto& row) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(row)>, newprev::settings::Face>) {
      if (row.which == newprev::settings::FaceProperty::TitlesFont) return;
    }
    if (!names.empty()) names += ", ";
    names += U8(row.name);
  });
  return names;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

// Installs the command's Ui, printers and (without a display) print dialog
// for the run, and puts back what was there before.
class Installed {
 public:
  Installed(CommandUi& ui, WatchedPrinters& printers, platform::PrintDialog* dialog)
      : previous_ui_(platform::SetUi(&ui)), previous_printers_(platform::SetPrinters(&printers)) {
    if (dialog) previous_dialog_ = platform::SetPrintDialog(dialog);
    has_dialog_ = dialog != nullptr;
  }
  ~Installed() {
    if (has_dialog_) platform::SetPrintDialog(previous_dialog_);
    platform::SetPrinters(previous_printers_);
    platform::SetUi(previous_ui_);
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

 private:
  platform::Ui* previous_ui_;
  platform::PrinterSystem* previous_printers_;
  platform::PrintDialog* previous_dialog_ = nullptr;
  bool has_dialog_ = false;
};

// The printer settings a run may change, put back at its end: the printers
// live as long as the process, and a later run starts from the same ones.
class PrinterSettingsGuard {
 public:
  explicit PrinterSettingsGuard(platform::PrinterDevice* printer) : printer_(printer) {
    if (!printer_) return;
    paper_ = printer_->PaperSize();
    quality_ = printer_->PrintQuality();
    orientation_ = printer_->Orientation();
    output_file_ = printer_->OutputFile();
  }
  ~PrinterSettingsGuard() {
    if (!printer_) return;
    if (paper_.ok()) platform::IgnoreError(printer_->SetPaperSize(*paper_));
    if (quality_.ok()) platform::IgnoreError(printer_->SetPrintQuality(*quality_));
    if (orientation_.ok()) platform::IgnoreError(printer_->SetOrientation(*orientation_));
    if (!output_file_.empty()) platform::IgnoreError(printer_->SetOutputFile(output_file_));
  }
  PrinterSettingsGuard(const PrinterSettingsGuard&) = delete;
  PrinterSettingsGuard& operator=(const PrinterSettingsGuard&) = delete;

 private:
  platform::PrinterDevice* printer_;
  platform::Result<int16_t> paper_{int16_t{0}};
  platform::Result<int16_t> quality_{int16_t{0}};
  platform::Result<int16_t> orientation_{int16_t{0}};
  std::u16string output_file_;
};

// The loaded form with its print component on it. The component goes before
// the form, and the job's windows and pages with it.
struct FormAtWork {
  std::shared_ptr<platform::forms::Form> form;
  std::shared_ptr<newprev::Pagora> pagora;
  std::shared_ptr<platform::forms::ComponentSite> site;
  // The form file's resize component, when it has one.
  ResizeAtWork resize;
  // A Designer form: its widgets, and the host objects that stand for them.
  std::unique_ptr<QWidget> ui_form;
  std::shared_ptr<hosts::qwidget::WidgetForm> widget_form;
  std::shared_ptr<hosts::qwidget::WidgetSite> widget_site;
  // A form file printed from the live window built from it.
  std::unique_ptr<LiveForm> live;

  ~FormAtWork() {
    if (pagora) pagora->CloseJobWindows();
    pagora.reset();
    site.reset();
    resize = {};
    form.reset();
    widget_site.reset();
    widget_form.reset();
    ui_form.reset();
    live.reset();
    newprev::Module().Reset();
    newprev::PreviewState().Reset();
  }
};

// A name for the default component that no control of the form has.
std::u16string FreeComponentName(const platform::forms::Form& form) {
  for (int n = 1;; ++n) {
    std::u16string name = u"Pagora" + U16(std::to_string(n));
    if (!form.Find(name)) return name;
  }
}

// Puts the form's first Pagora block on the form with its saved settings, as
// the container does when it loads the form; without one, a new Pagora with
// the default settings goes outside the form's visible area.
void PlaceComponent(FormAtWork& w, const platform::forms::LoadedForm& loaded) {
  const platform::forms::LoadedComponent* block = nullptr;
  for (const auto& c : loaded.components) {
    if (EqualsNoCase(c.type_name, u"Pagora")) {
      block = &c;
      break;
    }
  }
  w.pagora = newprev::Pagora::Make(nullptr);
  if (block) {
    w.site = w.form->AddComponent(w.pagora, block->name, block->rect);
    w.pagora->SetSite(w.site.get());
    w.pagora->ReadProperties(*block->bag);
  } else {
    // The face's usual size, just left of and above the client area.
    const platform::forms::Rect outside{-841, -495, 721, 375};
    w.site = w.form->AddComponent(w.pagora, FreeComponentName(*w.form), outside);
    w.pagora->SetSite(w.site.get());
    w.pagora->InitProperties();
    // No one chose a last page for this form: all of it is printed.
    w.pagora->SetToPage(0);
  }
}

// Loads a form file of the classic designer with its print component.
bool OpenFormFile(FormAtWork& work, const fs::path& form_path, const std::string& code_page,
                  std::ostream& err) {
  platform::forms::FormLoadOptions load_options;
  load_options.code_page = code_page;
  load_options.component_classes = {u"Pagora", u"Fitora"};
  auto loaded = platform::forms::LoadFormFile(form_path.u16string(), load_options);
  if (!loaded) {
    err << "pagora: " << loaded.error().Describe() << '\n';
    return false;
  }
  for (const auto& w : loaded->warnings) err << "pagora: warning: " << w.Describe() << '\n';
  WarnMissingSymbolFaces(*loaded, err);
  if (code_page.empty() && loaded->document.invalid_bytes > 0) {
    err << "pagora: the code page " << loaded->document.code_page
        << " was guessed from the form's fonts; --codepage N reads the form in code page N\n";
  }
  if (loaded->content) {
    for (const auto& w : loaded->content->warnings) {
      err << "pagora: warning: " << w.Describe() << '\n';
    }
  }
  work.form = loaded->form;
  PlaceComponent(work, *loaded);
  work.resize = PlaceResizeComponent(*work.form, *loaded, err);
  return true;
}

bool IsDesignerForm(const fs::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".ui";
}

// Loads a Qt Designer form as a live widget form, with a print component of
// the default settings that prints all of it.
bool OpenDesignerForm(FormAtWork& work, const fs::path& form_path, std::ostream& err) {
  QString error;
  std::vector<std::string> warnings;
  work.ui_form =
      hosts::qwidget::LoadUiForm(QString::fromStdString(form_path.string()), &error, &warnings);
  if (!work.ui_form) {
    err << "pagora: " << error.toStdString() << '\n';
    return false;
  }
  for (const std::string& w : warnings) err << "pagora: warning: " << w << '\n';
  // A main window's form is its central widget: the controls' places are
  // relative to it, below the menu bar.
  QWidget* form = work.ui_form.get();
  if (auto* main = qobject_cast<QMainWindow*>(form); main && main->centralWidget()) {
    form = main->centralWidget();
  }
  work.widget_form = hosts::qwidget::WidgetForm::Wrap(form);
  // A converted form keeps its print component's settings; any other gets a
  // component of the default settings that prints all of it.
  QString kept_error;
  std::optional<platform::forms::LoadedComponent> kept = KeptPagoraBlock(form, &kept_error);
  if (!kept && form != work.ui_form.get()) kept = KeptPagoraBlock(work.ui_form.get(), &kept_error);
  if (!kept_error.isEmpty()) err << "pagora: warning: " << kept_error.toStdString() << '\n';
  work.pagora = newprev::Pagora::Make(nullptr);
  work.widget_site = hosts::qwidget::WidgetSite::Place(work.widget_form, work.pagora,
                                                       kept ? kept->name : u"Pagora1");
  work.pagora->SetSite(work.widget_site.get());
  if (kept) {
    work.pagora->ReadProperties(*kept->bag);
  } else {
    work.pagora->InitProperties();
    work.pagora->SetToPage(0);
  }
  return true;
}

// The page count of the job just run, before the pages are let go.
int32_t StoredPages() { return newprev::Module().Store.PageCount(); }

std::string Pages(int32_t n) { return std::to_string(n) + (n == 1 ? " page" : " pages"); }

// Whether the setting now holds what was asked, compared in the type the
// setting keeps: a value the component ignores leaves the old one.
bool Holds(const Variant& stored, const Variant& requested) {
  switch (stored.type()) {
    case platform::VarType::Boolean: {
      auto r = requested.ToBoolean();
      return r.ok() && Variant(*r) == stored;
    }
    case platform::VarType::Integer: {
      auto r = requested.ToInteger();
      return r.ok() && Variant(*r) == stored;
    }
    case platform::VarType::Long: {
      auto r = requested.ToLong();
      return r.ok() && Variant(*r) == stored;
    }
    case platform::VarType::Single: {
      auto r = requested.ToSingle();
      return r.ok() && Variant(*r) == stored;
    }
    case platform::VarType::Double: {
      auto r = requested.ToDouble();
      return r.ok() && Variant(*r) == stored;
    }
    case platform::VarType::String: {
      auto r = requested.ToString();
      return r.ok() && Variant(*r) == stored;
    }
    default:
      return true;  // nothing to compare with (an object, an empty value)
  }
}

int Fail(std::ostream& err, int status, const std::string& message) {
  err << "pagora: " << message << '\n';
  return status;
}

}  // namespace

int RunPagora(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const RunEnvironment& env) {
  const ParsedArgs parsed = ParseArgs(args);
  if (!parsed.ok()) {
    err << "pagora: " << parsed.error << "\nTry 'pagora --help'.\n";
    return kExitUsage;
  }
  const Options& o = parsed.options;
  if (o.help) {
    out << UsageText();
    return kExitOk;
  }
  if (o.version) {
    out << "pagora " << PAGORA_VERSION_STRING << '\n';
    return kExitOk;
  }

  // Commands whose results are files or text need no window: they run
  // off-screen even where a display exists, unless told otherwise.
  // The layout command reads the real screen where there is a display.
  const bool display_there = std::getenv("DISPLAY") != nullptr ||
                             std::getenv("WAYLAND_DISPLAY") != nullptr;
  if ((o.command == Command::kDump || o.command == Command::kRender ||
       (o.command == Command::kLayout && !display_there) || o.command == Command::kConvert) &&
      QCoreApplication::instance() == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  const bool display = platform::qt::EnsureApplication();

  platform::qt::SetPdfEngine(o.pdf_engine == "qt" ? platform::qt::PdfEngine::kQt
                                                  : platform::qt::PdfEngine::kPagora);
  Progress progress(err, env.err_is_terminal);
  CommandUi ui(platform::CurrentUi(), err, progress);
  WatchedPrinters printers(platform::CurrentPrinters(), progress);
  UnattendedPrintDialog unattended(err);
  Installed installed(ui, printers, display ? nullptr : &unattended);
  newprev::Module().Reset();
  newprev::PreviewState().Reset();

  if (o.list_printers) {
    for (const std::u16string& name : printers.InstalledPrinters()) out << U8(name) << '\n';
    return kExitOk;
  }
  if (o.command == Command::kLayout) return RunLayout(o, out, err);
  if (o.command == Command::kConvert) return RunConvert(o, out, err);

  // The printer: the named one, or the PDF printer for a file.
  if (o.printer) {
    if (platform::Status s = printers.Select(U16(*o.printer)); !s) {
      return Fail(err, kExitUsage,
                  U8(s.error().message) + " (see pagora --printers for the installed ones)");
    }
  } else if (o.pdf || o.command == Command::kPrint || o.command == Command::kPreview ||
             o.command == Command::kShow) {
    if (platform::Status s = printers.Select(platform::qt::kPdfPrinterName); !s) {
      return Fail(err, kExitJobFailed,
                  "the PDF printer is not available: " + U8(s.error().message));
    }
  }
  platform::PrinterDevice* printer = printers.Current();
  PrinterSettingsGuard printer_guard(printer);
  if (printer == nullptr) return Fail(err, kExitJobFailed, "no printer is installed");

  std::optional<fs::path> pdf_file;
  const fs::path form_path(o.form);
  if (EqualsNoCase(printer->DeviceName(), platform::qt::kPdfPrinterName) &&
      (o.command == Command::kPrint || o.command == Command::kPreview ||
       o.command == Command::kShow)) {
    std::error_code ec;
    pdf_file = o.pdf ? fs::path(*o.pdf) : fs::path(form_path.stem().string() + ".pdf");
    const fs::path absolute = fs::absolute(*pdf_file, ec);
    if (ec || !fs::is_directory(absolute.parent_path())) {
      return Fail(err, kExitUsage, "cannot write " + pdf_file->string() + ": no such folder");
    }
    if (platform::Status s = printer->SetOutputFile(absolute.u16string()); !s) {
      return Fail(err, kExitUsage,
                  "cannot print to " + pdf_file->string() + ": " + U8(s.error().message));
    }
  }
  if (o.paper) {
    if (platform::Status s = printer->SetPaperSize(static_cast<int16_t>(PaperNumber(*o.paper)));
        !s) {
      return Fail(err, kExitUsage,
                  "the printer " + U8(printer->DeviceName()) + " does not take paper " + *o.paper +
                      ": " + U8(s.error().message));
    }
  }
  if (o.dpi) {
    if (platform::Status s = printer->SetPrintQuality(static_cast<int16_t>(*o.dpi)); !s) {
      return Fail(err, kExitUsage,
                  "the printer " + U8(printer->DeviceName()) + " does not print at " +
                      std::to_string(*o.dpi) + " dpi: " + U8(s.error().message));
    }
  }

  if (o.command == Command::kShow) {
    if (!display) {
      return Fail(err, kExitJobFailed,
                  "show needs a display, and none was found (DISPLAY and WAYLAND_DISPLAY are "
                  "not set)");
    }
    return RunShow(form_path, pdf_file, o.screenshot, printers.log(), err);
  }

  // The form.
  FormAtWork work;
  if (o.live && IsDesignerForm(form_path)) {
    return Fail(err, kExitUsage, "--live builds the window of a form file (.frm); a Designer "
                                 "form is printed from its widgets already");
  }
  if (o.live) {
    work.live = OpenLiveForm(form_path, err);
    if (!work.live) return kExitUsage;
    work.pagora = work.live->pagora;
  } else if (!(IsDesignerForm(form_path) ? OpenDesignerForm(work, form_path, err)
                                         : OpenFormFile(work, form_path, o.code_page, err))) {
    return kExitUsage;
  }
  // On a screen of its own the form's resize component adapts the form as at
  // its first paint there, and the job prints what that shows.
  if (o.screen) StartResizeComponent(work.resize, o.screen);
  newprev::Pagora& pagora = *work.pagora;
  // The PDF's title: the form's caption (a Designer form's window title),
  // else the form file's name, as FormPrinter titles it.
  std::u16string title = work.form      ? work.form->caption()
                         : work.live    ? work.live->loaded.form->caption()
                         : work.ui_form ? work.ui_form->windowTitle().toStdU16String()
                                        : std::u16string();
  if (title.empty()) title = form_path.stem().u16string();
  platform::pdf::SetDocumentTitle(title);

  // Settings, through the component's own assignment so that its checks and
  // messages apply.
  if (o.landscape) {
    if (platform::Status s = pagora.Let(u"Orientation", Variant(int16_t{1})); !s) {
      return Fail(err, kExitUsage, "--landscape: " + U8(s.error().message));
    }
  }
  for (const auto& [name, value] : o.settings) {
    std::string option = "--set ";
    option.append(name).append("=").append(value);
    const int32_t messages_before = ui.messages();
    const Variant requested(U16(value));
    platform::Status s = pagora.Let(U16(name), requested);
    if (s.ok()) {
      // The component refused it with its own message, already shown.
      if (ui.messages() > messages_before) return kExitUsage;
      auto stored = pagora.Get(U16(name));
      if (stored.ok() && !Holds(*stored, requested)) {
        const auto kept = stored->ToString();
        option.append(": the value was not applied (")
            .append(name)
            .append(" keeps ")
            .append(kept.ok() ? U8(*kept) : std::string("its value"))
            .append(")");
        return Fail(err, kExitUsage, option);
      }
      continue;
    }
    if (s.number() == platform::kErrMemberNotFound) {
      return Fail(err, kExitUsage,
                  "Pagora has no setting " + name + " (its settings: " + SettingNames() + ")");
    }
    return Fail(err, kExitUsage, option + ": " + U8(s.error().message));
  }

  WarnAboutSettings(err, pagora);

  // Content wider than the paper: the Zoom at which it fits, measured by a
  // walk that prints nothing.
  if (o.fit_width) {
    const newprev::ContentWidth width = newprev::MeasureContentWidth(pagora);
    if (width.FittingZoom < pagora.Zoom()) {
      if (platform::Status s = pagora.Let(u"Zoom", Variant(width.FittingZoom)); !s) {
        return Fail(err, kExitJobFailed, "--fit-width: " + U8(s.error().message));
      }
    }
  }

  switch (o.command) {
    case Command::kPrint: {
      pagora.LVPrint();
      const DocumentLog& log = printers.log();
      const int32_t pages = StoredPages();
      progress.Clear();
      WarnIfCut(err, pagora);
      WarnIfTooWide(err, pagora);
      WarnIfCaptionsCut(err);
      WarnIfOffPaper(err);
      WarnIfUnprinted(err);
      const bool skipped = WarnIfSkipped(err);
      if (log.ended == 0 || log.killed > 0 || log.end_failed > 0 || log.open) {
        if (ui.messages() == 0)
          err << "pagora: the job was cancelled or stopped; nothing printed\n";
        return kExitJobFailed;
      }
      if (pdf_file) {
        err << "pagora: printed " << Pages(pages) << " to " << pdf_file->string() << '\n';
      } else {
        err << "pagora: printed " << Pages(pages) << " on " << U8(printer->DeviceName()) << '\n';
      }
      return skipped ? kExitJobFailed : kExitOk;
    }

    case Command::kDump:
    case Command::kRender: {
      const bool shown = pagora.Preview();
      progress.Clear();
      WarnIfCut(err, pagora);
      WarnIfTooWide(err, pagora);
      WarnIfCaptionsCut(err);
      WarnIfOffPaper(err);
      WarnIfUnprinted(err);
      const bool skipped = WarnIfSkipped(err);
      if (!shown || StoredPages() == 0) {
        if (ui.messages() == 0) err << "pagora: the job was cancelled or stopped; no pages\n";
        return kExitJobFailed;
      }
      if (o.command == Command::kDump) {
        out << StoreToJson(newprev::Module())
                   .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
            << '\n';
        return skipped ? kExitJobFailed : kExitOk;
      }
      const RenderResult r = RenderPages(newprev::Module(), fs::path(*o.png_dir),
                                         form_path.stem().string(), o.zoom, &progress);
      if (!r.ok()) return Fail(err, kExitJobFailed, r.error);
      for (const fs::path& f : r.files) out << f.string() << '\n';
      return skipped ? kExitJobFailed : kExitOk;
    }

    case Command::kPreview: {
      if (!display) {
        return Fail(err, kExitJobFailed,
                    "preview needs a display, and none was found (DISPLAY and WAYLAND_DISPLAY "
                    "are not set); 'pagora render FORM --png DIR' writes the preview's pages "
                    "as pictures");
      }
      if (!pagora.Preview()) {
        progress.Clear();
        WarnIfTooWide(err, pagora);
        WarnIfCaptionsCut(err);
        WarnIfUnprinted(err);
        if (ui.messages() == 0) err << "pagora: the job was cancelled or stopped; no pages\n";
        return kExitJobFailed;
      }
      progress.Clear();
      WarnIfCut(err, pagora);
      WarnIfTooWide(err, pagora);
      WarnIfCaptionsCut(err);
      WarnIfUnprinted(err);
      const bool skipped = WarnIfSkipped(err);
      // The window is modeless: serve it until the person closes it (its
      // print button prints the pages on the way out).
      while (newprev::Prview::Instance().IsVisible()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      }
      const DocumentLog& log = printers.log();
      if (log.killed > 0 || log.end_failed > 0) return kExitJobFailed;
      if (log.ended > 0 && pdf_file) {
        err << "pagora: printed to " << pdf_file->string() << '\n';
      }
      return skipped ? kExitJobFailed : kExitOk;
    }

    case Command::kLayout:  // run before any printer is chosen
    case Command::kConvert:
    case Command::kShow:
    case Command::kNone:
      break;
  }
  return kExitUsage;
}

}  // namespace pagora_cli
