#pragma once
// The container's property bag: how a component saves its design-time
// settings with the host form and reads them back.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/variant.h"

namespace platform {

class PropertyBag {
 public:
  virtual ~PropertyBag() = default;
  // The stored value of `key`, or `default_value` when none is stored.
  virtual Variant ReadProperty(std::u16string_view key, const Variant& default_value) = 0;
  // Stores `value` under `key`; a value equal to its default is not stored
  // (and removes an earlier value of that key).
  virtual void WriteProperty(std::u16string_view key, const Variant& value,
                             const Variant& default_value) = 0;
};

// A property bag in memory that keeps its keys in the order written.
// Keys compare regardless of case, as the container's do.
class MemoryPropertyBag : public PropertyBag {
 public:
  Variant ReadProperty(std::u16string_view key, const Variant& default_value) override;
  void WriteProperty(std::u16string_view key, const Variant& value,
                     const Variant& default_value) override;

  // Direct access, for loaders and tests.
  void Put(std::u16string_view key, Variant value);
  bool Contains(std::u16string_view key) const;
  const std::vector<std::pair<std::u16string, Variant>>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<std::pair<std::u16string, Variant>> entries_;
};

}  // namespace platform
