// The embedded PDF printer (QPdfWriter) and the system printers (QPrinter on
// the CUPS destinations), and the default printer system holding them.

#include "platform/qt/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <atomic>
#include <cmath>
#include <vector>

#include "platform/cups/cups_printers.h"
#include "platform/host/text.h"
#include "platform/pdf/pdf_printer.h"
#include "platform/qt/application.h"
#include "platform/qt/painter_printer.h"
#include "platform/qt/qt_paper.h"

namespace platform::qt {

namespace {

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string FromQString(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                        static_cast<size_t>(s.size()));
}

std::u16string DefaultPdfFile() {
  return FromQString(QDir::current().absoluteFilePath(QStringLiteral("pagora.pdf")));
}

class PdfPrinter : public PainterPrinter {
 public:
  explicit PdfPrinter(std::u16string output_file)
      : output_file_(output_file.empty() ? DefaultPdfFile() : std::move(output_file)) {}
  ~PdfPrinter() override {
    if (DocumentOpen()) EndDoc();
  }

  std::u16string DeviceName() const override { return kPdfPrinterName; }
  std::u16string DriverName() const override { return u"PDF"; }
  // The same page on the sheet as the project's own PDF printer draws it.
  PrintableMargins PortraitMargins() override { return kOfficePrinterMargins; }
  std::u16string Port() const override { return output_file_; }
  std::u16string OutputFile() const override { return output_file_; }
  Status SetOutputFile(std::u16string_view path) override {
    if (path.empty()) return HostError::Of(kErrInvalidValue);
    // The open document keeps its file; the next one goes to the new file.
    output_file_ = std::u16string(path);
    return Status::Ok();
  }

 protected:
  // The document is written to a new file in the output file's folder and
  // takes the output file's name only once it is complete, so that a failed
  // or cancelled document leaves whatever was there before. A destination
  // that is not a regular file (a device, a pipe) is written directly.
  QPagedPaintDevice* BeginDevice(std::u16string& error) override {
    const QString target = ToQString(output_file_);
    const QFileInfo info(target);
    if (info.isDir()) {
      error = u"The PDF file " + output_file_ + u" cannot be written: it is a folder";
      return nullptr;
    }
    // A file its owner made read-only is not replaced, even by a user whom
    // the system would let write it.
    constexpr auto kWritable = QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                               QFileDevice::WriteOther;
    if (info.isFile() && (!info.isWritable() || (info.permissions() & kWritable) == 0)) {
      error = u"The PDF file " + output_file_ + u" cannot be written: the file is read-only";
      return nullptr;
    }
    if (info.exists() && !info.isFile()) {
      file_ = std::make_unique<QFile>(target);
    } else {
      auto save = std::make_unique<QSaveFile>(target);
      // A writable file in a folder that takes no new file is written in
      // place rather than not at all.
      save->setDirectWriteFallback(true);
      file_ = std::move(save);
    }
    if (!file_->open(QIODevice::WriteOnly)) {
      error = u"The PDF file " + output_file_ + u" cannot be written: " +
              FromQString(file_->errorString());
      file_.reset();
      return nullptr;
    }
    writer_ = std::make_unique<QPdfWriter>(file_.get());
    writer_->setCreator(QStringLiteral("Pagora"));
    writer_->setResolution(dpi());
    writer_->setPageLayout(Layout());
    return writer_.get();
  }

  Status CheckDevice() override {
    if (file_ && file_->error() != QFileDevice::NoError) return WriteError();
    return Status::Ok();
  }

  Status EndDevice(bool cancelled) override {
    writer_.reset();
    if (!file_) return Status::Ok();
    auto* save = dynamic_cast<QSaveFile*>(file_.get());
    Status status = Status::Ok();
    if (cancelled) {
      if (save) save->cancelWriting();  // the new file is removed, the old one stays
    } else if (save ? !save->commit()
                    : (!file_->flush() || file_->error() != QFileDevice::NoError)) {
      status = WriteError();
    }
    if (!save) file_->close();
    file_.reset();
    return status;
  }

 private:
  Status WriteError() const {
    return HostError::Of(kErrPrinter, u"The PDF file " + FromQString(file_->fileName()) +
                                          u" could not be written: " +
                                          FromQString(file_->errorString()));
  }

  std::u16string output_file_;
  std::unique_ptr<QFileDevice> file_;
  std::unique_ptr<QPdfWriter> writer_;
};

class SystemPrinter : public PainterPrinter {
 public:
  explicit SystemPrinter(const QPrinterInfo& info) : info_(info) {
    const auto duplex = info.defaultDuplexMode();
    if (duplex == QPrinter::DuplexLongSide) SetDuplex(kDuplexVertical);
    if (duplex == QPrinter::DuplexShortSide) SetDuplex(kDuplexHorizontal);
    const auto page = info.defaultPageSize().id();
    if (page == QPageSize::Letter) SetPaperSize(kPaperLetter);
    if (page == QPageSize::Legal) SetPaperSize(kPaperLegal);
    if (page == QPageSize::A3) SetPaperSize(kPaperA3);
    if (page == QPageSize::A5) SetPaperSize(kPaperA5);
  }
  ~SystemPrinter() override {
    if (DocumentOpen()) EndDoc();
  }

  std::u16string DeviceName() const override { return FromQString(info_.printerName()); }
  // The driver's smallest margins for the paper, asked once per paper.
  PrintableMargins PortraitMargins() override {
    const int16_t paper = PaperSize().value_or(kPaperA4);
    if (margins_paper_ == paper) return margins_;
    margins_paper_ = paper;
    margins_ = {};
    QPrinter probe(info_, QPrinter::HighResolution);
    if (probe.isValid()) {
      probe.setPageSize(QPageSize(PageId(paper)));
      QPageLayout layout = probe.pageLayout();
      layout.setUnits(QPageLayout::Point);
      const QMarginsF m = layout.minimumMargins();
      auto twips = [](qreal points) { return static_cast<int32_t>(std::lround(points * 20)); };
      margins_ = {twips(m.left()), twips(m.top()), twips(m.right()), twips(m.bottom())};
    }
    return margins_;
  }
  std::u16string DriverName() const override { return FromQString(info_.makeAndModel()); }
  std::u16string Port() const override {
    return output_file_.empty() ? FromQString(info_.location()) : output_file_;
  }
  std::u16string OutputFile() const override { return output_file_; }
  Status SetOutputFile(std::u16string_view path) override {
    output_file_ = std::u16string(path);  // empty: print to the destination again
    return Status::Ok();
  }

 protected:
  QPagedPaintDevice* BeginDevice(std::u16string& error) override {
    printer_ = std::make_unique<QPrinter>(info_, QPrinter::HighResolution);
    if (!printer_->isValid()) {
      error = u"The printer " + DeviceName() + u" is not available";
      printer_.reset();
      return nullptr;
    }
    printer_->setFullPage(true);
    printer_->setResolution(dpi());
    printer_->setPageLayout(Layout());
    printer_->setCopyCount(Copies().value_or(1));
    const int16_t duplex = Duplex().value_or(kDuplexSimplex);
    printer_->setDuplex(duplex == kDuplexVertical     ? QPrinter::DuplexLongSide
                        : duplex == kDuplexHorizontal ? QPrinter::DuplexShortSide
                                                      : QPrinter::DuplexNone);
    printer_->setColorMode(ColorMode().value_or(kColorModeColor) == kColorModeColor
                               ? QPrinter::Color
                               : QPrinter::GrayScale);
    if (!output_file_.empty()) printer_->setOutputFileName(ToQString(output_file_));
    return printer_.get();
  }
  Status EndDevice(bool cancelled) override {
    if (cancelled && printer_) printer_->abort();
    printer_.reset();
    return Status::Ok();
  }

 private:
  QPrinterInfo info_;
  int16_t margins_paper_ = 0;
  PrintableMargins margins_;
  std::u16string output_file_;
  std::unique_ptr<QPrinter> printer_;
};

std::atomic<PdfEngine> pdf_engine{PdfEngine::kPagora};

class QtPrinterSystem : public PrinterSystem {
 public:
  QtPrinterSystem() : qt_pdf_(std::u16string()), own_pdf_(pdf::MakePdfPrinter()) {
    current_ = &qt_pdf_;
  }

  // The embedded PDF printer of the engine chosen.
  PrinterDevice& pdf() {
    return pdf_engine.load() == PdfEngine::kQt ? static_cast<PrinterDevice&>(qt_pdf_) : *own_pdf_;
  }

  std::vector<std::u16string> InstalledPrinters() override {
    Refresh();
    std::vector<std::u16string> names{pdf().DeviceName()};
    for (auto& p : system_) names.push_back(p->DeviceName());
    return names;
  }
  PrinterDevice* Current() override {
    return current_ == &qt_pdf_ || current_ == own_pdf_.get() ? &pdf() : current_;
  }
  Status Select(std::u16string_view device_name) override {
    if (EqualsNoCase(device_name, kPdfPrinterName)) {
      current_ = &pdf();
      return Status::Ok();
    }
    Refresh();
    for (auto& p : system_) {
      if (EqualsNoCase(p->DeviceName(), device_name)) {
        current_ = p.get();
        return Status::Ok();
      }
    }
    return HostError::Of(kErrPrinter,
                         u"The printer " + std::u16string(device_name) + u" is not installed");
  }

 private:
  // Adds destinations that appeared since the last look; a printer object
  // once made stays (the current one may be in use).
  // With the project's own PDF writer the destinations are printed through
  // CUPS directly, their pages drawn by that writer; with Qt's, through
  // QPrinter.
  void Refresh() {
    EnsureApplication();
    auto known = [this](const std::u16string& name) {
      bool found = EqualsNoCase(name, kPdfPrinterName);
      for (auto& p : system_) found = found || p->DeviceName() == name;
      return found;
    };
    if (pdf_engine.load() == PdfEngine::kPagora) {
      const cups::CupsServer server;
      if (auto dests = server.Destinations()) {
        for (const cups::Destination& d : *dests) {
          if (!known(d.name)) system_.push_back(cups::MakeCupsPrinter(server, d));
        }
      }
      return;
    }
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
      if (!known(FromQString(info.printerName()))) {
        system_.push_back(std::make_unique<SystemPrinter>(info));
      }
    }
  }

  PdfPrinter qt_pdf_;
  std::unique_ptr<PrinterDevice> own_pdf_;
  std::vector<std::unique_ptr<PrinterDevice>> system_;
  PrinterDevice* current_;
};

QtPrinterSystem& System() {
  static QtPrinterSystem* system = new QtPrinterSystem();
  return *system;
}

}  // namespace

void SetPdfEngine(PdfEngine engine) { pdf_engine.store(engine); }
PdfEngine CurrentPdfEngine() { return pdf_engine.load(); }

PrinterSystem& DefaultPrinters() { return System(); }

PrinterDevice& DefaultPdfPrinter() { return System().pdf(); }

std::unique_ptr<PrinterDevice> MakePdfPrinter(std::u16string output_file) {
  return std::make_unique<PdfPrinter>(std::move(output_file));
}

}  // namespace platform::qt
