/*
 * Prints a form, or shows and paints its pages, by driving one print component that is placed
 * either on a Qt widget or on a form loaded from a file. Settings go through Set, which assigns by
 * name and reads the value back. Jobs pass MayStart first and then Run, which picks the printer
 * and paper, calls the job inside a JobScope and turns whatever went wrong into one error text.
 * The laid-out pages land in the store of newprev::Module(), which the FormPrinter objects share,
 * as they do the single preview window. renderPage() therefore keeps a copy of the module of its
 * own.
 */
#include "pagora/form_printer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

#include "NewPrev/control/pagora.h"
#include "NewPrev/preview/page_pictures.h"
#include "NewPrev/preview/prview.h"
#include "NewPrev/state.h"
#include "api/pagora/job_scope.h"
#include "api/pagora/program_printer.h"
#include "hosts/qwidget/ui_form.h"
#include "hosts/qwidget/widget_host.h"
#include "hosts/qwidget/widget_site.h"
#include "platform/device/printer.h"
#include "platform/forms/component_site.h"
#include "platform/forms/form.h"
#include "platform/forms/frm_loader.h"
#include "platform/host/property_bag.h"
#include "platform/host/steps.h"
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

// Only the ending decides which loader LoadFile uses; the content is not looked at. "Order.UI"
// counts as a Qt form too.
bool IsUiFile(const QString& file) {
  return file.endsWith(QStringLiteral(".ui"), Qt::CaseInsensitive);
}

// The GUI thread is the one the application object lives in. Without an application object the
// answer is false, so CheckThread refuses the call.
bool OnGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// Whether the setting now holds `wanted`, compared as the setting's own type.
bool Holds(const QVariant& now, const QVariant& wanted) {
  // The type of the value read back chooses the comparison, not the type the caller passed. A
  // caller may thus give 1 for a switch or "80" for a number and still match.
  switch (now.typeId()) {
    case QMetaType::Bool:
      return now.toBool() == wanted.toBool();
    case QMetaType::Int:
    case QMetaType::Double: {
      bool ok = false;
      const double w = wanted.toDouble(&ok);
      // The tolerance is absolute up to 1 and relative above it, which leaves room for a setting
      // kept in fewer digits than a double: for 200 it is 0.0002. Text that is no number leaves
      // `ok` false and so does not match.
      return ok && std::fabs(now.toDouble() - w) <= 1e-6 * std::max(1.0, std::fabs(w));
    }
    case QMetaType::QString:
      return now.toString() == wanted.toString();
    default:
      return true;  // nothing to compare with (an object setting)
  }
}

// Why `file` cannot be written, in the system's words; empty when it can.
// Checked before the job, so that a person is told the file's own problem
// rather than the printer's: the folder must take a new file, and a file
// already there must be writable.
QString WriteProblem(const QString& file) {
  // The system calls take the name as the file system encodes it, and are used directly because
  // they leave the reason in errno.
  const QByteArray path = QFile::encodeName(file);
  if (::access(path.constData(), F_OK) == 0) {
    // A folder can pass the write test below, so it is told apart first. No call has failed at
    // this point, hence the error code is given by hand.
    if (QFileInfo(file).isDir()) return QString::fromLocal8Bit(std::strerror(EISDIR));
    if (::access(path.constData(), W_OK) != 0) return QString::fromLocal8Bit(std::strerror(errno));
  }
  const QByteArray probe =
      QFile::encodeName(QFileInfo(file).path() + QStringLiteral("/.pagora-write-test-") +
                        QString::number(QCoreApplication::applicationPid()));
  // O_EXCL makes the call fail when the name exists, so the unlink below removes nothing but the
  // file made here. The process id keeps two programs testing the same folder apart. The test also
  // runs when the target file exists already.
  const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
  ::close(fd);
  ::unlink(probe.constData());
  // An empty text means that the file can be written; printToPdf() goes on only then.
  return {};
}

// The printer whose preview is open: the process has one preview window.
const void* preview_owner = nullptr;

// Millimetres of one unit of the margin settings at zoom 100: a unit is
// 50.33 layout pixels of 14.7 twips.
constexpr double kMillimetresPerMarginUnit = 50.33 * 14.7 / 1440.0 * 25.4;

}  // namespace

// State and work behind FormPrinter. The form is either a widget (widget_, widget_form_,
// widget_site_, and loaded_ui_ when it came from a file) or a file form (file_form_, file_site_),
// never both, because UseWidget and LoadFile call Release before they fill their own set. The
// component itself is replaced with each form, and its settings move on to the next one.
class FormPrinterPrivate {
 public:
  explicit FormPrinterPrivate(FormPrinter* q) : q_(q) {
    platform::qt::EnsureApplication();
    // A program using the library gets Qt's services unless it installed its
    // own.
    platform::qt::InstallQtPlatform();
    // The component exists from the start, without a site, so that settings can be read and
    // assigned before a form is given.
    MakeComponent(nullptr);
  }
  ~FormPrinterPrivate() {
    Release();
    // The address must not outlive the object: while the window stayed visible, every other
    // printer would be refused, and a new object at the same address would pass for the owner.
    if (preview_owner == this) preview_owner = nullptr;
  }

  // A new component on `site` with the settings of the one before.
  void MakeComponent(platform::ControlSite* site) {
    // The settings travel through this bag: written from the old component here, read into the new
    // one after its site is set. The first time there is no old component, and the defaults are
    // taken instead.
    platform::MemoryPropertyBag bag;
    if (pagora_) pagora_->WriteProperties(bag);
    auto next = newprev::Pagora::Make(nullptr);
    next->SetSite(site);
    if (pagora_) {
      next->ReadProperties(bag);
    } else {
      // A live form has no saved settings: the whole form is printed.
      next->InitProperties();
      // A ToPage of 0 stands for the last page, whatever its number turns out to be.
      next->SetToPage(0);
    }
    // Done while pagora_ still points to the old component; after the next assignment it could no
    // longer be reached from here.
    if (pagora_) pagora_->CloseJobWindows();
    pagora_ = std::move(next);
    // A direct job raises the component's BeforePrint once for itself and
    // once for the layout it runs; a program sees one beforePrint() per job,
    // and one afterPrint() when the job ends, whichever way it ends.
    pagora_->BeforePrint = [this](bool& cancel, int16_t&) {
      // Run clears this flag before and after a job, so the second call within the same job
      // returns here and leaves `cancel` as it is.
      if (before_print_raised_) return;
      before_print_raised_ = true;
      // The slots get the address of the component's own flag, so setting it to true there cancels
      // the job directly.
      Q_EMIT q_->beforePrint(&cancel);
    };
    // Run emits afterPrint() itself, because only it knows the final outcome, including messages
    // and controls left out.
    pagora_->AfterPrint = nullptr;
  }

  // Drops whatever form the printer works on.
  void Release() {
    // The order goes from the outside in: windows, then sites, then the form wrappers, and last
    // the widget this object owns, so that the references to its wrapper are given up before the
    // widget is destroyed.
    if (pagora_) pagora_->CloseJobWindows();
    widget_site_.reset();
    widget_form_.reset();
    file_site_.reset();
    file_form_.reset();
    loaded_ui_.reset();
    widget_ = nullptr;
  }

  // Takes a widget that stays the caller's property. With null the printer is left without a form
  // but keeps its settings, since MakeComponent carries them over.
  void UseWidget(QWidget* form) {
    Release();
    widget_ = form;
    if (!form) {
      MakeComponent(nullptr);
      return;
    }
    widget_form_ = hosts::qwidget::WidgetForm::For(form);
    MakeComponent(nullptr);
    // Place needs the component and returns the site, so the component is first made without one
    // and learns its site afterwards.
    widget_site_ = hosts::qwidget::WidgetSite::Place(widget_form_, pagora_, u"Pagora1");
    pagora_->SetSite(widget_site_.get());
  }

  // Builds the form from a file and puts the component on it. Both loaders report failure before
  // Release is reached, so a file that cannot be read leaves the form of before in place.
  bool LoadFile(const QString& file) {
    if (IsUiFile(file)) {
      QString error;
      std::unique_ptr<QWidget> widget = hosts::qwidget::LoadUiForm(file, &error);
      if (!widget) return Fail(error);
      // UseWidget calls Release, which empties loaded_ui_. Ownership is therefore moved in only
      // after it; stored earlier, the new widget would be destroyed at once.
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
    // The first component of this type counts; later ones in the same file are passed over.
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
      // The settings saved in the file are read last, over those MakeComponent carried across. A
      // form without such a block keeps the carried ones.
      pagora_->ReadProperties(*block->bag);
    } else {
      file_site_ = file_form_->AddComponent(pagora_, u"Pagora1", {-841, -495, 721, 375});
      pagora_->SetSite(file_site_.get());
    }
    return true;
  }

  // The wrapper outlives a widget that its owner destroyed, so this can still be true then;
  // MayStart tests widget_ separately for that case.
  bool HasForm() const { return widget_form_ || file_form_; }

  // A PDF's title, as the pagora command gives it: the form's caption (a Qt
  // form's window title), else the name of the file it was loaded from, else
  // the form's object name.
  std::u16string Title() const {
    if (file_form_ && !file_form_->caption().empty()) return file_form_->caption();
    const QWidget* w = loaded_ui_ ? loaded_ui_.get() : widget_.data();
    if (!file_form_ && w && !w->windowTitle().isEmpty()) return w->windowTitle().toStdU16String();
    // Only the last suffix is cut: "order.v2.ui" gives the title "order.v2".
    if (!file_name_.isEmpty()) return QFileInfo(file_name_).completeBaseName().toStdU16String();
    if (file_form_) return file_form_->name();
    return w ? w->objectName().toStdU16String() : std::u16string();
  }

  // Stores the message before the signal, so that a slot calling lastError() reads the new text.
  // The constant false lets callers end with `return Fail(...)`.
  bool Fail(const QString& message) {
    last_error_ = message;
    Q_EMIT q_->errorOccurred(message);
    return false;
  }

  // Calls that change the printer or run a job come from the GUI thread.
  bool CheckThread(const char* call) {
    if (OnGuiThread()) return true;
    return Fail(QStringLiteral("FormPrinter::%1 was called from a thread other than the GUI "
                               "thread; nothing was done")
                    .arg(QLatin1String(call)));
  }

  // Sets a setting through the component's own assignment; false with the
  // reason when the component refuses the value or keeps another one.
  bool Set(const QString& name, const QVariant& value) {
    // Three tests decide, in this order: the status of the assignment, the messages gathered
    // during it, and the value read back. If reading back fails, the assignment counts as done.
    last_error_.clear();
    if (!CheckThread("setSetting")) return false;
    // Dropped before the outcome is known, so a refused value also makes the next renderPage() lay
    // the form out again.
    layout_.reset();
    JobScope scope(interactive_);
    platform::Status s = pagora_->Let(name.toStdU16String(), ToVariant(value));
    if (!s) return Fail(name + QStringLiteral(": ") + QString::fromStdU16String(s.error().message));
    if (!scope.messages().isEmpty())
      return Fail(name + QStringLiteral(": ") + scope.messages().join(u'\n'));
    // Some settings ignore a value out of their range without a word: read
    // it back.
    if (auto now = pagora_->Get(name.toStdU16String()); now) {
      const QVariant held = ToQVariant(*now);
      if (!Holds(held, value)) {
        return Fail(QStringLiteral("%1: %2 is not a value it takes; it stays %3")
                        .arg(name, value.toString(), held.toString()));
      }
    }
    return true;
  }

  // A value a typed setter refuses before the component sees it.
  bool Refuse(const QString& name, int value, const char* rule) {
    // Unlike Set this leaves layout_ alone, because no setting was touched.
    last_error_.clear();
    return Fail(QStringLiteral("%1: %2 is out of range (%3)")
                    .arg(name)
                    .arg(value)
                    .arg(QLatin1String(rule)));
  }

  // Runs a job with the printer and the Ui watched; true when `printed`
  // says it did what it should and the component reported nothing.
  // Whether a job may start; false with the reason when not.
  bool MayStart(const char* call) {
    // Cleared first, so that after the job lastError() speaks of this job alone. Callers return at
    // once when the answer is false; Run repeats none of these tests.
    last_error_.clear();
    if (!CheckThread(call)) return false;
    if (!HasForm()) return Fail(QStringLiteral("no form to print"));
    if (widget_form_ && !widget_) return Fail(QStringLiteral("the form was destroyed"));
    // preview_owner is not cleared when the window closes, so its visibility is asked as well: an
    // owner whose window is gone blocks nobody.
    if (preview_owner && preview_owner != this && newprev::Prview::Instance().IsVisible()) {
      return Fail(QStringLiteral("the preview window of another FormPrinter is open; the process "
                                 "has one preview window: close it first"));
    }
    return true;
  }

  // Runs a job with the printer and the Ui watched; true when `printed`
  // says it did what it should and the component reported nothing.
  // beforePrint() is raised once (by the component's event), and when it
  // was, afterPrint() once with the outcome.
  template <class Job, class Judge>
  bool Run(Job job, Judge printed, const QString& failure) {
    if (widget_form_) widget_form_->Refresh();
    before_print_raised_ = false;
    platform::pdf::SetDocumentTitle(Title());
    // The steps sit in a lambda so that each early return still reaches the afterPrint() below. It
    // also ends the JobScope before that signal goes out.
    const bool ok = [&] {
      JobScope scope(interactive_);
      // An empty name keeps the printer that is current. A failure here comes before the job, so
      // neither beforePrint() nor afterPrint() is emitted.
      if (!printer_name_.isEmpty()) {
        if (platform::Status s =
                platform::CurrentPrinters().Select(printer_name_.toStdU16String());
            !s) {
          return Fail(QString::fromStdU16String(s.error().message));
        }
      }
      // The paper of setPageLayout(), for this job only.
      platform::PrinterDevice* device = platform::CurrentPrinters().Current();
      // Filled only when the printer could tell its paper; otherwise nothing is put back after the
      // job.
      std::optional<int16_t> paper_before;
      if (paper_ && device) {
        if (auto p = device->PaperSize(); p.ok()) paper_before = *p;
        if (platform::Status s = device->SetPaperSize(*paper_); !s) {
          return Fail(QString::fromStdU16String(s.error().message));
        }
      }
      const bool done = job(scope);
      // Put back before the outcome is judged, so a job that failed restores the paper too.
      if (paper_before) platform::IgnoreError(device->SetPaperSize(*paper_before));
      // Counted for failed jobs as well. When the printer or paper was refused above, the count of
      // the job before stays.
      pages_ = newprev::Module().Store.PageCount();
      // The most telling reason wins: the component's own messages, then the general `failure`
      // text, then the controls left out. The last case answers false although sheets may have
      // been printed.
      if (!scope.messages().isEmpty()) return Fail(scope.messages().join(u'\n'));
      if (!done || !printed(scope)) return Fail(failure);
      if (const QString skipped = SkippedControls(); !skipped.isEmpty()) return Fail(skipped);
      return true;
    }();
    // Tied to beforePrint(), so a program that prepares its form in one signal can rely on the
    // other to undo it, also after a cancelled job.
    if (before_print_raised_) Q_EMIT q_->afterPrint(ok);
    before_print_raised_ = false;
    return ok;
  }

  // The controls the job left out, named with why; empty when none was.
  static QString SkippedControls() {
    const auto& skipped = newprev::Module().Job.Skipped;
    if (skipped.empty()) return {};
    QStringList names;
    for (const newprev::SkippedControl& c : skipped) {
      QString why = QString::fromStdU16String(c.Message);
      // The comma belongs to the message, so an empty one leaves no gap: "Grid1 (no picture, error
      // 5)" against "Grid1 (error 5)".
      if (!why.isEmpty()) why += QStringLiteral(", ");
      names << QStringLiteral("%1 (%2error %3)")
                   .arg(QString::fromStdU16String(c.Name), why)
                   .arg(c.Number);
    }
    const QString count = skipped.size() == 1
                              ? QStringLiteral("1 control could not be printed and was left out: ")
                              : QStringLiteral("%1 controls could not be printed and were left out: ")
                                    .arg(skipped.size());
    return count + names.join(QStringLiteral(", "));
  }

  // The public object, which owns this one; kept to emit its signals.
  FormPrinter* q_;
  // Turns null by itself when the widget is destroyed elsewhere, which MayStart reports as a
  // destroyed form.
  QPointer<QWidget> widget_;
  std::shared_ptr<hosts::qwidget::WidgetForm> widget_form_;
  // The component is given the bare pointer of its site, so this reference, like file_site_, has
  // to be held while the component works on it.
  std::shared_ptr<hosts::qwidget::WidgetSite> widget_site_;
  // Set only for a widget built from a .ui file, which this object must delete; widget_ then
  // points to the same widget.
  std::unique_ptr<QWidget> loaded_ui_;
  std::shared_ptr<platform::forms::Form> file_form_;
  std::shared_ptr<platform::forms::ComponentSite> file_site_;
  std::shared_ptr<newprev::Pagora> pagora_;
  // Empty stands for the current printer. printToPdf() and print(QPrinter*) change it for the
  // length of one job.
  QString printer_name_;
  QString file_name_;  // the form file loaded, if any
  QString last_error_;
  int pages_ = 0;
  bool before_print_raised_ = false;
  bool interactive_ = false;
  // Run applies it to the printer before each job and puts the printer's own paper back
  // afterwards; empty leaves the paper alone.
  std::optional<int16_t> paper_;  // from setPageLayout()
  // The pages renderPage() paints, laid out at the current settings and
  // dropped when a setting or the form changes.
  std::unique_ptr<newprev::PrintModule> layout_;
};

FormPrinter::FormPrinter(QObject* parent)
    : QObject(parent), d_(std::make_unique<FormPrinterPrivate>(this)) {}

// Delegates first, so that the private part exists when setForm() uses it.
FormPrinter::FormPrinter(QWidget* form, QObject* parent) : FormPrinter(parent) { setForm(form); }

FormPrinter::~FormPrinter() = default;

// Null for a form that came from a form file other than .ui, since no widget stands behind it.
QWidget* FormPrinter::form() const {
  return d_->loaded_ui_ ? d_->loaded_ui_.get() : d_->widget_.data();
}

// A widget that loadForm() built earlier is deleted here. The file name is cleared so that the
// title of a later PDF does not come from the old file.
void FormPrinter::setForm(QWidget* form) {
  if (!d_->CheckThread("setForm")) return;
  d_->layout_.reset();
  d_->UseWidget(form);
  d_->file_name_.clear();
}

bool FormPrinter::loadForm(const QString& fileName) {
  d_->last_error_.clear();
  if (!d_->CheckThread("loadForm")) return false;
  d_->layout_.reset();
  if (!d_->LoadFile(fileName)) return false;
  // Stored only after success, so the name keeps matching the form in use when a load fails.
  d_->file_name_ = fileName;
  return true;
}

// A name the component cannot answer gives an invalid QVariant; lastError() stays as it was.
QVariant FormPrinter::setting(const QString& name) const {
  auto v = d_->pagora_->Get(name.toStdU16String());
  if (!v) return {};
  return ToQVariant(*v);
}

bool FormPrinter::setSetting(const QString& name, const QVariant& value) {
  return d_->Set(name, value);
}

QString FormPrinter::topTitle() const { return QString::fromStdU16String(d_->pagora_->TopTitle()); }
bool FormPrinter::setTopTitle(const QString& t) { return d_->Set(QStringLiteral("TopTitle"), t); }
QString FormPrinter::footTitle() const {
  return QString::fromStdU16String(d_->pagora_->FootTitle());
}
bool FormPrinter::setFootTitle(const QString& t) { return d_->Set(QStringLiteral("FootTitle"), t); }
bool FormPrinter::pageNumbers() const { return d_->pagora_->PagesNumbers(); }
bool FormPrinter::setPageNumbers(bool on) { return d_->Set(QStringLiteral("PagesNumbers"), on); }
FormPrinter::Orientation FormPrinter::orientation() const {
  return d_->pagora_->Orientation() == newprev::Orenti::Landscape ? Landscape : Portrait;
}
bool FormPrinter::setOrientation(Orientation o) {
  return d_->Set(QStringLiteral("Orientation"), o == Landscape ? 1 : 0);
}
int FormPrinter::zoom() const { return d_->pagora_->Zoom(); }
bool FormPrinter::setZoom(int percent) {
  // This range guards the typed setter only. setSetting("Zoom", ...) goes straight to the
  // component and relies on the value read back.
  if (percent < 26 || percent > 249) return d_->Refuse(QStringLiteral("Zoom"), percent, "26 to 249");
  return d_->Set(QStringLiteral("Zoom"), percent);
}
bool FormPrinter::monochrome() const {
  return d_->pagora_->Color() == newprev::Chromos::v_Monochrome;
}
bool FormPrinter::setMonochrome(bool on) { return d_->Set(QStringLiteral("Color"), on ? 1 : 0); }
bool FormPrinter::borderText() const { return d_->pagora_->BorderText(); }
bool FormPrinter::setBorderText(bool on) { return d_->Set(QStringLiteral("BorderText"), on); }
bool FormPrinter::repeatHeader() const { return d_->pagora_->RepeatHeader(); }
bool FormPrinter::setRepeatHeader(bool on) { return d_->Set(QStringLiteral("RepeatHeader"), on); }
bool FormPrinter::showPrinterDialog() const { return d_->pagora_->ShowPrinterAlways(); }
bool FormPrinter::setShowPrinterDialog(bool on) {
  return d_->Set(QStringLiteral("ShowPrinterAlways"), on);
}
// The component keeps the number of copies as a float, hence the cast.
int FormPrinter::copies() const { return static_cast<int>(d_->pagora_->Copies()); }
bool FormPrinter::setCopies(int copies) {
  if (copies < 1 || copies > 32767)
    return d_->Refuse(QStringLiteral("Copies"), copies, "1 to 32767");
  return d_->Set(QStringLiteral("Copies"), copies);
}
int FormPrinter::fromPage() const { return d_->pagora_->FromPage(); }
bool FormPrinter::setFromPage(int page) {
  // The component holds page numbers in 16 bits, so 32767 is the highest that fits. The test is
  // made on the int, before anything narrows it.
  if (page < 1 || page > 32767) return d_->Refuse(QStringLiteral("FromPage"), page, "1 to 32767");
  return d_->Set(QStringLiteral("FromPage"), page);
}
int FormPrinter::toPage() const { return d_->pagora_->ToPage(); }
bool FormPrinter::setToPage(int page) {
  if (page < 0 || page > 32767)
    return d_->Refuse(QStringLiteral("ToPage"), page, "0 for the last page, else 1 to 32767");
  return d_->Set(QStringLiteral("ToPage"), page);
}

bool FormPrinter::isInteractive() const { return d_->interactive_; }
// Handed to the JobScope that Set and Run create. print(QPrinter*) passes false instead while it
// swaps the component's settings.
void FormPrinter::setInteractive(bool on) { d_->interactive_ = on; }

// Answers the chosen name or, when none was chosen, that of the current printer; empty when there
// is no printer at all.
QString FormPrinter::printerName() const {
  if (!d_->printer_name_.isEmpty()) return d_->printer_name_;
  platform::PrinterDevice* p = platform::CurrentPrinters().Current();
  return p ? QString::fromStdU16String(p->DeviceName()) : QString();
}

bool FormPrinter::setPrinterName(const QString& name) {
  d_->last_error_.clear();
  if (!d_->CheckThread("setPrinterName")) return false;
  for (const QString& n : printerNames()) {
    if (n.compare(name, Qt::CaseInsensitive) == 0) {
      // The installed spelling is stored, not the caller's. The printer is not selected yet: Run
      // does that at each job.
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
  if (!d_->MayStart("print")) return false;
  return d_->Run(
      [this](JobScope&) {
        // The result of this call is not used. Whether anything was printed is read from the
        // scope's log by the judge below.
        d_->pagora_->LVPrint();
        return true;
      },
      [](JobScope& s) { return s.log().Printed(); },
      QStringLiteral("the job was cancelled or stopped; nothing printed"));
}

bool FormPrinter::printToPdf(const QString& fileName) {
  if (!d_->MayStart("printToPdf")) return false;
  // Resolved once, so that the checks and the printer mean the same file; the error texts still
  // show the name as the caller gave it.
  const QString absolute = QFileInfo(fileName).absoluteFilePath();
  if (!QFileInfo(QFileInfo(absolute).path()).isDir()) {
    return d_->Fail(QStringLiteral("cannot write ") + fileName +
                    QStringLiteral(": no such folder"));
  }
  if (const QString reason = WriteProblem(absolute); !reason.isEmpty()) {
    return d_->Fail(QStringLiteral("cannot write ") + fileName + QStringLiteral(": ") + reason);
  }
  // The PDF printer is chosen by swapping the name that Run selects by. Nothing returns between
  // here and the line that puts it back, so a failed job restores it too.
  const QString before = d_->printer_name_;
  d_->printer_name_ = QString::fromStdU16String(std::u16string(platform::qt::kPdfPrinterName));
  const bool ok = d_->Run(
      [this, &absolute](JobScope& scope) {
        // Run has already selected the PDF printer when the job starts, so the current printer is
        // the one wanted.
        platform::PrinterDevice* pdf = platform::CurrentPrinters().Current();
        if (!pdf) return false;
        // Comes before SetOutputFile, while the printer still has the output file it had before
        // this job.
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
  if (!d_->MayStart("preview")) return false;
  // Preview() answers for itself, so the judge has nothing to add and is constantly true.
  const bool ok = d_->Run([this](JobScope&) { return d_->pagora_->Preview(); },
                          [](JobScope&) { return true; },
                          QStringLiteral("the job was cancelled or stopped; no pages"));
  // Set only after success. From now on MayStart refuses jobs of other FormPrinter objects for as
  // long as the window is visible.
  if (ok) preview_owner = d_.get();
  return ok;
}

QList<QImage> FormPrinter::renderPages(RenderZoom zoom) {
  QList<QImage> images;
  if (!d_->MayStart("renderPages")) return images;
  int pages = 0;
  newprev::Prview& window = newprev::Prview::Instance();
  // Must be set before Preview() opens the window. It is taken back after Run, whatever the
  // outcome.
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
          // Either all pages are given or none: pictures painted before the error are dropped.
          images.clear();
          // Run holds `failure` by reference and reads it after the job, so the text set here is
          // the one reported.
          failure = QString::fromStdU16String(s.error().message);
        }
        return s.ok();
      },
      [](JobScope&) { return true; }, failure);
  window.SetShownOffScreen(false);
  // Replaces the count Run stored. The pictures can be there although Run answered false, for
  // example when controls were left out; lastError() then names them.
  d_->pages_ = images.isEmpty() ? 0 : pages;
  return images;
}

QImage FormPrinter::renderPage(int page, qreal dpi) {
  // Written as a negated range so that a dpi that is not a number is refused too.
  if (!(dpi >= 10 && dpi <= 2400)) {
    d_->last_error_.clear();
    d_->Fail(QStringLiteral("renderPage: %1 dpi is out of range (10 to 2400)").arg(dpi));
    return {};
  }
  // Only the first call after a change runs a job, with its signals. Later calls paint from the
  // kept pages, at whatever dpi they ask for.
  if (!d_->layout_) {
    // Lay the form out as a preview job does, without a window, and keep
    // the pages: the preview window gives its own up as it closes.
    if (!d_->MayStart("renderPage")) return {};
    d_->layout_.reset();
    newprev::Prview& window = newprev::Prview::Instance();
    window.SetShownOffScreen(true);
    const bool ok = d_->Run(
        [&](JobScope&) {
          const bool shown = d_->pagora_->Preview();
          if (shown) d_->layout_ = std::make_unique<newprev::PrintModule>(newprev::Module());
          window.Finir();
          return shown;
        },
        [](JobScope&) { return true; },
        QStringLiteral("the job was cancelled or stopped; no pages"));
    window.SetShownOffScreen(false);
    // Run can fail after the copy was made, for example over a control left out. The copy is then
    // dropped, so the next call lays the form out anew instead of painting an incomplete page.
    if (!ok || !d_->layout_) {
      d_->layout_.reset();
      return {};
    }
    d_->pages_ = d_->layout_->Store.PageCount();
  } else {
    d_->last_error_.clear();
    if (!d_->CheckThread("renderPage")) return {};
  }
  QImage image;
  // Pages count from 1 here and from 0 in the store. The clamp comes before the cast to 16 bits:
  // 65537 would otherwise wrap round to index 0 and paint the first page. The scale is 1 when dpi
  // equals the layout's own resolution.
  platform::Status s = newprev::PaintStoredPage(
      *d_->layout_, static_cast<int16_t>(std::clamp(page - 1, -1, 32767)),
      dpi / newprev::kLayoutDpi, [&](int16_t, const platform::Picture& picture) {
        image = platform::qt::ToQImage(picture);
        return platform::Status::Ok();
      });
  if (!s) {
    d_->Fail(QStringLiteral("renderPage: ") + QString::fromStdU16String(s.error().message));
    return {};
  }
  // An inch is 0.0254 m, so 300 dpi becomes 11811 dots per metre. With it the picture keeps the
  // paper's real size when it is printed or placed in a document.
  image.setDotsPerMeterX(qRound(dpi / 0.0254));
  image.setDotsPerMeterY(qRound(dpi / 0.0254));
  return image;
}

// Prints on the program's own QPrinter: its settings are lent to the component, the process's
// printers are replaced by this single one for the job, and both are put back afterwards.
bool FormPrinter::print(QPrinter* printer) {
  if (!d_->MayStart("print")) return false;
  if (!printer) return d_->Fail(QStringLiteral("print: no printer"));
  // Settled before anything is changed, so a refused paper leaves nothing to restore.
  const std::optional<int16_t> paper = api::PaperOf(printer->pageLayout().pageSize());
  if (!paper) {
    return d_->Fail(QStringLiteral("print: the paper %1 is not one the form is laid out on "
                                   "(A3, A4, A5, Letter, Legal)")
                        .arg(printer->pageLayout().pageSize().name()));
  }
  newprev::Pagora& p = *d_->pagora_;
  // The job takes the program's printer settings; the component's own come
  // back afterwards.
  const newprev::Orenti orientation = p.Orientation();
  const float copies = p.Copies();
  const newprev::Chromos color = p.Color();
  const int16_t from = p.FromPage();
  const int16_t to = p.ToPage();
  const std::optional<int16_t> paper_setting = d_->paper_;
  const QString printer_name = d_->printer_name_;
  auto set_range = [&p](int16_t first, int16_t last) {
    // The end is opened to 0 (last page) first, so that the start is at no moment above the end.
    // Going from 1-3 to 5-8 directly would pass through 5-3, which the component's range check
    // would see.
    p.SetToPage(0);
    p.SetFromPage(first);
    p.SetToPage(last);
  };
  bool ok = false;
  {
    JobScope quiet(false);  // the component's checks of the range speak to no one
    p.SetOrientation(printer->pageLayout().orientation() == QPageLayout::Landscape
                         ? newprev::Orenti::Landscape
                         : newprev::Orenti::Portrait);
    p.SetCopies(static_cast<float>(std::max(1, printer->copyCount())));
    p.SetColor(printer->colorMode() == QPrinter::Color ? newprev::Chromos::v_Color
                                                       : newprev::Chromos::v_Monochrome);
    // In other cases, also when the printer has a range without a first page, the component's own
    // range stays in force.
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
      set_range(static_cast<int16_t>(std::min(printer->fromPage(), 32767)),
                static_cast<int16_t>(std::min(printer->toPage(), 32767)));
    }
  }
  {
    api::ProgramPrinter device(printer, *paper);
    api::OnePrinterSystem system(device);
    platform::PrinterSystem* previous = platform::SetPrinters(&system);
    // Both would get in the way: Run would look for the old printer by name among the program's
    // one, and would lay the paper of setPageLayout() over the QPrinter's.
    d_->paper_.reset();
    d_->printer_name_.clear();
    ok = d_->Run(
        [this](JobScope&) {
          d_->pagora_->LVPrint();
          return true;
        },
        [](JobScope& s) { return s.log().Printed(); },
        QStringLiteral("the job was cancelled or stopped; nothing printed"));
    // Has to happen inside this block, because `device` and `system` are destroyed at its end and
    // must not be the current printers by then.
    platform::SetPrinters(previous);
  }
  // Reached after a failed job as well, as nothing returns between the saving of these values and
  // this point.
  d_->paper_ = paper_setting;
  d_->printer_name_ = printer_name;
  {
    JobScope quiet(false);
    p.SetOrientation(orientation);
    p.SetCopies(copies);
    p.SetColor(color);
    set_range(from, to);
  }
  d_->layout_.reset();  // laid out with the program printer's settings
  return ok;
}

bool FormPrinter::setPageLayout(const QPageLayout& layout) {
  d_->last_error_.clear();
  if (!d_->CheckThread("setPageLayout")) return false;
  if (!layout.isValid()) return d_->Fail(QStringLiteral("setPageLayout: the layout is not valid"));
  const std::optional<int16_t> paper = api::PaperOf(layout.pageSize());
  if (!paper) {
    return d_->Fail(QStringLiteral("setPageLayout: the paper %1 is not one the form is laid out "
                                   "on (A3, A4, A5, Letter, Legal)")
                        .arg(layout.pageSize().name()));
  }
  // One margin unit is about 13.05 mm (50.33 × 14.7 / 1440 × 25.4), so a margin of 20 mm is
  // assigned as about 1.53.
  const QMarginsF mm = layout.margins(QPageLayout::Millimeter);
  // The chain stops at the first setting the component refuses; those assigned before it keep
  // their new values, and lastError() names the refused one.
  const bool ok =
      setOrientation(layout.orientation() == QPageLayout::Landscape ? Landscape : Portrait) &&
      d_->Set(QStringLiteral("LeftMargin"), mm.left() / kMillimetresPerMarginUnit) &&
      d_->Set(QStringLiteral("RightMargin"), mm.right() / kMillimetresPerMarginUnit) &&
      d_->Set(QStringLiteral("TopMargin"), mm.top() / kMillimetresPerMarginUnit) &&
      d_->Set(QStringLiteral("FootMargin"), mm.bottom() / kMillimetresPerMarginUnit);
  // The paper is remembered only when every margin was taken, and reaches the printer at the next
  // job.
  if (ok) d_->paper_ = *paper;
  return ok;
}

// The count of the last job or rendering, not of the form as it stands now; changing a setting
// does not update it.
int FormPrinter::pageCount() const { return d_->pages_; }

QString FormPrinter::lastError() const { return d_->last_error_; }

}  // namespace pagora
