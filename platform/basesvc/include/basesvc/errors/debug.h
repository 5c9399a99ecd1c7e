// Named debug tokens that switch trace lines on.
#pragma once

// Tokens named in KVUI_DEBUG_TOKENS (comma separated) are set at start.
// Asks one flag of a token: 1 when asked for flag 1, its on switch (the
// only flag tokens have here), and the token is on; else 0.
inline constexpr int RDEBUG_FLAG_ON = 1;
int RDEBUG_ask_flag(const char *token, int flag);
void DEBUG_set_enabled(const char *token, bool on);
void DEBUG__reset_for_tests();
