#include "apps/pagora/cli/job_watch.h"

#include "NewPrev/job/interin.h"
#include "NewPrev/state.h"
#include "platform/host/text.h"

namespace pagora_cli {

// --- Progress -------------------------------------------------------------------

void Progress::Show(const std::string& text) {
  if (!enabled_ || (shown_ && text == last_)) return;
  // Carriage return, the text, and erase to the end of the line.
  err_ << '\r' << text << "\x1b[K" << std::flush;
  shown_ = true;
  last_ = text;
}

void Progress::Clear() {
  if (!shown_) return;
  err_ << "\r\x1b[K" << std::flush;
  shown_ = false;
  last_.clear();
}

// --- Printers -------------------------------------------------------------------

class WatchedPrinters::Watched : public platform::PrinterDevice {
 public:
  Watched(platform::PrinterDevice& base, DocumentLog& log, Progress& progress)
      : base_(base), log_(log), progress_(progress) {}

  platform::Result<int32_t> Width() override { return base_.Width(); }
  platform::Result<int32_t> Height() override { return base_.Height(); }
  platform::Result<double> TwipsPerPixelX() override { return base_.TwipsPerPixelX(); }
  platform::Result<double> TwipsPerPixelY() override { return base_.TwipsPerPixelY(); }
  platform::Result<int16_t> Orientation() override { return base_.Orientation(); }
  platform::Status SetOrientation(int16_t o) override { return base_.SetOrientation(o); }
  platform::Result<int16_t> ColorMode() override { return base_.ColorMode(); }
  platform::Status SetColorMode(int16_t m) override { return base_.SetColorMode(m); }
  platform::Result<int16_t> Copies() override { return base_.Copies(); }
  platform::Status SetCopies(int16_t c) override { return base_.SetCopies(c); }
  platform::Result<int16_t> Duplex() override { return base_.Duplex(); }
  platform::Status SetDuplex(int16_t d) override { return base_.SetDuplex(d); }
  platform::Result<int16_t> PaperSize() override { return base_.PaperSize(); }
  platform::Status SetPaperSize(int16_t p) override { return base_.SetPaperSize(p); }
  platform::Result<int16_t> PrintQuality() override { return base_.PrintQuality(); }
  platform::Status SetPrintQuality(int16_t q) override { return base_.SetPrintQuality(q); }
  platform::Result<platform::FontSpec> Font() override { return base_.Font(); }
  platform::Status SetFont(const platform::FontSpec& f) override { return base_.SetFont(f); }

  platform::Result<platform::DeviceContext*> Dc() override {
    const bool was_open = base_.DocumentOpen();
    auto dc = base_.Dc();
    NoteOpened(was_open);
    return dc;
  }
  platform::Status Print(std::u16string_view text) override {
    const bool was_open = base_.DocumentOpen();
    platform::Status s = base_.Print(text);
    NoteOpened(was_open);
    return s;
  }
  platform::Status NewPage() override {
    platform::Status s = base_.NewPage();
    if (s.ok()) {
      ++log_.pages;
      ShowProgress();
    }
    return s;
  }
  platform::Status EndDoc() override {
    const bool was_open = base_.DocumentOpen();
    platform::Status s = base_.EndDoc();
    if (was_open) {
      if (s.ok()) {
        ++log_.ended;
        log_.last_file = base_.OutputFile();
      } else {
        ++log_.end_failed;
      }
    }
    log_.open = base_.DocumentOpen();
    return s;
  }
  platform::Status KillDoc() override {
    const bool was_open = base_.DocumentOpen();
    platform::Status s = base_.KillDoc();
    if (was_open) ++log_.killed;
    log_.open = base_.DocumentOpen();
    return s;
  }
  bool DocumentOpen() const override { return base_.DocumentOpen(); }
  std::u16string OutputFile() const override { return base_.OutputFile(); }
  platform::Status SetOutputFile(std::u16string_view path) override {
    return base_.SetOutputFile(path);
  }
  std::u16string DeviceName() const override { return base_.DeviceName(); }
  std::u16string DriverName() const override { return base_.DriverName(); }
  std::u16string Port() const override { return base_.Port(); }

 private:
  void NoteOpened(bool was_open) {
    if (!was_open && base_.DocumentOpen()) {
      ++log_.pages;
      log_.open = true;
      ShowProgress();
    }
  }
  void ShowProgress() {
    const int32_t total = newprev::Module().Store.PageCount();
    if (total > 1) {
      progress_.Show("pagora: printing page " + std::to_string(log_.pages) + " of " +
                     std::to_string(total));
    }
  }

  platform::PrinterDevice& base_;
  DocumentLog& log_;
  Progress& progress_;
};

WatchedPrinters::WatchedPrinters(platform::PrinterSystem& base, Progress& progress)
    : base_(base), progress_(progress) {}

WatchedPrinters::~WatchedPrinters() = default;

platform::PrinterDevice* WatchedPrinters::Current() {
  platform::PrinterDevice* current = base_.Current();
  if (current == nullptr) return nullptr;
  auto& slot = watched_[current];
  if (!slot) slot = std::make_unique<Watched>(*current, log_, progress_);
  return slot.get();
}

// --- Ui -------------------------------------------------------------------------

void CommandUi::Yield() {
  base_.Yield();
  // While the progress window is up the job is laying pages out; the page in
  // progress is the one after the closed ones.
  if (newprev::Interin::Instance().IsLoaded()) {
    const int32_t closed = newprev::Module().Store.PageCount();
    if (closed >= 1) progress_.Show("pagora: laying out page " + std::to_string(closed + 1));
  }
}

void CommandUi::MessageBox(std::u16string_view text, platform::MessageIcon icon,
                           std::u16string_view title) {
  ++messages_;
  progress_.Clear();
  if (base_.HasDisplay()) {
    base_.MessageBox(text, icon, title);
    return;
  }
  err_ << "pagora: ";
  if (!title.empty()) err_ << platform::ToUtf8(title) << ": ";
  err_ << platform::ToUtf8(text) << '\n' << std::flush;
}

// --- Print dialog ---------------------------------------------------------------

platform::DialogResult UnattendedPrintDialog::Show(platform::PrintDialogSettings& settings,
                                                   void* owner) {
  err_ << "pagora: no display for the print dialog; printing with the current settings\n";
  return platform::DialogResult::Ok;
}

}  // namespace pagora_cli
