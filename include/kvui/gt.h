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

struct DLG_cb_data_s;

// The main dialog area's menu: a header procedure called with the dialog
// before it is created (or null) and its data; `from_gt100` true for a menu
// of the main dialog area, which has no navigation buttons.
struct GT100_DATA_t {
  int (*header)(DLG_cb_data_s *dialog, void *data, void *call_data);
  void *header_data;
  std::int32_t from_gt100;
};

// Slots of gt108's strings: each string is kept in GT_STRING_SLOT characters.
inline constexpr int GT_STRING_SLOT = 30;
// Item kinds of gt108's menu lines.
enum GT_item_kind_t : int {
  GT_KIND_INTEGER = 1,
  GT_KIND_REAL = 2,
  GT_KIND_STRING = 3,
  GT_KIND_STRING_BUTTON = 4,
  GT_KIND_REAL_BUTTON = 5,
  GT_KIND_INTEGER_BUTTON = 6,
  GT_KIND_BUTTON = 7,
  GT_KIND_STRING_BUTTON_2 = 8,
};
// gt113's prompt holds at most this many characters of the message.
inline constexpr int GT_PROMPT_MAX = 135;
// gt126's message history: entries of up to GT_HISTORY_ENTRY_MAX characters.
inline constexpr int GT_HISTORY_MAX = 100;
inline constexpr int GT_HISTORY_ENTRY_MAX = 132;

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
// The menu of gt151 named for the main dialog area: shown again, at module
// top, while the answer is Back, Cancel or OK without a default; a menu
// item i answers 6 + i. Cancel when the menu cannot be shown.
KVUI_EXPORT void gt100_with_panic(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *default_item, int *flags,
                                  int *response, GT100_DATA_t *data);

// ---- Value lists (one item per menu line) ----
// Toggles, all off: on OK bit i + 1 of the mask is set for each toggle i on.
KVUI_EXPORT void gt102(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *flags, int *response, int *mask);
// Bit i + 1 of the real mask makes line i a real field, else an integer
// field; changed values are written back and OK answers 5 when any changed.
KVUI_EXPORT void gt107(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *real_mask, int *flags, int *response,
                       int *integers, double *reals);
KVUI_EXPORT void gt116(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *flags, int *response, int *integers);
KVUI_EXPORT void gt118(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *flags, int *response, double *reals);
// Integer fields holding the reals truncated; OK writes every field back.
KVUI_EXPORT void gt117(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *flags, int *response, double *reals);
// A mixed list, line i's item by kinds[i] (GT_item_kind_t, sign ignored);
// bit i + 1 of the initial mask says line i's value is given. Strings sit
// in slots of GT_STRING_SLOT characters. Changed values are written back
// with bit i + 1 set in the changed mask; a button of line i answers 5 + i.
KVUI_EXPORT void gt108(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *kinds, int *unused, int *initial_mask,
                       int *flags, int *integers, double *reals, char *strings, int *string_lengths,
                       int *changed_mask, int *response);

// ---- Texts ----
// The message in the prompt line (cut at GT_PROMPT_MAX characters), then a
// multi-line text: OK with a non-empty text answers 5 and copies it back
// (at most 132 characters) with its length; `last` is always 1.
KVUI_EXPORT void gt113(const C_MSG_PTR *message, int *unused, int *last, int *flags, int *response, int *length,
                       char *text);
// Appends the message's cue to the history (the oldest dropped at
// GT_HISTORY_MAX); with flag bit 2 lists the history, then empties it;
// without it answers 3.
KVUI_EXPORT void gt126(const C_MSG_PTR *message, int *flags, int *response, int *unused1, int *unused2);

// ---- Positions in the graphics window ----
// The position indicated (three doubles, device coordinates): 5, or 4 for
// the alternate action, else the navigation's response.
KVUI_EXPORT void gt129(const C_MSG_PTR *cue, int *flags, int *response, double position[3]);
// The position's view becomes current; the point in its view coordinates
// (the view's translation removed); gt136 also answers the view.
KVUI_EXPORT void gt133(const C_MSG_PTR *cue, int *flags, int *response, double point[3]);
KVUI_EXPORT void gt136(const C_MSG_PTR *cue, int *flags, int *response, int *view, double point[3]);
// The position projected onto the plane through `origin` whose normal is
// the third row of `orientation`, snapped to the grid when snapping is on;
// gt134 on the work coordinate system.
KVUI_EXPORT void gt135(const C_MSG_PTR *cue, int *flags, int *response, double point[3], const double origin[3],
                       const double orientation[9]);
KVUI_EXPORT void gt134(const C_MSG_PTR *cue, int *flags, int *response, double point[3]);
// With grid snapping on, gt134's point in the work view; otherwise gt133.
KVUI_EXPORT void gt131(const C_MSG_PTR *cue, int *flags, int *response, double point[3]);
KVUI_EXPORT void gt115(const C_MSG_PTR *cue, int *flags, int *response, double point[3]);
// The point in a given view: through the grid when snapping is on.
KVUI_EXPORT void gt139(const C_MSG_PTR *cue, int *flags, int *view, int *response, double point[3]);

// ---- The combined menu, name and position dialog ----
// Flags: GT_FLAG_MENU shows the menu's buttons, GT_FLAG_NO_CONTEXT takes no
// position, GT_FLAG_OBJECTS takes an object instead of a position (gt1052
// always), GT_FLAG_NO_REPEAT stops gt1052 asking again for an object.
inline constexpr int GT_FLAG_MENU = 1 << 6;
inline constexpr int GT_FLAG_NO_CONTEXT = 1 << 7;
inline constexpr int GT_FLAG_OBJECTS = 1 << 16;
inline constexpr int GT_FLAG_NO_REPEAT = 1 << 27;
// Responses: 5 and the position (and object) picked; 6 and the name typed,
// upper case; 7 + i for menu button i; 3, or k + 6 for a default item k,
// for OK; 4 the alternate action; else the navigation's.
KVUI_EXPORT void gt1050(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *default_item, int *flags, int *name_length,
                        const C_MSG_PTR *name_label, int *response, char *name, int *name_length_out,
                        double point[3]);
KVUI_EXPORT void gt1052(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *default_item, int *flags, int *name_length,
                        const C_MSG_PTR *name_label, int *response, char *name, int *name_length_out,
                        double point[3], std::uint32_t *object);

// A line of international text under the cue's first line, in a dialog
// with the given title (null: the default): the caller's text (its first
// GT_ITI_TEXT_MAX characters) is offered; a text typed longer than
// `max_length` characters is refused with an error box and offered again
// cut to the maximum. On OK the caller's text is freed and replaced by the
// new one (the caller frees it), and a changed, non-empty text answers 5.
struct TEXT_s;
inline constexpr int GT_ITI_TEXT_MAX = 133;
inline constexpr const char *GT_ITI_TOO_LONG = "Input string exceeded maximum length";
KVUI_EXPORT void gt104_iti(const C_MSG_PTR *cue, int *max_length, int *flags, int *response, TEXT_s **text,
                           const char *title);

// ---- The manufacturing list menu ----
// The part's manufacturing entries of a list kind (of a type: the second
// and third kinds) listed into the work file "MDFIL   " and shown as a
// numbered menu under the cue, a page at a time (the menu message is not
// read). `status` is 3 and `value` the entry's value when one is chosen, 1
// or 2 when the menu ended without one; 1, with a message box saying why,
// when there is nothing to list. `work_file` receives the work file's
// handle; the file is closed when the routine returns.
KVUI_EXPORT void um081a(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int *list_kind, int *second_kind,
                        int *third_kind, int *work_file, int *value, int *status);

// A line of text of at most `max_length` (up to 132) characters: OK with a
// changed, non-empty text answers 5 and copies it back with its length
// (padded with blanks to the maximum under GT_FLAG_KEEP_BACK).
KVUI_EXPORT void gt109(const C_MSG_PTR *cue, int *max_length, int *unused, int *flags, int *response,
                       int *length, char *text, int *last);
