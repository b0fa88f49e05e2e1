#pragma once
// Errors as values: every host or platform access answers either its value or
// an error number with a message, never an exception across the boundary.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace platform {

// Classic error numbers of the host environment.
enum ErrorNumber : int32_t {
  kErrInvalidCall = 5,       // invalid procedure call or argument
  kErrOverflow = 6,          // overflow
  kErrOutOfMemory = 7,       // out of memory
  kErrSubscript = 9,         // subscript out of range
  kErrTypeMismatch = 13,     // type mismatch
  kErrNoObject = 91,         // object variable not set
  kErrInvalidValue = 380,    // invalid property value
  kErrReadOnly = 383,        // property is read-only
  kErrMemberNotFound = 438,  // object does not support this property or method
  kErrPrinter = 482,         // printer error
};

struct HostError {
  int32_t number = 0;
  std::u16string message;

  // The standard text of a classic error number.
  static HostError Of(int32_t number);
  static HostError Of(int32_t number, std::u16string message);
};

// The outcome of an access that yields no value.
class Status {
 public:
  Status() = default;
  Status(HostError error) : error_(std::move(error)) {}  // NOLINT: implicit by design
  static Status Ok() { return {}; }

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const HostError& error() const { return *error_; }
  int32_t number() const { return error_ ? error_->number : 0; }

 private:
  std::optional<HostError> error_;
};

// A value or an error.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}             // NOLINT: implicit by design
  Result(HostError error) : error_(std::move(error)) {}     // NOLINT
  Result(const Status& status) : error_(status.error()) {}  // only from a failed status

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& value() const& { return *value_; }
  T& value() & { return *value_; }
  T&& value() && { return std::move(*value_); }
  const T& operator*() const& { return *value_; }
  T& operator*() & { return *value_; }
  const T* operator->() const { return &*value_; }
  T* operator->() { return &*value_; }
  const HostError& error() const { return *error_; }
  int32_t number() const { return error_ ? error_->number : 0; }
  Status status() const { return error_ ? Status(*error_) : Status(); }
  T value_or(T fallback) const { return ok() ? *value_ : std::move(fallback); }

 private:
  std::optional<T> value_;
  std::optional<HostError> error_;
};

}  // namespace platform
