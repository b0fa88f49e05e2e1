#pragma once
// What the public classes put around a job or a setting: the component's
// message boxes are recorded (and shown as the process's Ui shows them only
// when the caller asked for an interactive call), the printers' documents
// are watched, and the printer's output file is put back afterwards.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <string>

#include "platform/device/document_watch.h"
#include "platform/device/printer.h"
#include "platform/host/variant.h"
#include "platform/ui/ui.h"

namespace pagora::api {

class JobScope : public platform::Ui {
 public:
  // `interactive`: the message boxes are also shown to the person.
  explicit JobScope(bool interactive);
  ~JobScope() override;
  JobScope(const JobScope&) = delete;
  JobScope& operator=(const JobScope&) = delete;

  // The texts of the message boxes shown during the scope.
  const QStringList& messages() const { return messages_; }
  const platform::DocumentLog& log() const { return watch_.log(); }
  // Puts back the output file `printer` has now when the scope ends.
  void KeepOutputFile(platform::PrinterDevice* printer);

  void Yield() override { base_.Yield(); }
  void MessageBox(std::u16string_view text, platform::MessageIcon icon,
                  std::u16string_view title) override;
  bool HasDisplay() const override { return base_.HasDisplay(); }
  platform::ScreenMetrics Screen() const override { return base_.Screen(); }
  void SetClipboardPicture(const std::shared_ptr<platform::Picture>& p) override {
    base_.SetClipboardPicture(p);
  }
  std::shared_ptr<platform::Picture> ClipboardPicture() override { return base_.ClipboardPicture(); }
  void ClearClipboard() override { base_.ClearClipboard(); }
  int64_t AvailablePhysicalMemory() override { return base_.AvailablePhysicalMemory(); }
  uint32_t TickCount() override { return base_.TickCount(); }

 private:
  platform::Ui& base_;
  platform::PrinterSystem& printers_;
  platform::DocumentWatch watch_;
  platform::Ui* previous_ui_;
  platform::PrinterSystem* previous_printers_;
  QStringList messages_;
  bool interactive_;
  platform::PrinterDevice* output_printer_ = nullptr;
  std::u16string output_file_;
};

// Host values and Qt's.
platform::Variant ToVariant(const QVariant& value);
QVariant ToQVariant(const platform::Variant& value);

}  // namespace pagora::api
