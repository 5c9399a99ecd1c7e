// Guards around calls into application code made from native callbacks,
// and the bracket around the native event dispatch, on the system
// services' escape-handler chain.
#include <kvui/callback_protect.h>

#include "basesvc/errors/error.h"
#include "basesvc/errors/escape_handlers.h"
#include "earlier/session/callback_protect_internal.h"
#include "kvui/base/protected_call.h"
#include "kvui/base/session_state.h"

#include <vector>

namespace {

constexpr const char *NOTE_NESTED_GUARD =
    "A callback guard is armed while an error is still unprocessed (possibly nested guards)";
constexpr const char *NOTE_UNPROTECTED =
    "An error jumped over the event dispatch because a callback was not protected";

struct state_s {
  bool guard_fired = false;
};
state_s s;
const kvui::session_registration registration{"callback guards", [] { s = state_s{}; }};

void guard_handler(const ERROR_exception_s &error, void *resume_point) {
  s.guard_fired = true;
  ERROR_longjump_handler(error, resume_point);
}

void dispatch_handler(const ERROR_exception_s &error, void *) {
  ERROR_note("%s: %s", NOTE_UNPROTECTED, error.what());
}

} // namespace

namespace kvui::earlier {
bool callback_guard_fired() { return s.guard_fired; }
} // namespace kvui::earlier

int KVUI_callback_protect(std::jmp_buf buffer) {
  if (s.guard_fired && ERROR_ask_checking_level() > 0)
    ERROR_note("%s", NOTE_NESTED_GUARD);
  s.guard_fired = false;
  return ERROR_set_escape_handler(guard_handler, buffer);
}

void KVUI_callback_end(int token) { ERROR_cancel_handler(token); }

namespace {
// The bracket's tokens, innermost last: the most recent is cancelled first.
std::vector<int> &dispatch_tokens() {
  static std::vector<int> tokens;
  return tokens;
}
const kvui::session_registration tokens_registration{"dispatch brackets", [] { dispatch_tokens().clear(); }};
} // namespace

int KVUI_before_dispatch() {
  const int token = ERROR_set_escape_handler(dispatch_handler, nullptr);
  dispatch_tokens().push_back(token);
  return token;
}

void KVUI_after_dispatch() {
  if (dispatch_tokens().empty())
    return;
  ERROR_cancel_handler(dispatch_tokens().back());
  dispatch_tokens().pop_back();
}

namespace {
// The library's protected calls reach the guards through this registration.
const bool registered = [] {
  kvui::callback_protection = {KVUI_callback_protect, KVUI_callback_end, KVUI_before_dispatch, KVUI_after_dispatch};
  return true;
}();
} // namespace
