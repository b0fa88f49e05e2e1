#include "platform/testing/failing_host.h"

#include "platform/host/error.h"

namespace platform::testing {

FailingHost& FailingHost::FailMember(std::u16string_view member, int32_t error, unsigned accesses) {
  rules_[MemberKey(member).id()] = Rule{error, accesses};
  return *this;
}

FailingHost& FailingHost::FailEvery(int32_t n, int32_t error) {
  every_ = n > 0 ? n : 0;
  every_error_ = error;
  accesses_ = 0;
  failures_ = 0;
  return *this;
}

void FailingHost::Clear() {
  rules_.clear();
  every_ = 0;
  every_error_ = 0;
  accesses_ = 0;
  failures_ = 0;
}

int32_t FailingHost::Check(MemberKey member, unsigned access) {
  ++accesses_;
  int32_t error = 0;
  if (auto it = rules_.find(member.id()); it != rules_.end() && (it->second.accesses & access)) {
    error = it->second.error;
  } else if (every_ > 0 && accesses_ % every_ == 0) {
    error = every_error_;
  }
  if (error != 0) ++failures_;
  return error;
}

Result<Variant> FailingHost::GetMember(MemberKey member, Args args) {
  if (int32_t e = Check(member, kFailGet)) return HostError::Of(e);
  return inner_->Get(member, args);
}

Status FailingHost::LetMember(MemberKey member, Args args, const Variant& value) {
  if (int32_t e = Check(member, kFailLet)) return HostError::Of(e);
  return inner_->Let(member, args, value);
}

Status FailingHost::SetMember(MemberKey member, Args args, const ObjectRef& value) {
  if (int32_t e = Check(member, kFailSet)) return HostError::Of(e);
  if (args.empty()) return inner_->Set(member, value);
  return inner_->Let(member, args, Variant(value));
}

Result<Variant> FailingHost::CallMember(MemberKey member, Args args) {
  if (int32_t e = Check(member, kFailCall)) return HostError::Of(e);
  return inner_->Call(member, args);
}

}  // namespace platform::testing
