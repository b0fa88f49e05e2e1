#pragma once
// The text of the resize component's about box.

#include <string>

namespace ajustor {

std::u16string AboutText();

}  // namespace ajustor
