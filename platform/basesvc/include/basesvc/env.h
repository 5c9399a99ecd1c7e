// Environment variables.
#pragma once

// The value of a variable, or null when it is not set.
const char *ENV_translate_variable(const char *name);
// Whether the variable is set (to anything, the empty text included).
bool ENV_is_set(const char *name);
