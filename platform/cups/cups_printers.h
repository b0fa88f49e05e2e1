#pragma once
// The system's printers through CUPS directly: each destination is a
// printer whose pages are drawn by the project's PDF writer and sent to CUPS
// as one PDF job, with its copies, orientation, paper, colour mode and sides
// as job options. The destinations, the default one and their papers come
// from the CUPS server.

#include <memory>
#include <string>
#include <vector>

#include "platform/device/printer.h"

namespace platform::cups {

// A destination as the server lists it.
struct Destination {
  std::u16string name;
  std::u16string make_and_model;
  std::u16string location;
  bool is_default = false;
  // The paper numbers it takes, as far as they are among the printers'
  // papers; its default paper (0 when it names none of them).
  std::vector<int16_t> papers;
  int16_t default_paper = 0;
  // The unprintable strips of its default paper, as the server reports
  // them; a usual office printer's where it reports none.
  PrintableMargins margins = kOfficePrinterMargins;
};

// The CUPS server to talk to: "host:port", or empty for the user's default
// server (CUPS_SERVER, client.conf, the local scheduler).
class CupsServer {
 public:
  explicit CupsServer(std::string server = {}) : server_(std::move(server)) {}
  // The destinations; an error when the server cannot be reached.
  Result<std::vector<Destination>> Destinations() const;
  // Sends a PDF file as a job; its job id.
  Result<int32_t> PrintFile(const std::u16string& destination, const std::string& file,
                            const std::u16string& title,
                            const std::vector<std::pair<std::string, std::string>>& options) const;
  const std::string& server() const { return server_; }

 private:
  std::string server_;
};

// A printer on a CUPS destination.
std::unique_ptr<PrinterDevice> MakeCupsPrinter(const CupsServer& server,
                                               const Destination& destination);

// The job options a printer's settings give: copies, orientation-requested,
// media, print-color-mode and sides.
std::vector<std::pair<std::string, std::string>> JobOptions(PrinterDevice& printer);

// The printers of a CUPS server, the default destination current; the
// embedded PDF printer is first among them when one is given.
std::unique_ptr<PrinterSystem> MakeCupsPrinters(const CupsServer& server,
                                                PrinterDevice* pdf_printer = nullptr);

}  // namespace platform::cups
