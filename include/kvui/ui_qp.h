// Quick pick: the list from which the user chooses among several candidates
// under the cursor. The candidates are sorted into an item record of six
// sectors ("All Objects" and the five categories of the flexible-priority
// set); a run shows them in the "QuickPick" list dialog, forwards the
// graphics window's mouse events to it and answers the chosen candidate's
// value, or UI_QP_CANCEL.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

struct DLG_cb_data_s;

inline constexpr int UI_QP_CANCEL = -3;
// UI_QP_finish's stand-in for the current item's value.
inline constexpr int UI_QP_CURRENT_ITEM = -1;
inline constexpr int UI_QP_SECTOR_COUNT = 6;
inline constexpr int UI_QP_CATEGORY_COUNT = UI_QP_SECTOR_COUNT - 1;

// Error catalogue of quick pick.
inline constexpr int UI_QP_ERROR_BASE = 560000;
inline constexpr int UI_QP_ERROR_COUNT = 5000;
inline constexpr int UI_QP_ERROR_INTERNAL = 560000;
inline constexpr int UI_QP_ERROR_CREATE = 560001;

// Run states.
enum UI_QP_state_t : int {
  UI_QP_INACTIVE = 0,
  UI_QP_STARTING = 1,     // the list dialog is being built
  UI_QP_SHOWN = 2,        // pointer in the graphics window
  UI_QP_IN_LIST = 3,      // pointer in the list
  UI_QP_CHOSEN_LIST = 4,  // chosen in the list or with MB3
};

// Events the graphics-window handler forwards while a run is active.
enum UI_QP_event_t : int {
  UI_QP_EVENT_MOTION = 1,
  UI_QP_EVENT_MB1_MOTION = 3,
  UI_QP_EVENT_MB1_DOWN = 4,
  UI_QP_EVENT_MB1_UP = 5,
  UI_QP_EVENT_MB3_DOWN = 6,
  UI_QP_EVENT_OTHER = 7,
  UI_QP_EVENT_MB2 = 8,
};

// Keys of UI_QP_select_keyed_in_item.
enum UI_QP_key_t : int {
  UI_QP_KEY_PREVIOUS = 1,
  UI_QP_KEY_NEXT = 2,
  UI_QP_KEY_FIRST = 3,
  UI_QP_KEY_LAST = 4,
  UI_QP_KEY_ACCEPT = 5,
  UI_QP_KEY_CANCEL = 6,
};

struct UI_QP_item_s {
  std::int32_t category; // 1..5 in a category sector, 0 for the copy in "All Objects"
  std::int32_t value;    // the candidate's 0-based index in the caller's list
  const char *label;     // the caller's
  char *icon;            // owned by the item record
  UI_QP_item_s *prev_in_sector, *next_in_sector;
  UI_QP_item_s *prev_in_all, *next_in_all; // category items only
};

struct UI_QP_sector_s {
  const char *cue;
  const char *icon;
  std::int32_t count;
  UI_QP_item_s *first;
  UI_QP_item_s *current;
  std::int32_t button; // the sector's toggle in the list dialog
};

struct UI_QP_sectors_s {
  UI_QP_sector_s sectors[UI_QP_SECTOR_COUNT];
  std::int32_t total;
  UI_QP_item_s *first, *last; // the ring of all (category) items
};

using UI_QP_preview_fn_t = void (*)(int value, void *client_data);

KVUI_EXPORT UI_QP_sectors_s *UI_QP_create_items();
// `category` 0..4 (a flexible-priority category); the label stays the
// caller's, the icon name is copied.
KVUI_EXPORT void UI_QP_add_item(UI_QP_sectors_s *record, int category, int value,
                                const char *label, const char *icon);
KVUI_EXPORT void UI_QP_free_items(UI_QP_sectors_s *record);
KVUI_EXPORT const char *UI_QP_ask_item_label(const UI_QP_sectors_s *record, int value);
// Takes the item of a value out of the record (from its category and from
// "All Objects"), as when its candidate is deleted: a list that shows it
// loses its row, and a run left without items ends as cancelled. False
// when no item has the value.
KVUI_EXPORT bool UI_QP_remove_item(UI_QP_sectors_s *record, int value);

// Shows the list and answers the chosen value or UI_QP_CANCEL; `final_state`
// receives the state the run ended in (UI_QP_CHOSEN_LIST: chosen in the
// list or with MB3).
KVUI_EXPORT int UI_QP_run(UI_QP_sectors_s *record, int window, const int position[2],
                          UI_QP_preview_fn_t preview, void *client_data, int *final_state);

// Whether a quick-pick list is up.
KVUI_EXPORT bool UI_QP_is_active();
KVUI_EXPORT bool UI_QP_is_starting();
KVUI_EXPORT void UI_QP_set_state(int state);
KVUI_EXPORT int UI_QP_ask_state();

KVUI_EXPORT void UI_QP_handle_git_event(int window, int code, const int position[2], bool shift);

// ---- Entries of the windowing layer's QuickPick dialog ----
KVUI_EXPORT void UI_QP_set_prompt_message(bool in_list);
KVUI_EXPORT void UI_QP_select_keyed_in_item(int key);
KVUI_EXPORT void UI_QP_process_keyed_in_id(int digit);
KVUI_EXPORT void UI_QP_terminate();
KVUI_EXPORT void UI_QP_lock_pos(bool on);
KVUI_EXPORT bool UI_QP_show_pin_button();

// Macro playback of a choice: false (and nothing done) for a value outside
// 0..highest other than UI_QP_CANCEL.
KVUI_EXPORT bool UI_QP_play_back_choice(int value, int *highest);

// ---- The list dialog ----
KVUI_EXPORT void UI_QP_finish(int value);
KVUI_EXPORT void UI_QP_move_to_item(UI_QP_item_s *from, UI_QP_item_s *to);
KVUI_EXPORT void UI_QP_browse(bool backwards);
KVUI_EXPORT void UI_QP_go_to_item_number(int n);
KVUI_EXPORT void UI_QP_go_to_end(bool first);
KVUI_EXPORT void UI_QP_set_current_item(int sector, int value);
// The sector the list shows, -1 without a run.
KVUI_EXPORT int UI_QP_ask_current_sector();
// The current item of the shown sector, null without a run.
KVUI_EXPORT const UI_QP_item_s *UI_QP_ask_current_item();
