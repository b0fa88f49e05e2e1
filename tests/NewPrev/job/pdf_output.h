#pragma once
// Jobs printed to a real PDF file, and what poppler's tools read back from
// it: the text, the words with their boxes on the page, the fonts.

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "NewPrev/state.h"
#include "platform/device/printer.h"
#include "platform/host/text.h"
#include "platform/pdf/pdf_printer.h"
#include "platform/qt/qt_printers.h"

namespace newprev::testing {

// Which PDF printer writes the file: Qt's QPdfWriter or the project's own.
enum class PdfEngine { kQt, kOwn };

// A printer system whose only printer is a PDF printer writing `file`.
class PdfPrinters : public platform::PrinterSystem {
 public:
  explicit PdfPrinters(const std::u16string& file, PdfEngine engine = PdfEngine::kQt)
      : pdf_(engine == PdfEngine::kQt ? platform::qt::MakePdfPrinter(file)
                                      : platform::pdf::MakePdfPrinter(file)) {}
  std::vector<std::u16string> InstalledPrinters() override { return {u"PDF"}; }
  platform::PrinterDevice* Current() override { return pdf_.get(); }
  platform::Status Select(std::u16string_view) override { return platform::Status::Ok(); }

 private:
  std::unique_ptr<platform::PrinterDevice> pdf_;
};

// Where a page position of the PDF printer lands on the sheet, in points:
// its pages start at the corner of the printable area.
inline double SheetXPt(double twips) { return (twips + platform::kOfficePrinterMargins.left) / 20.0; }
inline double SheetYPt(double twips) { return (twips + platform::kOfficePrinterMargins.top) / 20.0; }

// A folder of its own for this test program's files (programs of several
// checkouts may run at once on one machine).
inline std::filesystem::path PdfTestDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("pagora_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

inline bool HavePoppler() {
  return std::system("command -v pdftotext >/dev/null 2>&1") == 0 &&
         std::system("command -v pdffonts >/dev/null 2>&1") == 0;
}

// The standard output of a shell command.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) out.append(buffer.data(), n);
  return out;
}

inline std::string PdfLayoutText(const std::string& pdf) {
  return CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
}

// One word of the PDF's text with its box in points from the page's top
// left.
struct PdfWord {
  std::string text;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};

inline std::vector<PdfWord> PdfWords(const std::string& pdf) {
  const std::string html = CommandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<PdfWord> out;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    out.push_back(PdfWord{m[5].str(), std::stod(m[1].str()), std::stod(m[2].str()),
                          std::stod(m[3].str()), std::stod(m[4].str())});
  }
  return out;
}

// The PDF's fonts as pdffonts lists them: name and whether it is embedded.
struct PdfFont {
  std::string name;
  bool embedded = false;
};

inline std::vector<PdfFont> PdfFonts(const std::string& pdf) {
  const std::string listing = CommandOutput("pdffonts '" + pdf + "' 2>/dev/null");
  std::vector<PdfFont> out;
  // Two heading lines, then one font a line: name, type words, encoding,
  // then the emb / sub / uni columns.
  static const std::regex row(R"re(^(\S+)\s.*\s(yes|no)\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+\s*$)re");
  size_t start = 0;
  int line_number = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    const std::string line = listing.substr(start, end - start);
    std::smatch m;
    if (++line_number > 2 && std::regex_match(line, m, row)) {
      out.push_back(PdfFont{m[1].str(), m[2].str() == "yes"});
    }
    start = end + 1;
  }
  return out;
}

// Words of a caption, split at spaces.
inline std::vector<std::string> Words(const std::string& caption) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < caption.size()) {
    size_t end = caption.find(' ', start);
    if (end == std::string::npos) end = caption.size();
    if (end > start) out.push_back(caption.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// The page store's text item of that caption; null when none.
inline const TextItem* TextWithCaption(const std::u16string& caption) {
  for (const TextItem& t : Module().Store.TextItems()) {
    if (t.Caption == caption) return &t;
  }
  return nullptr;
}

}  // namespace newprev::testing
