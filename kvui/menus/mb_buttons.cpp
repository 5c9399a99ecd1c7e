// Sensitivity, toggle state, availability and visibility of buttons. A
// button with attributes keeps its sensitivity in two bits (the system's
// and the user's); an id that no menu defines keeps what dialogs configure
// in a per-id record until a menu defines it.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "kvui/base/release.h"
#include "kvui/menus/mb_earlier_hooks.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/menubar_lifetime.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/menus/configuration/menubar_edits_internal.h"
#include "kvui/toolkit/window_layout/layui_internal.h"
#include <kvui/amx.h>
#include <kvui/evt.h>
#include <kvui/layui.h>
#include <kvui/sm_ui.h>
#include "kvui/customize/actions/amx_actions_internal.h"

using namespace kvui::menus;

namespace {

struct configured_s {
  bool shown = false;
  bool available = false;
  bool sensitive = true;
};

enum request_t { REQUEST_SHOW = 1, REQUEST_HIDE = 2 };

// A request for one instance, or for the button as a whole (no instance)
// when none of its instances takes it here: the button's own shown flag
// follows the requests in their order, when the queue is applied.
struct request_s {
  MB_button_instance_s *instance;
  request_t request;
  int id;
  MB_menubar_data_s *menubar; // whose button it is
};

// A button whose availability changed while updates were suspended.
struct due_s {
  MB_menubar_data_s *menubar;
  int id;
  bool operator==(const due_s &) const = default;
};

struct state_s {
  std::unordered_map<int, configured_s> configured; // ids dialogs configure
  MB_menubar_data_s *main = nullptr;
  MB_menubar_data_s legacy;                          // before a main menubar is read
  std::vector<request_s> queue;
  EVT_registered_update_ui_s *flush_registration = nullptr;
  int save_as_and_close = -1; // its id once looked up, 0 when no menu defines it
  // While availability updates are suspended, the buttons whose
  // availability changed (shown when they resume), in order.
  bool availability_suspended = false;
  std::vector<due_s> availability_due;
};
state_s s;

void reset() {
  if (s.flush_registration != nullptr)
    EVT_remove_update_ui(s.flush_registration);
  s.configured.clear();
  s.main = nullptr;
  s.queue.clear();
  s.flush_registration = nullptr;
  s.save_as_and_close = -1;
  s.availability_suspended = false;
  s.availability_due.clear();
}

const kvui::session_registration reg{"main menubar buttons", reset, kvui::reset_phase::early};

// Hides and shows waiting for a menubar that is freed go with it.
void forget_requests(const MB_menubar_data_s *menubar) {
  std::erase_if(s.queue, [menubar](const request_s &entry) {
    return (entry.instance != nullptr && entry.instance->menubar == menubar) ||
           (kvui::earlier_release && entry.menubar == menubar);
  });
  if constexpr (kvui::earlier_release)
    std::erase_if(s.availability_due, [menubar](const due_s &entry) { return entry.menubar == menubar; });
}
const kvui::menus::menubar_freed_listener freed_listener{forget_requests};

bool accepted(int id) { return id >= MB_FIRST_BUTTON_ID && id <= MB_LAST_BUTTON_ID; }

void set_configured(const int *ids, int count, bool on) {
  if (ids == nullptr)
    return;
  for (int i = 0; i < count; ++i) {
    if (!accepted(ids[i]))
      continue;
    configured_s &button = s.configured[ids[i]];
    button.shown = on;
    button.available = on;
    if (button_obj_s *object = MB__get_button_obj(ids[i]); object && !object->instances.empty())
      object->availability = on ? 1 : 2;
  }
}

bool in_suppressed_menu(const MB_button_instance_s *instance) {
  for (const MB_button_instance_s *menu = instance->parent; menu != nullptr; menu = menu->parent)
    if (menu->suppressed)
      return true;
  return false;
}

// A button defined by a menu (it has instances); null for other ids.
button_obj_s *defined(MB_menubar_data_s *menubar, int id) {
  button_obj_s *object = MB__get_button_obj_in(menubar, id);
  return object != nullptr && object->has_attributes && !object->instances.empty() ? object : nullptr;
}

// A button with attributes, on a menu or off every menu: a toggle's state is
// the button's, and a toolbar may show the button before the menus that
// hold it are read.
button_obj_s *registered(MB_menubar_data_s *menubar, int id) {
  button_obj_s *object = MB__get_button_obj_in(menubar, id);
  return object != nullptr && object->has_attributes ? object : nullptr;
}

void apply_request(const request_s &entry) {
  if (button_obj_s *object = MB__get_button_obj_in(entry.menubar, entry.id);
      object != nullptr && object->has_attributes)
    object->shown = entry.request == REQUEST_SHOW;
  MB_button_instance_s *instance = entry.instance;
  if (instance == nullptr)
    return;
  const int application = current_application();
  if (is_task_like(application) && instance->application != application) {
    instance->suppressed = entry.request == REQUEST_HIDE;
  } else {
    // An instance whose item a withdrawn configuration dropped gets one.
    if (entry.request == REQUEST_SHOW)
      MB__create_item_if_missing(instance);
    instance->suppressed = entry.request == REQUEST_HIDE;
    instance->shown = entry.request == REQUEST_SHOW || instance->shown;
  }
  update_native_visibility(instance);
}

void flush_cb(void *) { MB__flush_visibility(); }

void MB__queue_visibility(MB_menubar_data_s *menubar, button_obj_s &object, request_t request) {
  const int application = current_application();
  bool queued = false;
  for (MB_button_instance_s *instance : object.instances) {
    if (is_task_like(application) && instance->application != application) {
      instance->suppressed = request == REQUEST_HIDE;
      continue;
    }
    if (instance->application != APPLICATION_ALL && instance->application != application)
      continue;
    // A repeat of the last request for the same instance adds nothing; a
    // different request (a show after a hide) must not be lost.
    if (!s.queue.empty() && s.queue.back().instance == instance && s.queue.back().request == request)
      continue;
    s.queue.push_back({instance, request, object.id, menubar});
    queued = true;
  }
  if (!queued) {
    if (!s.queue.empty() && s.queue.back().id == object.id && s.queue.back().request == request)
      return;
    s.queue.push_back({nullptr, request, object.id, menubar});
  }
  if (EVT_is_update_ui_enabled() && EVT_loop_ask_current_context() != EVT_EVENT_MESSAGE_BOX) {
    MB__flush_visibility();
    return;
  }
  if (s.flush_registration == nullptr) {
    EVT_update_ui_attribute_t attr;
    EVT_init_update_ui_attributes(flush_cb, nullptr, true, &attr);
    s.flush_registration = EVT_add_update_ui_cb(&attr);
  }
}

int save_as_and_close_id() {
  if (s.save_as_and_close < 0) {
    const button_obj_s *object = MB__find_button_obj_by_name("KV_FILE_SAVEAS_AND_CLOSE");
    s.save_as_and_close = object != nullptr ? object->id : 0;
  }
  return s.save_as_and_close;
}

// The main window keeps its own idea of whether save-as-and-close can be
// offered, so it hears of every change to that button's bits.
void tell_main_window(MB_menubar_data_s *menubar, int id, bool on) {
  if (id != save_as_and_close_id())
    return;
  if (on && !MB_is_button_hidden(menubar, id))
    LAYUI__save_as_and_close_flag(1, true);
  else
    LAYUI__save_as_and_close_hidden(1);
}

MB_result_t MB__set_sensitivity_bit(MB_menubar_data_s *menubar, int id, bool on, unsigned bit) {
  button_obj_s *object = defined(menubar, id);
  if (object == nullptr)
    return MB_ERROR_INVALID_BUTTON_ID;
  if (on)
    object->attributes.flags |= bit;
  else
    object->attributes.flags &= ~bit;
  tell_main_window(menubar, id, on);
  MB__set_action_sensitivity(*object);
  popup_sensitivity_changed();
  return MB_RESULT_OK;
}

} // namespace

MB_menubar_data_s *MB_ask_main_menubar() { return s.main != nullptr ? s.main : &s.legacy; }

void MB_set_main_menubar(MB_menubar_data_s *menubar) { s.main = menubar; }

const char *MB_ask_main_menubar_title() { return MB_ask_main_menubar()->title.c_str(); }

void MB_configure_buttons(int application, const int *ids, int count, MB_menubar_edit_s *edit) {
  if (edit == nullptr)
    set_configured(ids, count, true);
  // The current release configures a menu file's edits whole, never by
  // button; the earlier release applies the given buttons' edits.
  else if constexpr (kvui::earlier_release)
    kvui::menus::earlier_hooks.configure_edit_buttons(application, ids, count, edit);
}

void MB_unconfigure_buttons(int application, const int *ids, int count, MB_menubar_edit_s *edit) {
  if (edit != nullptr)
    unconfigure_edit_buttons(application, ids, count, edit);
  else
    set_configured(ids, count, false);
}

bool MB_is_button_available(MB_menubar_data_s *menubar, int id) {
  if (menubar == nullptr)
    return false;
  if (const button_obj_s *object = MB__get_button_obj_in(menubar, id); object && object->availability != 0)
    return object->availability == 1;
  const auto found = s.configured.find(id);
  return found != s.configured.end() && found->second.available;
}

bool kvui::menus::is_button_hidden(MB_menubar_data_s *menubar, const button_obj_s *object, int id) {
  if (menubar == nullptr)
    return true;
  if (object != nullptr && object->has_attributes && !object->instances.empty()) {
    // Only the current application's instances count, and only under menus
    // its configuration has not suppressed. Hides and shows count once the
    // queue has brought them to the instances.
    const int application = current_application();
    for (const MB_button_instance_s *instance : object->instances)
      if (instance_belongs(instance, application) && MB_ask_instance_shown(instance) &&
          !in_suppressed_menu(instance))
        return false;
    return true;
  }
  const auto found = s.configured.find(id);
  return found == s.configured.end() || !found->second.shown || MB__ask_button_hidden(menubar, id);
}

bool MB_is_button_hidden(MB_menubar_data_s *menubar, int id) {
  return menubar == nullptr || is_button_hidden(menubar, defined(menubar, id), id);
}

MB_result_t MB_set_sensitivity(MB_menubar_data_s *menubar, int id, bool on) {
  if (menubar == nullptr || (!accepted(id) && defined(menubar, id) == nullptr))
    return MB_ERROR_INVALID_BUTTON_ID;
  if (defined(menubar, id) != nullptr)
    return MB__set_sensitivity_bit(menubar, id, on, MB_FLAG_SYSTEM_SENSITIVE);
  s.configured[id].sensitive = on;
  return MB_RESULT_OK;
}

MB_result_t MB_set_user_sensitivity(MB_menubar_data_s *menubar, int id, bool on) {
  if (menubar == nullptr)
    return MB_ERROR_INVALID_BUTTON_ID;
  return MB__set_sensitivity_bit(menubar, id, on, MB_FLAG_USER_SENSITIVE);
}

MB_result_t MB_ask_sensitivity(MB_menubar_data_s *menubar, int id, bool *sensitive) {
  if (menubar == nullptr || (!accepted(id) && defined(menubar, id) == nullptr))
    return MB_ERROR_INVALID_BUTTON_ID;
  if (sensitive == nullptr)
    return MB_RESULT_OK;
  if (const button_obj_s *object = defined(menubar, id)) {
    *sensitive = (object->attributes.flags & MB_FLAG_SENSITIVE) == MB_FLAG_SENSITIVE;
    return MB_RESULT_OK;
  }
  const auto found = s.configured.find(id);
  *sensitive = found == s.configured.end() || found->second.sensitive;
  return MB_RESULT_OK;
}

bool MB_main_set_sensitivity(int id, bool on) {
  MB_set_sensitivity(MB_ask_main_menubar(), id, on);
  return true;
}

bool MB_main_set_user_sensitivity(int id, bool on) {
  MB_set_user_sensitivity(MB_ask_main_menubar(), id, on);
  return true;
}

bool MB_main_set_availability(int id, bool available) {
  MB_set_availability(MB_ask_main_menubar(), id, available);
  return true;
}

// The main menubar's toggles are its buttons' toggle states.
MB_result_t MB_main_set_toggle_state(int id, bool on) {
  return MB_set_toggle_state(MB_ask_main_menubar(), id, on);
}

MB_result_t MB_main_ask_toggle_state(int id, bool *on) {
  return MB_ask_toggle_state(MB_ask_main_menubar(), id, on);
}

void MB_main_set_label(int id, const char *label) {
  MB_set_label(MB_ask_main_menubar(), id, label, false);
}

void MB_main_ask_quit_button_info(const char **name, const char **menubar_name) {
  if (const char *exit_name = MB_ask_button_name(MB_EXIT_BUTTON); name != nullptr && exit_name != nullptr)
    *name = exit_name;
  if (menubar_name != nullptr)
    *menubar_name = MB_MAIN_MENUBAR_WINDOW_NAME;
}

MB_result_t MB_ask_toggle_state(MB_menubar_data_s *menubar, int id, bool *state) {
  const button_obj_s *object = menubar != nullptr ? registered(menubar, id) : nullptr;
  if (object == nullptr)
    return MB_ERROR_INVALID_BUTTON_ID;
  if (object->attributes.type == MB_TYPE_TOGGLE && state != nullptr)
    *state = (object->attributes.flags & MB_FLAG_TOGGLE_ON) != 0;
  return MB_RESULT_OK;
}

MB_result_t MB_set_toggle_state(MB_menubar_data_s *menubar, int id, bool state) {
  button_obj_s *object = menubar != nullptr ? registered(menubar, id) : nullptr;
  if (object == nullptr)
    return MB_ERROR_INVALID_BUTTON_ID;
  if (object->attributes.type != MB_TYPE_TOGGLE)
    return MB_RESULT_OK;
  if (state)
    object->attributes.flags |= MB_FLAG_TOGGLE_ON;
  else
    object->attributes.flags &= ~MB_FLAG_TOGGLE_ON;
  MB__set_action_toggle(*object);
  return MB_RESULT_OK;
}

void MB_set_availability(MB_menubar_data_s *menubar, int id, bool available) {
  button_obj_s *object = menubar != nullptr ? MB__get_button_obj_in(menubar, id) : nullptr;
  if (object == nullptr || !object->has_attributes)
    return;
  object->availability = available ? 1 : 2;
  if (s.availability_suspended) {
    const due_s due{kvui::earlier_release ? menubar : nullptr, id};
    if (std::find(s.availability_due.begin(), s.availability_due.end(), due) == s.availability_due.end())
      s.availability_due.push_back(due);
    return;
  }
  // The state manager follows its own menubar's buttons; another family's
  // (the earlier release's) take the availability directly.
  if (MB_ask_state_manager() != nullptr &&
      (!kvui::earlier_release || object_in_family(MB__ask_state_manager_menubar(), *object))) {
    smUInotifyAvailable(menubar, id, available);
    return;
  }
  if (!object->instances.empty())
    MB__set_sensitivity_bit(menubar, id, available, MB_FLAG_SYSTEM_SENSITIVE);
}

void kvui::menus::MB__suspend_availability(bool suspend) {
  s.availability_suspended = suspend;
  if (suspend)
    return;
  std::vector<due_s> due;
  due.swap(s.availability_due);
  for (const due_s &entry : due) {
    MB_menubar_data_s *menubar = kvui::earlier_release ? entry.menubar : MB_ask_main_menubar();
    if (const button_obj_s *object = MB__get_button_obj_in(menubar, entry.id);
        object != nullptr && object->availability != 0)
      MB_set_availability(menubar, entry.id, object->availability == 1);
  }
}

void MB_show_button(MB_menubar_data_s *menubar, int id) {
  button_obj_s *object = menubar != nullptr ? MB__get_button_obj_in(menubar, id) : nullptr;
  if (object == nullptr || !object->has_attributes)
    return;
  MB__queue_visibility(menubar, *object, REQUEST_SHOW);
}

void MB_hide_button(MB_menubar_data_s *menubar, int id) {
  button_obj_s *object = menubar != nullptr ? MB__get_button_obj_in(menubar, id) : nullptr;
  if (object == nullptr || !object->has_attributes)
    return;
  MB__queue_visibility(menubar, *object, REQUEST_HIDE);
}

void MB_show_and_set_available(MB_menubar_data_s *menubar, int id) {
  if (MB_ask_button_attributes(menubar, id) == nullptr)
    return;
  MB_show_button(menubar, id);
  MB_configure_buttons(0, &id, 1, nullptr);
  MB_set_button_availability(menubar, id, true, false);
}

void MB_hide_and_set_unavailable(MB_menubar_data_s *menubar, int id) {
  if (MB_ask_button_attributes(menubar, id) == nullptr)
    return;
  MB_hide_button(menubar, id);
  MB_unconfigure_buttons(0, &id, 1, nullptr);
  MB_set_button_availability(menubar, id, false, false);
}

void MB_set_button_availability(MB_menubar_data_s *menubar, int id, bool available, bool) {
  button_obj_s *object = menubar != nullptr ? MB__get_button_obj_in(menubar, id) : nullptr;
  if (object == nullptr || !object->has_attributes)
    return;
  object->action_available = available;
  // Through the availability, so that the state manager decides the
  // sensitivity again: states entered or left while the button was
  // unavailable were not applied to it.
  MB_set_availability(menubar, id, available);
  if (object->action != nullptr)
    AMX__set_action_available(object->action, available, false);
}

void MB_flush_hides_and_shows() { MB__flush_visibility(); }

void kvui::menus::MB__flush_visibility() {
  if (s.flush_registration != nullptr) {
    EVT_remove_update_ui(s.flush_registration);
    s.flush_registration = nullptr;
  }
  std::vector<request_s> queue;
  queue.swap(s.queue);
  for (const request_s &entry : queue)
    apply_request(entry);
}
