// The toolkit layer's message boxes, status and prompt lines and progress
// meter, as far as the libraries below the user interface reach them.
#pragma once
#include <cstdint>

#include "kvui_export.h"

enum KVUI_MESSAGE_BOX_TYPE : int {
  ERROR_MB = 0,
  WARNING_MB = 1,
  INFORMATION_MB = 2,
  QUESTION_MB = 3,
};

// The buttons of a box as callers give them: which are present, their
// labels (null for the default) and responses (0 for the default).
struct MT_BUTTONS_t {
  std::uint8_t present[3];
  const char *label[3];
  std::int32_t response[3];
};

enum UI_MESSAGE_AREA : int {
  UI_PROMPT_AREA = 0,
  UI_STATUS_AREA = 1,
};

// The current text of the prompt or status line ("" when it is clear, null
// for another area); valid until the line changes.
KVUI_EXPORT const char *KVUI_ask_message(UI_MESSAGE_AREA area);

// ---- Progress meter (one at a time; the identifier is passed by address) ----
inline constexpr int KVUI_NO_PROGRESS_BAR = -1;

// False, with *id set to KVUI_NO_PROGRESS_BAR, when a meter is active; else
// makes a new meter active, sets *id to its identifier and answers true.
KVUI_EXPORT bool KVUI_create_progress_bar(bool show, int *id);
KVUI_EXPORT bool KVUI_is_progress_bar_active(int *id);
// The operations below act on the active meter only; another identifier is
// a failed assertion in checking runs and is otherwise ignored.
KVUI_EXPORT void KVUI_show_progress_bar(int *id);
// Ends the meter: both the caller's and the active identifier become
// KVUI_NO_PROGRESS_BAR.
KVUI_EXPORT void KVUI_delete_progress_bar(int *id);
KVUI_EXPORT void KVUI_set_progress_range(int *id, int minimum, int maximum);
KVUI_EXPORT void KVUI_set_progress_pos(int *id, int position);
KVUI_EXPORT void KVUI_set_progress_text(int *id, const char *text, bool translate);

// Test support: clears both lines and ends the meter.
KVUI_EXPORT void MT__reset_status_and_progress_for_tests();
