// Button attributes: defining a button by name against the standard and
// user buttons, its actions and the required states they bring.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "commonkit/journal.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/sm_ui.h>
#include <kvui/app.h>

using namespace kvui::menus;

namespace {

// Per-session state of this file; the registration below replaces it with a fresh value on each
// session reset. Each family list is read up to a 0 entry and is kept only as a pointer, so it
// must stay valid for as long as buttons may still merge it.
struct state_s {
  // Counts generated names, so the first unnamed button gets KV_USER_BUTTON_0 and the next
  // KV_USER_BUTTON_1, starting again from 0 after a reset.
  int generated_names = 0;       // KV_USER_BUTTON_%d
  const int *qj_states = nullptr; // the families' lists, by reference
  const int *user_tool_states = nullptr;
  const int *formwright_states = nullptr;
  const int *formwright_top_states = nullptr;
  // Used for application buttons that are not standard; when it is null, change_to_application is
  // used instead.
  MB_button_cb_t change_application = nullptr;
  const int *change_application_states = nullptr;
};
state_s s;

// Resets by assigning a default state_s, which drops every registered list and callback and
// restarts the name counter; the digest records s.
const kvui::session_registration reg{"menubar button attributes", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

struct type_name_s {
  char type;
  const char *keyword;
  const char *display;
};
// Searched linearly by type_keyword and MB_ask_button_type_name; a type not listed gets UNKNOWN
// TYPE or Unknown.
constexpr type_name_s TYPES[] = {
    {MB_TYPE_CASCADE, "CASCADE_BUTTON", "Menu"},
    {MB_TYPE_BUTTON, "BUTTON", "Item"},
    {MB_TYPE_TOGGLE, "TOGGLE_BUTTON", "Toggle"},
    {MB_TYPE_SEPARATOR, "SEPARATOR", "Separator"},
    {MB_TYPE_APPLICATION, "APPLICATION_BUTTON", "Application Item"},
};

// The family bits. Unregistering a button's states clears all of them so any family can be merged
// again, and a copy drops them so that its own merges set them back.
constexpr unsigned STATE_BITS = MB_FLAG_QJ_STATES | MB_FLAG_OWN_STATES | MB_FLAG_STD_STATES |
                                MB_FLAG_USER_TOOL_STATES | MB_FLAG_FORMWRIGHT |
                                MB_FLAG_FORMWRIGHT_TOP | MB_FLAG_JOURNAL_STATES;
// Cleared together with the pre-actions and the callback in MB__clear_button_actions.
constexpr unsigned READER_BITS = 0x3f80; // 0x80 to 0x2000

// Merges a family's list into the button's required states, once per
// family: entries already there are not repeated, but after an operator
// entry every incoming entry counts.
void MB__merge_states(button_obj_s &object, const int *states, unsigned bit) {
  // required is a 0-terminated list: the terminator is popped, entries are appended and 0 is
  // pushed back. For example, {5, 7, 0} merged with {7, 9, 0} gives {5, 7, 9, 0}, while {5, -1, 0}
  // merged with {5, 0} gives {5, -1, 5, 0} because the negative entry turns off the duplicate
  // check.
  MB_button_attributes_s &attributes = object.attributes;
  // A family that was already merged is skipped, even if its registered list has changed since.
  if ((attributes.flags & bit) != 0)
    return;
  // The bit also says what kind of action the button has (a dialog button
  // is rewound for even when no state list was registered).
  attributes.flags |= bit;
  // With no registered list the bit stays set, but neither the list nor MB_FLAG_OWN_STATES
  // changes.
  if (states == nullptr)
    return;
  std::vector<int> &list = object.data.required;
  if (!list.empty())
    list.pop_back(); // the ending 0
  const bool has_operator = std::any_of(list.begin(), list.end(), [](int e) { return e < 0; });
  for (const int *state = states; *state != 0; ++state)
    if (has_operator || std::find(list.begin(), list.end(), *state) == list.end())
      list.push_back(*state);
  list.push_back(0);
  attributes.flags |= MB_FLAG_OWN_STATES;
  object.link();
}

// Fills in type and sensitivity only for fresh attributes, and returns any mismatch with the
// button's registration as the result; the button stays defined whatever the result.
int MB__define_button(button_obj_s &object, int application, MB_menubar_data_s *menubar, char type,
                  bool had_attributes) {
  MB_button_attributes_s &attributes = object.attributes;
  int result = MB_RESULT_OK;
  if (!had_attributes) {
    attributes.type = type;
    attributes.flags |= MB_FLAG_SENSITIVE;
  }
  // A standard button must match its registration's type. If the registration names an
  // application, the button must be in that one or in one that MB_is_button_in_app accepts.
  if (const registration_s *r = MB__find_std_button_by_id(object.id)) {
    attributes.standard = true;
    if (r->type != type)
      result = MB_ERROR_WRONG_BUTTON_TYPE;
    else if (r->application != 0 && r->application != application &&
             !MB_is_button_in_app(object.id, application))
      result = MB_ERROR_WRONG_APPLICATION;
    // Fresh attributes take the registration's type, which differs from the requested one only
    // when the result is MB_ERROR_WRONG_BUTTON_TYPE.
    if (!had_attributes)
      attributes.type = r->type;
  } else {
    int registered_application = 0;
    // Seeded with the requested type, so a user button whose query leaves it unchanged never
    // counts as a type mismatch.
    char registered_type = type;
    MB_ask_user_button_name_data(object.data.name.c_str(), &registered_application, &registered_type,
                                 nullptr);
    // Cascades and separators are exempt from the application check; other types registered to an
    // application must be defined in that application.
    if (registered_type != type)
      result = MB_ERROR_WRONG_BUTTON_TYPE;
    else if (type != MB_TYPE_CASCADE && type != MB_TYPE_SEPARATOR &&
             registered_application != 0 && registered_application != application)
      result = MB_ERROR_WRONG_APPLICATION;
  }
  // Set once, to the parent menubar when there is one, so the attributes belong to the parent
  // rather than to the child menubar.
  if (attributes.menubar == nullptr)
    attributes.menubar = menubar->parent != nullptr ? menubar->parent : menubar;
  return result;
}

} // namespace

const char *kvui::menus::type_keyword(char type) {
  for (const type_name_s &t : TYPES)
    if (t.type == type)
      return t.keyword;
  return "UNKNOWN TYPE";
}

const char *kvui::menus::base_name(const MB_menubar_data_s *menubar) {
  const char *name = MB_ask_menubar_name(menubar->id);
  return name != nullptr ? name : menubar->name.c_str();
}

int kvui::menus::MB__new_instance_and_button(MB_menubar_data_s *menubar, int application, char type,
                                         const char *name, const char *label,
                                         MB_button_instance_s **out) {
  // A null or empty name gets a generated one from the session counter.
  std::string button_name;
  if (name != nullptr && *name != '\0')
    button_name = name;
  else
    button_name = "KV_USER_BUTTON_" + std::to_string(s.generated_names++);
  int id = 0;
  // An unknown name is first registered as a user button of this application and type, so later
  // lookups by that name find the same id.
  if (!MB_is_defined_button(button_name.c_str(), &id))
    id = MB_register_user_button(button_name.c_str(), application, type);
  button_obj_s &object = MB__new_button_obj_in(menubar, id);
  const bool had_attributes = object.has_attributes;
  // Fresh attributes are reset to their initial values but keep shared_index, the position the
  // object already holds.
  if (!had_attributes) {
    const int position = object.attributes.shared_index;
    object.attributes = initial_attributes();
    object.attributes.shared_index = position;
    object.data = button_data_s{};
    object.data.name = button_name;
    object.link();
  }
  const int result = MB__define_button(object, application, menubar, type, had_attributes);
  // Only a fresh standard button takes its registration's callback and states here; one that
  // already had attributes keeps what it has.
  if (!had_attributes && object.is_standard)
    MB__apply_std_registration(&object.attributes);
  // An instance is created and indexed even when result reports an error; out must be non-null
  // because it is written unconditionally.
  MB_button_instance_s *instance = new_instance(menubar, application);
  instance->attributes = &object.attributes;
  // A given label sets both the plain and the mnemonic label; without one, the instance keeps what
  // new_instance gave it.
  if (label != nullptr) {
    instance->label = label;
    instance->mnemonic_label = label;
  }
  add_instance_to_index(menubar, instance);
  *out = instance;
  return result;
}

namespace {

// The mark the journalling service gives the button's command, as a state
// of its own: the menus show which commands the journal records.
void merge_journal_states(button_obj_s &object) {
  // Only a partly or fully journaled command adds a state. In any other case the journal bit stays
  // clear, so a later call can still merge the state once the command is journaled.
  int state = 0;
  switch (MB_ask_journal_indicator(object.data.name.c_str())) {
  case JOURNAL_PARTLY_JOURNALED:
    state = KVSTATE_JOURNALED_PARTIALLY;
    break;
  case JOURNAL_FULLY_JOURNALED:
    state = KVSTATE_JOURNALED;
    break;
  default:
    return;
  }
  // A one-entry, 0-terminated list, in the form MB__merge_states reads.
  const int list[] = {state, 0};
  MB__merge_states(object, list, MB_FLAG_JOURNAL_STATES);
}

} // namespace

// Copies the registration's callback and client data over the button's and merges its required
// states under the standard family. A button that is not standard is left alone and gives false.
bool kvui::menus::MB__apply_std_registration(button_obj_s &object) {
  if (!object.is_standard)
    return false;
  const registration_s &r = object.registration;
  object.attributes.callback = r.callback;
  object.attributes.client_data = r.client_data;
  object.attributes.flags |= MB_FLAG_STANDARD_APPLIED;
  // The registration's list is passed as it is, so it must end in 0 like every family list.
  if (!r.required.empty())
    MB__merge_states(object, r.required.data(), MB_FLAG_STD_STATES);
  object.link();
  return true;
}

bool kvui::menus::MB__apply_std_registration(MB_button_attributes_s *attributes) {
  // False for attributes that object_of maps to no object.
  button_obj_s *object = object_of(attributes);
  return object != nullptr && MB__apply_std_registration(*object);
}

void kvui::menus::add_action_index(MB_button_attributes_s *attributes, int action, bool post) {
  button_obj_s *object = object_of(attributes);
  // A negative index, as from a failed resolve, adds nothing.
  if (object == nullptr || action < 0)
    return;
  (post ? object->data.post_actions : object->data.pre_actions).push_back(action);
  // Each action kind brings its family's registered states. The routine, program and program-file
  // kinds also bring the journal state, and any other kind brings none.
  switch (MB__ask_action_by_index(action)->kind) {
  case MB_KIND_QJ_ROUTINE:
  case MB_KIND_QJ_PROGRAM:
  case MB_KIND_PROGRAM_FILE:
    MB__merge_states(*object, s.qj_states, MB_FLAG_QJ_STATES);
    merge_journal_states(*object);
    break;
  case MB_KIND_USER_TOOL:
    MB__merge_states(*object, s.user_tool_states, MB_FLAG_USER_TOOL_STATES);
    break;
  case MB_KIND_FORMWRIGHT:
    MB__merge_states(*object, s.formwright_states, MB_FLAG_FORMWRIGHT);
    break;
  case MB_KIND_FORMWRIGHT_TOP:
    MB__merge_states(*object, s.formwright_top_states, MB_FLAG_FORMWRIGHT_TOP);
    break;
  default:
    break;
  }
}

namespace {

// Shared by the pre-action and post-action entry points. It returns false for a word that resolves
// to no action and for a user tool asked for as a post action. An MB_KIND_FORMWRIGHT_TOP action
// always goes to the post list, even when it is added as a pre-action.
bool add_action(MB_button_attributes_s *attributes, const char *word, bool post) {
  using namespace kvui::menus;
  const int action = MB__resolve_action(word);
  if (action < 0)
    return false;
  const int kind = MB__ask_action_by_index(action)->kind;
  if (post && kind == MB_KIND_USER_TOOL)
    return false;
  add_action_index(attributes, action, post || kind == MB_KIND_FORMWRIGHT_TOP);
  return true;
}

} // namespace

bool kvui::menus::MB__add_button_action(MB_button_attributes_s *attributes, const char *word) {
  return add_action(attributes, word, false);
}

bool kvui::menus::MB__add_post_action(MB_button_attributes_s *attributes, const char *word) {
  return add_action(attributes, word, true);
}

void kvui::menus::merge_qj_states(MB_button_attributes_s *attributes) {
  if (button_obj_s *object = object_of(attributes))
    MB__merge_states(*object, s.qj_states, MB_FLAG_QJ_STATES);
}

bool kvui::menus::MB__add_formwright_top_action(MB_button_attributes_s *attributes, const char *word) {
  button_obj_s *object = object_of(attributes);
  // The word is resolved before the object is checked; the action always goes into the post list,
  // with the top-dialog family's states.
  const int action = MB__resolve_formwright_action(word, true);
  if (object == nullptr || action < 0)
    return false;
  object->data.post_actions.push_back(action);
  MB__merge_states(*object, s.formwright_top_states, MB_FLAG_FORMWRIGHT_TOP);
  return true;
}

// Clears the required list and every family bit, so the next action added merges its family again.
void kvui::menus::MB__unregister_button_states(MB_button_attributes_s *attributes) {
  button_obj_s *object = object_of(attributes);
  if (object == nullptr)
    return;
  // The state manager lists the button under the states it required; those
  // lists must not keep it once the states go.
  STATE_unregister_button(attributes->menubar, attributes->button_id, attributes->sensitivity_states);
  object->data.required.clear();
  attributes->flags &= ~STATE_BITS;
  object->link();
}

// The pre-actions, the callback, the client data and the READER_BITS are cleared; post-actions
// stay and are cleared only by MB__clear_post_actions.
void kvui::menus::MB__clear_button_actions(MB_button_attributes_s *attributes) {
  button_obj_s *object = object_of(attributes);
  if (object == nullptr)
    return;
  // States are unregistered before the actions are dropped, so the state manager's lists lose the
  // button first.
  MB__unregister_button_states(attributes);
  attributes->flags &= ~READER_BITS;
  object->data.pre_actions.clear();
  attributes->callback = nullptr;
  attributes->client_data = nullptr;
  object->link();
}

void kvui::menus::MB__clear_post_actions(MB_button_attributes_s *attributes) {
  if (button_obj_s *object = object_of(attributes))
    object->data.post_actions.clear();
}

// ---- Queries ----

char MB_ask_button_type(MB_menubar_data_s *menubar, int id) {
  // A button without attributes in this menubar reports type 0.
  const MB_button_attributes_s *attributes = MB_ask_button_attributes(menubar, id);
  return attributes != nullptr ? attributes->type : 0;
}

const char *MB_ask_button_type_name(char type) {
  for (const type_name_s &t : TYPES)
    if (t.type == type)
      return t.display;
  return "Unknown";
}

const char *MB_ask_button_name(int id) {
  const button_obj_s *object = MB__get_button_obj(id);
  // Only a button with attributes has a name; others give null.
  return object != nullptr && object->has_attributes ? object->data.name.c_str() : nullptr;
}

int MB_ask_num_states(const MB_button_attributes_s *attributes) {
  // Counts entries up to the 0 terminator; null attributes or a null list count as 0.
  int count = 0;
  if (attributes != nullptr && attributes->sensitivity_states != nullptr)
    while (attributes->sensitivity_states[count] != 0)
      ++count;
  return count;
}

bool MB_ask_button_has_state(int id, int state) {
  const button_obj_s *object = MB__get_button_obj(id);
  if (object == nullptr || !object->has_attributes)
    return false;
  const std::vector<int> &list = object->data.required;
  // State 0 is refused outright, because the list's own terminator would otherwise match it.
  return state != 0 && std::find(list.begin(), list.end(), state) != list.end();
}

bool MB_ask_button_has_actions(const MB_button_attributes_s *attributes) {
  const button_obj_s *object = object_of(attributes);
  // Any pre-action, callback or post-action counts.
  return object != nullptr && (!object->data.pre_actions.empty() || attributes->callback != nullptr ||
                               !object->data.post_actions.empty());
}

namespace {

// One iterator step: *index is the next position and is advanced by one on success, so a caller
// starts at 0 and loops until false. With two actions, calls at 0 and 1 give names and leave 2,
// and the third call fails. name may be null just to advance.
bool action_name(const std::vector<int> &list, int *index, const char **name) {
  if (index == nullptr || *index < 0 || static_cast<std::size_t>(*index) >= list.size())
    return false;
  if (name != nullptr)
    *name = display_name(list[*index]);
  ++*index;
  return true;
}

} // namespace

bool MB_ask_pre_action_name(const MB_button_attributes_s *attributes, int *index,
                            const char **name) {
  const button_obj_s *object = object_of(attributes);
  return object != nullptr && action_name(object->data.pre_actions, index, name);
}

bool MB_ask_post_action_name(const MB_button_attributes_s *attributes, int *index,
                             const char **name) {
  const button_obj_s *object = object_of(attributes);
  return object != nullptr && action_name(object->data.post_actions, index, name);
}

// Each registration keeps only the pointer, which is read when a button next merges that family;
// buttons that merged earlier keep the states they took.
void MB_register_qj_states(const int *states) { s.qj_states = states; }
void MB_register_user_tool_states(const int *states) { s.user_tool_states = states; }
void MB_register_formwright_states(const int *dialog_states, const int *top_dialog_states) {
  s.formwright_states = dialog_states;
  s.formwright_top_states = top_dialog_states;
}

const int *MB_ask_qj_states() { return s.qj_states; }

// The callback and states used for application buttons that are not standard.
void MB_register_change_application(MB_button_cb_t callback, const int *states) {
  s.change_application = callback;
  s.change_application_states = states;
}

void MB_ask_change_application(MB_button_cb_t *callback, const int **states) {
  if (callback != nullptr)
    *callback = s.change_application;
  if (states != nullptr)
    *states = s.change_application_states;
}

namespace {

// client_data carries the application id cast through intptr_t, as MB__init_application_button
// stores it. An id the registry does not know does nothing, and the callback returns
// MB_CB_CONTINUE in every case.
MB_cb_status_t change_to_application(int, void *client_data, MB_callback_info_t *) {
  const int id = static_cast<int>(reinterpret_cast<std::intptr_t>(client_data));
  APP_application_data_s data{};
  if (APP_ask_application_by_id(id, &data))
    UI_APP__change_application(id, data.name, false);
  return MB_CB_CONTINUE;
}

} // namespace

bool kvui::menus::MB__init_application_button(button_obj_s &object) {
  MB_button_attributes_s &attributes = object.attributes;
  // The button's name, cut to APP_NAME_LENGTH, names the application; with no such application
  // nothing changes and false is returned.
  const std::string name = object.data.name.substr(0, APP_NAME_LENGTH);
  APP_application_data_s application{};
  if (name.empty() || !APP_ask_application_by_name(name.c_str(), &application))
    return false;
  if (object.is_standard) {
    MB__apply_std_registration(object);
  } else {
    // A non-standard button switches to its application, with the application's id in the client
    // data.
    attributes.callback = s.change_application != nullptr ? s.change_application : change_to_application;
    attributes.client_data = reinterpret_cast<void *>(static_cast<std::intptr_t>(application.id));
  }
  // Default states are merged only into an empty list: the registration's if it has any, otherwise
  // the registered change-application list, both under the standard family bit.
  if (object.data.required.empty()) {
    const registration_s *registration = object.is_standard ? &object.registration : nullptr;
    if (registration != nullptr && !registration->required.empty())
      MB__merge_states(object, registration->required.data(), MB_FLAG_STD_STATES);
    else
      MB__merge_states(object, s.change_application_states, MB_FLAG_STD_STATES);
  }
  // The standard bit is set even when the list was already filled, so a copy of this button
  // initialises its own application button again.
  attributes.flags |= MB_FLAG_STD_STATES;
  object.link();
  return true;
}

bool kvui::menus::MB__init_application_button(MB_button_attributes_s *attributes) {
  button_obj_s *object = object_of(attributes);
  return object != nullptr && MB__init_application_button(*object);
}

// Rebuilds target as a copy of source. Identity, registration, type, name, visibility and both
// action lists are copied, while the required list, callback and client data are cleared and then
// derived again for the target.
void kvui::menus::MB__copy_button_attributes(const button_obj_s &source, button_obj_s &target) {
  const MB_button_attributes_s &from = source.attributes;
  MB_button_attributes_s &to = target.attributes;
  target.id = source.id;
  target.is_standard = source.is_standard;
  target.registration = source.registration;
  to.type = from.type;
  to.standard = from.standard;
  // The family bits say which lists were merged; they come back as the
  // lists are merged again below.
  to.flags = from.flags & ~STATE_BITS;
  target.data.name = source.data.name;
  target.data.visibility = source.data.visibility;
  target.data.pre_actions = source.data.pre_actions;
  // The copies keep the source's spare capacity too.
  target.data.pre_actions.reserve(source.data.pre_actions.capacity());
  target.data.post_actions = source.data.post_actions;
  target.data.post_actions.reserve(source.data.post_actions.capacity());
  target.data.required.clear();
  to.callback = nullptr;
  to.client_data = nullptr;
  // The source's flags as they were, before any merge into target changes to.flags.
  const unsigned merged = from.flags;
  // An application button is initialised again only if the source was, judged by its standard bit
  // or a callback.
  if (from.type == MB_TYPE_APPLICATION) {
    // The client data is the application's id, made for this button.
    if ((merged & MB_FLAG_STD_STATES) != 0 || from.callback != nullptr)
      MB__init_application_button(target);
  } else {
    to.callback = from.callback;
    to.client_data = from.client_data;
    // For other types, the source's callback is kept. When the source merged the standard family
    // and the target is standard, the registration's states are merged.
    if ((merged & MB_FLAG_STD_STATES) != 0 && MB__apply_std_registration(target)) {
      // The registration's callback counts only where the source took it.
      to.callback = from.callback;
      to.client_data = from.client_data;
      // The applied flag follows the source: if the source never took its registration, the copy's
      // flag is cleared again even though the registration was just applied.
      to.flags = (to.flags & ~MB_FLAG_STANDARD_APPLIED) | (merged & MB_FLAG_STANDARD_APPLIED);
      to.flags |= MB_FLAG_STD_STATES; // also when the registration brings none
    }
  }
  // Every family the source merged, so that the copy requires what the
  // source requires (a family bit without its states would keep them out
  // of the copy for good: a later merge skips a family whose bit is set).
  struct family_s {
    unsigned bit;
    const int *states;
  };
  // The lists are the currently registered ones, not the source's own, so the copy takes what the
  // families register now.
  const family_s families[] = {{MB_FLAG_QJ_STATES, s.qj_states},
                               {MB_FLAG_USER_TOOL_STATES, s.user_tool_states},
                               {MB_FLAG_FORMWRIGHT, s.formwright_states},
                               {MB_FLAG_FORMWRIGHT_TOP, s.formwright_top_states}};
  for (const family_s &family : families)
    if ((merged & family.bit) != 0)
      MB__merge_states(target, family.states, family.bit);
  // The journal state is asked of the journalling service again.
  if ((merged & MB_FLAG_JOURNAL_STATES) != 0)
    merge_journal_states(target);
  target.link();
}

bool MB_ask_next_state(int index, const MB_button_attributes_s *attributes, int *state) {
  // Bounded by MB_ask_num_states, so null attributes or an index at or past the terminator give
  // false.
  if (index < 0 || index >= MB_ask_num_states(attributes))
    return false;
  if (state != nullptr)
    *state = attributes->sensitivity_states[index];
  return true;
}

bool MB_ask_button_has_std_action(const MB_button_attributes_s *attributes) {
  // True for any callback, standard or not.
  return attributes != nullptr && attributes->callback != nullptr;
}

bool MB_is_valid_button_owner(int id, int menubar) {
  // Menubar numbers outside MB_MAIN_MENUBAR to MB_APPLICATION_POPUP are refused. A button without
  // a standard registration may go on any menubar, while a standard one needs its menubar's bit;
  // menubar 2, for example, tests 1u << 2, which is 4.
  if (menubar < MB_MAIN_MENUBAR || menubar > MB_APPLICATION_POPUP)
    return false;
  const registration_s *registration = MB__find_std_button_by_id(id);
  return registration == nullptr || (registration->owning_menubars & (1u << menubar)) != 0;
}

bool MB_ask_instance_widget_exists(const MB_button_instance_s *instance) {
  // Only whether a native item exists for the instance.
  return instance != nullptr && instance->native_item != nullptr;
}

bool MB_is_button_currently_defined(int id, bool *sensitive, bool *shown) {
  // Only the current application's instance is looked up; both outputs are optional.
  MB_button_instance_s *instance = MB__find_button_instance(nullptr, id, current_application(), true);
  if (instance == nullptr)
    return false;
  MB_menubar_data_s *menubar = instance->menubar;
  // Sensitive needs the query to succeed, the sensitivity to be on and the button to be available.
  if (sensitive != nullptr) {
    bool on = false;
    *sensitive = MB_ask_sensitivity(menubar, id, &on) == MB_RESULT_OK && on &&
                 MB_is_button_available(menubar, id);
  }
  if (shown != nullptr) {
    const bool by_definition = instance->attributes != nullptr && instance->attributes->hidden;
    *shown = !MB_is_button_hidden(menubar, id) && (by_definition || instance->shown);
  }
  return true;
}

void MB_init_button_application(const MB_button_attributes_s *attributes) {
  // Nothing happens without an action name.
  if (attributes == nullptr || attributes->action_name == nullptr || attributes->action_name[0] == '\0')
    return;
  // Registered names are cut to their field.
  const std::string name = std::string(attributes->action_name).substr(0, APP_NAME_LENGTH);
  APP_application_data_s data{};
  // An application already registered under that name is left as it is.
  if (APP_ask_application_by_name(name.c_str(), &data))
    return;
  APP_init_data(&data);
  // strncpy leaves the field unterminated when the name fills it, so the terminator is written at
  // APP_NAME_LENGTH; this needs a field of at least APP_NAME_LENGTH + 1 chars.
  std::strncpy(data.name, name.c_str(), APP_NAME_LENGTH);
  data.name[APP_NAME_LENGTH] = '\0';
  APP_register_application(&data);
}
