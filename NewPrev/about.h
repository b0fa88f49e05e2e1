#pragma once
// The text of the print component's about box.

#include <string>

namespace newprev {

std::u16string AboutText();

}  // namespace newprev
