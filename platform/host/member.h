#pragma once
// Member keys: a member name resolved once into a small number, so that hot
// paths (a renderer's per-cell reads) cost no string work. Names are matched
// regardless of case: "ColWidth", "Colwidth" and "colwidth" share one key.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class MemberKey {
 public:
  constexpr MemberKey() = default;
  // Resolves a name; the same name (in any case) always yields the same key
  // within a process. Thread-safe.
  explicit MemberKey(std::u16string_view name);

  int32_t id() const { return id_; }
  bool valid() const { return id_ >= 0; }
  // The name as it was first resolved.
  const std::u16string& name() const;

  friend bool operator==(MemberKey a, MemberKey b) { return a.id_ == b.id_; }
  friend bool operator!=(MemberKey a, MemberKey b) { return a.id_ != b.id_; }
  friend bool operator<(MemberKey a, MemberKey b) { return a.id_ < b.id_; }

 private:
  int32_t id_ = -1;
};

// The default member of an object (the member an assignment to the object
// itself goes to).
MemberKey DefaultMember();

}  // namespace platform

template <>
struct std::hash<platform::MemberKey> {
  size_t operator()(platform::MemberKey k) const noexcept { return static_cast<size_t>(k.id()); }
};
