/*
 * Runs the settings and the document and page cycle of a printer on a QPainter, over a paint
 * device that a subclass supplies. Dc() or NewPage() opens a document through BeginDevice, drawing
 * then goes through dc_ to the painter, and CloseDocument ends the painter before EndDevice
 * completes or discards the output. dc_ is non-null just while a document is open. A change of
 * paper or orientation reaches an open document at its next NewPage().
 */
#include "platform/qt/painter_printer.h"

#include <QPageLayout>
#include <QPageSize>

#include "platform/device/paper.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_paper.h"

namespace platform::qt {

PainterPrinter::PainterPrinter() = default;

PainterPrinter::~PainterPrinter() {
  // A document left open is completed rather than lost.
  if (dc_ != nullptr) IgnoreError(CloseDocument(false));
}

QPageLayout PainterPrinter::Layout() const {
  const PaperTwips twips = *PaperSizeTwips(paper_);
  const QPageSize size(QSizeF(twips.width / 20.0, twips.height / 20.0), QPageSize::Point, QString(),
                       QPageSize::FuzzyMatch);
  // The fuzzy match may settle on a neighbouring standard size; the named size is used only if it
  // is the one PageId gives for this paper, otherwise the measured one stands.
  const QPageSize exact = size.id() == PageId(paper_) ? QPageSize(PageId(paper_)) : size;
  // The margins are zero because PlaceOrigin shifts the drawing by the printable margins itself.
  return QPageLayout(
      exact, orientation_ == kOrientationLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
      QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

Result<int32_t> PainterPrinter::Width() {
  const PaperTwips p = *PaperSizeTwips(paper_);
  return orientation_ == kOrientationLandscape ? p.height : p.width;
}

Result<int32_t> PainterPrinter::Height() {
  const PaperTwips p = *PaperSizeTwips(paper_);
  return orientation_ == kOrientationLandscape ? p.width : p.height;
}

PrintableMargins PainterPrinter::Margins() {
  const PrintableMargins m = PortraitMargins();
  // The sheet turned a quarter to the left: its top edge is on the left.
  if (orientation_ == kOrientationLandscape) return {m.top, m.right, m.bottom, m.left};
  return m;
}

void PainterPrinter::PlaceOrigin() {
  const PrintableMargins m = Margins();
  // Reset first, since translate adds to the current transform and the offset would otherwise grow
  // with each page. A left margin of 360 twips at 600 dots per inch moves the origin 150 pixels.
  painter_->resetTransform();
  painter_->translate(m.left * dpi_ / 1440.0, m.top * dpi_ / 1440.0);
}

// At 600 dots per inch a pixel is 2.4 twips.
Result<double> PainterPrinter::TwipsPerPixelX() { return 1440.0 / dpi_; }
Result<double> PainterPrinter::TwipsPerPixelY() { return 1440.0 / dpi_; }

Status PainterPrinter::SetOrientation(int16_t orientation) {
  if (orientation != kOrientationPortrait && orientation != kOrientationLandscape) {
    return HostError::Of(kErrInvalidValue);
  }
  orientation_ = orientation;
  return Status::Ok();
}

Status PainterPrinter::SetColorMode(int16_t mode) {
  if (mode < 0 || mode > kColorModeColor) return HostError::Of(kErrInvalidValue);
  // Whatever is accepted besides kColorModeColor is stored as monochrome.
  color_mode_ = mode == kColorModeColor ? kColorModeColor : kColorModeMonochrome;
  if (dc_) dc_->set_grayscale(color_mode_ != kColorModeColor);
  return Status::Ok();
}

Status PainterPrinter::SetCopies(int16_t copies) {
  if (copies < 1) return HostError::Of(kErrInvalidValue);
  copies_ = copies;
  return Status::Ok();
}

Status PainterPrinter::SetDuplex(int16_t duplex) {
  if (duplex < kDuplexSimplex || duplex > kDuplexVertical) return HostError::Of(kErrInvalidValue);
  duplex_ = duplex;
  return Status::Ok();
}

Status PainterPrinter::SetPaperSize(int16_t paper) {
  if (!PaperSizeTwips(paper)) return HostError::Of(kErrInvalidValue);
  paper_ = paper;
  return Status::Ok();
}

Status PainterPrinter::SetPrintQuality(int16_t quality) {
  const auto dpi = QualityDpi(quality);
  if (!dpi) return HostError::Of(kErrInvalidValue);
  // Only a change of resolution is refused; setting a quality with the same one succeeds.
  if (dc_ != nullptr && *dpi != dpi_) {
    // The resolution of an open document cannot change under its pages.
    return HostError::Of(kErrPrinter, u"The print quality cannot change during a document");
  }
  quality_ = quality;
  dpi_ = *dpi;
  return Status::Ok();
}

Status PainterPrinter::SetFont(const FontSpec& font) {
  font_ = font;
  if (dc_) dc_->SelectFont(platform::Font::FromSpec(font_, dpi_));
  return Status::Ok();
}

Status PainterPrinter::OpenDocument() {
  if (dc_ != nullptr) return Status::Ok();
  // Must come before BeginDevice, as the Qt paint devices need an application object.
  EnsureApplication();
  std::u16string error;
  // The device is not owned here: it is never deleted, only given back through EndDevice.
  device_ = BeginDevice(error);
  if (device_ == nullptr) return HostError::Of(kErrPrinter, error);
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(device_)) {
    // The painter goes before its device is discarded. dc_ is still null, so the next call can try
    // to open again.
    painter_.reset();
    IgnoreError(EndDevice(true));
    device_ = nullptr;
    return HostError::Of(kErrPrinter, u"The printer document cannot be started");
  }
  PlaceOrigin();
  dc_ = std::make_unique<QtDeviceContext>(dpi_, dpi_, device_->width(), device_->height());
  dc_->Attach(painter_.get(), false);
  dc_->set_grayscale(color_mode_ != kColorModeColor);
  dc_->SelectFont(platform::Font::FromSpec(font_, dpi_));
  pages_ = 1;
  return Status::Ok();
}

Status PainterPrinter::CloseDocument(bool cancelled) {
  // The order matters: the context lets go of the painter before it is destroyed, and the painter
  // ends while the device still exists.
  dc_->Attach(nullptr, false);
  const bool ended = painter_->end();
  painter_.reset();
  dc_.reset();
  // A document whose end could not be written is not kept either.
  Status device = EndDevice(cancelled || !ended);
  device_ = nullptr;
  // A cancelled document reports success whatever the device answered; otherwise a painter that
  // failed to end takes precedence over the device's own status.
  if (cancelled) return Status::Ok();
  if (!ended) return HostError::Of(kErrPrinter, u"The printer document cannot be completed");
  return device;
}

Result<DeviceContext*> PainterPrinter::Dc() {
  HOST_TRY(OpenDocument());
  return static_cast<DeviceContext*>(dc_.get());
}

Status PainterPrinter::NewPage() {
  if (dc_ == nullptr) {
    // The first page of a fresh document is left blank, as on paper.
    HOST_TRY(OpenDocument());
  }
  // The page just finished has been written out: a destination that took
  // less than all of it fails the document now rather than at its end.
  HOST_TRY(CheckDevice());
  // Qt applies a layout to the pages started after it is set, so this has to precede newPage().
  device_->setPageLayout(Layout());
  if (!device_->newPage()) return HostError::Of(kErrPrinter, u"A new page cannot be started");
  // Margins may have turned with the orientation, so the origin is computed anew for each page.
  PlaceOrigin();
  // Counted only once the page has started; NewPage() on a fresh printer leaves the count at 2.
  ++pages_;
  return Status::Ok();
}

Status PainterPrinter::EndDoc() {
  if (dc_ == nullptr) return Status::Ok();
  return CloseDocument(false);
}

Status PainterPrinter::KillDoc() {
  if (dc_ == nullptr) return Status::Ok();
  return CloseDocument(true);
}

}  // namespace platform::qt
