#pragma once
// Failures injected into a test double's calls by name: every call of that
// name fails, or only its n-th call.

#include <map>
#include <optional>
#include <string>

#include "platform/host/error.h"

namespace platform::testing {

class CallFailures {
 public:
  // Makes calls named `call` fail with `error_number`: every one when `nth`
  // is 0, otherwise only the nth (1-based, counted from now on).
  void FailOn(const std::string& call, int32_t error_number, int nth = 0) {
    plans_[call] = Plan{error_number, nth, 0};
  }
  void Clear() { plans_.clear(); }
  // Counts a call and answers its injected error, if any.
  std::optional<HostError> Check(const std::string& call) {
    auto it = plans_.find(call);
    if (it == plans_.end()) return std::nullopt;
    Plan& plan = it->second;
    ++plan.seen;
    if (plan.nth != 0 && plan.seen != plan.nth) return std::nullopt;
    return HostError::Of(plan.error_number);
  }

 private:
  struct Plan {
    int32_t error_number;
    int nth;
    int seen;
  };
  std::map<std::string, Plan> plans_;
};

}  // namespace platform::testing
