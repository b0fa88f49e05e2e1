/*
 * Installs itself as the process's Ui, and a document watch as its printers, for the life of one
 * object, then puts the earlier ones back. Message texts collect in a list and reach the earlier
 * Ui only in an interactive scope. Two free functions convert values between the host's variants
 * and Qt's.
 */
#include "api/pagora/job_scope.h"

#include "platform/host/steps.h"

namespace pagora::api {

// The current Ui and printers are read before they are replaced, so forwarded calls reach the
// earlier Ui and not this object again.
JobScope::JobScope(bool interactive)
    : base_(platform::CurrentUi()),
      printers_(platform::CurrentPrinters()),
      watch_(printers_),
      previous_ui_(platform::SetUi(this)),
      previous_printers_(platform::SetPrinters(&watch_)),
      interactive_(interactive) {}

JobScope::~JobScope() {
  // The kept printer is used here through a raw pointer, so it must still exist when the scope
  // ends.
  if (output_printer_ && !output_file_.empty()) {
    platform::IgnoreError(output_printer_->SetOutputFile(output_file_));
  }
  // Nested scopes must end in reverse order, or an outer scope's pointers would be overwritten by
  // an inner one's.
  platform::SetPrinters(previous_printers_);
  platform::SetUi(previous_ui_);
}

void JobScope::KeepOutputFile(platform::PrinterDevice* printer) {
  output_printer_ = printer;
  output_file_ = printer ? printer->OutputFile() : std::u16string();
}

void JobScope::MessageBox(std::u16string_view text, platform::MessageIcon icon,
                          std::u16string_view title) {
  messages_ << QString::fromStdU16String(std::u16string(text));
  if (interactive_) base_.MessageBox(text, icon, title);
}

platform::Variant ToVariant(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return platform::Variant(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
      const qlonglong n = value.toLongLong();
      // The smallest type that holds the number wins: 32767 stays int16_t, 32768 becomes int32_t,
      // 3000000000 a double.
      if (n >= -32768 && n <= 32767) return platform::Variant(static_cast<int16_t>(n));
      if (n >= INT32_MIN && n <= INT32_MAX) return platform::Variant(static_cast<int32_t>(n));
      return platform::Variant(static_cast<double>(n));
    }
    case QMetaType::Float:
    case QMetaType::Double:
      return platform::Variant(value.toDouble());
    default:
      if (!value.isValid()) return platform::Variant();
      return platform::Variant(value.toString().toStdU16String());
  }
}

QVariant ToQVariant(const platform::Variant& value) {
  switch (value.type()) {
    case platform::VarType::Boolean:
      return QVariant(*value.ToBoolean());
    case platform::VarType::Integer:
    case platform::VarType::Long:
      // Both widths come back as one Qt type, so a round trip may change the integer type but not
      // the number.
      return QVariant(*value.ToLong());
    case platform::VarType::Single:
    case platform::VarType::Double:
      return QVariant(*value.ToDouble());
    case platform::VarType::String:
      return QVariant(QString::fromStdU16String(*value.ToString()));
    default:
      return {};
  }
}

}  // namespace pagora::api
