// The .frx file beside a form file: the binary values its properties point
// into by offset.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/forms/frm_parser.h"
#include "platform/host/text.h"

namespace platform::forms {

namespace {

std::u16string Ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

std::u16string FrxFile::OffsetText(uint32_t offset) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X", offset);
  return Ascii(buf);
}

LoadError FrxFile::PastEnd(uint32_t offset, const char* what) const {
  return LoadError{u"", 0,
                   u"the " + Ascii(what) + u" at .frx offset " + OffsetText(offset) +
                       u" runs past the end of the file (" + Ascii(std::to_string(size())) +
                       u" bytes)"};
}

uint64_t FrxFile::BlobSignatureAt(uint32_t offset) const {
  static constexpr std::string_view kSignature("lt\0\0", 4);
  for (const uint64_t at : {offset + 4ull, offset + 20ull}) {
    if (Has(at, 8) && bytes_.compare(at, 4, kSignature) == 0) return at;
  }
  return 0;
}

bool FrxFile::IsBlob(uint32_t offset) const { return BlobSignatureAt(offset) != 0; }

Loaded<std::string> FrxFile::ReadShortString(uint32_t offset) const {
  if (!Has(offset, 1)) return PastEnd(offset, "string");
  uint64_t start = offset + 1ull;
  uint64_t length = U8(offset);
  if (length == 0xFF) {
    if (!Has(offset, 3)) return PastEnd(offset, "string");
    length = U16(offset + 1);
    start = offset + 3ull;
  }
  if (!Has(start, length)) return PastEnd(offset, "string");
  return bytes_.substr(start, length);
}

Loaded<std::string> FrxFile::ReadLongString(uint32_t offset) const {
  if (!Has(offset, 4)) return PastEnd(offset, "string");
  const uint64_t length = U32(offset);
  if (!Has(offset + 4ull, length)) return PastEnd(offset, "string");
  // No character of the supported code pages takes more than two bytes.
  if (length > 2 * kMaxValueLength) {
    return LoadError{u"", 0,
                     u"the string at .frx offset " + Ascii(std::to_string(offset)) + u" has " +
                         Ascii(std::to_string(length)) + u" bytes, more than the " +
                         Ascii(std::to_string(kMaxValueLength)) + u" characters a value may have"};
  }
  return bytes_.substr(offset + 4ull, length);
}

Loaded<std::string> FrxFile::ReadString(uint32_t offset) const {
  if (Has(offset, 4) && Has(offset + 4ull, U32(offset))) return ReadLongString(offset);
  return ReadShortString(offset);
}

Loaded<std::string> FrxFile::ReadBlob(uint32_t offset) const {
  if (!Has(offset, 12)) return PastEnd(offset, "picture");
  const uint64_t signature = BlobSignatureAt(offset);
  if (signature == 0) {
    return LoadError{u"", 0, u"no picture record at .frx offset " + OffsetText(offset)};
  }
  const uint64_t length = U32(signature + 4);
  if (!Has(signature + 8, length)) return PastEnd(offset, "picture");
  return bytes_.substr(signature + 8, length);
}

Loaded<std::vector<std::string>> FrxFile::ReadList(uint32_t offset) const {
  if (!Has(offset, 2)) return PastEnd(offset, "list");
  const uint32_t count = U16(offset);
  std::vector<std::string> items;
  if (count == 0) return items;
  // The word after the count is not an item.
  if (!Has(offset, 4)) return PastEnd(offset, "list");
  items.reserve(count);
  uint64_t at = offset + 4ull;
  for (uint32_t i = 0; i < count; ++i) {
    if (!Has(at, 2)) return PastEnd(offset, "list");
    const uint32_t length = U16(at);
    if (!Has(at + 2, length)) return PastEnd(offset, "list");
    items.push_back(bytes_.substr(at + 2, length));
    at += 2ull + length;
  }
  return items;
}

Loaded<std::vector<int32_t>> FrxFile::ReadItemData(uint32_t offset) const {
  Loaded<std::vector<std::string>> texts = ReadList(offset);
  if (!texts) {
    LoadError e = texts.error();
    if (const size_t at = e.message.find(u"the list"); at != std::u16string::npos) {
      e.message.replace(at, 8, u"the item data list");
    }
    return e;
  }
  std::vector<int32_t> values;
  values.reserve(texts->size());
  for (size_t i = 0; i < texts->size(); ++i) {
    const std::string& text = (*texts)[i];
    int64_t v = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first < last && *first == ' ') ++first;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || first == last || v < INT32_MIN || v > INT32_MAX) {
      return LoadError{u"", 0,
                       u"item " + Ascii(std::to_string(i)) +
                           u" of the item data list at .frx offset " + OffsetText(offset) +
                           u" is not a whole number"};
    }
    values.push_back(static_cast<int32_t>(v));
  }
  return values;
}

std::string FrxFile::ReadOpaque(uint32_t offset, uint64_t end) const {
  if (offset >= bytes_.size()) return {};
  end = std::min<uint64_t>(end, bytes_.size());
  if (end <= offset) return {};
  return bytes_.substr(offset, end - offset);
}

}  // namespace platform::forms
