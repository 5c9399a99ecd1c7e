// Message translation: a text of the system in the user's language.
#pragma once

// The translation of `text` in the session's message catalogue, or `text`
// itself when the catalogue has none (the system's own language). The
// answer stays valid for the session; the caller never frees it. Null stays
// null.
const char *nat110(const char *text);
// Adds one translation to the session's catalogue (a later one replaces an
// earlier one); a null or empty `translated` removes it.
void NAT_set_translation(const char *text, const char *translated);
// Test support: forget every translation.
void NAT__reset_for_tests();
