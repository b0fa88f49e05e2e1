#include "platform/qt/application.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>

namespace platform::qt {

bool EnsureApplication() {
  if (QCoreApplication::instance() == nullptr) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool display =
        std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if ((platform == nullptr || *platform == '\0') && !display) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    static int argc = 1;
    static char name[] = "pagora";
    static char* argv[] = {name, nullptr};
    // Deliberately never destroyed: Qt objects created later may outlive any
    // scope we could tie the application to.
    new QApplication(argc, argv);
  }
  return HasDisplay();
}

bool HasDisplay() {
  if (QCoreApplication::instance() == nullptr) return false;
  const QString name = QGuiApplication::platformName();
  return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

}  // namespace platform::qt
