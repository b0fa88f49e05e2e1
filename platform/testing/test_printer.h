#pragma once
// A printer for tests: A4 portrait at 600 dots per inch unless set; records
// its documents, their pages (a RecordingDeviceContext each, kept for
// assertions) and every call in a call log; can have no printer installed
// (the page size and the device context fail with 482); can fail a chosen
// call with a chosen error.
//
// Call log lines: the call's name, with its argument for setters and Print:
//   Width  Height  TwipsPerPixelX  TwipsPerPixelY  Orientation  ColorMode
//   Copies  Duplex  PaperSize  PrintQuality  Font
//   SetOrientation(2)  SetColorMode(1)  SetCopies(3)  SetDuplex(1)
//   SetPaperSize(9)  SetPrintQuality(-4)  SetFont("Arial" 9.75 bold italic
//   underline strikethrough charset=0)
//   Dc  StartDoc  NewPage  EndDoc  KillDoc  Print(" ")
// (StartDoc is logged when a call opens a document.) A failed call logs
// " -> error <number>" after its line.
//
//   platform::testing::ScopedPrinters printers;        // one TestPrinter
//   TestPrinter& p = printers.printer();
//   p.FailOn("NewPage", 482, 2);                        // the second NewPage fails
//   RunJob();
//   ASSERT_EQ(p.documents().size(), 1u);
//   EXPECT_EQ(p.documents()[0].pages.size(), 3u);
//   EXPECT_EQ(p.documents()[0].pages[0]->Count("FillRect("), 4);

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/printer.h"
#include "platform/testing/call_failures.h"
#include "platform/testing/recording_device_context.h"

namespace platform::testing {

struct PrintedDocument {
  std::vector<std::unique_ptr<RecordingDeviceContext>> pages;
  // The settings in force when the document was opened.
  int16_t orientation = kOrientationPortrait;
  int16_t copies = 1;
  int16_t color_mode = kColorModeColor;
  int16_t paper_size = kPaperA4;
  bool ended = false;   // EndDoc closed it
  bool killed = false;  // KillDoc cancelled it
};

class TestPrinter : public PrinterDevice {
 public:
  explicit TestPrinter(std::u16string device_name = u"Test Printer");

  // --- Test controls -------------------------------------------------------
  void set_installed(bool installed) { installed_ = installed; }
  bool installed() const { return installed_; }
  void set_dpi(int32_t dpi) { dpi_ = dpi; }
  // The unprintable strips it answers (none unless set).
  void set_margins(PrintableMargins margins) { margins_ = margins; }
  int32_t dpi() const { return dpi_; }
  // Makes calls named `call` (as in the call log, without arguments) fail
  // with `error_number`: every one when `nth` is 0, else only the nth.
  void FailOn(const std::string& call, int32_t error_number, int nth = 0) {
    failures_.FailOn(call, error_number, nth);
  }
  // Makes the `nth` call from now on, whatever it is, fail with `error_number`.
  void FailAtCall(int nth, int32_t error_number) { failures_.FailAtCall(nth, error_number); }
  // Calls made since the last FailAtCall or ClearFailures.
  int calls_counted() const { return failures_.calls(); }
  void ClearFailures() { failures_.Clear(); }

  const std::vector<std::string>& calls() const { return calls_; }
  int CallCount(std::string_view prefix) const;
  void ClearCalls() { calls_.clear(); }
  const std::vector<PrintedDocument>& documents() const { return documents_; }
  // The page being drawn; null when no document is open.
  RecordingDeviceContext* current_page();

  // --- PrinterDevice -------------------------------------------------------
  Result<int32_t> Width() override;
  Result<int32_t> Height() override;
  PrintableMargins Margins() override { return margins_; }
  Result<double> TwipsPerPixelX() override;
  Result<double> TwipsPerPixelY() override;
  Result<int16_t> Orientation() override;
  Status SetOrientation(int16_t orientation) override;
  Result<int16_t> ColorMode() override;
  Status SetColorMode(int16_t mode) override;
  Result<int16_t> Copies() override;
  Status SetCopies(int16_t copies) override;
  Result<int16_t> Duplex() override;
  Status SetDuplex(int16_t duplex) override;
  Result<int16_t> PaperSize() override;
  Status SetPaperSize(int16_t paper) override;
  Result<int16_t> PrintQuality() override;
  Status SetPrintQuality(int16_t quality) override;
  Result<FontSpec> Font() override;
  Status SetFont(const FontSpec& font) override;
  Result<DeviceContext*> Dc() override;
  Status NewPage() override;
  Status EndDoc() override;
  Status KillDoc() override;
  bool DocumentOpen() const override { return open_; }
  Status Print(std::u16string_view text) override;
  std::u16string DeviceName() const override { return device_name_; }
  std::u16string DriverName() const override { return u"TEST"; }
  std::u16string Port() const override { return u"TEST:"; }

 private:
  // Logs the call; answers the injected failure or "no printer" (482) when
  // `needs_printer` and none is installed.
  Status Enter(const std::string& call, std::string line, bool needs_printer);
  Status OpenDocument();
  void AddPage();

  std::u16string device_name_;
  bool installed_ = true;
  int32_t dpi_ = 600;
  PrintableMargins margins_;
  int16_t orientation_ = kOrientationPortrait;
  int16_t color_mode_ = kColorModeColor;
  int16_t copies_ = 1;
  int16_t duplex_ = kDuplexSimplex;
  int16_t paper_ = kPaperA4;
  int16_t quality_ = 600;
  FontSpec font_{u"Arial", 10.0f};
  bool open_ = false;
  std::vector<PrintedDocument> documents_;
  std::vector<std::string> calls_;
  CallFailures failures_;
};

// A printer system of test printers. Starts with one TestPrinter, the
// current one, unless told to start empty ("no printer installed").
class TestPrinterSystem : public PrinterSystem {
 public:
  explicit TestPrinterSystem(bool with_default_printer = true);

  // Adds an installed printer; the first one added becomes current.
  TestPrinter& Add(std::u16string device_name);
  // The current printer as a TestPrinter (there must be one).
  TestPrinter& printer() { return *current_; }
  TestPrinter* Find(std::u16string_view device_name);
  // Names passed to Select, in order (also the failed ones).
  const std::vector<std::u16string>& selections() const { return selections_; }

  std::vector<std::u16string> InstalledPrinters() override;
  PrinterDevice* Current() override { return current_; }
  // Case-insensitive, as device names compare.
  Status Select(std::u16string_view device_name) override;

 private:
  std::vector<std::unique_ptr<TestPrinter>> printers_;
  TestPrinter* current_ = nullptr;
  std::vector<std::u16string> selections_;
};

// Installs a printer system with SetPrinters for its lifetime and puts the
// previous one back. Default-constructed it installs a TestPrinterSystem of
// its own with one printer.
class ScopedPrinters {
 public:
  ScopedPrinters() : ScopedPrinters(true) {}
  // `with_default_printer` false: a system with no printer installed.
  explicit ScopedPrinters(bool with_default_printer)
      : owned_(std::make_unique<TestPrinterSystem>(with_default_printer)),
        previous_(SetPrinters(owned_.get())) {}
  explicit ScopedPrinters(PrinterSystem& printers) : previous_(SetPrinters(&printers)) {}
  ~ScopedPrinters() { SetPrinters(previous_); }
  ScopedPrinters(const ScopedPrinters&) = delete;
  ScopedPrinters& operator=(const ScopedPrinters&) = delete;

  // Only for a guard that owns its system.
  TestPrinterSystem& system() { return *owned_; }
  TestPrinter& printer() { return owned_->printer(); }

 private:
  std::unique_ptr<TestPrinterSystem> owned_;
  PrinterSystem* previous_;
};

}  // namespace platform::testing
