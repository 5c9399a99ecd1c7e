// The stack module's entry for the module start-up.
#pragma once

// Creates the persistent stack with the global context (once).
void SEL_stack_create_persistent();
