#pragma once
// The --set settings as pagora --help lists them: every property of the
// print control, with its type and, where it has them, its unit and range.

#include <string>

namespace pagora_cli {

std::string SettingsHelpText();

}  // namespace pagora_cli
