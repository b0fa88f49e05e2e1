#include "platform/host/property_bag.h"

#include <algorithm>

#include "platform/host/host_object.h"
#include "platform/host/text.h"

namespace platform {

namespace {

bool SameValue(const Variant& a, const Variant& b) {
  // Objects (fonts) equal their default only when they are the same object.
  return a == b;
}

}  // namespace

Variant MemoryPropertyBag::ReadProperty(std::u16string_view key, const Variant& default_value) {
  for (const auto& [k, v] : entries_) {
    if (EqualsNoCase(k, key)) return v;
  }
  return default_value;
}

void MemoryPropertyBag::WriteProperty(std::u16string_view key, const Variant& value,
                                      const Variant& default_value) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const auto& e) { return EqualsNoCase(e.first, key); });
  if (SameValue(value, default_value)) {
    if (it != entries_.end()) entries_.erase(it);
    return;
  }
  if (it != entries_.end()) {
    it->second = value;
  } else {
    entries_.emplace_back(std::u16string(key), value);
  }
}

void MemoryPropertyBag::Put(std::u16string_view key, Variant value) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const auto& e) { return EqualsNoCase(e.first, key); });
  if (it != entries_.end()) {
    it->second = std::move(value);
  } else {
    entries_.emplace_back(std::u16string(key), std::move(value));
  }
}

bool MemoryPropertyBag::Contains(std::u16string_view key) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return EqualsNoCase(e.first, key); });
}

}  // namespace platform
