#pragma once
// The printer object: the current printer's page, resolution, settings and
// document, and the list of installed printers. Printer operations report
// their errors (482 printer error, 380 invalid value) to the caller.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/error.h"
#include "platform/host/font.h"

namespace platform {

class DeviceContext;

// Values of Orientation.
inline constexpr int16_t kOrientationPortrait = 1;
inline constexpr int16_t kOrientationLandscape = 2;
// Values of ColorMode: 2 colour; 1 (or 0, as a component may write it) monochrome.
inline constexpr int16_t kColorModeColor = 2;
inline constexpr int16_t kColorModeMonochrome = 1;
// Values of PaperSize (the classic paper numbers).
inline constexpr int16_t kPaperLetter = 1;
inline constexpr int16_t kPaperLegal = 5;
inline constexpr int16_t kPaperA3 = 8;
inline constexpr int16_t kPaperA4 = 9;
inline constexpr int16_t kPaperA5 = 11;
// Values of Duplex.
inline constexpr int16_t kDuplexSimplex = 1;
inline constexpr int16_t kDuplexHorizontal = 2;
inline constexpr int16_t kDuplexVertical = 3;

// The unprintable strips along the edges of a sheet, in twips. A printer's
// device origin is the top-left corner of its printable area, as on a
// classic printer, so a page drawn at (0, 0) lands `left` and `top` twips in
// from the paper's edges.
struct PrintableMargins {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const PrintableMargins&, const PrintableMargins&) = default;
};

// The strips of a usual office printer, 1/6 inch on every side: the PDF
// printers use them, so that a page lands on the sheet where it would on
// paper.
inline constexpr PrintableMargins kOfficePrinterMargins{240, 240, 240, 240};

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;

  // The printable page in twips (portrait or landscape as set). Fails when
  // no printer is installed.
  virtual Result<int32_t> Width() = 0;
  virtual Result<int32_t> Height() = 0;
  virtual Result<double> TwipsPerPixelX() = 0;
  virtual Result<double> TwipsPerPixelY() = 0;
  // The unprintable strips of the paper as set (orientation included); the
  // device context's origin is their top-left corner.
  virtual PrintableMargins Margins() { return {}; }

  virtual Result<int16_t> Orientation() = 0;
  virtual Status SetOrientation(int16_t orientation) = 0;
  virtual Result<int16_t> ColorMode() = 0;
  virtual Status SetColorMode(int16_t mode) = 0;
  virtual Result<int16_t> Copies() = 0;
  virtual Status SetCopies(int16_t copies) = 0;
  virtual Result<int16_t> Duplex() = 0;
  virtual Status SetDuplex(int16_t duplex) = 0;
  virtual Result<int16_t> PaperSize() = 0;
  virtual Status SetPaperSize(int16_t paper) = 0;
  // Print quality: negative values are the classic draft..high codes,
  // positive ones dots per inch.
  virtual Result<int16_t> PrintQuality() = 0;
  virtual Status SetPrintQuality(int16_t quality) = 0;

  // The printer's font (name, size, bold, italic, strikethrough, underline).
  virtual Result<FontSpec> Font() = 0;
  virtual Status SetFont(const FontSpec& font) = 0;

  // The device context of the current page; starts the document when none
  // is open. Owned by the printer and valid until EndDoc or KillDoc.
  virtual Result<DeviceContext*> Dc() = 0;
  // Ends the current page and starts the next one of the document.
  virtual Status NewPage() = 0;
  // Ends the document and sends it to the printer.
  virtual Status EndDoc() = 0;
  // Cancels the current document; nothing of it is printed.
  virtual Status KillDoc() = 0;
  // Whether a document is open.
  virtual bool DocumentOpen() const = 0;
  // Prints text through the printer object at the device context's current
  // position, without a background: opens the document (and its first page)
  // when none is open, as printing the first text does. Starts no new page.
  virtual Status Print(std::u16string_view text);

  // The file a printer that writes files (the PDF printer, a system printer
  // set to print to a file) writes its next document to. Printers that cannot
  // write files answer an empty name and refuse a new one with error 5.
  virtual std::u16string OutputFile() const { return {}; }
  virtual Status SetOutputFile(std::u16string_view path) { return HostError::Of(kErrInvalidCall); }

  virtual std::u16string DeviceName() const = 0;
  virtual std::u16string DriverName() const = 0;
  virtual std::u16string Port() const = 0;
};

// The installed printers and the current one. The embedded PDF printer is
// always among them.
class PrinterSystem {
 public:
  virtual ~PrinterSystem() = default;
  virtual std::vector<std::u16string> InstalledPrinters() = 0;
  // The current printer; null when none is installed.
  virtual PrinterDevice* Current() = 0;
  // Makes the named printer current; 482 when it is not installed.
  virtual Status Select(std::u16string_view device_name) = 0;
};

// The process's printer system: the one installed with SetPrinters (a
// program installs its own at start-up, platform::qt::InstallQtPlatform the
// system printers through Qt); with none installed there is no printer.
PrinterSystem& CurrentPrinters();
// Installs a printer system (null uninstalls it); returns the previous one.
// The caller keeps ownership.
PrinterSystem* SetPrinters(PrinterSystem* printers);

}  // namespace platform
