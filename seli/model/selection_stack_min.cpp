// The selection-context stacks, as far as the user interface's start-up
// needs them: started once. No context is pushed before the selection model
// exists, so every level stays empty.
#include <kvui/sel.h>
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"

namespace {
bool g_started = false;
} // namespace

void SEL_stack_init_module() { g_started = true; }

bool SEL__is_stack_started_for_tests() { return g_started; }

void SEL__reset_stack_for_tests() { g_started = false; }

namespace {
const kvui::session_registration session_registration{"selection context stacks", SEL__reset_stack_for_tests};
} // namespace
