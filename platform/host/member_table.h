#pragma once
// A table of named members for implementing HostObject: each class registers
// its properties and methods once; lookups by key are a hash of a small int.
// A derived class's table can take over all entries of its base's table.

#include <functional>
#include <string_view>
#include <unordered_map>

#include "platform/host/host_object.h"

namespace platform {

template <class Self>
class MemberTable {
 public:
  using Getter = std::function<Result<Variant>(Self&, Args)>;
  using Letter = std::function<Status(Self&, Args, const Variant&)>;
  using Caller = std::function<Result<Variant>(Self&, Args)>;

  struct Entry {
    Getter get;
    Letter let;
    Caller call;
  };

  // A property; without a letter it is read-only (a let answers 383).
  MemberTable& Property(std::u16string_view name, Getter get, Letter let = nullptr) {
    Entry& e = entries_[MemberKey(name).id()];
    e.get = std::move(get);
    e.let = std::move(let);
    return *this;
  }
  // A write-only or let-only member.
  MemberTable& LetOnly(std::u16string_view name, Letter let) {
    entries_[MemberKey(name).id()].let = std::move(let);
    return *this;
  }
  MemberTable& Method(std::u16string_view name, Caller call) {
    entries_[MemberKey(name).id()].call = std::move(call);
    return *this;
  }
  // Removes a member the base class has but this class does not.
  MemberTable& Remove(std::u16string_view name) {
    entries_.erase(MemberKey(name).id());
    return *this;
  }

  // Takes over every entry of a base class's table.
  template <class Base>
  MemberTable& Inherit(const MemberTable<Base>& base) {
    for (const auto& [id, e] : base.entries()) {
      Entry& mine = entries_[id];
      if (e.get) mine.get = [g = e.get](Self& s, Args a) { return g(static_cast<Base&>(s), a); };
      if (e.let) {
        mine.let = [l = e.let](Self& s, Args a, const Variant& v) {
          return l(static_cast<Base&>(s), a, v);
        };
      }
      if (e.call) mine.call = [c = e.call](Self& s, Args a) { return c(static_cast<Base&>(s), a); };
    }
    return *this;
  }

  bool Has(MemberKey key) const { return entries_.count(key.id()) != 0; }

  Result<Variant> Get(Self& self, MemberKey key, Args args) const {
    auto it = entries_.find(key.id());
    if (it == entries_.end()) return HostError::Of(kErrMemberNotFound);
    if (it->second.get) return it->second.get(self, args);
    if (it->second.call) return it->second.call(self, args);
    return HostError::Of(kErrMemberNotFound);
  }
  Status Let(Self& self, MemberKey key, Args args, const Variant& value) const {
    auto it = entries_.find(key.id());
    if (it == entries_.end()) return HostError::Of(kErrMemberNotFound);
    if (!it->second.let) return HostError::Of(kErrReadOnly);
    return it->second.let(self, args, value);
  }
  Result<Variant> Call(Self& self, MemberKey key, Args args) const {
    auto it = entries_.find(key.id());
    if (it == entries_.end()) return HostError::Of(kErrMemberNotFound);
    if (it->second.call) return it->second.call(self, args);
    if (it->second.get) return it->second.get(self, args);
    return HostError::Of(kErrMemberNotFound);
  }

  const std::unordered_map<int32_t, Entry>& entries() const { return entries_; }

 private:
  std::unordered_map<int32_t, Entry> entries_;
};

// Helpers for the common shape of a let: convert, then store.
template <class T, class Self>
typename MemberTable<Self>::Letter StoreTo(T Self::*field) {
  return [field](Self& s, Args, const Variant& v) -> Status {
    auto r = v.template To<T>();
    if (!r) return r.error();
    s.*field = std::move(*r);
    return Status::Ok();
  };
}
template <class T, class Self>
typename MemberTable<Self>::Getter ReadFrom(T Self::*field) {
  return [field](Self& s, Args) -> Result<Variant> { return Variant(s.*field); };
}

}  // namespace platform
