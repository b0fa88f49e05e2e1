// Every benchmark program starts as the project's programs do: with the Qt
// implementations of the platform's services installed, before its main
// runs (the benchmark library's own main, in most programs).

#include "platform/qt/qt_platform.h"

namespace {

[[maybe_unused]] const bool kQtPlatformInstalled = [] {
  platform::qt::InstallQtPlatform();
  return true;
}();

}  // namespace
