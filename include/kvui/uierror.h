// Error codes of the system's catalogue as the user sees them: decoded
// texts, error, warning and information boxes, which codes are shown at
// all, and the assertion dialog of checking runs.
#pragma once
#include <kvui/kvui_export.h>

// The escape kind of the system's error is never shown.
inline constexpr int UIERROR_KIND_NONE = -1;
// Codes up to this one are the system's own and never shown.
inline constexpr int UIERROR_LAST_SILENT_CODE = 67;
inline constexpr int UIERROR_SILENT_CODE_903 = 903;
inline constexpr int UIERROR_SILENT_CODE_580012 = 580012;
// The longest decoded line of the error box.
inline constexpr int UIERROR_LINE_MAX = 113;
inline constexpr const char *UIERROR_ERROR_NUMBER_TEXT = "Error number:";
inline constexpr const char *UIERROR_DEBUGGER_BUTTON = "Enter debugger";

// The catalogue's text of the code; without one, when the buffer holds more
// than 14 characters, "Error number: <code>" cut to fit in the buffer, else
// null.
KVUI_EXPORT const char *UIERROR_decode_error(char *buffer, int length, int code);
// Shows the last failure of the system services in an error box.
KVUI_EXPORT void UIERROR_display_last_error(const char *title);
// A non-modal "Message" box, only when a person runs the session.
KVUI_EXPORT bool UIERROR_display_non_modal_error(int count, const char *const *lines);
KVUI_EXPORT void UIERROR_display_warning(int code, const char *title);
// True when the code was reported (or there was nothing to report); false
// for escapes and codes that are never shown.
KVUI_EXPORT bool UIERROR_process_error(int code, int kind, const char *title);
KVUI_EXPORT void UIERROR_display_message(int code);
KVUI_EXPORT bool UIERROR_display_assertion_failure(const char *file, int line,
                                                   const char *expression);

// ---- The legacy numbered menu ------------------------------------------------------
// Entries come one by one from the caller's reader; the menu routine gives
// the answer for a page. Status 1 or 2 ends the menu with that status; 3
// means an entry was chosen (its value and 31-character text are returned).
inline constexpr int UM081A_ENTRY_LENGTH = 31;
using UM081A_next_entry_fn_t = bool (*)(void *list, int *value, const char **text);
using UM081A_menu_fn_t = int (*)(const char *const *lines, int count, bool more_pages,
                                 bool earlier_pages);
KVUI_EXPORT int UM081A_build_menu(UM081A_next_entry_fn_t next, void *list, UM081A_menu_fn_t menu,
                                  int *value, char text[UM081A_ENTRY_LENGTH + 1]);
