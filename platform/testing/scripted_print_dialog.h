#pragma once
// A print dialog for tests: records the settings it was shown with and
// answers a scripted choice (Cancel unless told otherwise).
//
//   ScriptedPrintDialog dialog;
//   dialog.ChooseOk([](PrintDialogSettings& s) { s.from_page = 2; s.to_page = 3; });
//   ScopedPrintDialog scoped(dialog);

#include <functional>
#include <vector>

#include "platform/device/print_dialog.h"

namespace platform::testing {

class ScriptedPrintDialog : public PrintDialog {
 public:
  // The user confirms after `edit` changed the settings shown.
  void ChooseOk(std::function<void(PrintDialogSettings&)> edit = {}) {
    result_ = DialogResult::Ok;
    edit_ = std::move(edit);
  }
  void ChooseCancel() { result_ = DialogResult::Cancel; }

  DialogResult Show(PrintDialogSettings& settings, void* owner = nullptr) override {
    shown_.push_back(settings);
    if (result_ == DialogResult::Ok && edit_) edit_(settings);
    return result_;
  }
  // The settings of every Show, as they were put in.
  const std::vector<PrintDialogSettings>& shown() const { return shown_; }

 private:
  DialogResult result_ = DialogResult::Cancel;
  std::function<void(PrintDialogSettings&)> edit_;
  std::vector<PrintDialogSettings> shown_;
};

class ScopedPrintDialog {
 public:
  explicit ScopedPrintDialog(PrintDialog& dialog) : previous_(SetPrintDialog(&dialog)) {}
  ~ScopedPrintDialog() { SetPrintDialog(previous_); }
  ScopedPrintDialog(const ScopedPrintDialog&) = delete;
  ScopedPrintDialog& operator=(const ScopedPrintDialog&) = delete;

 private:
  PrintDialog* previous_;
};

}  // namespace platform::testing
