#include "platform/testing/test_printer.h"

#include <cstdio>

#include "platform/device/paper.h"
#include "platform/host/rounding.h"
#include "platform/host/steps.h"
#include "platform/host/text.h"

namespace platform::testing {

namespace {

std::string Num(int64_t v) { return std::to_string(v); }

std::string FontLine(const FontSpec& f) {
  char size[32];
  std::snprintf(size, sizeof size, "%g", static_cast<double>(f.size));
  std::string s = "SetFont(\"" + ToUtf8(f.name) + "\" " + size;
  if (f.bold) s += " bold";
  if (f.italic) s += " italic";
  if (f.underline) s += " underline";
  if (f.strikethrough) s += " strikethrough";
  s += " charset=" + Num(f.charset) + ")";
  return s;
}

}  // namespace

TestPrinter::TestPrinter(std::u16string device_name) : device_name_(std::move(device_name)) {}

int TestPrinter::CallCount(std::string_view prefix) const {
  int n = 0;
  for (const auto& c : calls_) {
    if (c.compare(0, prefix.size(), prefix) == 0) ++n;
  }
  return n;
}

RecordingDeviceContext* TestPrinter::current_page() {
  if (!open_ || documents_.empty() || documents_.back().pages.empty()) return nullptr;
  return documents_.back().pages.back().get();
}

Status TestPrinter::Enter(const std::string& call, std::string line, bool needs_printer) {
  std::optional<HostError> error = failures_.Check(call);
  if (!error && needs_printer && !installed_) {
    error = HostError::Of(kErrPrinter, u"No printer is installed");
  }
  if (error) {
    calls_.push_back(std::move(line) + " -> error " + Num(error->number));
    return *error;
  }
  calls_.push_back(std::move(line));
  return Status::Ok();
}

Result<int32_t> TestPrinter::Width() {
  HOST_TRY(Enter("Width", "Width", true));
  const PaperTwips paper = *PaperSizeTwips(paper_);
  return orientation_ == kOrientationLandscape ? paper.height : paper.width;
}

Result<int32_t> TestPrinter::Height() {
  HOST_TRY(Enter("Height", "Height", true));
  const PaperTwips paper = *PaperSizeTwips(paper_);
  return orientation_ == kOrientationLandscape ? paper.width : paper.height;
}

Result<double> TestPrinter::TwipsPerPixelX() {
  HOST_TRY(Enter("TwipsPerPixelX", "TwipsPerPixelX", true));
  return 1440.0 / dpi_;
}

Result<double> TestPrinter::TwipsPerPixelY() {
  HOST_TRY(Enter("TwipsPerPixelY", "TwipsPerPixelY", true));
  return 1440.0 / dpi_;
}

Result<int16_t> TestPrinter::Orientation() {
  HOST_TRY(Enter("Orientation", "Orientation", true));
  return orientation_;
}

Status TestPrinter::SetOrientation(int16_t orientation) {
  HOST_TRY(Enter("SetOrientation", "SetOrientation(" + Num(orientation) + ")", true));
  if (orientation != kOrientationPortrait && orientation != kOrientationLandscape) {
    return HostError::Of(kErrInvalidValue);
  }
  orientation_ = orientation;
  return Status::Ok();
}

Result<int16_t> TestPrinter::ColorMode() {
  HOST_TRY(Enter("ColorMode", "ColorMode", true));
  return color_mode_;
}

Status TestPrinter::SetColorMode(int16_t mode) {
  HOST_TRY(Enter("SetColorMode", "SetColorMode(" + Num(mode) + ")", true));
  if (mode < 0 || mode > kColorModeColor) return HostError::Of(kErrInvalidValue);
  color_mode_ = mode == kColorModeColor ? kColorModeColor : kColorModeMonochrome;
  return Status::Ok();
}

Result<int16_t> TestPrinter::Copies() {
  HOST_TRY(Enter("Copies", "Copies", true));
  return copies_;
}

Status TestPrinter::SetCopies(int16_t copies) {
  HOST_TRY(Enter("SetCopies", "SetCopies(" + Num(copies) + ")", true));
  if (copies < 1) return HostError::Of(kErrInvalidValue);
  copies_ = copies;
  return Status::Ok();
}

Result<int16_t> TestPrinter::Duplex() {
  HOST_TRY(Enter("Duplex", "Duplex", true));
  return duplex_;
}

Status TestPrinter::SetDuplex(int16_t duplex) {
  HOST_TRY(Enter("SetDuplex", "SetDuplex(" + Num(duplex) + ")", true));
  if (duplex < kDuplexSimplex || duplex > kDuplexVertical) return HostError::Of(kErrInvalidValue);
  duplex_ = duplex;
  return Status::Ok();
}

Result<int16_t> TestPrinter::PaperSize() {
  HOST_TRY(Enter("PaperSize", "PaperSize", true));
  return paper_;
}

Status TestPrinter::SetPaperSize(int16_t paper) {
  HOST_TRY(Enter("SetPaperSize", "SetPaperSize(" + Num(paper) + ")", true));
  if (!PaperSizeTwips(paper)) return HostError::Of(kErrInvalidValue);
  paper_ = paper;
  return Status::Ok();
}

Result<int16_t> TestPrinter::PrintQuality() {
  HOST_TRY(Enter("PrintQuality", "PrintQuality", true));
  return quality_;
}

Status TestPrinter::SetPrintQuality(int16_t quality) {
  HOST_TRY(Enter("SetPrintQuality", "SetPrintQuality(" + Num(quality) + ")", true));
  const auto dpi = QualityDpi(quality);
  if (!dpi) return HostError::Of(kErrInvalidValue);
  quality_ = quality;
  dpi_ = *dpi;
  return Status::Ok();
}

Result<FontSpec> TestPrinter::Font() {
  HOST_TRY(Enter("Font", "Font", true));
  return font_;
}

Status TestPrinter::SetFont(const FontSpec& font) {
  HOST_TRY(Enter("SetFont", FontLine(font), true));
  font_ = font;
  if (RecordingDeviceContext* page = current_page()) {
    page->SelectFont(platform::Font::FromSpec(font_, dpi_));
  }
  return Status::Ok();
}

void TestPrinter::AddPage() {
  PrintedDocument& doc = documents_.back();
  const PaperTwips paper = *PaperSizeTwips(paper_);
  int32_t w = RoundToInt32(paper.width * dpi_ / 1440.0);
  int32_t h = RoundToInt32(paper.height * dpi_ / 1440.0);
  if (orientation_ == kOrientationLandscape) std::swap(w, h);
  auto page = std::make_unique<RecordingDeviceContext>(dpi_, w, h);
  if (doc.pages.empty()) {
    page->SelectFont(platform::Font::FromSpec(font_, dpi_));
  } else {
    page->AdoptState(*doc.pages.back());  // state carries over from sheet to sheet
  }
  page->ClearLog();
  doc.pages.push_back(std::move(page));
}

Status TestPrinter::OpenDocument() {
  if (open_) return Status::Ok();
  HOST_TRY(Enter("StartDoc", "StartDoc", true));
  PrintedDocument doc;
  doc.orientation = orientation_;
  doc.copies = copies_;
  doc.color_mode = color_mode_;
  doc.paper_size = paper_;
  documents_.push_back(std::move(doc));
  open_ = true;
  AddPage();
  return Status::Ok();
}

Result<DeviceContext*> TestPrinter::Dc() {
  HOST_TRY(Enter("Dc", "Dc", true));
  HOST_TRY(OpenDocument());
  return static_cast<DeviceContext*>(current_page());
}

Status TestPrinter::NewPage() {
  HOST_TRY(Enter("NewPage", "NewPage", true));
  if (!open_) {
    // The first page of a fresh document is left blank, as on paper.
    HOST_TRY(OpenDocument());
  }
  AddPage();
  return Status::Ok();
}

Status TestPrinter::EndDoc() {
  HOST_TRY(Enter("EndDoc", "EndDoc", true));
  if (!open_) return Status::Ok();
  documents_.back().ended = true;
  open_ = false;
  return Status::Ok();
}

Status TestPrinter::KillDoc() {
  HOST_TRY(Enter("KillDoc", "KillDoc", false));
  if (!open_) return Status::Ok();
  documents_.back().killed = true;
  open_ = false;
  return Status::Ok();
}

Status TestPrinter::Print(std::u16string_view text) {
  HOST_TRY(Enter("Print", "Print(" + QuoteText(text) + ")", true));
  HOST_TRY(OpenDocument());
  RecordingDeviceContext* page = current_page();
  const Point at = page->CurrentPosition();
  const BackgroundMode mode = page->SetBackMode(BackgroundMode::Transparent);
  Status drawn = page->TextOut(at.x, at.y, text);
  page->SetBackMode(mode);
  return drawn;
}

TestPrinterSystem::TestPrinterSystem(bool with_default_printer) {
  if (with_default_printer) Add(u"Test Printer");
}

TestPrinter& TestPrinterSystem::Add(std::u16string device_name) {
  printers_.push_back(std::make_unique<TestPrinter>(std::move(device_name)));
  if (current_ == nullptr) current_ = printers_.back().get();
  return *printers_.back();
}

TestPrinter* TestPrinterSystem::Find(std::u16string_view device_name) {
  for (auto& p : printers_) {
    if (EqualsNoCase(p->DeviceName(), device_name)) return p.get();
  }
  return nullptr;
}

std::vector<std::u16string> TestPrinterSystem::InstalledPrinters() {
  std::vector<std::u16string> names;
  for (auto& p : printers_) names.push_back(p->DeviceName());
  return names;
}

Status TestPrinterSystem::Select(std::u16string_view device_name) {
  selections_.emplace_back(device_name);
  TestPrinter* p = Find(device_name);
  if (p == nullptr) return HostError::Of(kErrPrinter, u"Printer not installed");
  current_ = p;
  return Status::Ok();
}

}  // namespace platform::testing
