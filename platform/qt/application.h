#pragma once
// The Qt application object every Qt service needs. Created on first use; on a
// machine without a display it runs on Qt's offscreen platform.

namespace platform::qt {

// Makes sure a QApplication exists (creating one if the host program has
// none) and returns whether a real display is available.
bool EnsureApplication();

// True when windows can be shown to a person (not the offscreen platform).
bool HasDisplay();

}  // namespace platform::qt
