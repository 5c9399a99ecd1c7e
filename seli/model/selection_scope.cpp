// The default selection scope and the stack of saved scopes.
#include <vector>

#include "basesvc/error.h"
#include <kvui/sel.h>
#include "kvui/base/session_state.h"

namespace {

// The current default scope and, most recent last, the scopes it replaced; the session
// registration below puts back this initial state.
struct scope_state_s {
  int scope = SEL_INITIAL_DEFAULT_SCOPE;
  std::vector<int> saved;
};
scope_state_s g_scope;

} // namespace

int SEL_ask_default_scope() { return g_scope.scope; }

void SEL_push_default_scope(int scope) {
  // Once SEL_SCOPE_STACK_SIZE scopes are saved, a further push raises SEL_ERR_SCOPE_STACK_FULL.
  if (g_scope.saved.size() >= static_cast<std::size_t>(SEL_SCOPE_STACK_SIZE)) {
    ERROR_register_message(SEL_ERR_SCOPE_STACK_FULL, SEL_ERR_SCOPE_STACK_FULL_TEXT);
    ERROR_raise(SEL_ERR_SCOPE_STACK_FULL);
  }
  g_scope.saved.push_back(g_scope.scope);
  g_scope.scope = scope;
}

void SEL_pop_default_scope() {
  // A pop without a matching push is reported as an internal error, and the scope stays as it is.
  if (g_scope.saved.empty()) {
    ERROR_internal("Selection scope stack popped while empty");
    return;
  }
  g_scope.scope = g_scope.saved.back();
  g_scope.saved.pop_back();
}

// Counts saved scopes only, not the current one: zero right after start-up or a reset.
int SEL_ask_scope_stack_depth() { return static_cast<int>(g_scope.saved.size()); }

void SEL__reset_scope_for_tests() { g_scope = scope_state_s{}; }

namespace {
const kvui::session_registration session_registration{"selection scope", SEL__reset_scope_for_tests};
} // namespace
