// The session's language and code set, and the translation of the system's
// message texts.
#pragma once

// Code sets.
inline constexpr int TEXT_CODESET_ASCII = 0;
inline constexpr int TEXT_CODESET_UTF8 = 1;
inline constexpr int TEXT_CODESET_LATIN1 = 2;

// The session's language, in lower case ("english" for the C locale).
const char *TEXT_ask_language();
// The session's code-set number.
int TEXT_cs_get_codeset();
// The translation of a message text in the session's language; without a
// message catalogue the text itself.
const char *nat110(const char *text);
// The user's login name ("unknown" when the system cannot say).
const char *MACH_ask_username();
