#pragma once
// The shared half of the Qt printers: settings, the printer font and the
// document and page cycle on a QPainter. Subclasses provide the paint device
// (a QPdfWriter or a QPrinter).

#include <QPagedPaintDevice>
#include <QPainter>
#include <memory>

#include "platform/device/printer.h"
#include "platform/qt/qt_device_context.h"

namespace platform::qt {

class PainterPrinter : public PrinterDevice {
 public:
  PainterPrinter();
  ~PainterPrinter() override;

  Result<int32_t> Width() override;
  Result<int32_t> Height() override;
  // The paper's printable margins, turned with a landscape sheet.
  PrintableMargins Margins() override;
  Result<double> TwipsPerPixelX() override;
  Result<double> TwipsPerPixelY() override;
  Result<int16_t> Orientation() override { return orientation_; }
  Status SetOrientation(int16_t orientation) override;
  Result<int16_t> ColorMode() override { return color_mode_; }
  Status SetColorMode(int16_t mode) override;
  Result<int16_t> Copies() override { return copies_; }
  Status SetCopies(int16_t copies) override;
  Result<int16_t> Duplex() override { return duplex_; }
  Status SetDuplex(int16_t duplex) override;
  Result<int16_t> PaperSize() override { return paper_; }
  Status SetPaperSize(int16_t paper) override;
  Result<int16_t> PrintQuality() override { return quality_; }
  Status SetPrintQuality(int16_t quality) override;
  Result<FontSpec> Font() override { return font_; }
  Status SetFont(const FontSpec& font) override;
  Result<DeviceContext*> Dc() override;
  Status NewPage() override;
  Status EndDoc() override;
  Status KillDoc() override;
  bool DocumentOpen() const override { return dc_ != nullptr; }
  int32_t dpi() const { return dpi_; }
  // Pages of the open (or last) document.
  int32_t page_count() const { return pages_; }

 protected:
  // Creates the paint device for a document with the current settings;
  // null with a message in `error` when it cannot.
  virtual QPagedPaintDevice* BeginDevice(std::u16string& error) = 0;
  // Called after the painter has ended (the document is complete) or, with
  // `cancelled`, when the document is thrown away. A complete document that
  // could not be written in full is a printer error.
  virtual Status EndDevice(bool cancelled) = 0;
  // Whether what the document wrote so far reached its destination; a
  // printer error (a full disk, a file-size limit) ends the document.
  virtual Status CheckDevice() { return Status::Ok(); }
  // The page layout of the current settings (paper, orientation, no margins).
  QPageLayout Layout() const;
  // The unprintable strips of the current paper in portrait; none unless a
  // printer says otherwise.
  virtual PrintableMargins PortraitMargins() { return {}; }

 private:
  Status OpenDocument();
  Status CloseDocument(bool cancelled);
  // Puts the painter's origin on the printable area's corner.
  void PlaceOrigin();

  int16_t orientation_ = kOrientationPortrait;
  int16_t color_mode_ = kColorModeColor;
  int16_t copies_ = 1;
  int16_t duplex_ = kDuplexSimplex;
  int16_t paper_ = kPaperA4;
  int16_t quality_ = 600;
  int32_t dpi_ = 600;
  FontSpec font_{u"Arial", 10.0f};
  QPagedPaintDevice* device_ = nullptr;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<QtDeviceContext> dc_;
  int32_t pages_ = 0;
};

}  // namespace platform::qt
