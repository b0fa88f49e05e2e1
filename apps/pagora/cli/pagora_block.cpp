#include "apps/pagora/cli/pagora_block.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "platform/host/font.h"
#include "platform/host/text.h"

namespace pagora_cli {

namespace {

using platform::Variant;
using platform::VarType;
using Entry = std::pair<std::u16string, Variant>;

// The value column starts after the name padded to this width.
constexpr size_t kNameWidth = 16;

std::u16string Ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }

bool EndsWithNoCase(std::u16string_view s, std::u16string_view tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char16_t a = s[s.size() - tail.size() + i];
    char16_t b = tail[i];
    if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a - u'A' + u'a');
    if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b - u'A' + u'a');
    if (a != b) return false;
  }
  return true;
}

template <class T>
std::u16string Shortest(T value) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, ec == std::errc() ? end : buf);
  for (char& c : s) {
    if (c == 'e') c = 'E';
  }
  return Ascii(s);
}

class Writer {
 public:
  void Block(std::u16string_view library, std::u16string_view class_name, std::u16string_view name,
             const std::vector<Entry>& entries, int depth) {
    std::u16string head = Indent(depth) + u"Begin ";
    if (!library.empty()) head += std::u16string(library) + u".";
    head += std::u16string(class_name) + u" " + std::u16string(name);
    Line(head);
    Entries(entries, depth + 1);
    Line(Indent(depth) + u"End");
  }

  BlockText Result() && {
    BlockText r;
    if (error_.empty()) {
      r.text = std::move(text_);
    } else {
      r.error = std::move(error_);
    }
    return r;
  }

 private:
  static std::u16string Indent(int depth) {
    return std::u16string(static_cast<size_t>(std::max(depth, 0)) * 3, u' ');
  }

  void Line(const std::u16string& line) { text_ += line + u"\r\n"; }

  void Fail(std::u16string message) {
    if (error_.empty()) error_ = std::move(message);
  }

  void Property(std::u16string_view name, const std::u16string& value, int depth) {
    std::u16string line = Indent(depth) + std::u16string(name);
    const size_t width = Indent(depth).size() + kNameWidth;
    line.append(line.size() < width ? width - line.size() : 1, u' ');
    Line(line + u"=   " + value);
  }

  // Writes `entries`; runs of keys "Block.Member" with the same block name
  // become one nested property block.
  void Entries(const std::vector<Entry>& entries, int depth) {
    for (size_t i = 0; i < entries.size();) {
      const std::u16string& key = entries[i].first;
      const size_t dot = key.find(u'.');
      if (dot == std::u16string::npos) {
        Value(key, entries[i].second, depth);
        ++i;
        continue;
      }
      const std::u16string block = key.substr(0, dot + 1);
      std::vector<Entry> inner;
      for (; i < entries.size() && entries[i].first.rfind(block, 0) == 0; ++i) {
        inner.emplace_back(entries[i].first.substr(block.size()), entries[i].second);
      }
      Line(Indent(depth) + u"BeginProperty " + block.substr(0, dot));
      Entries(inner, depth + 1);
      Line(Indent(depth) + u"EndProperty");
    }
  }

  void Value(const std::u16string& key, const Variant& v, int depth) {
    switch (v.type()) {
      case VarType::Boolean:
        Property(key, *v.ToBoolean() ? u"-1  'True" : u"0   'False", depth);
        return;
      case VarType::Integer:
        Property(key, Ascii(std::to_string(*v.ToInteger())), depth);
        return;
      case VarType::Long: {
        const int32_t n = *v.ToLong();
        if (key.size() > 5 && EndsWithNoCase(key, u"Color")) {
          char buf[16];
          std::snprintf(buf, sizeof buf, "&H%08X&", static_cast<uint32_t>(n));
          Property(key, Ascii(buf), depth);
        } else {
          Property(key, Ascii(std::to_string(n)), depth);
        }
        return;
      }
      case VarType::Single: {
        const float f = *v.ToSingle();
        if (!std::isfinite(f)) return Fail(key + u" is not a finite number");
        Property(key, Shortest(f), depth);
        return;
      }
      case VarType::Double: {
        const double d = *v.ToDouble();
        if (!std::isfinite(d)) return Fail(key + u" is not a finite number");
        Property(key, Shortest(d), depth);
        return;
      }
      case VarType::String: {
        std::u16string quoted = u"\"";
        for (char16_t c : v.string_ref()) {
          if (c < u' ') return Fail(key + u" holds a line break or control character");
          if (c == u'"') quoted += u'"';
          quoted += c;
        }
        Property(key, quoted + u"\"", depth);
        return;
      }
      case VarType::Object: {
        const auto font = std::dynamic_pointer_cast<platform::FontObject>(v.object_ref());
        if (!font) return Fail(key + u" is an object that is not a font");
        const platform::FontSpec& f = font->font_spec();
        Line(Indent(depth) + u"BeginProperty " + key);
        Value(u"Name", Variant(f.name), depth + 1);
        Value(u"Size", Variant(f.size), depth + 1);
        Value(u"Charset", Variant(f.charset), depth + 1);
        Value(u"Weight", Variant(f.weight), depth + 1);
        Value(u"Underline", Variant(f.underline), depth + 1);
        Value(u"Italic", Variant(f.italic), depth + 1);
        Value(u"Strikethrough", Variant(f.strikethrough), depth + 1);
        Line(Indent(depth) + u"EndProperty");
        return;
      }
      case VarType::Empty:
      case VarType::Error:
        break;
    }
    Fail(key + u" has no value a form file can hold");
  }

  std::u16string text_;
  std::u16string error_;
};

}  // namespace

BlockText WriteComponentBlock(std::u16string_view library, std::u16string_view class_name,
                              std::u16string_view name, const platform::MemoryPropertyBag* extender,
                              const platform::MemoryPropertyBag& bag, int depth) {
  std::vector<Entry> entries;
  if (extender) entries = extender->entries();
  entries.insert(entries.end(), bag.entries().begin(), bag.entries().end());
  Writer w;
  w.Block(library, class_name, name, entries, depth);
  return std::move(w).Result();
}

}  // namespace pagora_cli
