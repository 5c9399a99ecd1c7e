// The system's error exception and the functions that raise it.
#include "basesvc/errors/error.h"
#include "basesvc/errors/escape_handlers.h"
#include "basesvc_internal.h"

#include <utility>
#include <vector>

namespace {
// One held exception at a time; holding another replaces it.
std::exception_ptr held_callback_exception;

struct escape_handler_s {
  int token;
  ERROR_handler_fn_t handler;
  void *data;
};
struct escape_chain_s {
  // Handlers are stacked in the order they were set and are used without a lock.
  std::vector<escape_handler_s> handlers; // innermost last
  int next_token = 1;
};
escape_chain_s escape_chain;
// The error last bound to a resume point: the exception object is the one
// the protected call catches (caught by reference, never copied).
struct bound_error_s {
  const ERROR_exception_s *error = nullptr;
  const void *resume_point = nullptr;
};
bound_error_s bound_error;
} // namespace

ERROR_exception_s::ERROR_exception_s(int code, ERROR_exception_kind_t kind,
                                     std::source_location where)
    : code_(code), kind_(kind), file_(where.file_name()), line_(static_cast<int>(where.line())) {}

// The text is built on the first call and kept, for example "error 12: unknown error" when no text
// is registered for code 12.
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

int ERROR_set_escape_handler(ERROR_handler_fn_t handler, void *data) {
  const int token = escape_chain.next_token++;
  if (escape_chain.next_token <= 0)
    escape_chain.next_token = 1;
  escape_chain.handlers.push_back({token, handler, data});
  return token;
}

// Removes the handler with this token and every handler set after it. With tokens 1, 2 and 3,
// cancelling 2 leaves only 1. An unknown token changes nothing.
void ERROR_cancel_handler(int token) {
  std::vector<escape_handler_s> &handlers = escape_chain.handlers;
  for (std::size_t i = handlers.size(); i-- > 0;)
    if (handlers[i].token == token) {
      handlers.resize(i);
      return;
    }
}

// Only errors reach a handler; escapes give false. The innermost handler is copied before the
// call, and true is returned even when its function is null.
bool ERROR_run_escape_handler(const ERROR_exception_s &error) {
  if (escape_chain.handlers.empty() || error.kind() != ERROR_KIND_ERROR)
    return false;
  const escape_handler_s innermost = escape_chain.handlers.back();
  if (innermost.handler != nullptr)
    innermost.handler(error, innermost.data);
  return true;
}

// Only one binding is held; a later call replaces it.
void ERROR_longjump_handler(const ERROR_exception_s &error, void *resume_point) {
  bound_error = {&error, resume_point};
}

// Matched by the exception object's address, so only the very object that was bound gets its
// resume point.
const void *ERROR_ask_resume_point(const ERROR_exception_s &error) {
  return bound_error.error == &error ? bound_error.resume_point : nullptr;
}

void ERROR_hold_callback_exception(std::exception_ptr error) { held_callback_exception = std::move(error); }

bool ERROR_has_callback_exception() { return held_callback_exception != nullptr; }

void ERROR_throw_callback_exception() {
  // The held exception is taken out before it is thrown, so it is thrown once.
  if (std::exception_ptr error = std::exchange(held_callback_exception, nullptr))
    std::rethrow_exception(error);
}

namespace basesvc {
// Also empties the handler chain, so tokens start again at 1, and drops the bound error.
void reset_callback_exception() {
  held_callback_exception = nullptr;
  escape_chain = escape_chain_s{};
  bound_error = bound_error_s{};
}
} // namespace basesvc
