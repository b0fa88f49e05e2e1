/*
 * Turns drawing on a device context into the pages of a PDF file. A document opens by itself on
 * the first Dc() or NewPage(); dc_ then holds the page in progress, each finished page passes to
 * document_, and EndDoc or KillDoc closes the cycle. dc_ and document_ are set and cleared
 * together, so a null dc_ means that no document is open. Settings outlive documents and are
 * applied again when the next one opens. The title alone is shared by all printers of the process,
 * behind a mutex.
 */
#include "platform/pdf/pdf_printer.h"

#include <cmath>
#include <filesystem>
#include <mutex>

#include "platform/device/paper.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"
#include "platform/pdf/pdf_device_context.h"
#include "platform/pdf/pdf_document.h"

namespace platform::pdf {

namespace {

std::mutex title_mutex;
// Hands out a bare reference, so the caller must hold title_mutex for as long as it uses it.
std::u16string& Title() {
  static std::u16string title;
  return title;
}

std::u16string DefaultPdfFile() {
  // The error_code overload does not throw; when it fails the path is empty and the result is the
  // relative name "pagora.pdf".
  std::error_code ec;
  return (std::filesystem::current_path(ec) / "pagora.pdf").u16string();
}

class PdfPrinter : public PrinterDevice {
 public:
  PdfPrinter(std::u16string output_file, PrintableMargins margins)
      : output_file_(output_file.empty() ? DefaultPdfFile() : std::move(output_file)),
        margins_(margins) {}
  ~PdfPrinter() override {
    // A document left open is completed rather than lost.
    if (DocumentOpen()) IgnoreError(EndDoc());
  }

  Result<int32_t> Width() override {
    // The dereference relies on paper_ always being a known size: SetPaperSize refuses any other.
    // A sheet 12240 twips wide and 15840 high reports a width of 15840 in landscape.
    const PaperTwips p = *PaperSizeTwips(paper_);
    return orientation_ == kOrientationLandscape ? p.height : p.width;
  }
  Result<int32_t> Height() override {
    const PaperTwips p = *PaperSizeTwips(paper_);
    return orientation_ == kOrientationLandscape ? p.width : p.height;
  }
  PrintableMargins Margins() override {
    return orientation_ == kOrientationLandscape ? LandscapeMargins(margins_) : margins_;
  }
  Result<double> TwipsPerPixelX() override { return 1440.0 / dpi_; }
  Result<double> TwipsPerPixelY() override { return 1440.0 / dpi_; }
  Result<int16_t> Orientation() override { return orientation_; }
  Status SetOrientation(int16_t orientation) override {
    if (orientation != kOrientationPortrait && orientation != kOrientationLandscape) {
      return HostError::Of(kErrInvalidValue);
    }
    // Width() and Height() answer for the new orientation at once, but a page already begun keeps
    // its size until BeginPage runs for the next one.
    orientation_ = orientation;
    return Status::Ok();
  }
  Result<int16_t> ColorMode() override { return color_mode_; }
  Status SetColorMode(int16_t mode) override {
    if (mode < 0 || mode > kColorModeColor) return HostError::Of(kErrInvalidValue);
    // Accepted values other than kColorModeColor are all stored as kColorModeMonochrome, so
    // ColorMode() may return another number than the one set.
    color_mode_ = mode == kColorModeColor ? kColorModeColor : kColorModeMonochrome;
    if (dc_) dc_->set_grayscale(color_mode_ != kColorModeColor);
    return Status::Ok();
  }
  Result<int16_t> Copies() override { return copies_; }
  Status SetCopies(int16_t copies) override {
    if (copies < 1) return HostError::Of(kErrInvalidValue);
    copies_ = copies;
    return Status::Ok();
  }
  Result<int16_t> Duplex() override { return duplex_; }
  Status SetDuplex(int16_t duplex) override {
    if (duplex < kDuplexSimplex || duplex > kDuplexVertical) {
      return HostError::Of(kErrInvalidValue);
    }
    duplex_ = duplex;
    return Status::Ok();
  }
  Result<int16_t> PaperSize() override { return paper_; }
  Status SetPaperSize(int16_t paper) override {
    if (!PaperSizeTwips(paper)) return HostError::Of(kErrInvalidValue);
    paper_ = paper;
    return Status::Ok();
  }
  Result<int16_t> PrintQuality() override { return quality_; }
  Status SetPrintQuality(int16_t quality) override {
    const auto dpi = QualityDpi(quality);
    if (!dpi) return HostError::Of(kErrInvalidValue);
    // A different quality that comes to the same resolution is still accepted while a document is
    // open.
    if (dc_ != nullptr && *dpi != dpi_) {
      // The resolution of an open document cannot change under its pages.
      return HostError::Of(kErrPrinter, u"The print quality cannot change during a document");
    }
    quality_ = quality;
    dpi_ = *dpi;
    return Status::Ok();
  }
  Result<FontSpec> Font() override { return font_; }
  Status SetFont(const FontSpec& font) override {
    font_ = font;
    // The spec is resolved at the current resolution; with no document open it is only stored, and
    // OpenDocument selects it.
    if (dc_) dc_->SelectFont(platform::Font::FromSpec(font_, dpi_));
    return Status::Ok();
  }

  // Asking for the context is enough to start the document and its file. The printer owns the
  // context, and the pointer dangles after EndDoc or KillDoc, so fetch it again for each document.
  Result<DeviceContext*> Dc() override {
    HOST_TRY(OpenDocument());
    return static_cast<DeviceContext*>(dc_.get());
  }
  Status NewPage() override {
    if (dc_ == nullptr) {
      // The first page of a fresh document is left blank, as on paper.
      HOST_TRY(OpenDocument());
    }
    // The finished page must be taken before BeginPage() starts the next one on the same context.
    document_->AddPage(dc_->TakePage());
    BeginPage();
    // The pages finished so far have been written out: a file that took
    // less than all of them fails the document now rather than at its end.
    if (document_->write_failed()) {
      // The document stays open after this error; EndDoc or KillDoc still has to close it.
      return HostError::Of(kErrPrinter, u"The PDF file " + document_file_ +
                                            u" could not be written: " +
                                            FromUtf8(document_->write_failure()));
    }
    return Status::Ok();
  }
  Status EndDoc() override {
    if (dc_ == nullptr) return Status::Ok();
    // The page in progress is added even if nothing was drawn on it: NewPage() on a fresh printer
    // followed by EndDoc() gives two pages.
    document_->AddPage(dc_->TakePage());
    std::u16string title;
    {
      std::lock_guard<std::mutex> lock(title_mutex);
      title = Title();
    }
    // A document written to "out/report.pdf" is titled "report".
    if (title.empty()) title = std::filesystem::path(document_file_).stem().u16string();
    std::string error;
    const bool written = document_->Finish(title, error);
    // The context goes first, as BeginPage gave it a raw pointer to the document. Both go even
    // when Finish failed, so that the printer can start another document.
    dc_.reset();
    document_.reset();
    if (!written) return HostError::Of(kErrPrinter, FromUtf8(error));
    return Status::Ok();
  }
  Status KillDoc() override {
    if (dc_ == nullptr) return Status::Ok();
    dc_.reset();
    document_->Cancel();
    document_.reset();
    return Status::Ok();
  }
  bool DocumentOpen() const override { return dc_ != nullptr; }

  std::u16string OutputFile() const override { return output_file_; }
  Status SetOutputFile(std::u16string_view path) override {
    if (path.empty()) return HostError::Of(kErrInvalidValue);
    // The open document keeps its file; the next one goes to the new file.
    output_file_ = std::u16string(path);
    return Status::Ok();
  }
  std::u16string DeviceName() const override { return kPdfPrinterName; }
  std::u16string DriverName() const override { return u"PDF"; }
  std::u16string Port() const override { return output_file_; }

 private:
  // Twips to pixels, rounded to the nearest: 12240 twips at 600 dots per inch are 8.5 inches, or
  // 5100 pixels.
  int32_t PageWidthPx() { return static_cast<int32_t>(std::lround(*Width() / 1440.0 * dpi_)); }
  int32_t PageHeightPx() { return static_cast<int32_t>(std::lround(*Height() / 1440.0 * dpi_)); }
  // The paper's size in points is its size in twips / 20, exactly.
  void BeginPage() {
    // The context gets the sheet in pixels for drawing and in points for the file; a margin of 360
    // twips is 18 points.
    const PrintableMargins margins = Margins();
    dc_->BeginPage(document_.get(), PageWidthPx(), PageHeightPx(), *Width() / 20.0,
                   *Height() / 20.0, margins.left / 20.0, margins.top / 20.0);
  }

  Status OpenDocument() {
    if (dc_ != nullptr) return Status::Ok();
    // The name is fixed here because SetOutputFile may change output_file_ while this document is
    // open; error messages and the default title use this copy.
    document_file_ = output_file_;
    // Kept local until Open succeeds, so a failure leaves no document open and the next call tries
    // afresh.
    auto document = std::make_unique<PdfDocument>();
    std::string error;
    if (!document->Open(ToUtf8(document_file_), error)) {
      return HostError::Of(kErrPrinter,
                           u"The printer document cannot be started: " + FromUtf8(error));
    }
    document_ = std::move(document);
    dc_ = std::make_unique<PdfDeviceContext>(dpi_, PageWidthPx(), PageHeightPx());
    dc_->set_grayscale(color_mode_ != kColorModeColor);
    dc_->SelectFont(platform::Font::FromSpec(font_, dpi_));
    BeginPage();
    return Status::Ok();
  }

  int16_t orientation_ = kOrientationPortrait;
  int16_t color_mode_ = kColorModeColor;
  int16_t copies_ = 1;
  int16_t duplex_ = kDuplexSimplex;
  int16_t paper_ = kPaperA4;
  int16_t quality_ = 600;
  // Always set together with quality_, and the value all pixel sizes are computed from.
  int32_t dpi_ = 600;
  FontSpec font_{u"Arial", 10.0f};
  std::u16string output_file_;
  PrintableMargins margins_;
  std::u16string document_file_;
  std::unique_ptr<PdfDocument> document_;
  std::unique_ptr<PdfDeviceContext> dc_;
};

}  // namespace

std::unique_ptr<PrinterDevice> MakePdfPrinter(std::u16string output_file,
                                              PrintableMargins margins) {
  return std::make_unique<PdfPrinter>(std::move(output_file), margins);
}

// A portrait top margin of 200 becomes the left one, and a right margin of 300 becomes the top
// one.
PrintableMargins LandscapeMargins(const PrintableMargins& portrait) {
  // The sheet turned a quarter to the left: its top edge is on the left, its
  // right edge on top.
  return {portrait.top, portrait.right, portrait.bottom, portrait.left};
}

// Read when a document ends, so this also titles one that is already open, and it stays in force
// until replaced.
void SetDocumentTitle(std::u16string title) {
  std::lock_guard<std::mutex> lock(title_mutex);
  Title() = std::move(title);
}

std::u16string DocumentTitle() {
  std::lock_guard<std::mutex> lock(title_mutex);
  return Title();
}

}  // namespace platform::pdf
