/*
 * Lets a job print through a QPrinter the program has already set up. Construction copies the
 * QPrinter's settings into the base class, BeginDevice writes the base's current values to the
 * QPrinter and hands it over for painting, and EndDevice restores the saved ones. A one-entry
 * printer system offers this device as the current printer.
 */
#include "api/pagora/program_printer.h"

#include <algorithm>

#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace pagora::api {

// Orientation plays no part here, since the ProgramPrinter constructor reads it separately from
// the page layout.
std::optional<int16_t> PaperOf(const QPageSize& size) {
  switch (size.id()) {
    case QPageSize::A3:
      return platform::kPaperA3;
    case QPageSize::A4:
      return platform::kPaperA4;
    case QPageSize::A5:
      return platform::kPaperA5;
    case QPageSize::Letter:
      return platform::kPaperLetter;
    case QPageSize::Legal:
      return platform::kPaperLegal;
    default:
      return std::nullopt;
  }
}

ProgramPrinter::ProgramPrinter(QPrinter* printer, int16_t paper) : printer_(printer) {
  // A setting the base refuses is skipped without an error, and construction goes on with the next
  // one.
  platform::IgnoreError(SetPaperSize(paper));
  platform::IgnoreError(SetOrientation(printer->pageLayout().orientation() ==
                                               QPageLayout::Landscape
                                           ? platform::kOrientationLandscape
                                           : platform::kOrientationPortrait));
  // The clamp keeps the count within int16_t before the cast: 0 becomes 1 and 40000 becomes 9999.
  platform::IgnoreError(SetCopies(static_cast<int16_t>(std::clamp(printer->copyCount(), 1, 9999))));
  platform::IgnoreError(SetColorMode(printer->colorMode() == QPrinter::Color
                                         ? platform::kColorModeColor
                                         : platform::kColorModeMonochrome));
}

std::u16string ProgramPrinter::DeviceName() const {
  const QString name = printer_->printerName();
  // A QPrinter without a name goes by "QPrinter", which is then also the name Select accepts.
  return (name.isEmpty() ? QStringLiteral("QPrinter") : name).toStdU16String();
}

std::u16string ProgramPrinter::Port() const { return printer_->outputFileName().toStdU16String(); }

QPagedPaintDevice* ProgramPrinter::BeginDevice(std::u16string& error) {
  // Checked before anything is saved or changed, so a refusal leaves the QPrinter as it was.
  if (!printer_->isValid()) {
    error = u"The printer " + DeviceName() + u" is not available";
    return nullptr;
  }
  // These must be read before the setters below, which overwrite the same three values.
  saved_layout_ = printer_->pageLayout();
  saved_full_page_ = printer_->fullPage();
  saved_resolution_ = printer_->resolution();
  printer_->setFullPage(true);
  printer_->setResolution(dpi());
  printer_->setPageLayout(Layout());
  printer_->setCopyCount(Copies().value_or(1));
  printer_->setColorMode(ColorMode().value_or(platform::kColorModeColor) ==
                                 platform::kColorModeColor
                             ? QPrinter::Color
                             : QPrinter::GrayScale);
  return printer_;
}

platform::Status ProgramPrinter::EndDevice(bool cancelled) {
  if (cancelled) printer_->abort();
  // The saved values come from BeginDevice, so this relies on an earlier call there that returned
  // a device.
  printer_->setFullPage(saved_full_page_);
  printer_->setResolution(saved_resolution_);
  printer_->setPageLayout(saved_layout_);
  return platform::Status::Ok();
}

platform::Status OnePrinterSystem::Select(std::u16string_view device_name) {
  // There is nothing to switch: the job's own printer, in upper or lower case, succeeds, and
  // another name is an error.
  if (platform::EqualsNoCase(device_name, printer_.DeviceName())) return platform::Status::Ok();
  return platform::HostError::Of(platform::kErrPrinter,
                                 u"The printer " + std::u16string(device_name) +
                                     u" is not the one this job prints through");
}

}  // namespace pagora::api
