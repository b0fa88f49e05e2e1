#pragma once
// The Qt implementation of the Ui services: the default of CurrentUi().

#include "platform/ui/ui.h"

namespace platform::qt {

// The process's Qt Ui (created on first use, never destroyed). Yield runs
// QCoreApplication::processEvents; message boxes are QMessageBoxes, or lines on
// standard error on the offscreen platform; the clipboard is QClipboard's
// image; screen metrics come from the primary QScreen.
Ui& DefaultUi();

}  // namespace platform::qt
