// Dialog items that follow the states of a state object (libbootstate): a
// record ties a toolkit item to a state list and updates the item's
// sensitivity, picture and value when the state object reports that the
// item's state changed.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

struct DLG_cb_data_s;
struct STATE_MGR_obj_s;
struct TEXT_s;

enum STATE_MGR_item_type_t : std::int32_t {
  STATE_MGR_IS_AN_ITEM = 0,
  STATE_MGR_IS_AN_ITEM_COMPONENT = 1,
  STATE_MGR_IS_A_NAV_BUTTON = 2,
  STATE_MGR_IS_APP_POPUP_BUTTON = 3,
  STATE_MGR_IS_MULTI_LINE_TEXT = 4,
  STATE_MGR_IS_SCROLLED_WINDOW = 5,
  STATE_MGR_IS_SEPARATOR = 6,
  STATE_MGR_IS_FORM = 7,
};

enum STATE_MGR_object_state_t : std::int32_t {
  STATE_MGR_STATE_UNKNOWN = -1,
  STATE_MGR_STATE_OFF = 0,
  STATE_MGR_STATE_ON = 1,
};

enum STATE_MGR_refresh_kind_t : std::int32_t {
  STATE_MGR_REFRESH_NONE = 0,
  STATE_MGR_REFRESH_INTEGER = 1,
  STATE_MGR_REFRESH_REAL = 2,
  STATE_MGR_REFRESH_STRING = 3,
  STATE_MGR_REFRESH_ITI_STRING = 4,
  STATE_MGR_REFRESH_MULTI_STRING = 5,
  STATE_MGR_REFRESH_ITI_MULTI_STRING = 6,
};

struct STATE_MGR_item_s;
// Whether the stored value goes into the item, given the previous state.
using STATE_MGR_refresh_fn_t = bool (*)(STATE_MGR_item_s *item, STATE_MGR_object_state_t previous);

struct STATE_MGR_item_s {
  STATE_MGR_item_type_t type;
  std::int32_t item_index; // the toolkit item (the button of a navigation button)
  std::int32_t sub_index;  // the entry within a component item
  const int *states;       // the state list the state object reads
  const char *picture_on;  // may be null
  const char *picture_off; // may be null
  STATE_MGR_object_state_t last_state;
  STATE_MGR_refresh_fn_t refresh;
  STATE_MGR_refresh_kind_t refresh_kind;
  union {
    int integer;
    double real;
    char *string;   // copied in the list's area
    char **strings; // null-ended, copied in the list's area
    TEXT_s *text;   // copied in the list's area
    TEXT_s **texts; // null-ended, copied in the list's area
  } refresh_value;
  int area; // where the copied value lives
};

struct STATE_MGR_item_list_s {
  int area;
  int capacity;
  int count;
  STATE_MGR_item_s **items;
};

KVUI_EXPORT void STATE_MGR_init_item(STATE_MGR_item_s *item, STATE_MGR_item_type_t type,
                                     int item_index, int sub_index, const int *states,
                                     const char *picture_on, const char *picture_off);
KVUI_EXPORT void STATE_MGR_set_refresh_integer(STATE_MGR_item_s *item, STATE_MGR_refresh_fn_t fun,
                                               int value);
KVUI_EXPORT void STATE_MGR_set_refresh_real(STATE_MGR_item_s *item, STATE_MGR_refresh_fn_t fun,
                                            double value);
KVUI_EXPORT void STATE_MGR_set_refresh_string(int area, STATE_MGR_item_s *item,
                                              STATE_MGR_refresh_fn_t fun, const char *text);
KVUI_EXPORT void STATE_MGR_set_refresh_iti_string(STATE_MGR_item_s *item,
                                                  STATE_MGR_refresh_fn_t fun, const TEXT_s *text);
KVUI_EXPORT void STATE_MGR_set_refresh_multi_string(int area, STATE_MGR_item_s *item,
                                                    STATE_MGR_refresh_fn_t fun, int count,
                                                    const char *const *strings);
KVUI_EXPORT void STATE_MGR_set_refresh_iti_multi_string(int area, STATE_MGR_item_s *item,
                                                        STATE_MGR_refresh_fn_t fun, int count,
                                                        const TEXT_s *const *texts);

KVUI_EXPORT void STATE_MGR_init_item_list(int area, STATE_MGR_item_list_s *list);
KVUI_EXPORT void STATE_MGR_add_to_item_list(STATE_MGR_item_list_s *list, STATE_MGR_item_s *item);
// Frees each item's copied value and the array; the records stay the caller's.
KVUI_EXPORT void STATE_MGR_free_item_list(STATE_MGR_item_list_s *list);
// The next report to each item is applied, whatever it says.
KVUI_EXPORT void STATE_MGR_init_object_states(STATE_MGR_item_s **items, int count);

// The two object functions a state object is created with (STATE_MGR_create).
KVUI_EXPORT void *STATE_MGR_ask_states_of_object(void *item, void *unused);
// `dialog_data` is the handle of the item's dialog.
KVUI_EXPORT void STATE_MGR_set_object_state(STATE_MGR_obj_s *state_object, void *item, int on,
                                            void *dialog_data);
