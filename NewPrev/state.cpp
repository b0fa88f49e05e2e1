#include "NewPrev/state.h"

namespace newprev {

void PrintModule::Reset() { *this = PrintModule(); }

PrintModule& Module() {
  static PrintModule module;
  return module;
}

std::u16string MakeBlankLine() {
  constexpr size_t kPieces = 201;
  return std::u16string(3 * kPieces, u' ');
}

}  // namespace newprev
