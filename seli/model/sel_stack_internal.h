// The stack module's entries for the rest of the selection model.
#pragma once
#include <functional>

struct KVUI_selection_s;

// Creates the persistent stack with the global context (once).
void SEL_stack_create_persistent();

namespace sel {

// Calls `fn` once for each context the stacks hold: every level's context,
// the contexts pushed on it and its override, the persistent stack's and
// the graphics devices'.
void for_each_stacked_context(const std::function<void(KVUI_selection_s *)> &fn);

} // namespace sel
