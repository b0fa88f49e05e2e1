#include "pagora/form_printer.h"

#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "NewPrev/control/pagora.h"
#include "NewPrev/preview/page_pictures.h"
#include "NewPrev/preview/prview.h"
#include "NewPrev/state.h"
#include "api/pagora/job_scope.h"
#include "hosts/qwidget/ui_form.h"
#include "hosts/qwidget/widget_host.h"
#include "hosts/qwidget/widget_site.h"
#include "platform/device/printer.h"
#include "platform/forms/component_site.h"
#include "platform/forms/form.h"
#include "platform/forms/frm_loader.h"
#include "platform/host/property_bag.h"
#include "platform/host/text.h"
#include "platform/pdf/pdf_printer.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_printers.h"

namespace pagora {

namespace {

using api::JobScope;
using api::ToQVariant;
using api::ToVariant;

bool IsUiFile(const QString& file) {
  return file.endsWith(QStringLiteral(".ui"), Qt::CaseInsensitive);
}

}  // namespace

class FormPrinterPrivate {
 public:
  explicit FormPrinterPrivate(FormPrinter* q) : q_(q) {
    platform::qt::EnsureApplication();
    // A program using the library gets Qt's services unless it installed its
    // own.
    platform::qt::InstallQtPlatform();
    MakeComponent(nullptr);
  }
  ~FormPrinterPrivate() { Release(); }

  // A new component on `site` with the settings of the one before.
  void MakeComponent(platform::ControlSite* site) {
    platform::MemoryPropertyBag bag;
    if (pagora_) pagora_->WriteProperties(bag);
    auto next = newprev::Pagora::Make(nullptr);
    next->SetSite(site);
    if (pagora_) {
      next->ReadProperties(bag);
    } else {
      // A live form has no saved settings: the whole form is printed.
      next->InitProperties();
      next->SetToPage(0);
    }
    if (pagora_) pagora_->CloseJobWindows();
    pagora_ = std::move(next);
    pagora_->BeforePrint = [this](bool& cancel, int16_t&) { Q_EMIT q_->beforePrint(&cancel); };
    pagora_->AfterPrint = [this]() {
      after_print_raised_ = true;
      Q_EMIT q_->afterPrint();
    };
  }

  // Drops whatever form the printer works on.
  void Release() {
    if (pagora_) pagora_->CloseJobWindows();
    widget_site_.reset();
    widget_form_.reset();
    file_site_.reset();
    file_form_.reset();
    loaded_ui_.reset();
    widget_ = nullptr;
  }

  void UseWidget(QWidget* form) {
    Release();
    widget_ = form;
    if (!form) {
      MakeComponent(nullptr);
      return;
    }
    widget_form_ = hosts::qwidget::WidgetForm::For(form);
    MakeComponent(nullptr);
    widget_site_ = hosts::qwidget::WidgetSite::Place(widget_form_, pagora_, u"Pagora1");
    pagora_->SetSite(widget_site_.get());
  }

  bool LoadFile(const QString& file) {
    if (IsUiFile(file)) {
      QString error;
      std::unique_ptr<QWidget> widget = hosts::qwidget::LoadUiForm(file, &error);
      if (!widget) return Fail(error);
      QWidget* raw = widget.get();
      UseWidget(raw);
      loaded_ui_ = std::move(widget);
      return true;
    }
    auto loaded = platform::forms::LoadFormFile(file.toStdU16String());
    if (!loaded)
      return Fail(QString::fromStdU16String(platform::FromUtf8(loaded.error().Describe())));
    Release();
    file_form_ = loaded->form;
    const platform::forms::LoadedComponent* block = nullptr;
    for (const auto& c : loaded->components) {
      if (c.type_name == u"Pagora") {
        block = &c;
        break;
      }
    }
    MakeComponent(nullptr);
    if (block) {
      file_site_ = file_form_->AddComponent(pagora_, block->name, block->rect);
      pagora_->SetSite(file_site_.get());
      pagora_->ReadProperties(*block->bag);
    } else {
      file_site_ = file_form_->AddComponent(pagora_, u"Pagora1", {-841, -495, 721, 375});
      pagora_->SetSite(file_site_.get());
    }
    return true;
  }

  bool HasForm() const { return widget_form_ || file_form_; }

  // A PDF's title: the form's caption, else its name.
  std::u16string Title() const {
    if (file_form_) {
      return file_form_->caption().empty() ? file_form_->name() : file_form_->caption();
    }
    const QWidget* w = loaded_ui_ ? loaded_ui_.get() : widget_.data();
    if (!w) return {};
    return (w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle()).toStdU16String();
  }

  bool Fail(const QString& message) {
    last_error_ = message;
    Q_EMIT q_->errorOccurred(message);
    return false;
  }

  // Runs a job with the printer and the Ui watched; true when `printed`
  // says it did what it should and the component reported nothing.
  template <class Job, class Judge>
  bool Run(Job job, Judge printed, const QString& failure) {
    last_error_.clear();
    if (!HasForm()) return Fail(QStringLiteral("no form to print"));
    if (widget_form_) {
      if (!widget_) return Fail(QStringLiteral("the form was destroyed"));
      widget_form_->Refresh();
    }
    after_print_raised_ = false;
    platform::pdf::SetDocumentTitle(Title());
    JobScope scope;
    if (!printer_name_.isEmpty()) {
      if (platform::Status s = platform::CurrentPrinters().Select(printer_name_.toStdU16String());
          !s) {
        return Fail(QString::fromStdU16String(s.error().message));
      }
    }
    const bool ok = job(scope);
    pages_ = newprev::Module().Store.PageCount();
    if (!scope.messages().isEmpty()) return Fail(scope.messages().join(u'\n'));
    if (!ok || !printed(scope)) return Fail(failure);
    return true;
  }

  FormPrinter* q_;
  QPointer<QWidget> widget_;
  std::shared_ptr<hosts::qwidget::WidgetForm> widget_form_;
  std::shared_ptr<hosts::qwidget::WidgetSite> widget_site_;
  std::unique_ptr<QWidget> loaded_ui_;
  std::shared_ptr<platform::forms::Form> file_form_;
  std::shared_ptr<platform::forms::ComponentSite> file_site_;
  std::shared_ptr<newprev::Pagora> pagora_;
  QString printer_name_;
  QString last_error_;
  int pages_ = 0;
  bool after_print_raised_ = false;
};

FormPrinter::FormPrinter(QObject* parent)
    : QObject(parent), d_(std::make_unique<FormPrinterPrivate>(this)) {}

FormPrinter::FormPrinter(QWidget* form, QObject* parent) : FormPrinter(parent) { setForm(form); }

FormPrinter::~FormPrinter() = default;

QWidget* FormPrinter::form() const {
  return d_->loaded_ui_ ? d_->loaded_ui_.get() : d_->widget_.data();
}

void FormPrinter::setForm(QWidget* form) { d_->UseWidget(form); }

bool FormPrinter::loadForm(const QString& fileName) {
  d_->last_error_.clear();
  return d_->LoadFile(fileName);
}

QVariant FormPrinter::setting(const QString& name) const {
  auto v = d_->pagora_->Get(name.toStdU16String());
  if (!v) return {};
  return ToQVariant(*v);
}

bool FormPrinter::setSetting(const QString& name, const QVariant& value) {
  d_->last_error_.clear();
  JobScope scope;
  platform::Status s = d_->pagora_->Let(name.toStdU16String(), ToVariant(value));
  if (!s)
    return d_->Fail(name + QStringLiteral(": ") + QString::fromStdU16String(s.error().message));
  if (!scope.messages().isEmpty()) return d_->Fail(scope.messages().join(u'\n'));
  return true;
}

QString FormPrinter::topTitle() const { return QString::fromStdU16String(d_->pagora_->TopTitle()); }
void FormPrinter::setTopTitle(const QString& t) { d_->pagora_->SetTopTitle(t.toStdU16String()); }
QString FormPrinter::footTitle() const {
  return QString::fromStdU16String(d_->pagora_->FootTitle());
}
void FormPrinter::setFootTitle(const QString& t) { d_->pagora_->SetFootTitle(t.toStdU16String()); }
bool FormPrinter::pageNumbers() const { return d_->pagora_->PagesNumbers(); }
void FormPrinter::setPageNumbers(bool on) { d_->pagora_->SetPagesNumbers(on); }
FormPrinter::Orientation FormPrinter::orientation() const {
  return d_->pagora_->Orientation() == newprev::Orenti::Landscape ? Landscape : Portrait;
}
void FormPrinter::setOrientation(Orientation o) {
  d_->pagora_->SetOrientation(o == Landscape ? newprev::Orenti::Landscape
                                             : newprev::Orenti::Portrait);
}
int FormPrinter::zoom() const { return d_->pagora_->Zoom(); }
void FormPrinter::setZoom(int percent) {
  if (percent > 0 && percent < 32768) d_->pagora_->SetZoom(static_cast<int16_t>(percent));
}
bool FormPrinter::monochrome() const {
  return d_->pagora_->Color() == newprev::Chromos::v_Monochrome;
}
void FormPrinter::setMonochrome(bool on) {
  d_->pagora_->SetColor(on ? newprev::Chromos::v_Monochrome : newprev::Chromos::v_Color);
}
bool FormPrinter::borderText() const { return d_->pagora_->BorderText(); }
void FormPrinter::setBorderText(bool on) { d_->pagora_->SetBorderText(on); }
bool FormPrinter::repeatHeader() const { return d_->pagora_->RepeatHeader(); }
void FormPrinter::setRepeatHeader(bool on) { d_->pagora_->SetRepeatHeader(on); }
bool FormPrinter::showPrinterDialog() const { return d_->pagora_->ShowPrinterAlways(); }
void FormPrinter::setShowPrinterDialog(bool on) { d_->pagora_->SetShowPrinterAlways(on); }
int FormPrinter::copies() const { return static_cast<int>(d_->pagora_->Copies()); }
void FormPrinter::setCopies(int copies) { d_->pagora_->SetCopies(static_cast<float>(copies)); }
int FormPrinter::fromPage() const { return d_->pagora_->FromPage(); }
void FormPrinter::setFromPage(int page) { setSetting(QStringLiteral("FromPage"), page); }
int FormPrinter::toPage() const { return d_->pagora_->ToPage(); }
void FormPrinter::setToPage(int page) { setSetting(QStringLiteral("ToPage"), page); }

QString FormPrinter::printerName() const {
  if (!d_->printer_name_.isEmpty()) return d_->printer_name_;
  platform::PrinterDevice* p = platform::CurrentPrinters().Current();
  return p ? QString::fromStdU16String(p->DeviceName()) : QString();
}

bool FormPrinter::setPrinterName(const QString& name) {
  for (const QString& n : printerNames()) {
    if (n.compare(name, Qt::CaseInsensitive) == 0) {
      d_->printer_name_ = n;
      return true;
    }
  }
  return d_->Fail(QStringLiteral("no printer is named ") + name);
}

QStringList FormPrinter::printerNames() {
  platform::qt::EnsureApplication();
  QStringList out;
  for (const std::u16string& n : platform::CurrentPrinters().InstalledPrinters()) {
    out << QString::fromStdU16String(n);
  }
  return out;
}

bool FormPrinter::print() {
  return d_->Run(
      [this](JobScope&) {
        d_->pagora_->LVPrint();
        return true;
      },
      [](JobScope& s) { return s.log().Printed(); },
      QStringLiteral("the job was cancelled or stopped; nothing printed"));
}

bool FormPrinter::printToPdf(const QString& fileName) {
  const QString absolute = QFileInfo(fileName).absoluteFilePath();
  if (!QFileInfo(QFileInfo(absolute).path()).isDir()) {
    return d_->Fail(QStringLiteral("cannot write ") + fileName +
                    QStringLiteral(": no such folder"));
  }
  const QString before = d_->printer_name_;
  d_->printer_name_ = QString::fromStdU16String(std::u16string(platform::qt::kPdfPrinterName));
  const bool ok = d_->Run(
      [this, &absolute](JobScope& scope) {
        platform::PrinterDevice* pdf = platform::CurrentPrinters().Current();
        if (!pdf) return false;
        scope.KeepOutputFile(pdf);
        if (!pdf->SetOutputFile(absolute.toStdU16String()).ok()) return false;
        d_->pagora_->LVPrint();
        return true;
      },
      [](JobScope& s) { return s.log().Printed(); },
      QStringLiteral("the job was cancelled or stopped; nothing printed"));
  d_->printer_name_ = before;
  return ok;
}

bool FormPrinter::preview() {
  return d_->Run([this](JobScope&) { return d_->pagora_->Preview(); },
                 [](JobScope&) { return true; },
                 QStringLiteral("the job was cancelled or stopped; no pages"));
}

QList<QImage> FormPrinter::renderPages(RenderZoom zoom) {
  QList<QImage> images;
  int pages = 0;
  newprev::Prview& window = newprev::Prview::Instance();
  window.SetShownOffScreen(true);
  const newprev::PictureZoom level = zoom == FitPage        ? newprev::PictureZoom::kFit
                                     : zoom == ThreeQuarter ? newprev::PictureZoom::kThreeQuarter
                                                            : newprev::PictureZoom::kFull;
  QString failure = QStringLiteral("the job was cancelled or stopped; no pages");
  d_->Run(
      [&](JobScope&) {
        if (!d_->pagora_->Preview()) return false;
        pages = newprev::Module().Store.PageCount();
        platform::Status s = newprev::PaintStoredPages(
            newprev::Module(), level, [&](int16_t, const platform::Picture& picture) {
              images << platform::qt::ToQImage(picture);
              return platform::Status::Ok();
            });
        // The pages were only wanted as pictures: the window goes as the
        // preview's close button takes it.
        window.Finir();
        if (!s) {
          images.clear();
          failure = QString::fromStdU16String(s.error().message);
        }
        return s.ok();
      },
      [](JobScope&) { return true; }, failure);
  window.SetShownOffScreen(false);
  d_->pages_ = images.isEmpty() ? 0 : pages;
  return images;
}

int FormPrinter::pageCount() const { return d_->pages_; }

QString FormPrinter::lastError() const { return d_->last_error_; }

}  // namespace pagora
