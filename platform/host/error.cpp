#include "platform/host/error.h"

namespace platform {

HostError HostError::Of(int32_t number) {
  const char16_t* text = u"Application-defined or object-defined error";
  switch (number) {
    case kErrInvalidCall:
      text = u"Invalid procedure call or argument";
      break;
    case kErrOverflow:
      text = u"Overflow";
      break;
    case kErrOutOfMemory:
      text = u"Out of memory";
      break;
    case kErrSubscript:
      text = u"Subscript out of range";
      break;
    case kErrTypeMismatch:
      text = u"Type mismatch";
      break;
    case kErrNoObject:
      text = u"Object variable or With block variable not set";
      break;
    case kErrInvalidValue:
      text = u"Invalid property value";
      break;
    case kErrReadOnly:
      text = u"Property is read-only";
      break;
    case kErrMemberNotFound:
      text = u"Object doesn't support this property or method";
      break;
    case kErrPrinter:
      text = u"Printer error";
      break;
    default:
      break;
  }
  return HostError{number, text};
}

HostError HostError::Of(int32_t number, std::u16string message) {
  return HostError{number, std::move(message)};
}

}  // namespace platform
