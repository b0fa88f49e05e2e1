// Every test program starts as the project's programs do: with the Qt
// implementations of the platform's services installed. A test that wants
// others installs them over these for its own run.

#include <gtest/gtest.h>

#include "platform/qt/qt_platform.h"

namespace {

class QtPlatformEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { platform::qt::InstallQtPlatform(); }
};

[[maybe_unused]] ::testing::Environment* const kQtPlatform =
    ::testing::AddGlobalTestEnvironment(new QtPlatformEnvironment());

}  // namespace
