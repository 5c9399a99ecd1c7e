// Environment variables.
#pragma once

// The value of a variable, or null when it is not set.
const char *ENV_translate_variable(const char *name);
// Whether the variable is set (to anything, the empty text included).
bool ENV_is_set(const char *name);

// A reference to an environment variable inside a text: "$" followed by a
// name (a letter or "_", then letters, digits and "_"), or the name in
// braces ("${NAME}"). A "$" that starts no reference stays as it is.
// Replaces every reference by the variable's value; false (and *expanded
// cleared) when a referenced variable is not set, "${" is not closed or
// the result with its ending zero does not fit `size` characters.
bool ENV_expand_name(const char *text, char *expanded, int size);

// The product's version text; `long_text` adds the compiler it was built with.
const char *ENV_ask_version(bool long_text);
