// Environment variables.
#pragma once

// The value of a variable, or null when it is not set.
const char *ENV_translate_variable(const char *name);
// Whether the variable is set (to anything, the empty text included).
bool ENV_is_set(const char *name);

// The product's version text; `long_text` adds the compiler it was built with.
const char *ENV_ask_version(bool long_text);
