#pragma once
// The print dialog on QPrintDialog (Qt-free interface).

#include "platform/device/print_dialog.h"

namespace platform::qt {

// The Qt print dialog: a QPrintDialog over a QPrinter set up from the
// settings. Answers Cancel without showing anything where no display exists.
PrintDialog& DefaultPrintDialog();

}  // namespace platform::qt
