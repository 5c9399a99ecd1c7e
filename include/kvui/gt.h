// The legacy terminal-style routines: one blocking call each, all arguments
// by reference, texts as counted messages.
#pragma once
#include <cstdint>

// A counted message: `length` characters, not zero-terminated, in which '*'
// separates lines or menu entries.
struct C_MSG_PTR {
  std::int32_t length;
  const char *text;
};

// The caller's "response" output.
enum GT_response_t : int {
  GT_RESPONSE_BACK = 1,
  GT_RESPONSE_CANCEL = 2,
  GT_RESPONSE_OK_UNCHANGED = 3,
  GT_RESPONSE_ALTERNATE = 4,
  GT_RESPONSE_CHANGED = 5,
};

#include <kvui/kvui_export.h>

// ---- Messages ----
// Error box "Message" with the message's lines; nothing in batch or for an
// empty message.
KVUI_EXPORT void gt112(const C_MSG_PTR *message);
KVUI_EXPORT void gt112a(const C_MSG_PTR *message);
// Error box "Message" with the given lines.
KVUI_EXPORT void gt112_c_style(const char *const *lines, int *count);
// Information box "Message" with the message split at each '*' (lines of
// up to GT_LINE_MAX characters, at most GT_MESSAGE_MAX_LINES of them);
// without a user interface the lines go to the standard error stream.
inline constexpr int GT_LINE_MAX = 132;
inline constexpr int GT_MESSAGE_MAX_LINES = 25;
KVUI_EXPORT void gt112b(const C_MSG_PTR *message);
// Splits the text at '*' into up to three parts (the third ends at a third
// '*'); each output's text points into the message.
KVUI_EXPORT void gt251(const C_MSG_PTR *message, C_MSG_PTR *first, C_MSG_PTR *second, C_MSG_PTR *third);
// The record's size in 32-bit words, length word included: the message's
// characters (a negative length counts as 0) plus 3, divided by 4, plus 1.
KVUI_EXPORT void gt298(const C_MSG_PTR *message, int *words);

// ---- Questions ----
// Flags common to the dialog routines: an alternate-action button labelled
// with the cue's third line, Back kept sensitive, texts already native.
inline constexpr int GT_FLAG_ALTERNATE = 0x2;
inline constexpr int GT_FLAG_KEEP_BACK = 0x4;
inline constexpr int GT_FLAG_NATIVE = 0x8000;
// A menu of buttons, one per menu line (lines of blanks and dashes are
// separators), with Back sensitive: the response is 5 plus the index of
// the button pressed, k + 4 for OK with a default item k, else as the
// navigation says.
KVUI_EXPORT void gt151(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *default_item, int *flags,
                       int *response);
// A line of text of at most `max_length` (up to 132) characters: OK with a
// changed, non-empty text answers 5 and copies it back with its length
// (padded with blanks to the maximum under GT_FLAG_KEEP_BACK).
KVUI_EXPORT void gt109(const C_MSG_PTR *cue, int *max_length, int *unused, int *flags, int *response,
                       int *length, char *text, int *last);
