#pragma once
// Pagora for Qt programs: prints and previews a form page by page.
//
//   pagora::FormPrinter printer(&myForm);          // any QWidget and its children
//   printer.setTopTitle(QStringLiteral("Orders"));
//   printer.preview();                             // the preview window, with its print button
//   printer.printToPdf(QStringLiteral("orders.pdf"));
//
// The form's widgets are laid out on paper at their places on the form: text
// boxes flow over pages, tables and tree views flow over pages in column
// strips with their header rows repeated, and every page gets a title and a
// numbered foot line. A form file of the classic designer (.frm) or of Qt
// Designer (.ui) can be printed the same way with loadForm().
//
// A job leaves the form as it found it, also when it fails or is stopped.
// Calls report problems through their return value, lastError() and
// errorOccurred() only; the print component's own message boxes are shown
// only when `interactive` is set (the preview window's own buttons always
// speak to the person using them).
//
// Threads: a FormPrinter lives in the GUI thread and every call must come
// from it; a call from another thread does nothing, returns false and
// reports why.
//
// One preview window per process: preview() shows the process's one preview
// window, and while one printer's preview is open, a job of another
// FormPrinter is refused (close the preview first). A printer's own next job
// replaces its preview.

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "pagora/export.h"

class QPageLayout;
class QPrinter;
class QWidget;

namespace pagora {

class FormPrinterPrivate;

class PAGORA_EXPORT FormPrinter : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString topTitle READ topTitle WRITE setTopTitle)
  Q_PROPERTY(QString footTitle READ footTitle WRITE setFootTitle)
  Q_PROPERTY(bool pageNumbers READ pageNumbers WRITE setPageNumbers)
  Q_PROPERTY(Orientation orientation READ orientation WRITE setOrientation)
  Q_PROPERTY(int zoom READ zoom WRITE setZoom)
  Q_PROPERTY(bool monochrome READ monochrome WRITE setMonochrome)
  Q_PROPERTY(bool borderText READ borderText WRITE setBorderText)
  Q_PROPERTY(bool repeatHeader READ repeatHeader WRITE setRepeatHeader)
  Q_PROPERTY(bool showPrinterDialog READ showPrinterDialog WRITE setShowPrinterDialog)
  Q_PROPERTY(int copies READ copies WRITE setCopies)
  Q_PROPERTY(int fromPage READ fromPage WRITE setFromPage)
  Q_PROPERTY(int toPage READ toPage WRITE setToPage)
  Q_PROPERTY(QString printerName READ printerName WRITE setPrinterName)
  Q_PROPERTY(bool interactive READ isInteractive WRITE setInteractive)

 public:
  enum Orientation { Portrait = 0, Landscape = 1 };
  Q_ENUM(Orientation)

  // The preview's zoom levels, for renderPages().
  enum RenderZoom { FullSize, ThreeQuarter, FitPage };
  Q_ENUM(RenderZoom)

  explicit FormPrinter(QObject* parent = nullptr);
  // Prints `form`, a window and its child widgets. The printer does not own
  // the form; a form destroyed before a job makes the job fail.
  explicit FormPrinter(QWidget* form, QObject* parent = nullptr);
  ~FormPrinter() override;

  QWidget* form() const;
  void setForm(QWidget* form);
  // Loads a form file (.frm with its .frx and content file, or .ui with its
  // content file) to print instead of a live form. False with lastError()
  // when the file cannot be read.
  bool loadForm(const QString& fileName);

  // Any setting of the print component by its name ("TopTitle", "Zoom",
  // "GridToFit", ...), with the component's own checks: false (and
  // lastError()) when the component refuses the value.
  QVariant setting(const QString& name) const;
  bool setSetting(const QString& name, const QVariant& value);

  // The setters below go through setSetting(): each returns false, with
  // lastError() and errorOccurred(), when the value is not applied.
  QString topTitle() const;
  bool setTopTitle(const QString& title);
  QString footTitle() const;
  bool setFootTitle(const QString& title);
  bool pageNumbers() const;
  bool setPageNumbers(bool on);
  Orientation orientation() const;
  bool setOrientation(Orientation orientation);
  // Percent, 26 to 249; other values are refused.
  int zoom() const;
  bool setZoom(int percent);
  bool monochrome() const;
  bool setMonochrome(bool on);
  bool borderText() const;
  bool setBorderText(bool on);
  bool repeatHeader() const;
  bool setRepeatHeader(bool on);
  bool showPrinterDialog() const;
  bool setShowPrinterDialog(bool on);
  // 1 or more.
  int copies() const;
  bool setCopies(int copies);
  // 1 or more, and not past toPage() unless that is 0.
  int fromPage() const;
  bool setFromPage(int page);
  // 0: to the last page; else not before fromPage().
  int toPage() const;
  bool setToPage(int page);

  // Whether the print component's own message boxes are shown during calls
  // (false by default: a call reports through its result, lastError() and
  // errorOccurred() only).
  bool isInteractive() const;
  void setInteractive(bool on);

  // The printer jobs go to: one of printerNames(); "PDF" writes a PDF file.
  QString printerName() const;
  bool setPrinterName(const QString& name);
  static QStringList printerNames();

  // Prints without preview to the current printer. True when every page was
  // printed.
  bool print();
  // Prints to a PDF file (replaced only when the job succeeds).
  bool printToPdf(const QString& fileName);
  // Shows the preview window (modeless); its print button prints. False when
  // the job was cancelled, stopped or failed.
  bool preview();
  // Lays the form out and paints each page as the preview shows it (the
  // sheet with its dark edge), without showing a window. Empty when the job
  // was cancelled, stopped or failed.
  QList<QImage> renderPages(RenderZoom zoom = FullSize);
  // Page `page` (1-based) of the form alone, as paper shows it, at `dpi`
  // pixels to the inch: one page at a time for a program that shows or
  // stores pages itself. The first call lays the form out (as a preview job
  // does, with beforePrint() and afterPrint()); later calls paint from that
  // layout until a setting, the form or another job changes it. Null with
  // lastError() for a page that does not exist or a job that failed.
  QImage renderPage(int page, qreal dpi = 96);

  // Prints through a printer the program configured (a system printer or a
  // PDF file, chosen with QPrintDialog or set in code): its paper,
  // orientation, copies, colour mode and page range apply to this job only;
  // the printer's own settings are put back afterwards.
  bool print(QPrinter* printer);

  // Paper and margins in one: the orientation setting, the margin settings
  // (millimetres are mapped onto the component's margin unit, at zoom 100)
  // and the paper the jobs' printer is given (A3, A4, A5, Letter or Legal;
  // other sizes are refused).
  bool setPageLayout(const QPageLayout& layout);

  // The pages of the last job.
  int pageCount() const;

  // The message of the last failure, empty after a job that succeeded.
  QString lastError() const;

 Q_SIGNALS:
  // Once per job, before it lays the form out; setting *cancel ends the job
  // (afterPrint(false) follows). `cancel` is read when the signal returns,
  // so connect it directly: Qt::AutoConnection or Qt::DirectConnection to a
  // receiver in the GUI thread, Qt::BlockingQueuedConnection to a receiver in
  // another thread that runs an event loop; never Qt::QueuedConnection.
  void beforePrint(bool* cancel);
  // Once per job that raised beforePrint(), when it ends: `ok` is true when
  // it printed (or showed) its pages, false when it was cancelled, stopped
  // or failed (lastError() says why).
  void afterPrint(bool ok);
  // A job failed or a setting was refused; `message` says why.
  void errorOccurred(const QString& message);

 private:
  std::unique_ptr<FormPrinterPrivate> d_;
};

}  // namespace pagora
