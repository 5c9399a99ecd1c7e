// Calls into application code from a native callback. In the earlier
// release an error raised inside the application ends only that call (the
// guard fires and the caller carries on with its own clean-up); escapes,
// such as the command loop's restart and the application change, travel on.
// The current release lets errors travel as exceptions to whoever handles
// them. The guards themselves are the earlier release's
// (earlier/session/callback_protect.cpp), which registers them here: this
// floor calls nothing above it.
#pragma once
#include <csetjmp>
#include <utility>

#include "basesvc/errors/error.h"
#include "basesvc/errors/escape_handlers.h"
#include "kvui/base/release.h"

namespace kvui {

// The earlier release's guards and dispatch bracket, as it registers them.
struct callback_protection_s {
  int (*protect)(std::jmp_buf buffer) = nullptr;
  void (*end)(int token) = nullptr;
  int (*before_dispatch)() = nullptr;
  void (*after_dispatch)() = nullptr;
};
inline constinit callback_protection_s callback_protection{};

// An armed guard, ended when it goes out of scope however the call ends.
class callback_guard {
public:
  callback_guard() : token_(callback_protection.protect(resume_)) {}
  ~callback_guard() { callback_protection.end(token_); }
  callback_guard(const callback_guard &) = delete;
  callback_guard &operator=(const callback_guard &) = delete;
  // Whether an error that reached the protected call is this guard's to
  // stop: its handler has bound the error to this guard's resume point.
  bool stops(const ERROR_exception_s &error) {
    return ERROR_run_escape_handler(error) && ERROR_ask_resume_point(error) == static_cast<const void *>(resume_);
  }

private:
  std::jmp_buf resume_{};
  int token_;
};

// Runs `call`: true when it returned, false when the guard fired.
template <typename Call> bool protected_call(Call &&call) {
  if constexpr (earlier_release) {
    callback_guard guard;
    try {
      std::forward<Call>(call)();
      return true;
    } catch (ERROR_exception_s &error) {
      if (!guard.stops(error))
        throw;
      return false;
    }
  } else {
    std::forward<Call>(call)();
    return true;
  }
}

// Runs the native dispatch of an event. In the earlier release an error
// that comes out of it got past a callback that was not protected: it is
// noted and travels on.
template <typename Dispatch> void bracketed_dispatch(Dispatch &&dispatch) {
  if constexpr (earlier_release) {
    struct after_s {
      ~after_s() { callback_protection.after_dispatch(); }
    };
    callback_protection.before_dispatch();
    after_s after;
    try {
      std::forward<Dispatch>(dispatch)();
    } catch (ERROR_exception_s &error) {
      ERROR_run_escape_handler(error);
      throw;
    }
  } else {
    std::forward<Dispatch>(dispatch)();
  }
}

} // namespace kvui
