// The system's error exception and the functions that raise it.
#include "basesvc/error.h"
#include "basesvc_internal.h"

ERROR_exception_s::ERROR_exception_s(int code, ERROR_exception_kind_t kind,
                                     std::source_location where)
    : code_(code), kind_(kind), file_(where.file_name()), line_(static_cast<int>(where.line())) {}

const char *ERROR_exception_s::what() const noexcept {
  if (text_.empty()) {
    const char *text = ERROR_decode(code_);
    text_ = basesvc::format("error %d: %s", code_, text ? text : "unknown error");
  }
  return text_.c_str();
}

void ERROR_raise(int code, std::source_location where) {
  throw ERROR_exception_s(code, ERROR_KIND_ERROR, where);
}

void ERROR_escape(int code, std::source_location where) {
  throw ERROR_exception_s(code, ERROR_KIND_ESCAPE, where);
}
