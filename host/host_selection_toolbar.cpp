// The host's selection toolbar: the main menubar's buttons the selection
// toolbar is made of, and the script line that shows its state object:
//   selection-states   runs the toolbar's update pass, then prints the
//                      states that are on and the items that are unavailable
#include <array>
#include <string>

#include "bootstate/state_mgr.h"
#include "headless/headless.h"
#include "host_commands.h"
#include <kvui/mb.h>
#include <kvui/sel.h>
#include <kvui/sel_ui.h>

namespace {

// Every line printed here carries the "host: " prefix.
void say(const std::string &line) { HL_print("host: " + line); }

// One row of the button table: its id, toggle or push-button type, the name it is registered
// under, and its callback.
struct toolbar_button_s {
  int id;
  char type;
  const char *name;
  MB_button_cb_t callback; // null: the button's command is another module's
};

// The buttons of the selection toolbar, by the names the toolbar's state
// object gives them (the edge-highlight toggles have no such name).
const std::array<toolbar_button_s, 26> TOOLBAR_BUTTONS{{
    {SEL_BUTTON_GENERAL_OBJECTS, MB_TYPE_TOGGLE, "SEL_GS_GENERAL_OBJECTS_BUTTON", SEL_general_objects_button},
    {SEL_BUTTON_FEATURE_OBJECTS, MB_TYPE_TOGGLE, "SEL_GS_FEATURE_OBJECTS_BUTTON", SEL_features_button},
    {SEL_BUTTON_COMPONENTS_OBJECTS, MB_TYPE_TOGGLE, "SEL_GS_COMPONENTS_OBJECTS_BUTTON", SEL_components_button},
    {SEL_BUTTON_RESTORE_GLOBAL, MB_TYPE_BUTTON, "SEL_RESTORE_GLOBAL_BUTTON", SEL_restore_global_button},
    {SEL_BUTTON_DESELECT_ALL, MB_TYPE_BUTTON, "SEL_DESELECT_ALL_BUTTON", SEL_deselect_all_button},
    {SEL_BUTTON_UP_ONE_LEVEL, MB_TYPE_BUTTON, "SEL_UP_ONE_LEVEL_BUTTON", SEL_up_one_level_button},
    {SEL_BUTTON_FIT_VIEW, MB_TYPE_BUTTON, "SEL_FIT_VIEW_TO_SELECTION", nullptr},
    {SEL_BUTTON_FIND_IN_NAV, MB_TYPE_BUTTON, "SEL_FIND_IN_NAV_BUTTON", nullptr},
    {SEL_BUTTON_SELECT_ALL, MB_TYPE_BUTTON, "SEL_SELECT_ALL_BUTTON", SEL_select_all_button},
    {SEL_BUTTON_RESET, MB_TYPE_BUTTON, "SEL_RESET_BUTTON", SEL_reset_filter_callback},
    {SEL_BUTTON_COLOR_FILTER, MB_TYPE_BUTTON, "SEL_TYPE_COLOR_FILTER_BUTTON", SEL_color_filter_callback},
    {SEL_BUTTON_CLASS_SELECTION, MB_TYPE_BUTTON, "SEL_CLASS_SELECTION_BUTTON", SEL_class_selection_callback},
    {SEL_BUTTON_SHADED_EDGE_HIGHLIGHT, MB_TYPE_TOGGLE, "SEL_SHADED_EDGE_HIGHLIGHT", SEL_shaded_edge_highlight_cb},
    {SEL_BUTTON_ANALYSIS_EDGE_HIGHLIGHT, MB_TYPE_TOGGLE, "SEL_ANALYSIS_EDGE_HIGHLIGHT", SEL_analysis_edge_highlight_cb},
    {SEL_BUTTON_HIDDEN_GEOMETRY_HIGHLIGHT, MB_TYPE_TOGGLE, "SEL_HIDDEN_GEOMETRY_HIGHLIGHT",
     SEL_hidden_geometry_highlight_cb},
    {SEL_BUTTON_THICK_WIDTH_HIGHLIGHT, MB_TYPE_TOGGLE, "SEL_HIGHLIGHT_WITH_THICK_WIDTH",
     SEL_highlight_with_thick_width_cb},
    {SEL_BUTTON_CONSTRAINTS_OBJECTS, MB_TYPE_TOGGLE, "SEL_GS_CONSTRAINTS_OBJECTS_BUTTON", nullptr},
    {SEL_BUTTON_SKETCH_OBJECTS, MB_TYPE_TOGGLE, "SEL_GS_SKETCH_OBJECTS_BUTTON", nullptr},
    {SEL_BUTTON_CHAINING, MB_TYPE_TOGGLE, "SEL_CHAINING", SEL_toolbar_chaining},
    {SEL_BUTTON_POLYGON, MB_TYPE_TOGGLE, "SEL_POLYGON", SEL_toolbar_polygon},
    {SEL_BUTTON_DETAILED_FILTERING, MB_TYPE_TOGGLE, "SEL_DETAIL_FILTERING MB BUTTON", SEL_toolbar_detailed_filtering},
    {SEL_BUTTON_ALL_BUT_SELECTED, MB_TYPE_BUTTON, "SEL_ALL_BUT_SELECTED", SEL_toolbar_all_but_selected},
    {SEL_BUTTON_SELECTION_LIST, MB_TYPE_TOGGLE, "SELECTION_LIST", SEL_toolbar_selection_list},
    {SEL_BUTTON_ATTRIBUTE, MB_TYPE_TOGGLE, "SEL_ATTRIBUTE", SEL_user_attributes_cb},
    {SEL_BUTTON_FLEX_PRI_TOGGLE, MB_TYPE_TOGGLE, "SEL_FLEX_PRI_STATE", nullptr},
    {0, MB_TYPE_BUTTON, nullptr, nullptr},
}};

// The standard buttons of the toolbar's first level (the mode buttons apart).
constexpr int STANDARD_BUTTONS[] = {
    SEL_BUTTON_RESTORE_GLOBAL,  SEL_BUTTON_DESELECT_ALL,     SEL_BUTTON_UP_ONE_LEVEL,
    SEL_BUTTON_FIT_VIEW,        SEL_BUTTON_FIND_IN_NAV,      SEL_BUTTON_SELECT_ALL,
    SEL_BUTTON_RESET,           SEL_BUTTON_COLOR_FILTER,     SEL_BUTTON_CLASS_SELECTION,
    SEL_BUTTON_CHAINING,        SEL_BUTTON_POLYGON,          SEL_BUTTON_DETAILED_FILTERING,
    SEL_BUTTON_ALL_BUT_SELECTED, SEL_BUTTON_SELECTION_LIST,  SEL_BUTTON_ATTRIBUTE,
};
// The three mode buttons, passed with SEL_STD_MODE_BUTTON_COUNT as their count rather than this
// array's size.
constexpr int MODE_BUTTONS[] = {SEL_BUTTON_GENERAL_OBJECTS, SEL_BUTTON_FEATURE_OBJECTS,
                                SEL_BUTTON_COMPONENTS_OBJECTS};

void print_states() {
  // The update pass runs first, so the states and availability read below reflect it.
  SEL_type_filter_update_cb();
  STATE_MGR_obj_s *states = SEL_ask_toolbar_state_obj();
  std::string on;
  // States from 1 up to but not including SEL_TOOLBAR_STATE_COUNT; state 0 is never printed.
  for (int state = 1; state < SEL_TOOLBAR_STATE_COUNT; ++state)
    if (STATE_MGR_is_state_on(states, state))
      on += std::string(on.empty() ? " " : ", ") + STATE_MGR_ask_state_name(states, state);
  say("selection states on:" + (on.empty() ? std::string(" none") : on));
  std::string unavailable;
  void *const *items = nullptr;
  // The library returns the count and points items at the toolbar's items; they are only read
  // here.
  const int count = SEL_ask_toolbar_items(&items);
  for (int i = 0; i < count; ++i)
    if (!STATE_MGR_is_object_available(states, items[i]))
      unavailable += std::string(unavailable.empty() ? " " : ", ") + SEL_ask_toolbar_item_name(items[i]);
  say("unavailable:" + (unavailable.empty() ? std::string(" none") : unavailable));
}

// The argument check happens when the line is parsed; print_states runs later as the action.
bool selection_states_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "selection-states takes no arguments";
    return false;
  }
  *action = HL_action_s{"selection-states", print_states};
  return true;
}

} // namespace

void host_register_selection_toolbar_buttons() {
  for (const toolbar_button_s &button : TOOLBAR_BUTTONS) {
    // Rows without a name, such as the closing row with id 0, are not registered.
    if (button.name == nullptr)
      continue;
    MB_standard_buttons_t record{};
    record.button_id = button.id;
    record.type = button.type;
    record.name = button.name;
    record.source = "host_selection_toolbar.cpp";
    record.owning_menubars = 1;
    // A null callback is registered as it stands, for the buttons whose command another module
    // supplies.
    record.callback = button.callback;
    MB_register_standard_button(&record);
  }
}

void host_start_selection_toolbar() {
  // The earlier release's toolbar follows a table of states of its own.
  if (KVUI_CURRENT_API())
    SEL_create_toolbar_state_obj();
  // Defines the toolbar from the mode ids and the standard ids, each with its count, before it is
  // shown.
  SEL_define_sel_buttons(MODE_BUTTONS, SEL_STD_MODE_BUTTON_COUNT, STANDARD_BUTTONS,
                         static_cast<int>(std::size(STANDARD_BUTTONS)));
  // Shown last, after any state object and the button definitions are in place.
  SEL_show_std_selection_toolbar();
}

void host_register_selection_toolbar_commands() {
  // Registers "selection-states" with selection_states_command as its parser.
  HL_register_script_command("selection-states", selection_states_command);
}
