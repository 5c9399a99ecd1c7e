// The road of a menu command: the instance of the current application, the
// sensitivity test, the macro record, the rewind of open dialogs that stand
// in the way of the button's required states, the pre-actions, the standard
// callback and the post-actions, each with its status.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "basesvc/session/callback.h"
#include "basesvc/errors/error.h"
#include "commonkit/app.h"
#include "commonkit/rtenv.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/actions/mb_runners.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/evt.h>
#include <kvui/macro.h>
#include <kvui/mt_boxes.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>

using namespace kvui::menus;

namespace {

// A button with this id is never rewound before its callbacks.
constexpr int EXIT_BUTTON = 1106;
// Error codes from HELD_FIRST to HELD_LAST, inclusive, raised by a standard callback are held
// until the post actions have run.
constexpr int HELD_FIRST = 896084;
constexpr int HELD_LAST = 896184;
// Reason names under which watchers are registered by MB_add_pre_action_callback and
// MB_add_pre_rewind_callback.
constexpr const char *PRE_ACTION_REASON = "KVII: MB pre action";
constexpr const char *PRE_REWIND_REASON = "KVII: MB pre rewind";
constexpr const char *QUICK_ACCESS_TITLE = "Quick Access Menus Error";
constexpr const char *QUICK_ACCESS_1 = "Quick Access Menus was unable to make the selected item available.";
constexpr const char *QUICK_ACCESS_2 = "Please cancel your dialogs and try again.";

// One record per activation: a nested activation has its own, and a rewind
// in progress keeps its record until its completion comes.
// What an activation carries through the rewinds it may wait for. Each
// activation has its own, so one started from inside another's callbacks
// cannot overwrite the level the outer one goes on from.
struct MB__activation_record_s {
  AMX__action_item_s *native_item = nullptr;
  MB_button_instance_s *instance = nullptr;
  int level = KVUI_REWIND_OUT_OF_EXTRA_SPECIAL; // the next rewind to try
};

// Every activation starts at the outermost rewind level.
std::unique_ptr<MB__activation_record_s> MB__prepare_activation(MB_button_instance_s *instance) {
  auto record = std::make_unique<MB__activation_record_s>();
  record->native_item = instance->native_item;
  record->instance = instance;
  record->level = KVUI_REWIND_OUT_OF_EXTRA_SPECIAL;
  return record;
}

// Buttons with ids in these two inclusive ranges are never recorded into macros.
bool MB__is_unrecorded_button(int id) { return (id >= 1098 && id <= 1105) || (id >= 29699 && id <= 29708); }

bool is_formwright(const MB_button_attributes_s &a) {
  return (a.flags & (MB_FLAG_FORMWRIGHT | MB_FLAG_FORMWRIGHT_TOP)) != 0;
}

bool states_hold(const MB_button_instance_s *instance) {
  return STATE_evaluate_states(instance->menubar, instance->attributes->sensitivity_states);
}

bool toggle_on(const MB_button_attributes_s &a) {
  return a.type == MB_TYPE_TOGGLE && (a.flags & MB_FLAG_TOGGLE_ON) != 0;
}

// A reason number of 0 means no list exists under that name, so nothing is called.
void call_reason(const char *name, MB_button_attributes_s *attributes) {
  if (const int reason = CALLBACK_ask_reason_number(name))
    CALLBACK_call_list(reason, attributes);
}

// menus lists the enclosing menus' action names from the nearest parent outwards; menus without
// attributes are skipped.
MB__activated_button_s MB__describe_activated_button(const MB_button_instance_s *instance) {
  MB__activated_button_s description;
  description.id = instance->attributes->button_id;
  description.type = instance->attributes->type;
  description.name = instance->attributes->action_name;
  description.menubar = instance->menubar->name;
  for (const MB_button_instance_s *menu = instance->parent; menu != nullptr; menu = menu->parent)
    if (menu->attributes != nullptr)
      description.menus.push_back(menu->attributes->action_name);
  description.application = instance->application;
  return description;
}

// A routine registered by code runs as an internal program inside a user
// exit; both are undone after the call, also when it raises.
class routine_bracket_s {
public:
  // Only QJ routine actions other than the definition-error actions are bracketed; the current
  // environment is saved in every case but restored only when active.
  explicit routine_bracket_s(const action_s &action)
      : active_(action.kind == MB_KIND_QJ_ROUTINE && action.callback != MB__show_definition_error),
        environment_(RTENV_ask_env()) {
    if (!active_)
      return;
    RTENV_set_env(RTENV_INTERNAL_PROGRAM);
    kvUIbeginUserExit(QJEXIT_std_dialogs);
  }
  // Undoes in reverse order of the constructor, and also runs when the callback raises.
  ~routine_bracket_s() {
    if (!active_)
      return;
    kvUIendUserExit(QJEXIT_std_dialogs);
    RTENV_set_env(environment_);
  }
  routine_bracket_s(const routine_bracket_s &) = delete;
  routine_bracket_s &operator=(const routine_bracket_s &) = delete;

private:
  bool active_;
  int environment_;
};

// Runs a list of actions until one does not continue.
MB_cb_status_t MB__run_actions(const MB_button_instance_s *instance, const std::vector<int> &list) {
  // An empty list counts as continuing.
  if (list.empty())
    return MB_CB_CONTINUE;
  const MB_button_attributes_s &attributes = *instance->attributes;
  const MB__activated_button_s description = MB__describe_activated_button(instance);
  MB_cb_status_t status = MB_CB_CONTINUE;
  int stopped_by = -1;
  // Walks a copy of the list, so a callback that changes the button's actions does not disturb
  // this loop.
  for (const int position : std::vector<int>(list)) {
    const action_s *action = MB__ask_action_by_index(position);
    // Missing positions and actions without a callback are skipped and leave the status as it was.
    if (action == nullptr || action->callback == nullptr)
      continue;
    // Each action gets its own copy, so changes one callback makes to the description do not reach
    // the next.
    MB__activated_button_s copy = description;
    try {
      const routine_bracket_s bracket(*action);
      // Style 1 callbacks get id 0 and the description itself; every other style gets the button
      // id and an info record with the toggle state and the description.
      if (action->style == 1) {
        status = action->callback(0, action->client_data, &copy);
      } else {
        MB_callback_info_t info{toggle_on(attributes) ? 1 : 0, &copy};
        status = action->callback(attributes.button_id, action->client_data, &info);
      }
    } catch (const ERROR_exception_s &error) {
      // Only errors of kind ERROR_KIND_ERROR are turned into MB_CB_ERROR; other kinds propagate
      // after the bracket has been undone.
      if (error.kind() != ERROR_KIND_ERROR)
        throw;
      ERROR_note("%s (caught running the action %s)", error.what(), action->name);
      status = MB_CB_ERROR;
    }
    // Any status other than MB_CB_CONTINUE stops the list, warnings and override included, and is
    // returned.
    if (status != MB_CB_CONTINUE) {
      stopped_by = position;
      break;
    }
  }
  if (stopped_by >= 0)
    ERROR_lprintf("MB_CBS_TERMINATED - pre/post callback execution terminated when action, %s, "
                  "returned status %s\n",
                  display_name(stopped_by), MB_ask_callback_status_name(status));
  return status;
}

// Order: the pre-action watchers, the pre-actions, the standard callback only when they all
// continue, the post-actions, then any held error is raised again.
void MB__do_button_callbacks_cb(MB_button_instance_s *instance) {
  MB_button_attributes_s &attributes = *instance->attributes;
  const button_obj_s *object = object_of(&attributes);
  if (object == nullptr)
    return;
  call_reason(PRE_ACTION_REASON, &attributes);
  const bool continued = MB__run_actions(instance, object->data.pre_actions) == MB_CB_CONTINUE;
  int held = 0;
  if (continued && attributes.callback != nullptr) {
    MB_callback_info_t info{toggle_on(attributes) ? 1 : 0, nullptr};
    try {
      attributes.callback(attributes.button_id, attributes.client_data, &info);
    } catch (const ERROR_exception_s &error) {
      // Held: an ERROR_KIND_ERROR from an application button, or with a code in the held range.
      // Anything else propagates at once and skips the post-actions.
      const bool hold = error.kind() == ERROR_KIND_ERROR &&
                        (attributes.type == MB_TYPE_APPLICATION ||
                         (error.code() >= HELD_FIRST && error.code() <= HELD_LAST));
      if (!hold)
        throw;
      ERROR_note("%s (held back after the button %s)", error.what(), attributes.action_name);
      held = error.code();
    }
  }
  // Application buttons never run post-actions, and the post-actions' status is not used.
  if (continued && attributes.type != MB_TYPE_APPLICATION)
    MB__run_actions(instance, object->data.post_actions);
  // Raised only after the post-actions, so they run even when the standard callback failed.
  if (held != 0)
    ERROR_escape(held);
}

void MB__show_quick_access_error() { show_error_box(QUICK_ACCESS_TITLE, {QUICK_ACCESS_1, QUICK_ACCESS_2}); }

// run: states hold, run the callbacks; stop: give up; wait: a rewind is in progress and its
// completion owns the record; next: try the next inner level.
enum class step_t { run, stop, wait, next };

// One level of rewind and what the main menubar's states then say.
step_t rewind_level(MB__activation_record_s *record, int level);

// Takes back ownership of the record that rewind_level handed to KVUI_rewind, freeing it on return
// unless it is handed on again. A cancelled rewind ends silently; any other unfinished state shows
// a message and logs.
void MB__rewind_done_cb(void *data, int end_state) {
  std::unique_ptr<MB__activation_record_s> record(static_cast<MB__activation_record_s *>(data));
  MB_button_instance_s *instance = record->instance;
  if (end_state == KVUI_REWIND_COMPLETE) {
    // A formwright button never takes this shortcut and always goes on rewinding, since
    // rewind_level never returns run for it.
    if (!is_formwright(*instance->attributes) && states_hold(instance)) {
      MB__do_button_callbacks_cb(instance);
      return;
    }
    // Resumes one level inside the level whose rewind just completed.
    for (int level = record->level - 1; level >= KVUI_REWIND_TO_TOP; --level) {
      const step_t step = rewind_level(record.get(), level);
      if (step == step_t::wait) {
        // Ownership passes to the next completion call.
        record.release();
        return;
      }
      if (step == step_t::stop)
        return;
      if (step == step_t::run)
        break;
    }
    // Reached after a level says run or after all levels say next; the states are checked once
    // more before running.
    if (states_hold(instance))
      MB__do_button_callbacks_cb(instance);
    else
      MB__show_quick_access_error();
    return;
  }
  if (end_state == KVUI_REWIND_USER_CANCELLED)
    return;
  KVUI_display_rewind_failure_msg(end_state, "Quick Access Menus was unable to make the selected "
                                             "item available.  Please cancel your dialogs and try again.");
  ERROR_lprintf("Rewind Failure\n");
}

// step_t::run: nothing more to rewind, the callbacks may run.
step_t rewind_level(MB__activation_record_s *record, int level) {
  // Stored before the rewind so a completion knows which level to resume below.
  record->level = level;
  const int result = KVUI_rewind(level, MB__rewind_done_cb, record, nullptr);
  if (result == KVUI_REWIND_IN_PROGRESS)
    return step_t::wait;
  // Any result other than in progress or unnecessary ends the activation.
  if (result != KVUI_REWIND_UNNECESSARY)
    return step_t::stop;
  MB_menubar_data_s *main = MB_ask_main_menubar();
  MB_button_instance_s *instance = record->instance;
  const bool formwright = is_formwright(*instance->attributes);
  // Out of extra-special: when the dialogs needed no rewind but the main menubar still shows the
  // state, the menubar is brought in line and its states are checked again.
  if (level == KVUI_REWIND_OUT_OF_EXTRA_SPECIAL && smUIinState(main, KVSTATE_IN_EXTRA_SPECIAL)) {
    ERROR_lprintf("sync mbar & dlg extra-special case\n");
    smUIexitState(main, KVSTATE_IN_EXTRA_SPECIAL);
    return !formwright && states_hold(instance) ? step_t::run : step_t::next;
  }
  if (level == KVUI_REWIND_OUT_OF_SPECIAL &&
      (smUIinState(main, KVSTATE_IN_SPECIAL) || smUIinState(main, KVSTATE_SPECIAL_OFF))) {
    ERROR_lprintf("sync mbar & dlg special case\n");
    smUIexitState(main, KVSTATE_IN_SPECIAL);
    smUIexitState(main, KVSTATE_SPECIAL_OFF);
    return !formwright && states_hold(instance) ? step_t::run : step_t::next;
  }
  // At the top level, only when the button's states still do not hold: the module's top states may
  // be restored, then a failing menubar check shows the error box and stops.
  if (level == KVUI_REWIND_TO_TOP && !states_hold(instance)) {
    if (smUIinState(main, KVSTATE_GLOBAL_OFF)) {
      ERROR_lprintf("sync mbar & dlg top case\n");
      kvUIsetModuleTopStates();
    }
    if (!STATE_evaluate_states_for_mb(main, instance->attributes->sensitivity_states)) {
      MB__show_quick_access_error();
      return step_t::stop;
    }
  }
  return step_t::next; // go on to the next level
}

// ---- The journal's comment on a menu command ----
namespace {

std::string journal_label(const MB_button_instance_s *instance) {
  if (!instance->label.empty())
    return instance->label;
  const char *name = instance->attributes != nullptr ? instance->attributes->action_name : nullptr;
  return name != nullptr ? name : "";
}

// The labels from the top-level menu down to the button: "File->Open".
std::string journal_menu_path(const MB_button_instance_s *instance) {
  // Each parent's label is put in front, giving "File->Open" for Open inside File.
  std::string path = journal_label(instance);
  for (const MB_button_instance_s *menu = instance->parent; menu != nullptr; menu = menu->parent)
    path = journal_label(menu) + "->" + path;
  return path;
}

} // namespace

// Journal comment first, then the macro record, the formwright library, the pre-rewind watchers,
// any rewinds, and last the callbacks. When a rewind waits, the callbacks run later from
// MB__rewind_done_cb.
void MB__activate_instance(MB_button_instance_s *instance,
                           std::unique_ptr<MB__activation_record_s> activation, bool record) {
  MB_button_attributes_s &attributes = *instance->attributes;
  if (UI_JAM_insert_ui_comments())
    UI_JAM_comment_menu(journal_menu_path(instance).c_str());
  const button_obj_s *object = object_of(&attributes);
  if (record && !MB__is_unrecorded_button(attributes.button_id) &&
      !(attributes.type == MB_TYPE_CASCADE && instance->first_child != nullptr)) {
    const bool pre = object != nullptr && !object->data.pre_actions.empty();
    const bool post = object != nullptr && !object->data.post_actions.empty();
    // Names the action lists the button has, or null when it has none.
    const char *text = pre && post ? "Pre & post actions" : pre ? "Pre actions" : post ? "Post actions" : nullptr;
    MACRO_record_menu_event(instance->menubar->name.c_str(), attributes.action_name, text,
                            toggle_on(attributes) ? 1 : 0);
  }
  if (is_formwright(attributes))
    MB__load_formwright_library(attributes);
  call_reason(PRE_REWIND_REASON, &attributes);
  // Formwright buttons are always rewound, other buttons only when their states do not hold; the
  // exit button is never rewound.
  if ((is_formwright(attributes) || !states_hold(instance)) && attributes.button_id != EXIT_BUTTON) {
    // From the outermost level inwards down to the top level.
    for (int level = KVUI_REWIND_OUT_OF_EXTRA_SPECIAL; level >= KVUI_REWIND_TO_TOP; --level) {
      const step_t step = rewind_level(activation.get(), level);
      if (step == step_t::wait) {
        activation.release(); // the completion owns it now
        return;
      }
      if (step == step_t::stop)
        return;
      if (step == step_t::run)
        break;
    }
  }
  // Reached when no rewind was needed, when a level said run, or when every level said next.
  MB__do_button_callbacks_cb(instance);
}

// True when the activation ran; one that waits for a rewind of open
// dialogs finishes in MB__rewind_done_cb.
bool launch(MB_button_instance_s *instance, bool keep_toggle, bool record) {
  // Nothing runs while UI updates are disabled or when the button is not sensitive.
  if (instance == nullptr || instance->attributes == nullptr || !EVT_is_update_ui_enabled())
    return false;
  MB_button_attributes_s &attributes = *instance->attributes;
  bool sensitive = false;
  if (MB_ask_sensitivity(instance->menubar, attributes.button_id, &sensitive) != MB_RESULT_OK ||
      !sensitive)
    return false;
  auto activation = MB__prepare_activation(instance);
  // The toggle flips before the activation, so the callbacks see the new state unless keep_toggle
  // is set.
  if (attributes.type == MB_TYPE_TOGGLE && !keep_toggle)
    MB_set_toggle_state(instance->menubar, attributes.button_id, !toggle_on(attributes));
  MB__activate_instance(instance, std::move(activation), record);
  return true;
}

// Looks in the main menubar, the view popup and the application popup in that order and gives the
// first instance for the current application.
MB_button_instance_s *MB__find_base_button_by_name(const char *name) {
  if (name == nullptr)
    return nullptr;
  const button_obj_s *object = MB__find_button_obj_by_name(name);
  if (object == nullptr)
    return nullptr;
  for (int id : {MB_MAIN_MENUBAR, MB_VIEW_POPUP, MB_APPLICATION_POPUP})
    if (MB_menubar_data_s *menubar = MB_ask_menubar_by_name(MB_ask_menubar_name(id)))
      if (MB_button_instance_s *instance =
              MB__find_button_instance(menubar, object->id, current_application(), true))
        return instance;
  return nullptr;
}

bool shown_and_sensitive(const MB_button_instance_s *instance) {
  bool sensitive = false;
  // The query's result is not checked; sensitive stays false when it fails.
  MB_ask_sensitivity(instance->menubar, instance->attributes->button_id, &sensitive);
  return sensitive && MB_ask_instance_shown(instance);
}

bool add_watch(const char *reason, MB_activation_watch_fn_t function, void *data) {
  return CALLBACK_register(CALLBACK_add_reason(reason), function, data);
}

// The main-menubar button whose activation waits for the event loop.
struct deferred_s {
  // Only one deferred activation is pending at a time; a new one replaces the old.
  int id = 0;
};
deferred_s deferred;
const kvui::session_registration deferred_reg{"deferred menubar activation",
                                              [] { deferred = deferred_s{}; }};

// Removes itself and clears the pending id before activating, so an activation that defers another
// button sets up a fresh entry; returning false is passed back to the event loop.
bool activate_deferred(void *) {
  EVT_remove_event_cb(activate_deferred);
  const int id = deferred.id;
  deferred = deferred_s{};
  MB_activate_button(MB_ask_main_menubar(), id);
  return false;
}

} // namespace

int kvui::menus::current_application() { return APP_ask_current_app_id(); }

// Only the first action of the chosen list is looked at: the post-actions for a top dialog or when
// there are no pre-actions, otherwise the pre-actions. Nothing is loaded for a dialog that already
// has a callback table.
void kvui::menus::MB__load_formwright_library(const MB_button_attributes_s &attributes) {
  const button_obj_s *object = object_of(&attributes);
  if (object == nullptr)
    return;
  const bool from_post = (attributes.flags & MB_FLAG_FORMWRIGHT_TOP) != 0 ||
                         object->data.pre_actions.empty();
  const std::vector<int> &list = from_post ? object->data.post_actions : object->data.pre_actions;
  const action_s *action = list.empty() ? nullptr : MB__ask_action_by_index(list.front());
  if (action == nullptr ||
      (action->kind != MB_KIND_FORMWRIGHT && action->kind != MB_KIND_FORMWRIGHT_TOP))
    return;
  const auto *dialog = static_cast<const formwright_s *>(action->client_data);
  if (!dialog->callbacks.empty())
    return;
  // The dialog's library is named after its file and found where action
  // libraries are: beside the dialog file, else in the searched directories.
  const std::filesystem::path file(dialog->file);
  // For "/d/forms/Edit.dlg" the library is "Edit.so", tried as "/d/forms/Edit.so" and then in the
  // search directories.
  const std::string library = file.stem().string() + ".so";
  std::string path;
  // Only an absolute dialog path is tried beside its file; a relative one goes straight to the
  // search directories.
  if (file.has_parent_path() && file.is_absolute()) {
    std::error_code error;
    if (std::filesystem::is_regular_file(file.parent_path() / library, error))
      path = (file.parent_path() / library).string();
  }
  if (path.empty())
    path = find_file_in_search_dirs(library);
  if (!path.empty())
    run_library_entry(attributes.button_id, path, "qjsta");
}

void kvui::menus::show_error_box(const char *title, const std::vector<std::string> &lines) {
  // The pointers refer into lines, which outlives the dialog call.
  std::vector<const char *> texts;
  for (const std::string &line : lines)
    texts.push_back(line.c_str());
  MT_message_attr_s attr;
  MT_init_message_attr(&attr);
  MT_create_message_dialog(title, texts.data(), static_cast<int>(texts.size()), false, ERROR_MB,
                           nullptr, &attr);
}

const char *MB_ask_callback_status_name(MB_cb_status_t status) {
  switch (status) {
  case MB_CB_CONTINUE:
    return "Continue";
  case MB_CB_CANCEL:
    return "Cancel";
  case MB_CB_OVERRIDE_STANDARD:
    return "Override standard callback";
  case MB_CB_WARNING:
    return "Warning";
  case MB_CB_ERROR:
    return "Error";
  default:
    return "Unknown status code";
  }
}

// Whether the activation ran is not reported.
void MB_launch_callback(MB_button_instance_s *instance, bool keep_toggle, bool record) {
  launch(instance, keep_toggle, record);
}

// Launches, with recording, the first instance for the current application found while walking the
// menubars; false when none has one or the launch is refused.
bool MB_launch_callback_by_id(int id) {
  int cursor = 0;
  MB_menubar_data_s *menubar = nullptr;
  while (MB_ask_next_menubar(2, &cursor, &menubar))
    if (MB_button_instance_s *instance =
            MB__find_button_instance(menubar, id, current_application(), true))
      return launch(instance, false, true);
  return false;
}

// Any activation already pending is dropped; the callback is allowed to dispatch during macro
// events, and the loop is woken so it runs soon.
void MB_main_activate_button_from_event_loop(int id) {
  EVT_remove_if_event_cb(activate_deferred);
  deferred.id = id;
  EVT_attribute_t attr;
  EVT_init_attributes(activate_deferred, nullptr, EVT_WITHIN_WHILE_LOOP, &attr);
  attr.dispatch_in_macro_event = 1;
  EVT_add_event_cb(&attr);
  EVT_wake_event_loop();
}

// Runs only the post-actions of the current application's instance: no pre-actions, no standard
// callback and no sensitivity check. True only when every action continued.
bool MB_run_post_actions(MB_menubar_data_s *menubar, const char *name) {
  int id = 0;
  if (menubar == nullptr || name == nullptr || !MB_is_defined_button(name, &id))
    return false;
  const MB_button_instance_s *instance =
      MB__find_button_instance(menubar, id, current_application(), true);
  const button_obj_s *object = instance != nullptr ? MB__ask_instance_button_obj(instance) : nullptr;
  if (object == nullptr)
    return false;
  return MB__run_actions(instance, object->data.post_actions) == MB_CB_CONTINUE;
}

// Uses the button's first instance whatever the current application, and never records it into a
// macro.
bool MB_activate_button(MB_menubar_data_s *menubar, int id) {
  bool sensitive = false;
  if (!MB_is_button_available(menubar, id) ||
      MB_ask_sensitivity(menubar, id, &sensitive) != MB_RESULT_OK || !sensitive)
    return false;
  const button_obj_s *object = MB__get_button_obj_in(menubar, id);
  if (object == nullptr || object->instances.empty())
    return false;
  return launch(object->instances.front(), false, false);
}

namespace {

// Runs one action's callback for the current application's instance of the
// button, as an activation would.
MB_cb_status_t run_for_button(int id, action_s &action) {
  // A null menubar here makes the search cover any menubar.
  MB_button_instance_s *instance = MB__find_button_instance(nullptr, id, current_application(), true);
  if (instance == nullptr)
    return MB_CB_WARNING;
  MB__activated_button_s description = MB__describe_activated_button(instance);
  MB_callback_info_t info{toggle_on(*instance->attributes) ? 1 : 0, &description};
  // The action itself is passed as client data, as register_file_action sets for registered file
  // actions.
  return action.callback(id, &action, &info);
}

} // namespace

// The action lives only for this call and is never added to the registry.
MB_cb_status_t MB_run_as_special_action(int id) {
  action_s special;
  special.kind = MB_KIND_USER_TOOL;
  special.callback = MB__run_special_action;
  special.special_button = id;
  return run_for_button(id, special);
}

// A null path runs with an empty text.
MB_cb_status_t MB_run_user_tool(int id, const char *path) {
  action_s tool;
  tool.kind = MB_KIND_USER_TOOL;
  tool.callback = MB__run_user_tool_action;
  tool.text = path != nullptr ? path : "";
  return run_for_button(id, tool);
}

bool MB_is_menu_item_sensitive(const char *name) {
  const MB_button_instance_s *instance = MB__find_base_button_by_name(name);
  return instance != nullptr && shown_and_sensitive(instance);
}

// state is left untouched when no such button exists.
bool MB_ask_toggle_state_by_name(const char *name, bool *state) {
  const MB_button_instance_s *instance = MB__find_base_button_by_name(name);
  if (instance == nullptr)
    return false;
  if (state != nullptr)
    *state = toggle_on(*instance->attributes);
  return true;
}

// Shows an error box naming the item when it is missing or not available; otherwise it launches by
// id and returns true whether or not the launch ran.
bool MB_do_usrt_callback(const char *name) {
  MB_button_instance_s *instance = MB__find_base_button_by_name(name);
  const std::string shown_name = name != nullptr ? name : "";
  if (instance == nullptr) {
    show_error_box("Error", {shown_name, "The menu item does not exist."});
    return false;
  }
  if (!shown_and_sensitive(instance)) {
    show_error_box("Error", {shown_name, "The menu item is not available."});
    return false;
  }
  MB_launch_callback_by_id(instance->attributes->button_id);
  return true;
}

bool MB_add_pre_action_callback(MB_activation_watch_fn_t function, void *data) {
  return add_watch(PRE_ACTION_REASON, function, data);
}

bool MB_add_pre_rewind_callback(MB_activation_watch_fn_t function, void *data) {
  return add_watch(PRE_REWIND_REASON, function, data);
}
