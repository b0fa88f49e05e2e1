#pragma once
/// @file
/// pagora::FormPrinter: prints and previews a Qt form page by page.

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

/// Prints and previews a form (a QWidget and its children, or a form file)
/// page by page.
///
/// The form's widgets are laid out on paper at their places on the form: text
/// boxes flow over pages, tables and tree views flow over pages in column
/// strips with their header rows repeated, and every page gets a title and a
/// numbered foot line. A form file of the classic designer (.frm) or of Qt
/// Designer (.ui) can be printed the same way with loadForm().
///
/// @code
/// pagora::FormPrinter printer(&orderForm);      // any QWidget and its children
/// printer.setTopTitle(QStringLiteral("Order 1042"));
/// QObject::connect(&printer, &pagora::FormPrinter::afterPrint, [](bool ok) {
///   qDebug() << (ok ? "printed" : "not printed");
/// });
/// if (!printer.printToPdf(QStringLiteral("order.pdf")))
///   qWarning() << printer.lastError();          // "cannot write ...: Permission denied"
/// printer.preview();                            // the preview window, with its print button
/// @endcode
///
/// A job leaves the form as it found it, also when it fails or is stopped.
/// Calls report problems through their return value, lastError() and
/// errorOccurred() only; the print component's own message boxes are shown
/// only when isInteractive() is set (the preview window's own buttons always
/// speak to the person using them).
///
/// Threads: a FormPrinter lives in the GUI thread and every call must come
/// from it; a call from another thread does nothing, returns false and
/// reports why.
///
/// One preview window per process: preview() shows the process's one preview
/// window, and while one printer's preview is open, a job of another
/// FormPrinter is refused (close the preview first). A printer's own next job
/// replaces its preview.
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
  /// The paper's orientation.
  enum Orientation {
    Portrait = 0,  ///< Taller than wide.
    Landscape = 1  ///< Wider than tall.
  };
  Q_ENUM(Orientation)

  /// The preview's zoom levels, for renderPages().
  enum RenderZoom {
    FullSize,      ///< The page at its full size.
    ThreeQuarter,  ///< Three quarters of the full size.
    FitPage        ///< The whole page in a window that fills the screen.
  };
  Q_ENUM(RenderZoom)

  /// A printer with no form yet: give it one with setForm() or loadForm().
  explicit FormPrinter(QObject* parent = nullptr);
  /// Prints `form`, a window and its child widgets. The printer does not own
  /// the form; a form destroyed before a job makes the job fail.
  explicit FormPrinter(QWidget* form, QObject* parent = nullptr);
  /// Closes the printer's preview window, if it shows one.
  ~FormPrinter() override;

  /// The live form the printer prints (or the widget of a loaded .ui file).
  ///@{
  QWidget* form() const;
  void setForm(QWidget* form);
  ///@}
  /// Loads a form file (.frm with its .frx and content file, or .ui with its
  /// content file) to print instead of a live form. False with lastError()
  /// when the file cannot be read.
  bool loadForm(const QString& fileName);

  /// Any setting of the print component by its name ("TopTitle", "Zoom",
  /// "GridToFit", ...), with the component's own checks: setSetting() is
  /// false, with lastError() and errorOccurred(), when the component refuses
  /// the value or keeps another one.
  ///@{
  QVariant setting(const QString& name) const;
  bool setSetting(const QString& name, const QVariant& value);
  ///@}

  /// The title printed at the top of every page. Setters return false, with
  /// lastError() and errorOccurred(), when they do not apply the value.
  ///@{
  QString topTitle() const;
  bool setTopTitle(const QString& title);
  ///@}
  /// The title printed in every page's foot line.
  ///@{
  QString footTitle() const;
  bool setFootTitle(const QString& title);
  ///@}
  /// Whether the foot line numbers the pages.
  ///@{
  bool pageNumbers() const;
  bool setPageNumbers(bool on);
  ///@}
  /// The paper's orientation.
  ///@{
  Orientation orientation() const;
  bool setOrientation(Orientation orientation);
  ///@}
  /// The form's size on paper in percent, 26 to 249; other values are
  /// refused.
  ///@{
  int zoom() const;
  bool setZoom(int percent);
  ///@}
  /// Whether pages print in black and white.
  ///@{
  bool monochrome() const;
  bool setMonochrome(bool on);
  ///@}
  /// Whether text boxes print with a border.
  ///@{
  bool borderText() const;
  bool setBorderText(bool on);
  ///@}
  /// Whether tables repeat their header rows on every page.
  ///@{
  bool repeatHeader() const;
  bool setRepeatHeader(bool on);
  ///@}
  /// Whether print() asks with the print dialog first.
  ///@{
  bool showPrinterDialog() const;
  bool setShowPrinterDialog(bool on);
  ///@}
  /// The copies a job prints, 1 or more.
  ///@{
  int copies() const;
  bool setCopies(int copies);
  ///@}
  /// The first page printed, 1 or more, and not past toPage() unless that is
  /// 0.
  ///@{
  int fromPage() const;
  bool setFromPage(int page);
  ///@}
  /// The last page printed: 0 for the form's last page, else not before
  /// fromPage().
  ///@{
  int toPage() const;
  bool setToPage(int page);
  ///@}

  /// Whether the print component's own message boxes are shown during calls
  /// (false by default: a call reports through its result, lastError() and
  /// errorOccurred() only).
  ///@{
  bool isInteractive() const;
  void setInteractive(bool on);
  ///@}

  /// The printer jobs go to: one of printerNames(); "PDF" writes a PDF file.
  /// setPrinterName() is false for a name no printer has.
  ///@{
  QString printerName() const;
  bool setPrinterName(const QString& name);
  ///@}
  /// The printers of the system, the PDF printer first.
  static QStringList printerNames();

  /// Prints without preview to the current printer. True when every page was
  /// printed.
  bool print();
  /// Prints to a PDF file (replaced only when the job succeeds). A file that
  /// cannot be written fails before the job, naming the file and the
  /// system's reason.
  bool printToPdf(const QString& fileName);
  /// Shows the preview window (modeless); its print button prints. False when
  /// the job was cancelled, stopped or failed.
  bool preview();
  /// Lays the form out and paints each page as the preview shows it (the
  /// sheet with its dark edge), without showing a window. Empty when the job
  /// was cancelled, stopped or failed.
  QList<QImage> renderPages(RenderZoom zoom = FullSize);
  /// Page `page` (1-based) of the form alone, as paper shows it, at `dpi`
  /// pixels to the inch: one page at a time for a program that shows or
  /// stores pages itself. The first call lays the form out (as a preview job
  /// does, with beforePrint() and afterPrint()); later calls paint from that
  /// layout until a setting or the form is changed through this printer.
  /// Null with lastError() for a page that does not exist or a job that
  /// failed.
  QImage renderPage(int page, qreal dpi = 96);

  /// Prints through a printer the program configured (a system printer or a
  /// PDF file, chosen with QPrintDialog or set in code): its paper,
  /// orientation, copies, colour mode and page range apply to this job only;
  /// the printer's own settings are put back afterwards.
  bool print(QPrinter* printer);

  /// Paper and margins in one: the orientation setting, the margin settings
  /// (millimetres are mapped onto the component's margin unit, at zoom 100)
  /// and the paper the jobs' printer is given (A3, A4, A5, Letter or Legal;
  /// other sizes are refused and change nothing).
  bool setPageLayout(const QPageLayout& layout);

  /// The pages of the last job.
  int pageCount() const;

  /// The message of the last failure, empty after a call that succeeded.
  QString lastError() const;

 Q_SIGNALS:
  /// Once per job, before it lays the form out; setting *cancel ends the job
  /// (afterPrint(false) follows). `cancel` is read when the signal returns,
  /// so connect it directly: Qt::AutoConnection or Qt::DirectConnection to a
  /// receiver in the GUI thread, Qt::BlockingQueuedConnection to a receiver in
  /// another thread that runs an event loop; never Qt::QueuedConnection.
  void beforePrint(bool* cancel);
  /// Once per job that raised beforePrint(), when it ends: `ok` is true when
  /// it printed (or showed) its pages, false when it was cancelled, stopped
  /// or failed (lastError() says why).
  void afterPrint(bool ok);
  /// A job failed or a setting was refused; `message` says why.
  void errorOccurred(const QString& message);

 private:
  std::unique_ptr<FormPrinterPrivate> d_;
};

}  // namespace pagora
