#pragma once
// Finds the declarations of a public header that have no documentation
// comment, as the reference documentation is generated from them: every
// class, every public member and signal, every macro, each with a `///`
// block right above it. Declarations that share one block stand between
// `///@{` and `///@}` (a member group, whose block documents each member).

#include <string>
#include <vector>

namespace docs {

struct Undocumented {
  int line;          // 1-based line of the declaration
  std::string text;  // the declaration, shortened
};

std::vector<Undocumented> UndocumentedDeclarations(const std::string& header);

}  // namespace docs
