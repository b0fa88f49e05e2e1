#pragma once
// The two failure styles of host access.
//
// Ignore a failing step: a step that fails leaves its target as it was and the
// next step runs. Written as TryGet / TryAssign / IgnoreError.
//
// The first error ends the procedure: HOST_TRY and HOST_ASSIGN_OR_RETURN return
// the error to the caller at once.

#include <utility>

#include "platform/host/host_object.h"

namespace platform {

// Converts a Variant result to T, keeping the error of either step.
template <class T>
Result<T> As(const Result<Variant>& r) {
  if (!r) return r.error();
  return r->template To<T>();
}

// Typed read of a member: the access and the conversion in one.
template <class T>
Result<T> Read(HostObject& obj, MemberKey member, Args args = {}) {
  return As<T>(obj.Get(member, args));
}
template <class T>
Result<T> Read(const ObjectRef& obj, MemberKey member, Args args = {}) {
  if (!obj) return HostError::Of(kErrNoObject);
  return As<T>(obj->Get(member, args));
}

// Ignore a failing step: assigns target only when the result holds a value
// that converts to T. Returns whether it assigned.
template <class T>
bool TryAssign(T& target, const Result<Variant>& r) {
  if (!r) return false;
  auto v = r->template To<T>();
  if (!v) return false;
  target = std::move(*v);
  return true;
}
template <class T, class U>
bool TryAssign(T& target, const Result<U>& r) {
  if (!r) return false;
  target = static_cast<T>(*r);
  return true;
}

// Ignore a failing step: reads obj.member into target when the read succeeds.
template <class T>
bool TryGet(T& target, HostObject& obj, MemberKey member, Args args = {}) {
  return TryAssign(target, obj.Get(member, args));
}
template <class T>
bool TryGet(T& target, const ObjectRef& obj, MemberKey member, Args args = {}) {
  if (!obj) return false;
  return TryAssign(target, obj->Get(member, args));
}

// Ignore a failing step that yields nothing (a let, a call).
inline bool IgnoreError(const Status& s) { return s.ok(); }
template <class T>
bool IgnoreError(const Result<T>& r) {
  return r.ok();
}

}  // namespace platform

// The first error ends the procedure: evaluates a Status or Result and returns
// its error from the enclosing function (whose result type takes a HostError).
// The macros' arguments are names and declarations, which cannot be put in
// parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define HOST_TRY(expr)                                           \
  do {                                                           \
    auto&& host_try_status_ = (expr);                            \
    if (!host_try_status_.ok()) return host_try_status_.error(); \
  } while (0)

#define HOST_CONCAT_INNER_(a, b) a##b
#define HOST_CONCAT_(a, b) HOST_CONCAT_INNER_(a, b)
// HOST_ASSIGN_OR_RETURN(auto h, Read<int32_t>(ctl, kHeight));
#define HOST_ASSIGN_OR_RETURN(lhs, expr) \
  HOST_ASSIGN_OR_RETURN_IMPL_(HOST_CONCAT_(host_result_, __LINE__), lhs, expr)
#define HOST_ASSIGN_OR_RETURN_IMPL_(tmp, lhs, expr) \
  auto tmp = (expr);                                \
  if (!tmp.ok()) return tmp.error();                \
  lhs = std::move(*tmp)
// NOLINTEND(bugprone-macro-parentheses)
