#include "platform/forms/frm_parser.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/host/text.h"

namespace platform::forms {

namespace {

using Kind = FrmValue::Kind;

std::u16string Ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\f'; }

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
int HexDigit(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The first word of a line and the rest after it, trimmed.
std::pair<std::u16string_view, std::u16string_view> SplitWord(std::u16string_view s) {
  size_t end = 0;
  while (end < s.size() && !IsBlank(s[end])) ++end;
  return {s.substr(0, end), Trim(s.substr(end))};
}

// A property name: identifier parts joined by dots, each with an optional
// (n) index, the first possibly with a leading underscore.
bool IsPropertyName(std::u16string_view s) {
  if (s.empty()) return false;
  bool part_start = true;
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (part_start) {
      if (!IsLetter(c) && c != u'_') return false;
      part_start = false;
    } else if (c == u'.') {
      part_start = true;
    } else if (c == u'(') {
      size_t j = i + 1;
      if (j < s.size() && s[j] == u'-') ++j;
      const size_t digits = j;
      while (j < s.size() && IsDigit(s[j])) ++j;
      if (j == digits || j >= s.size() || s[j] != u')') return false;
      i = j;
      if (i + 1 < s.size() && s[i + 1] != u'.') return false;
    } else if (!IsLetter(c) && !IsDigit(c) && c != u'_') {
      return false;
    }
  }
  return !part_start;
}

bool IsIdentifier(std::u16string_view s) {
  if (s.empty() || !(IsLetter(s[0]) || s[0] == u'_')) return false;
  for (char16_t c : s) {
    if (!IsLetter(c) && !IsDigit(c) && c != u'_') return false;
  }
  return true;
}

class Parser {
 public:
  Parser(std::u16string_view file, FrmDocument& doc) : file_(file), doc_(doc) {}

  Loaded<bool> Run(std::u16string_view text);

 private:
  struct Open {
    FrmBlock* block = nullptr;
    FrmPropertyBlock* property_block = nullptr;
  };

  LoadError Fail(int32_t line, std::u16string message) const {
    return LoadError{std::u16string(file_), line, std::move(message)};
  }
  std::optional<LoadError> CheckNesting(int32_t number) const {
    if (stack_.size() < kMaxBlockNesting) return std::nullopt;
    return Fail(number, u"blocks nested deeper than " + Ascii(std::to_string(kMaxBlockNesting)) +
                            u" levels");
  }
  std::optional<LoadError> Header(std::u16string_view line, int32_t number);
  std::optional<LoadError> BeginBlock(std::u16string_view rest, int32_t number);
  std::optional<LoadError> BlockLine(std::u16string_view line, int32_t number);
  std::optional<LoadError> Property(std::u16string_view line, int32_t number);
  std::optional<LoadError> Value(std::u16string_view text, int32_t number, FrmValue& out);

  std::u16string_view file_;
  FrmDocument& doc_;
  bool seen_version_ = false;
  bool done_ = false;
  std::vector<Open> stack_;
};

Loaded<bool> Parser::Run(std::u16string_view text) {
  int32_t number = 0;
  size_t pos = 0;
  while (pos <= text.size() && !done_) {
    size_t end = text.find(u'\n', pos);
    if (end == std::u16string_view::npos) end = text.size();
    ++number;
    const std::u16string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty()) continue;
    std::optional<LoadError> error =
        stack_.empty() ? Header(line, number) : BlockLine(line, number);
    if (error) return *error;
  }
  if (!stack_.empty()) {
    const Open& open = stack_.back();
    if (open.property_block) {
      return Fail(open.property_block->line,
                  u"BeginProperty " + open.property_block->name + u" has no matching EndProperty");
    }
    const FrmBlock& b = *open.block;
    return Fail(b.line, u"Begin " + (b.library.empty() ? u"" : b.library + u".") + b.class_name +
                            u" " + b.name + u" has no matching End");
  }
  if (!done_) return Fail(0, u"the file holds no Begin block of a form");
  return true;
}

std::optional<LoadError> Parser::Header(std::u16string_view line, int32_t number) {
  const auto [word, rest] = SplitWord(line);
  if (!seen_version_) {
    if (!EqualsNoCase(word, u"VERSION")) {
      return Fail(number, u"not a Visual Basic form file: it does not begin with a VERSION line");
    }
    // "4.00", "5.00", "6.00".
    const size_t dot = rest.find(u'.');
    int32_t major = 0;
    int32_t minor = 0;
    bool valid = dot != std::u16string_view::npos && dot > 0 && dot + 1 < rest.size();
    for (size_t i = 0; valid && i < rest.size(); ++i) {
      if (i == dot) continue;
      if (!IsDigit(rest[i])) {
        valid = false;
        break;
      }
      // Saturates: a number of many digits is simply too large.
      int32_t& part = i < dot ? major : minor;
      part = std::min(part * 10 + (rest[i] - u'0'), int32_t{1000000});
    }
    if (!valid || major > 100) return Fail(number, u"malformed VERSION line");
    if (major < 4 || major > 6) {
      return Fail(number, u"unsupported form file version " + std::u16string(rest) +
                              u" (versions 4.00 to 6.00 are read)");
    }
    doc_.version_major = major;
    doc_.version_minor = minor;
    seen_version_ = true;
    return std::nullopt;
  }
  if (EqualsNoCase(word, u"Object")) {
    const size_t eq = line.find(u'=');
    if (eq == std::u16string_view::npos) return Fail(number, u"Object line without '='");
    doc_.objects.emplace_back(Trim(line.substr(eq + 1)));
    return std::nullopt;
  }
  if (EqualsNoCase(word, u"Begin")) return BeginBlock(rest, number);
  return Fail(number, u"unexpected line before the form's Begin block: " + std::u16string(line));
}

std::optional<LoadError> Parser::BeginBlock(std::u16string_view rest, int32_t number) {
  auto [class_text, after] = SplitWord(rest);
  auto [name, extra] = SplitWord(after);
  if (!class_text.empty() && class_text.front() == u'{') {
    return Fail(number,
                u"an Office user form (its class is a designer id), not a Visual Basic form");
  }
  if (class_text.empty() || name.empty()) {
    return Fail(number, u"a Begin line needs a class and a name");
  }
  if (!IsIdentifier(name)) return Fail(number, u"invalid control name " + std::u16string(name));
  if (!extra.empty() && extra.front() != u'\'') {
    return Fail(number, u"unexpected text after the control name: " + std::u16string(extra));
  }
  FrmBlock block;
  const size_t dot = class_text.rfind(u'.');
  if (dot == std::u16string_view::npos) {
    block.class_name = std::u16string(class_text);
  } else {
    block.library = std::u16string(class_text.substr(0, dot));
    block.class_name = std::u16string(class_text.substr(dot + 1));
  }
  if (!IsIdentifier(block.class_name) ||
      (dot != std::u16string_view::npos && !IsPropertyName(block.library))) {
    return Fail(number, u"invalid class name " + std::u16string(class_text));
  }
  block.name = std::u16string(name);
  block.line = number;
  if (auto e = CheckNesting(number)) return e;

  if (stack_.empty()) {
    const bool vb = block.library.empty() || EqualsNoCase(block.library, u"VB");
    if (!vb ||
        !(EqualsNoCase(block.class_name, u"Form") || EqualsNoCase(block.class_name, u"MDIForm"))) {
      return Fail(number, u"the file describes a " + std::u16string(class_text) +
                              u", not a Visual Basic form");
    }
    doc_.form = std::move(block);
    stack_.push_back({&doc_.form, nullptr});
    return std::nullopt;
  }
  Open& top = stack_.back();
  if (top.property_block) {
    return Fail(number, u"Begin inside BeginProperty " + top.property_block->name + u" (line " +
                            Ascii(std::to_string(top.property_block->line)) + u")");
  }
  top.block->children.push_back(std::move(block));
  stack_.push_back({&top.block->children.back(), nullptr});
  return std::nullopt;
}

std::optional<LoadError> Parser::BlockLine(std::u16string_view line, int32_t number) {
  const auto [word, rest] = SplitWord(line);
  const bool trailing_ok = rest.empty() || rest.front() == u'\'';
  Open& top = stack_.back();
  if (EqualsNoCase(word, u"End") && trailing_ok) {
    if (top.property_block) {
      return Fail(number, u"End while BeginProperty " + top.property_block->name + u" (line " +
                              Ascii(std::to_string(top.property_block->line)) + u") is still open");
    }
    top.block->end_line = number;
    stack_.pop_back();
    // The form's own End: what follows (Attribute lines, the code) is not
    // part of the layout.
    if (stack_.empty()) done_ = true;
    return std::nullopt;
  }
  if (EqualsNoCase(word, u"EndProperty") && trailing_ok) {
    if (!top.property_block) return Fail(number, u"EndProperty without BeginProperty");
    stack_.pop_back();
    return std::nullopt;
  }
  if (EqualsNoCase(word, u"BeginProperty")) {
    auto [name, after] = SplitWord(rest);
    auto [guid, extra] = SplitWord(after);
    if (!IsPropertyName(name)) return Fail(number, u"BeginProperty needs a property name");
    if (!guid.empty() && guid.front() == u'\'')
      guid = {};
    else if (!guid.empty() && (guid.front() != u'{' || guid.back() != u'}')) {
      return Fail(number, u"unexpected text after BeginProperty " + std::u16string(name));
    }
    if (auto e = CheckNesting(number)) return e;
    FrmPropertyBlock block;
    block.name = std::u16string(name);
    block.guid = std::u16string(guid);
    block.line = number;
    auto& list = top.property_block ? top.property_block->blocks : top.block->blocks;
    list.push_back(std::move(block));
    stack_.push_back({nullptr, &list.back()});
    return std::nullopt;
  }
  if (EqualsNoCase(word, u"Begin")) return BeginBlock(rest, number);
  if (EqualsNoCase(word, u"Attribute")) {
    // Attribute lines follow the form's End; one here means an End is missing.
    const FrmBlock* open = nullptr;
    for (const Open& o : stack_) {
      if (o.block) open = o.block;
    }
    return Fail(number, u"Attribute line inside the block of " + open->name + u" (line " +
                            Ascii(std::to_string(open->line)) + u"): an End is missing");
  }
  return Property(line, number);
}

std::optional<LoadError> Parser::Property(std::u16string_view line, int32_t number) {
  const size_t eq = line.find(u'=');
  if (eq == std::u16string_view::npos) {
    return Fail(number, u"a property line needs '=': " + std::u16string(line));
  }
  const std::u16string_view name = Trim(line.substr(0, eq));
  if (!IsPropertyName(name)) {
    return Fail(number, u"invalid property name " + std::u16string(name));
  }
  FrmProperty property;
  property.name = std::u16string(name);
  property.line = number;
  if (auto error = Value(Trim(line.substr(eq + 1)), number, property.value)) return error;

  Open& top = stack_.back();
  if (top.property_block) {
    top.property_block->properties.push_back(std::move(property));
    return std::nullopt;
  }
  if (EqualsNoCase(name, u"Index")) {
    const FrmValue& v = property.value;
    if (v.kind != Kind::kInteger || v.integer < 0 || v.integer > 32767) {
      return Fail(number, u"Index must be a whole number from 0 to 32767");
    }
    top.block->index = static_cast<int16_t>(v.integer);
  }
  top.block->properties.push_back(std::move(property));
  return std::nullopt;
}

std::optional<LoadError> Parser::Value(std::u16string_view text, int32_t number, FrmValue& out) {
  if (text.empty()) return Fail(number, u"no value after '='");
  size_t pos = 0;
  const auto out_of_range = [&] {
    return Fail(number, u"number out of range: " + std::u16string(text));
  };
  if (text[0] == u'"' || (text[0] == u'$' && text.size() > 1 && text[1] == u'"')) {
    const bool in_frx = text[0] == u'$';
    pos = in_frx ? 2 : 1;
    std::u16string s;
    bool closed = false;
    while (pos < text.size()) {
      const char16_t c = text[pos++];
      if (c == u'"') {
        if (pos < text.size() && text[pos] == u'"') {
          s.push_back(u'"');
          ++pos;
          continue;
        }
        closed = true;
        break;
      }
      s.push_back(c);
    }
    if (!closed) return Fail(number, u"unterminated string");
    if (s.size() > kMaxValueLength) return Fail(number, TooLongMessage(s.size()));
    out.kind = Kind::kString;
    out.text = std::move(s);
    if (pos < text.size() && text[pos] == u':') {
      ++pos;
      uint64_t offset = 0;
      const size_t start = pos;
      for (; pos < text.size() && HexDigit(text[pos]) >= 0; ++pos) {
        offset = offset * 16 + HexDigit(text[pos]);
        if (offset > 0xFFFFFFFFu) return out_of_range();
      }
      if (pos == start) return Fail(number, u"a .frx reference needs a hexadecimal offset");
      out.kind = in_frx ? Kind::kFrxString : Kind::kFrxRecord;
      out.offset = static_cast<uint32_t>(offset);
    } else if (in_frx) {
      return Fail(number, u"a $ string needs a .frx offset");
    }
  } else if (text.size() > 1 && text[0] == u'&' && (text[1] == u'H' || text[1] == u'h')) {
    pos = 2;
    uint64_t v = 0;
    for (; pos < text.size() && HexDigit(text[pos]) >= 0; ++pos) {
      v = v * 16 + HexDigit(text[pos]);
      if (v > 0xFFFFFFFFu) return out_of_range();
    }
    if (pos == 2) return Fail(number, u"malformed hexadecimal number");
    out.kind = Kind::kHex;
    out.long_hex = pos < text.size() && text[pos] == u'&';
    if (out.long_hex) ++pos;
    // Without the & a 16-bit value is an Integer: &HFFFF is -1.
    if (!out.long_hex && v <= 0xFFFF) {
      out.integer = static_cast<int16_t>(static_cast<uint16_t>(v));
    } else {
      out.integer = static_cast<int32_t>(static_cast<uint32_t>(v));
    }
    out.number = static_cast<double>(out.integer);
  } else if (IsDigit(text[0]) || text[0] == u'-' || text[0] == u'+' || text[0] == u'.') {
    std::string digits;
    bool whole = true;
    if (text[pos] == u'-' || text[pos] == u'+') digits.push_back(static_cast<char>(text[pos++]));
    const size_t mantissa = pos;
    while (pos < text.size() && IsDigit(text[pos]))
      digits.push_back(static_cast<char>(text[pos++]));
    if (pos < text.size() && text[pos] == u'.') {
      whole = false;
      digits.push_back('.');
      ++pos;
      while (pos < text.size() && IsDigit(text[pos])) {
        digits.push_back(static_cast<char>(text[pos++]));
      }
    }
    if (pos == mantissa || (pos == mantissa + 1 && !whole)) {
      return Fail(number, u"malformed number: " + std::u16string(text));
    }
    if (pos < text.size() && (text[pos] == u'E' || text[pos] == u'e')) {
      whole = false;
      digits.push_back('e');
      ++pos;
      if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        digits.push_back(static_cast<char>(text[pos++]));
      }
      const size_t exp = pos;
      while (pos < text.size() && IsDigit(text[pos])) {
        digits.push_back(static_cast<char>(text[pos++]));
      }
      if (pos == exp) return Fail(number, u"malformed number: " + std::u16string(text));
    }
    const char* first = digits.c_str() + (digits[0] == '+' ? 1 : 0);
    const char* last = digits.c_str() + digits.size();
    int64_t integer = 0;
    if (whole && std::from_chars(first, last, integer).ec == std::errc()) {
      out.kind = Kind::kInteger;
      out.integer = integer;
      out.number = static_cast<double>(integer);
    } else {
      errno = 0;
      char* stop = nullptr;
      const double d = std::strtod(digits.c_str(), &stop);
      if (errno == ERANGE) return out_of_range();
      out.kind = Kind::kDouble;
      out.number = d;
    }
  } else {
    const size_t quote = text.find(u'\'');
    const std::u16string_view raw = Trim(text.substr(0, quote));
    pos = quote == std::u16string_view::npos ? text.size() : quote;
    if (EqualsNoCase(raw, u"True") || EqualsNoCase(raw, u"False")) {
      out.kind = Kind::kBoolean;
      out.integer = EqualsNoCase(raw, u"True") ? -1 : 0;
      out.number = static_cast<double>(out.integer);
    } else {
      out.kind = Kind::kRaw;
      out.text = std::u16string(raw);
    }
  }

  const std::u16string_view rest = Trim(text.substr(pos));
  if (!rest.empty()) {
    if (rest.front() != u'\'') {
      return Fail(number, u"unexpected text after the value: " + std::u16string(rest));
    }
    out.comment = std::u16string(Trim(rest.substr(1)));
  }
  // The designer writes Booleans as -1 'True and 0 'False.
  if (out.kind == Kind::kInteger && (out.integer == -1 || out.integer == 0) &&
      (EqualsNoCase(out.comment, u"True") || EqualsNoCase(out.comment, u"False"))) {
    out.kind = Kind::kBoolean;
  }
  return std::nullopt;
}

template <class List>
auto FindNoCase(const List& list, std::u16string_view name) -> decltype(&list.front()) {
  for (const auto& p : list) {
    if (EqualsNoCase(p.name, name)) return &p;
  }
  return nullptr;
}

}  // namespace

std::u16string TooLongMessage(size_t length) {
  return u"a value of " + Ascii(std::to_string(length)) + u" characters, longer than the " +
         Ascii(std::to_string(kMaxValueLength)) + u" a value may have";
}

std::string LoadError::Describe() const {
  std::string out = ToUtf8(file);
  if (line > 0) out += ":" + std::to_string(line);
  if (!out.empty()) out += ": ";
  return out + ToUtf8(message);
}

const FrmProperty* FrmPropertyBlock::Find(std::u16string_view name) const {
  return FindNoCase(properties, name);
}
const FrmProperty* FrmBlock::Find(std::u16string_view name) const {
  return FindNoCase(properties, name);
}
const FrmPropertyBlock* FrmBlock::FindBlock(std::u16string_view name) const {
  return FindNoCase(blocks, name);
}

std::string CodePageOfCharset(int32_t charset) {
  switch (charset) {
    case 0:
      return "CP1252";  // western
    case 128:
      return "CP932";  // Japanese
    case 129:
      return "CP949";  // Korean
    case 130:
      return "JOHAB";  // Korean (Johab)
    case 134:
      return "CP936";  // simplified Chinese
    case 136:
      return "CP950";  // traditional Chinese
    case 161:
      return "CP1253";  // Greek
    case 162:
      return "CP1254";  // Turkish
    case 163:
      return "CP1258";  // Vietnamese
    case 177:
      return "CP1255";  // Hebrew
    case 178:
      return "CP1256";  // Arabic
    case 186:
      return "CP1257";  // Baltic
    case 204:
      return "CP1251";  // Cyrillic
    case 222:
      return "CP874";  // Thai
    case 238:
      return "CP1250";  // central European
    default:
      return "";
  }
}

namespace {

// The characters of the standard Symbol face's codes 0x20..0xFF; 0 where the
// face has no character of its own.
constexpr char16_t kSymbolFace[224] = {
    // 0x20
    u' ', u'!', u'\u2200', u'#', u'\u2203', u'%', u'&', u'\u220B',
    u'(', u')', u'\u2217', u'+', u',', u'\u2212', u'.', u'/',
    // 0x30
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
    u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    // 0x40
    u'\u2245', u'\u0391', u'\u0392', u'\u03A7', u'\u0394', u'\u0395', u'\u03A6', u'\u0393',
    u'\u0397', u'\u0399', u'\u03D1', u'\u039A', u'\u039B', u'\u039C', u'\u039D', u'\u039F',
    // 0x50
    u'\u03A0', u'\u0398', u'\u03A1', u'\u03A3', u'\u03A4', u'\u03A5', u'\u03C2', u'\u03A9',
    u'\u039E', u'\u03A8', u'\u0396', u'[', u'\u2234', u']', u'\u22A5', u'_',
    // 0x60
    u'\u203E', u'\u03B1', u'\u03B2', u'\u03C7', u'\u03B4', u'\u03B5', u'\u03C6', u'\u03B3',
    u'\u03B7', u'\u03B9', u'\u03D5', u'\u03BA', u'\u03BB', u'\u03BC', u'\u03BD', u'\u03BF',
    // 0x70
    u'\u03C0', u'\u03B8', u'\u03C1', u'\u03C3', u'\u03C4', u'\u03C5', u'\u03D6', u'\u03C9',
    u'\u03BE', u'\u03C8', u'\u03B6', u'{', u'|', u'}', u'\u223C', 0,
    // 0x80, 0x90: empty in the face
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    u'\u20AC', u'\u03D2', u'\u2032', u'\u2264', u'\u2044', u'\u221E', u'\u0192', u'\u2663',
    u'\u2666', u'\u2665', u'\u2660', u'\u2194', u'\u2190', u'\u2191', u'\u2192', u'\u2193',
    // 0xB0
    u'\u00B0', u'\u00B1', u'\u2033', u'\u2265', u'\u00D7', u'\u221D', u'\u2202', u'\u2022',
    u'\u00F7', u'\u2260', u'\u2261', u'\u2248', u'\u2026', u'\u23D0', u'\u23AF', u'\u21B5',
    // 0xC0
    u'\u2135', u'\u2111', u'\u211C', u'\u2118', u'\u2297', u'\u2295', u'\u2205', u'\u2229',
    u'\u222A', u'\u2283', u'\u2287', u'\u2284', u'\u2282', u'\u2286', u'\u2208', u'\u2209',
    // 0xD0
    u'\u2220', u'\u2207', u'\u00AE', u'\u00A9', u'\u2122', u'\u220F', u'\u221A', u'\u22C5',
    u'\u00AC', u'\u2227', u'\u2228', u'\u21D4', u'\u21D0', u'\u21D1', u'\u21D2', u'\u21D3',
    // 0xE0
    u'\u25CA', u'\u2329', u'\u00AE', u'\u00A9', u'\u2122', u'\u2211', u'\u239B', u'\u239C',
    u'\u239D', u'\u23A1', u'\u23A2', u'\u23A3', u'\u23A7', u'\u23A8', u'\u23A9', u'\u23AA',
    // 0xF0
    0, u'\u232A', u'\u222B', u'\u2320', u'\u23AE', u'\u2321', u'\u239E', u'\u239F',
    u'\u23A0', u'\u23A4', u'\u23A5', u'\u23A6', u'\u23AB', u'\u23AC', u'\u23AD', 0,
};

}  // namespace

std::u16string SymbolText(std::string_view bytes, std::u16string_view face) {
  const bool standard = EqualsNoCase(face, u"Symbol");
  std::u16string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x20) {
      out.push_back(b);
    } else if (standard && kSymbolFace[b - 0x20] != 0) {
      out.push_back(kSymbolFace[b - 0x20]);
    } else {
      out.push_back(static_cast<char16_t>(0xF000 + b));
    }
  }
  return out;
}

std::string GuessCodePage(std::string_view bytes) {
  std::map<int32_t, std::pair<int32_t, size_t>> seen;  // charset -> (count, first line)
  size_t pos = 0;
  size_t line = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view s = bytes.substr(pos, end - pos);
    pos = end + 1;
    ++line;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    if (s.size() < 8 || !EqualsNoCase(Ascii(s.substr(0, 7)), u"Charset")) continue;
    s.remove_prefix(7);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    if (s.empty() || s.front() != '=') continue;
    s.remove_prefix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    int32_t charset = 0;
    if (std::from_chars(s.data(), s.data() + s.size(), charset).ec != std::errc()) continue;
    if (charset == 0 || CodePageOfCharset(charset).empty()) continue;
    auto [it, fresh] = seen.try_emplace(charset, 0, line);
    ++it->second.first;
  }
  const std::pair<const int32_t, std::pair<int32_t, size_t>>* best = nullptr;
  for (const auto& entry : seen) {
    if (!best || entry.second.first > best->second.first ||
        (entry.second.first == best->second.first && entry.second.second < best->second.second)) {
      best = &entry;
    }
  }
  return best ? CodePageOfCharset(best->first) : "CP1252";
}

Loaded<DecodedText> DecodeText(std::string_view bytes, const std::string& code_page) {
  iconv_t cd = iconv_open("UTF-16LE", code_page.c_str());
  if (cd ==
      reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr): iconv's failure value
    return LoadError{u"", 0, u"unknown code page " + Ascii(code_page)};
  }
  DecodedText out;
  out.text.reserve(bytes.size());
  std::string in(bytes);
  char* in_ptr = in.data();
  size_t in_left = in.size();
  char buffer[4096];
  const auto flush = [&](size_t produced) {
    for (size_t i = 0; i + 1 < produced; i += 2) {
      out.text.push_back(static_cast<char16_t>(static_cast<uint8_t>(buffer[i]) |
                                               (static_cast<uint8_t>(buffer[i + 1]) << 8)));
    }
  };
  while (in_left > 0) {
    char* out_ptr = buffer;
    size_t out_left = sizeof buffer;
    const size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    flush(sizeof buffer - out_left);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // An invalid or truncated sequence: replace one byte and go on.
      out.text.push_back(u'\uFFFD');
      ++out.invalid_bytes;
      ++in_ptr;
      --in_left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

Loaded<FrmDocument> ParseFrm(std::string_view bytes, const FrmParseOptions& options,
                             std::u16string_view file) {
  const std::u16string name(file);
  // Other programs use the .frm name for binary files (database table
  // definitions among them); a form file is text.
  const std::string_view head = bytes.substr(0, 1024);
  if (head.find('\0') != std::string_view::npos ||
      (head.size() >= 2 && static_cast<uint8_t>(head[0]) == 0xFE && head[1] == 0x01)) {
    return LoadError{name, 0,
                     u"a binary file (such as a database table definition), not a Visual Basic "
                     u"form"};
  }
  FrmDocument doc;
  doc.code_page = options.code_page.empty() ? GuessCodePage(bytes) : options.code_page;
  Loaded<DecodedText> decoded = DecodeText(bytes, doc.code_page);
  if (!decoded) return LoadError{name, 0, decoded.error().message};
  doc.invalid_bytes = decoded->invalid_bytes;
  Parser parser(file, doc);
  Loaded<bool> run = parser.Run(decoded->text);
  if (!run) return run.error();
  return doc;
}

}  // namespace platform::forms
