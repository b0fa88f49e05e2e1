#pragma once
// The components of a converted form in its Designer file: the form file's
// Pagora block, saved settings and all, kept as the text of the block in the
// form widget's property "pagoraComponent", so that printing the Designer
// form uses the settings the form file gave its print component.

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/forms/frm_loader.h"

namespace pagora_cli {

inline constexpr const char* kPagoraComponentProperty = "pagoraComponent";

// The form file block of `component`, as the form designer writes it; empty
// when its settings cannot be written as a block.
QString ComponentBlockText(const platform::forms::LoadedComponent& component);

// The Pagora block kept on `form` (or null when it keeps none), read back
// into its settings. A block that cannot be read is reported in `error`.
std::optional<platform::forms::LoadedComponent> KeptPagoraBlock(const QWidget* form,
                                                                QString* error);

}  // namespace pagora_cli
