#include "platform/cups/cups_printers.h"

#include <cups/cups.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/host/steps.h"
#include "platform/host/text.h"
#include "platform/pdf/pdf_printer.h"

namespace platform::cups {

namespace {

// A connection to the server, closed on every way out.
class Connection {
 public:
  explicit Connection(std::string server) {
    // The server named in the environment wins, as for the CUPS commands
    // (the library reads it only once per process).
    if (const char* env = std::getenv("CUPS_SERVER"); server.empty() && env != nullptr && *env) {
      server = env;
    }
    if (server.empty() || server[0] == '/') {
      http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000,
                           nullptr);
      return;
    }
    std::string host = server;
    int port = ippPort();
    const size_t colon = server.rfind(':');
    if (colon != std::string::npos && server.find(']', colon) == std::string::npos) {
      host = server.substr(0, colon);
      port = std::atoi(server.c_str() + colon + 1);
    }
    http_ = httpConnect2(host.c_str(), port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                         30000, nullptr);
  }
  ~Connection() {
    if (http_ != nullptr) httpClose(http_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  http_t* get() const { return http_; }

 private:
  http_t* http_ = nullptr;
};

struct PaperName {
  int16_t paper;
  const char* media;  // the PWG self-describing name
};
constexpr PaperName kPapers[] = {
    {kPaperLetter, "na_letter_8.5x11in"}, {kPaperLegal, "na_legal_8.5x14in"},
    {kPaperA3, "iso_a3_297x420mm"},       {kPaperA4, "iso_a4_210x297mm"},
    {kPaperA5, "iso_a5_148x210mm"},
};

int16_t PaperOf(std::string_view media) {
  for (const PaperName& p : kPapers) {
    if (media == p.media) return p.paper;
  }
  // The short names some queues use.
  if (media == "A4") return kPaperA4;
  if (media == "A3") return kPaperA3;
  if (media == "A5") return kPaperA5;
  if (media == "Letter" || media == "letter") return kPaperLetter;
  if (media == "Legal" || media == "legal") return kPaperLegal;
  return 0;
}

// The media margins of a paper (hundredths of a millimetre) in twips.
PrintableMargins MarginsOf(const cups_size_t& size) {
  auto twips = [](int hundredths_mm) {
    return static_cast<int32_t>(std::lround(std::max(hundredths_mm, 0) * 1440.0 / 2540.0));
  };
  return {twips(size.left), twips(size.top), twips(size.right), twips(size.bottom)};
}

std::u16string Text(const char* s) { return s != nullptr ? FromUtf8(s) : std::u16string(); }

HostError CupsError(const std::u16string& what) {
  return HostError::Of(kErrPrinter, what + u": " + Text(cupsLastErrorString()));
}

// A printer on a destination: the PDF printer draws the document into a
// temporary file, which is sent to the destination when the document ends.
class CupsPrinter : public PrinterDevice {
 public:
  CupsPrinter(CupsServer server, Destination destination)
      : server_(std::move(server)), destination_(std::move(destination)) {
    // The pages are drawn from the corner of the destination's printable
    // area, where the printer's own origin is.
    pdf_ = pdf::MakePdfPrinter(TempFile(), destination_.margins);
    if (destination_.default_paper != 0)
      IgnoreError(pdf_->SetPaperSize(destination_.default_paper));
  }
  ~CupsPrinter() override {
    if (DocumentOpen()) IgnoreError(EndDoc());
  }

  Result<int32_t> Width() override { return pdf_->Width(); }
  Result<int32_t> Height() override { return pdf_->Height(); }
  PrintableMargins Margins() override { return pdf_->Margins(); }
  Result<double> TwipsPerPixelX() override { return pdf_->TwipsPerPixelX(); }
  Result<double> TwipsPerPixelY() override { return pdf_->TwipsPerPixelY(); }
  Result<int16_t> Orientation() override { return pdf_->Orientation(); }
  Status SetOrientation(int16_t o) override { return pdf_->SetOrientation(o); }
  Result<int16_t> ColorMode() override { return pdf_->ColorMode(); }
  Status SetColorMode(int16_t m) override { return pdf_->SetColorMode(m); }
  Result<int16_t> Copies() override { return pdf_->Copies(); }
  Status SetCopies(int16_t c) override { return pdf_->SetCopies(c); }
  Result<int16_t> Duplex() override { return pdf_->Duplex(); }
  Status SetDuplex(int16_t d) override { return pdf_->SetDuplex(d); }
  Result<int16_t> PaperSize() override { return pdf_->PaperSize(); }
  Status SetPaperSize(int16_t paper) override {
    // A destination that lists its papers takes only those.
    if (!destination_.papers.empty() &&
        std::find(destination_.papers.begin(), destination_.papers.end(), paper) ==
            destination_.papers.end()) {
      return HostError::Of(kErrInvalidValue);
    }
    return pdf_->SetPaperSize(paper);
  }
  Result<int16_t> PrintQuality() override { return pdf_->PrintQuality(); }
  Status SetPrintQuality(int16_t q) override { return pdf_->SetPrintQuality(q); }
  Result<FontSpec> Font() override { return pdf_->Font(); }
  Status SetFont(const FontSpec& font) override { return pdf_->SetFont(font); }
  Result<DeviceContext*> Dc() override {
    if (!pdf_->DocumentOpen()) options_ = JobOptions(*this);
    return pdf_->Dc();
  }
  Status NewPage() override { return pdf_->NewPage(); }
  Status EndDoc() override {
    if (!pdf_->DocumentOpen()) return Status::Ok();
    const std::u16string file = pdf_->OutputFile();
    HOST_TRY(pdf_->EndDoc());
    const std::string path = ToUtf8(file);
    std::error_code ec;
    if (!output_file_.empty()) {
      // Printing to a file: the document is the PDF itself.
      std::filesystem::rename(path, ToUtf8(output_file_), ec);
      if (ec) {
        std::filesystem::remove(path, ec);
        return HostError::Of(kErrPrinter, u"The file " + output_file_ + u" cannot be written");
      }
      return Status::Ok();
    }
    Result<int32_t> job = server_.PrintFile(destination_.name, path, JobTitle(), options_);
    std::filesystem::remove(path, ec);
    return job.status();
  }
  Status KillDoc() override { return pdf_->KillDoc(); }
  bool DocumentOpen() const override { return pdf_->DocumentOpen(); }

  std::u16string OutputFile() const override { return output_file_; }
  Status SetOutputFile(std::u16string_view path) override {
    output_file_ = std::u16string(path);  // empty: print to the destination again
    return Status::Ok();
  }
  std::u16string DeviceName() const override { return destination_.name; }
  std::u16string DriverName() const override { return destination_.make_and_model; }
  std::u16string Port() const override {
    return output_file_.empty() ? destination_.location : output_file_;
  }

 private:
  static std::u16string TempFile() {
    std::error_code ec;
    const auto folder = std::filesystem::temp_directory_path(ec);
    static int serial = 0;
    return (folder /
            ("pagora-cups-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".pdf"))
        .u16string();
  }
  std::u16string JobTitle() const {
    const std::u16string title = pdf::DocumentTitle();
    return title.empty() ? u"Pagora" : title;
  }

  CupsServer server_;
  Destination destination_;
  std::unique_ptr<PrinterDevice> pdf_;
  std::u16string output_file_;
  std::vector<std::pair<std::string, std::string>> options_;
};

class CupsPrinterSystem : public PrinterSystem {
 public:
  CupsPrinterSystem(CupsServer server, PrinterDevice* pdf) : server_(std::move(server)), pdf_(pdf) {
    Refresh();
    current_ = pdf_;
    for (auto& p : printers_) {
      if (p.second) current_ = p.first.get();
    }
    if (current_ == nullptr && !printers_.empty()) current_ = printers_.front().first.get();
  }
  std::vector<std::u16string> InstalledPrinters() override {
    Refresh();
    std::vector<std::u16string> names;
    if (pdf_ != nullptr) names.push_back(pdf_->DeviceName());
    for (auto& p : printers_) names.push_back(p.first->DeviceName());
    return names;
  }
  PrinterDevice* Current() override { return current_; }
  Status Select(std::u16string_view name) override {
    if (pdf_ != nullptr && EqualsNoCase(name, pdf_->DeviceName())) {
      current_ = pdf_;
      return Status::Ok();
    }
    Refresh();
    for (auto& p : printers_) {
      if (EqualsNoCase(p.first->DeviceName(), name)) {
        current_ = p.first.get();
        return Status::Ok();
      }
    }
    return HostError::Of(kErrPrinter,
                         u"The printer " + std::u16string(name) + u" is not installed");
  }

 private:
  // Adds destinations that appeared since the last look; a printer once
  // made stays (the current one may be in use).
  void Refresh() {
    Result<std::vector<Destination>> dests = server_.Destinations();
    if (!dests) return;
    for (const Destination& d : *dests) {
      bool known = false;
      for (auto& p : printers_) known = known || p.first->DeviceName() == d.name;
      if (!known) printers_.emplace_back(MakeCupsPrinter(server_, d), d.is_default);
    }
  }
  CupsServer server_;
  PrinterDevice* pdf_;
  std::vector<std::pair<std::unique_ptr<PrinterDevice>, bool>> printers_;
  PrinterDevice* current_ = nullptr;
};

}  // namespace

Result<std::vector<Destination>> CupsServer::Destinations() const {
  Connection http(server_);
  if (http.get() == nullptr) return CupsError(u"The print server cannot be reached");
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http.get(), &dests);
  if (count == 0 && cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    cupsFreeDests(count, dests);
    return CupsError(u"The print server does not list its printers");
  }
  std::vector<Destination> out;
  for (int i = 0; i < count; ++i) {
    const cups_dest_t& d = dests[i];
    if (d.instance != nullptr) continue;  // instances are the same queue
    Destination dest;
    dest.name = Text(d.name);
    dest.is_default = d.is_default != 0;
    dest.make_and_model = Text(cupsGetOption("printer-make-and-model", d.num_options, d.options));
    dest.location = Text(cupsGetOption("printer-location", d.num_options, d.options));
    for (const char* option : {"media", "media-default"}) {
      const char* media = cupsGetOption(option, d.num_options, d.options);
      if (media != nullptr && dest.default_paper == 0) dest.default_paper = PaperOf(media);
    }
    // The papers the destination takes, from its capabilities.
    if (cups_dinfo_t* info = cupsCopyDestInfo(http.get(), &dests[i])) {
      const int n = cupsGetDestMediaCount(http.get(), &dests[i], info, CUPS_MEDIA_FLAGS_DEFAULT);
      for (int m = 0; m < n; ++m) {
        cups_size_t size;
        if (cupsGetDestMediaByIndex(http.get(), &dests[i], info, m, CUPS_MEDIA_FLAGS_DEFAULT,
                                    &size)) {
          const int16_t paper = PaperOf(size.media);
          if (paper != 0 &&
              std::find(dest.papers.begin(), dest.papers.end(), paper) == dest.papers.end()) {
            dest.papers.push_back(paper);
          }
        }
      }
      cups_size_t def;
      if (cupsGetDestMediaDefault(http.get(), &dests[i], info, CUPS_MEDIA_FLAGS_DEFAULT, &def)) {
        if (dest.default_paper == 0) dest.default_paper = PaperOf(def.media);
        dest.margins = MarginsOf(def);
      }
      cupsFreeDestInfo(info);
    }
    out.push_back(std::move(dest));
  }
  cupsFreeDests(count, dests);
  return out;
}

Result<int32_t> CupsServer::PrintFile(
    const std::u16string& destination, const std::string& file, const std::u16string& title,
    const std::vector<std::pair<std::string, std::string>>& options) const {
  Connection http(server_);
  if (http.get() == nullptr) return CupsError(u"The print server cannot be reached");
  int num_options = 0;
  cups_option_t* opts = nullptr;
  for (const auto& [name, value] : options) {
    num_options = cupsAddOption(name.c_str(), value.c_str(), num_options, &opts);
  }
  // One Print-Job request to the destination's own URI on this server,
  // the options encoded with their IPP types.
  cups_dest_t* dest = cupsGetNamedDest(http.get(), ToUtf8(destination).c_str(), nullptr);
  if (dest == nullptr) {
    cupsFreeOptions(num_options, opts);
    return CupsError(u"The printer " + destination + u" is not available");
  }
  const std::string resource = "/printers/" + std::string(dest->name);
  const char* supported = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
  char uri[1024];
  if (supported != nullptr) {
    std::snprintf(uri, sizeof uri, "%s", supported);
  } else {
    httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                    resource.c_str());
  }
  ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
               ToUtf8(title).c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
               CUPS_FORMAT_PDF);
  cupsEncodeOptions2(request, num_options, opts, IPP_TAG_OPERATION);
  cupsEncodeOptions2(request, num_options, opts, IPP_TAG_JOB);
  cupsFreeOptions(num_options, opts);
  cupsFreeDests(1, dest);
  ipp_t* response = cupsDoFileRequest(http.get(), request, resource.c_str(), file.c_str());
  int job = 0;
  if (response != nullptr) {
    if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER)) {
      job = ippGetInteger(id, 0);
    }
    ippDelete(response);
  }
  if (cupsLastError() > IPP_STATUS_OK_CONFLICTING || job == 0) {
    return CupsError(u"The job cannot be sent to " + destination);
  }
  return static_cast<int32_t>(job);
}

std::vector<std::pair<std::string, std::string>> JobOptions(PrinterDevice& printer) {
  std::vector<std::pair<std::string, std::string>> o;
  o.emplace_back("copies", std::to_string(printer.Copies().value_or(1)));
  // The pages are drawn in the orientation asked for: the PDF's pages are
  // already landscape, and the option tells the printer so.
  o.emplace_back(
      "orientation-requested",
      printer.Orientation().value_or(kOrientationPortrait) == kOrientationLandscape ? "4" : "3");
  const int16_t paper = printer.PaperSize().value_or(kPaperA4);
  for (const PaperName& p : kPapers) {
    if (p.paper == paper) o.emplace_back("media", p.media);
  }
  o.emplace_back(
      "print-color-mode",
      printer.ColorMode().value_or(kColorModeColor) == kColorModeColor ? "color" : "monochrome");
  const int16_t duplex = printer.Duplex().value_or(kDuplexSimplex);
  o.emplace_back("sides", duplex == kDuplexVertical     ? "two-sided-long-edge"
                          : duplex == kDuplexHorizontal ? "two-sided-short-edge"
                                                        : "one-sided");
  return o;
}

std::unique_ptr<PrinterDevice> MakeCupsPrinter(const CupsServer& server,
                                               const Destination& destination) {
  return std::make_unique<CupsPrinter>(server, destination);
}

std::unique_ptr<PrinterSystem> MakeCupsPrinters(const CupsServer& server,
                                                PrinterDevice* pdf_printer) {
  return std::make_unique<CupsPrinterSystem>(server, pdf_printer);
}

}  // namespace platform::cups
