// Named debug tokens that switch trace lines on.
#pragma once

// Tokens named in KVUI_DEBUG_TOKENS (comma separated) are set at start.
bool DEBUG_is_set(const char *token);
void DEBUG_set_enabled(const char *token, bool on);
void DEBUG__reset_for_tests();
