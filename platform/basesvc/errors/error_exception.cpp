// The system's error exception and the functions that raise it.
#include "basesvc/errors/error.h"
#include "basesvc_internal.h"

#include <utility>

namespace {
std::exception_ptr held_callback_exception;
} // namespace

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

void ERROR_hold_callback_exception(std::exception_ptr error) { held_callback_exception = std::move(error); }

bool ERROR_has_callback_exception() { return held_callback_exception != nullptr; }

void ERROR_throw_callback_exception() {
  if (std::exception_ptr error = std::exchange(held_callback_exception, nullptr))
    std::rethrow_exception(error);
}

namespace basesvc {
void reset_callback_exception() { held_callback_exception = nullptr; }
} // namespace basesvc
