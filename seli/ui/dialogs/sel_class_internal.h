// What the class selection dialog's files share: the record of one running
// dialog, its items and the steps the selection methods take on it.
#pragma once
#include <array>
#include <cstdint>
#include <set>

#include <kvui/mt.h>
#include <kvui/sel.h>

namespace sel::class_selection {

// The full dialog's items, in their order.
enum item_t : int {
  ITEM_CONSTRUCTOR,
  ITEM_NAME,
  ITEM_NAME_SEPARATOR,
  ITEM_FILTER_LABEL,
  ITEM_FEATURES,
  ITEM_FILTER_METHODS,
  ITEM_COLOUR_LABEL,
  ITEM_COLOURS,
  ITEM_COLOUR_SEPARATOR,
  ITEM_RECTANGLE_LABEL,
  ITEM_RECTANGLE_MENU,
  ITEM_ACTION_SEPARATOR,
  ITEM_ACTIONS,
  ITEM_METHODS,
  ITEM_OK,
  ITEM_BACK,
  ITEM_CANCEL,
  ITEM_CURSOR,
  ITEM_POST,
  ITEM_PANIC,
  ITEM_FOCUS,
  ITEM_NAV_SENSITIVITY, // OK's sensitivity when the dialog is built
  ITEM_COUNT
};
enum filter_method_t : int { FILTER_TYPE, FILTER_LAYER, FILTER_OTHER, FILTER_RESET, FILTER_METHOD_COUNT };
enum action_t : int { ACTION_UP_ONE_LEVEL, ACTION_SELECT_ALL, ACTION_ALL_BUT_SELECTED, ACTION_COUNT };
enum method_t : int { METHOD_CHAIN, METHOD_POLYGON, METHOD_COUNT };

// Responses of the dialog besides OK, Back and Cancel.
inline constexpr int RESPONSE_ACTION_OK = -1;
inline constexpr int RESPONSE_FEATURES = 4;
inline constexpr int RESPONSE_FILTER_METHOD = 5;

// The chain states.
inline constexpr int CHAIN_NONE = 0;
inline constexpr int CHAIN_WAIT_START = 1;
inline constexpr int CHAIN_WAIT_END = 2;

inline constexpr int NAME_CHARS = 32;
// What the Name field holds (the toolbar's name box takes as much).
inline constexpr int NAME_FIELD_SIZE = 133;
inline constexpr int POLYGON_BUFFER = 81;
inline constexpr int POLYGON_MOST_VERTICES = 80;
inline constexpr int COLOUR_WORDS = 7;

// Gesture masks while a chain or a polygon is picked, and after them.
inline constexpr std::uint32_t CHAIN_GESTURES = 0x4 | 0x8;
inline constexpr std::uint32_t POLYGON_GESTURES = 0x1 | 0x8;
inline constexpr std::uint32_t CLASS_GESTURES = 0x20;

// Object kinds one level up.
inline constexpr int KIND_COMPONENT = 63;
inline constexpr int KIND_USER_DEFINED = 191;
inline constexpr int KIND_GROUP = 15;

struct polygon_s {
  bool active = false;
  bool end_allowed = false;
  int view = 0;
  std::uint32_t view_tag = 0;
  int count = 0;
  double points[POLYGON_BUFFER][3] = {};
  int segments[POLYGON_BUFFER] = {}; // temporary-display label of the line ending at each vertex
  int group_label = 0;
};

// One running class selection, hung on its context as the gesture
// callback's data.
struct record_s {
  KVUI_selection_s *context = nullptr;
  DLG_cb_data_s *dialog = nullptr;
  const char *cue = nullptr;
  const char *prompt = nullptr;
  SEL_filter_s filter_copy{};
  std::uint32_t colours_copy[COLOUR_WORDS] = {};
  int rectangle_method = 0;
  char last_name[NAME_CHARS + 1] = {};
  char current_name[NAME_CHARS + 1] = {};
  char name_field[NAME_FIELD_SIZE] = {};
  bool lookup_succeeded = true;
  int filter_method = -1;
  int filter_button = 0;
  int action_button = 0;
  int method_button = 0;
  int flags = 0;
  int class_kind = 0;
  const char *action_labels[ACTION_COUNT] = {};
  const char *method_labels[METHOD_COUNT] = {};
  bool up_sensitive = false;
  bool chain_allowed = false;
  int chain_state = CHAIN_NONE;
  polygon_s polygon;
  bool features_allowed = false;
  bool reason_registered = false;
  int saved_count = 0;
  SEL_list_s saved{};
  bool gesture_reported = false;
  // While the dialog is being built its buttons take their state from the
  // items, not from run-time changes.
  bool constructing = false;
  SEL_gesture_cb_t caller_gesture_cb = nullptr;
  void *caller_appl_data = nullptr;
  SEL_filter_fn_t caller_filter_proc = nullptr;
  // The dialog-bar form.
  void *form = nullptr;
  unsigned form_id = 0;
  bool form_shown = false;
  bool revealed = false;
  int form_class_item = -1;
  int form_features_item = -1;
  int form_ok_item = -1;
};

// Flags of select_class.
inline constexpr int FLAG_OK_WITH_NOTHING = 0x1;
inline constexpr int FLAG_KEEP_LIST = 0x2;
inline constexpr int FLAG_CANCEL_RESTORES = 0x4;

// The record of the class selection running on a context, null for none.
record_s *record_of(const KVUI_selection_s *context);

// The labels and sensitivities of the selection actions and methods, the
// default action and OK, as the record has them.
void apply_record(record_s &r);
// OK is offered while objects are selected or the flags allow none.
void update_ok(record_s &r);
void prompt(const record_s &r, const char *text);

// Selection actions and methods (sel_class_methods.cpp).
int on_action(DLG_cb_data_s *d, void *client, void *call);
int on_method(DLG_cb_data_s *d, void *client, void *call);
void end_chain(record_s &r);
void cancel_polygon(record_s &r);
// Whether the object can go up from the picked object, by the kinds the
// class-selection kind lets be tried.
bool up_possible(const record_s &r, tag_t object);

} // namespace sel::class_selection
