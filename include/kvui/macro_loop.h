// The playback event loop: every nested event loop asks it, before it
// waits for the user, whether a macro line is to be played instead; and the
// stack of dialogs whose callbacks run under macro control.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// Event-loop contexts the loop's checks tell apart.
inline constexpr int MACRO_CONTEXT_NONE = 0;
inline constexpr int MACRO_CONTEXT_TOP_LEVEL = 1;
inline constexpr int MACRO_CONTEXT_MODAL = 2;
inline constexpr int MACRO_CONTEXT_MESSAGE_BOX = 3;
inline constexpr int MACRO_CONTEXT_FILE_BOX = 4;
inline constexpr int MACRO_CONTEXT_ERROR = 6;
inline constexpr int MACRO_CONTEXT_CONFIRMATION = 8;
inline constexpr int MACRO_CONTEXT_DIRECTORY = 9;

// The deepest nesting of callbacks under macro control.
inline constexpr int MACRO_MAX_RECURSED_EVENTS = 5;
// The number of keyword rows (the row of zeros that ends them aside).
inline constexpr int MACRO_KEYWORD_ROWS = 26;

struct MACRO_keyword_row_s;

// One turn of the loop.
struct MACRO_event_dispatch_s {
  std::int32_t kind;
  std::int32_t context;
  const MACRO_keyword_row_s *row;
  char dispatch;
  char leave;
  char check_context;
  char row_check;
};

using MACRO_row_check_fn_t = bool (*)(const char *line);
using MACRO_row_play_fn_t = void (*)(MACRO_event_dispatch_s *record);

struct MACRO_keyword_row_s {
  std::int32_t kind;
  std::int32_t top_level;
  const char *keyword;
  MACRO_row_check_fn_t check;
  MACRO_row_play_fn_t play;
};

// True when the waiting loop is to stop waiting. `value` is not used.
KVUI_ENTRY bool MACRO_break_event_loop(int context, int *value);

// ---- Callback nesting ----
KVUI_EXPORT void MACRO_increment_cb_flag(int dialog);
KVUI_EXPORT int MACRO_decrement_cb_flag();
KVUI_EXPORT int MACRO_begin_new_dialog();
KVUI_EXPORT void MACRO_end_new_dialog(int dialog);
KVUI_EXPORT void MACRO_reset_cb_flags();
KVUI_EXPORT int MACRO_ask_cb_flag_count();

// Holds one nesting level for a scope.
class MACRO_cb_nesting_guard_s {
public:
  explicit MACRO_cb_nesting_guard_s(int dialog) { MACRO_increment_cb_flag(dialog); }
  MACRO_cb_nesting_guard_s(const MACRO_cb_nesting_guard_s &) = delete;
  MACRO_cb_nesting_guard_s &operator=(const MACRO_cb_nesting_guard_s &) = delete;
  ~MACRO_cb_nesting_guard_s() { MACRO_decrement_cb_flag(); }
};
