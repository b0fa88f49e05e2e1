#pragma once
// Text of 16-bit characters, and conversion to UTF-8 at the edges.

#include <string>
#include <string_view>

namespace platform {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// ASCII case folding, as member names and tags compare.
char16_t FoldCase(char16_t c);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
std::u16string LowerAscii(std::u16string_view text);

// Pattern match with '*' (any run) and '?' (one character), case sensitive,
// as the host's Like operator compares type names ("*FlexGrid").
bool MatchesPattern(std::u16string_view text, std::u16string_view pattern);

// Number formatting as the host's Str/CStr would show it: integers without
// decimals, other values with up to 15 significant digits.
std::u16string FormatNumber(double value);

}  // namespace platform
