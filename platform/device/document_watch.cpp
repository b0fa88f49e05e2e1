#include "platform/device/document_watch.h"

namespace platform {

class DocumentWatch::Watched : public PrinterDevice {
 public:
  Watched(PrinterDevice& base, DocumentWatch& watch) : base_(base), watch_(watch) {}

  Result<int32_t> Width() override { return base_.Width(); }
  Result<int32_t> Height() override { return base_.Height(); }
  PrintableMargins Margins() override { return base_.Margins(); }
  Result<double> TwipsPerPixelX() override { return base_.TwipsPerPixelX(); }
  Result<double> TwipsPerPixelY() override { return base_.TwipsPerPixelY(); }
  Result<int16_t> Orientation() override { return base_.Orientation(); }
  Status SetOrientation(int16_t o) override { return base_.SetOrientation(o); }
  Result<int16_t> ColorMode() override { return base_.ColorMode(); }
  Status SetColorMode(int16_t m) override { return base_.SetColorMode(m); }
  Result<int16_t> Copies() override { return base_.Copies(); }
  Status SetCopies(int16_t c) override { return base_.SetCopies(c); }
  Result<int16_t> Duplex() override { return base_.Duplex(); }
  Status SetDuplex(int16_t d) override { return base_.SetDuplex(d); }
  Result<int16_t> PaperSize() override { return base_.PaperSize(); }
  Status SetPaperSize(int16_t p) override { return base_.SetPaperSize(p); }
  Result<int16_t> PrintQuality() override { return base_.PrintQuality(); }
  Status SetPrintQuality(int16_t q) override { return base_.SetPrintQuality(q); }
  Result<FontSpec> Font() override { return base_.Font(); }
  Status SetFont(const FontSpec& f) override { return base_.SetFont(f); }

  Result<DeviceContext*> Dc() override {
    const bool was_open = base_.DocumentOpen();
    auto dc = base_.Dc();
    NoteOpened(was_open);
    return dc;
  }
  Status Print(std::u16string_view text) override {
    const bool was_open = base_.DocumentOpen();
    Status s = base_.Print(text);
    NoteOpened(was_open);
    return s;
  }
  Status NewPage() override {
    Status s = base_.NewPage();
    if (s.ok()) PageStarted();
    return s;
  }
  Status EndDoc() override {
    DocumentLog& log = watch_.log_;
    const bool was_open = base_.DocumentOpen();
    Status s = base_.EndDoc();
    if (was_open) {
      if (s.ok()) {
        ++log.ended;
        log.last_file = base_.OutputFile();
      } else {
        ++log.end_failed;
      }
    }
    log.open = base_.DocumentOpen();
    return s;
  }
  Status KillDoc() override {
    DocumentLog& log = watch_.log_;
    const bool was_open = base_.DocumentOpen();
    Status s = base_.KillDoc();
    if (was_open) ++log.killed;
    log.open = base_.DocumentOpen();
    return s;
  }
  bool DocumentOpen() const override { return base_.DocumentOpen(); }
  std::u16string OutputFile() const override { return base_.OutputFile(); }
  Status SetOutputFile(std::u16string_view path) override { return base_.SetOutputFile(path); }
  std::u16string DeviceName() const override { return base_.DeviceName(); }
  std::u16string DriverName() const override { return base_.DriverName(); }
  std::u16string Port() const override { return base_.Port(); }

 private:
  void NoteOpened(bool was_open) {
    if (!was_open && base_.DocumentOpen()) {
      watch_.log_.open = true;
      PageStarted();
    }
  }
  void PageStarted() {
    ++watch_.log_.pages;
    if (watch_.on_page_) watch_.on_page_(watch_.log_);
  }

  PrinterDevice& base_;
  DocumentWatch& watch_;
};

DocumentWatch::DocumentWatch(PrinterSystem& base, std::function<void(const DocumentLog&)> on_page)
    : base_(base), on_page_(std::move(on_page)) {}

DocumentWatch::~DocumentWatch() = default;

PrinterDevice* DocumentWatch::Current() {
  PrinterDevice* current = base_.Current();
  if (current == nullptr) return nullptr;
  auto& slot = watched_[current];
  if (!slot) slot = std::make_unique<Watched>(*current, *this);
  return slot.get();
}

}  // namespace platform
