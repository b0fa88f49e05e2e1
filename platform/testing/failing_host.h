#pragma once
// A host object that makes chosen accesses to another one fail, for testing
// how callers handle host failures. Everything it does not fail goes to the
// wrapped object unchanged, the type name and the interface test included.
//
//   auto grid = FailingHost::Wrap(real_grid);
//   grid->FailMember(u"TextMatrix", kErrSubscript);      // every get/let/call of it
//   grid->FailMember(u"Height", kErrInvalidValue, kFailLet);
//   grid->FailEvery(3, kErrPrinter);                      // the 3rd, 6th, ... access

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/host/host_object.h"

namespace platform::testing {

// Kinds of access, combined as a bit set.
inline constexpr unsigned kFailGet = 1;
inline constexpr unsigned kFailLet = 2;
inline constexpr unsigned kFailSet = 4;
inline constexpr unsigned kFailCall = 8;
inline constexpr unsigned kFailAny = kFailGet | kFailLet | kFailSet | kFailCall;

class FailingHost : public HostObject {
 public:
  explicit FailingHost(ObjectRef inner) : inner_(std::move(inner)) {}
  static std::shared_ptr<FailingHost> Wrap(ObjectRef inner) {
    return std::make_shared<FailingHost>(std::move(inner));
  }

  std::u16string TypeName() const override { return inner_->TypeName(); }
  bool Implements(ControlKind kind) const override { return inner_->Implements(kind); }

  // Accesses of the given kinds to `member` (any case) answer `error`.
  FailingHost& FailMember(std::u16string_view member, int32_t error, unsigned accesses = kFailAny);
  // Every `n`th access from now on (the nth, the 2nth, ...) answers `error`,
  // whatever member it is for; n <= 0 stops it.
  FailingHost& FailEvery(int32_t n, int32_t error);
  // Forgets every failure rule and resets the counters.
  void Clear();

  const ObjectRef& inner() const { return inner_; }
  // Accesses seen since the last FailEvery or Clear, and how many failed.
  int32_t access_count() const { return accesses_; }
  int32_t failure_count() const { return failures_; }

 protected:
  Result<Variant> GetMember(MemberKey member, Args args) override;
  Status LetMember(MemberKey member, Args args, const Variant& value) override;
  Status SetMember(MemberKey member, Args args, const ObjectRef& value) override;
  Result<Variant> CallMember(MemberKey member, Args args) override;

 private:
  struct Rule {
    int32_t error;
    unsigned accesses;
  };
  // The error this access answers, or 0 to forward it.
  int32_t Check(MemberKey member, unsigned access);

  ObjectRef inner_;
  std::unordered_map<int32_t, Rule> rules_;
  int32_t every_ = 0;
  int32_t every_error_ = 0;
  int32_t accesses_ = 0;
  int32_t failures_ = 0;
};

}  // namespace platform::testing
