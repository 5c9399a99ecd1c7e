// The shared button objects that the state manager follows: registered
// standard buttons with their state expressions, the word the state manager
// keeps per button, whether the button is shown and its action's
// availability. One state-manager hook serves every menubar.
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/error.h"
#include "kvui/base/reports.h"
#include <kvui/mb.h>
#include "kvui/base/session_state.h"

namespace {

// A state list as the caller gave it, up to and with its ending 0.
std::vector<int> copy_states(const int *states) {
  // A null list gives an empty vector, which link() turns into a null pointer. Otherwise the
  // values up to the first 0 are copied and the 0 is kept: {5,7,0,9} gives {5,7,0}, and {0} gives
  // {0}, not an empty vector.
  std::vector<int> copy;
  if (states == nullptr)
    return copy;
  for (const int *token = states; *token != 0; ++token)
    copy.push_back(*token);
  copy.push_back(0);
  return copy;
}

// One registered button. Its attributes and action point into its own name and state vectors, so
// link() must run again after any of them is reassigned.
struct button_object_s {
  std::string name;
  std::string source;
  std::vector<int> sensitivity_states;
  std::vector<int> visibility_states;
  MB_button_attributes_s attributes{};
  MB_action_s action{};
  // The state manager's word for this button, handed out by address through
  // MB_ask_button_state_data.
  int state_data = 0;
  // Only the show and hide calls change this; availability lives separately in action.available.
  bool shown = true;

  // The attributes point into this object, which never moves (deque).
  void link() {
    attributes.action_name = name.c_str();
    attributes.action_kind = action.kind;
    attributes.sensitivity_states =
        sensitivity_states.empty() ? nullptr : sensitivity_states.data();
    attributes.visibility_states = visibility_states.empty() ? nullptr : visibility_states.data();
    action.name = name.c_str();
  }
};

struct shared_data_s {
  // emplace_back on a deque never moves existing elements, so the pointers held in by_id, actions
  // and each object's attributes stay valid as buttons are added.
  std::deque<button_object_s> objects; // registration order
  // Holds one object per id; register_one refuses a second registration of an id.
  std::unordered_map<int, button_object_s *> by_id;
  // Actions by name and kind; the first button registered under both wins.
  std::map<std::pair<std::string, int>, MB_action_s *> actions;
  SM_state_manager_s *state_manager = nullptr;
};
// A single instance serves the whole process; every menubar reads these same objects.
shared_data_s g_shared;

// The menubar is only checked for null; lookup is by id alone, so every non-null menubar sees the
// same object. An unregistered id gives null.
button_object_s *find(MB_menubar_data_s *menubar, int button_id) {
  if (menubar == nullptr)
    return nullptr;
  const auto found = g_shared.by_id.find(button_id);
  return found != g_shared.by_id.end() ? found->second : nullptr;
}

void register_one(const MB_standard_buttons_t &record) {
  // The bounds are inclusive. Both checks come before anything is added, so a refused record
  // leaves no trace.
  if (record.button_id < MB_FIRST_BUTTON_ID || record.button_id > MB_LAST_BUTTON_ID) {
    kvui::note("Invalid button id (%d) during registration.", record.button_id);
    ERROR_raise(MB_ERROR_INVALID_BUTTON_ID);
  }
  if (g_shared.by_id.contains(record.button_id)) {
    kvui::note("Button %d has already been registered.", record.button_id);
    ERROR_raise(MB_ERROR_BUTTON_ALREADY_REGISTERED);
  }
  button_object_s &object = g_shared.objects.emplace_back();
  // A null name or source becomes "", so c_str() is never null.
  object.name = record.name != nullptr ? record.name : "";
  object.source = record.source != nullptr ? record.source : "";
  // The record's required states become the sensitivity list; the visibility list stays empty
  // until MB_add_visibility_states.
  object.sensitivity_states = copy_states(record.required_states);
  object.attributes.button_id = record.button_id;
  object.attributes.show_with_availability = record.hide_and_make_unavailable;
  object.attributes.hide_by_availability = record.through_customization_action;
  object.action.kind = record.type;
  object.action.available = true;
  object.action.has_widget = true;
  object.link();
  g_shared.by_id.emplace(record.button_id, &object);
  g_shared.actions.try_emplace({object.name, object.action.kind}, &object.action);
}

} // namespace

// A null array is ignored, and a count of zero or less does nothing. Records register in order, so
// when one raises, the earlier ones are already registered.
void MB_register_standard_buttons(const MB_standard_buttons_t *records, int count) {
  if (records == nullptr)
    return;
  for (int i = 0; i < count; ++i)
    register_one(records[i]);
}

void MB_add_visibility_states(const int *states, int state_count, const int *ids, int id_count,
                              MB_visibility_style_t style) {
  // state_count covers the whole list with its 0: {3,4,0} is passed as 3.
  if (states == nullptr || ids == nullptr || state_count <= 0)
    return;
  std::vector<int> list(states, states + state_count);
  // A list without its 0, such as {3,4} with count 2, is reported and then used as {3,4,0}.
  if (list.back() != 0) {
    ERROR_internal("Visibility state list is not properly terminated with KVSTATE_NULL_STATE");
    list.push_back(0); // the list is read up to its 0
  }
  // Every listed id gets its own copy of the list and the same style. An unregistered id raises
  // after the earlier ids have already been changed.
  for (int i = 0; i < id_count; ++i) {
    const auto found = g_shared.by_id.find(ids[i]);
    if (found == g_shared.by_id.end()) {
      kvui::note("This button has not been registered: id is %d, index in the list is %d",
                 ids[i], i);
      ERROR_raise(MB_ERROR_BUTTON_NOT_REGISTERED);
    }
    button_object_s &object = *found->second;
    object.visibility_states = list;
    object.attributes.show_with_availability = style.hide_and_make_unavailable;
    object.attributes.hide_by_availability = style.through_customization_action;
    // This is needed because assigning visibility_states changed its data pointer.
    object.link();
  }
}

const MB_button_attributes_s *MB_ask_button_attributes(MB_menubar_data_s *menubar,
                                                       int button_id) {
  button_object_s *object = find(menubar, button_id);
  return object != nullptr ? &object->attributes : nullptr;
}

int *MB_ask_button_state_data(MB_menubar_data_s *menubar, int button_id) {
  button_object_s *object = find(menubar, button_id);
  return object != nullptr ? &object->state_data : nullptr;
}

// A null menubar gives MB_ERROR_NO_MENUBAR, and a null visitor gives 0. Otherwise every registered
// button is visited in registration order, whatever the menubar, until the visitor returns true.
// The result starts at 0 and is whatever the visitor writes through its third argument.
int MB_do_cycle_buttons(MB_menubar_data_s *menubar, MB_cycle_visitor_t visitor, void *data) {
  if (menubar == nullptr)
    return MB_ERROR_NO_MENUBAR;
  int result = 0;
  if (visitor == nullptr)
    return result;
  // By index: a visitor may register further buttons.
  for (std::size_t i = 0; i < g_shared.objects.size(); ++i)
    if (visitor(&g_shared.objects[i].attributes, data, &result))
      break;
  return result;
}

// A null menubar changes nothing; a null manager clears the stored one.
void MB_set_state_manager(MB_menubar_data_s *menubar, SM_state_manager_s *manager) {
  if (menubar != nullptr)
    g_shared.state_manager = manager;
}

SM_state_manager_s *MB_ask_state_manager() { return g_shared.state_manager; }

void MB_show_button(MB_menubar_data_s *menubar, int button_id) {
  if (button_object_s *object = find(menubar, button_id))
    object->shown = true;
}

void MB_hide_button(MB_menubar_data_s *menubar, int button_id) {
  if (button_object_s *object = find(menubar, button_id))
    object->shown = false;
}

// Shows the button, then configures just that one id.
void MB_show_and_set_available(MB_menubar_data_s *menubar, int button_id) {
  if (button_object_s *object = find(menubar, button_id)) {
    object->shown = true;
    MB_configure_buttons(0, &button_id, 1, nullptr);
  }
}

void MB_hide_and_set_unavailable(MB_menubar_data_s *menubar, int button_id) {
  if (button_object_s *object = find(menubar, button_id)) {
    object->shown = false;
    MB_unconfigure_buttons(0, &button_id, 1, nullptr);
  }
}

// For an unknown id both of these give false, so one is not the negation of the other.
bool MB__ask_button_shown(MB_menubar_data_s *menubar, int button_id) {
  const button_object_s *object = find(menubar, button_id);
  return object != nullptr && object->shown;
}

bool MB__ask_button_hidden(MB_menubar_data_s *menubar, int button_id) {
  const button_object_s *object = find(menubar, button_id);
  return object != nullptr && !object->shown;
}

// Only the action's availability changes; whether the button is shown stays as it was.
void MB_set_button_availability(MB_menubar_data_s *menubar, int button_id, bool available,
                                bool) {
  if (button_object_s *object = find(menubar, button_id))
    object->action.available = available;
}

// The lookup is by the exact name and kind; a null name gives null.
const MB_action_s *MB_ask_action_by_name(const char *name, int kind) {
  if (name == nullptr)
    return nullptr;
  const auto found = g_shared.actions.find({name, kind});
  return found != g_shared.actions.end() ? found->second : nullptr;
}

// The maps are cleared before the deque that their pointers point into. After a reset, ids can be
// registered again.
void MB__reset_button_objects_for_tests() {
  g_shared.by_id.clear();
  g_shared.actions.clear();
  g_shared.objects.clear();
  g_shared.state_manager = nullptr;
}

namespace {
// This registers the reset with the session under the early reset phase.
const kvui::session_registration session_registration{"menubar button objects", MB__reset_button_objects_for_tests,
                                                      kvui::reset_phase::early};
} // namespace
