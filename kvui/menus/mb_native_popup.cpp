// The view pop-up as the user calls it up over the graphics window: its
// entries brought up to date (what cannot run now is left out, not
// greyed), the entry chosen run once the pop-up is down; its buttons by
// radial position; and the few services over the native menus that other
// bars and the windowing layer ask for.
#include <cstring>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/configuration/menubar_edits_internal.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/amx.h>
#include "kvui/customize/actions/amx_actions_internal.h"

using namespace kvui::menus;

namespace {

// Arguments the pop-up is shown with: no offset, a menu, the flags that
// make the windowing layer return the chosen command.
constexpr int POPUP_OFFSET = 0;
constexpr int POPUP_AS_MENU = 1;
constexpr int POPUP_RETURN_CHOICE = 0x4;
constexpr const char *ORPHANS = "Orphans";

struct state_s {
  bool showing = false;
  MB_menubar_data_s *menubar = nullptr; // the menubar being shown
  MB_button_instance_s *chosen = nullptr;
};
state_s s;

const kvui::session_registration reg{"view pop-up", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

bool is_type(const MB_button_instance_s *instance, char type) {
  return instance->attributes != nullptr && instance->attributes->type == type;
}

bool is_sensitive(const MB_button_attributes_s &attributes) {
  return (attributes.flags & MB_FLAG_SENSITIVE) == MB_FLAG_SENSITIVE;
}

// Whether the pop-up list shows an item whose command is on the screen.
bool list_shows_something(const AMX__action_list_s *list) {
  for (const AMX__action_item_s *item : list->items)
    if (item->visible && item->action != nullptr && item->action->widget != nullptr)
      return true;
  return false;
}

void MB__update_popup_items(MB_button_instance_s *first, int current) {
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    button_obj_s *object = MB__ask_instance_button_obj(instance);
    if (object == nullptr || instance->native_item == nullptr || is_type(instance, MB_TYPE_SEPARATOR))
      continue;
    MB_button_attributes_s &a = object->attributes;
    bool empty_cascade = false;
    if (is_type(instance, MB_TYPE_CASCADE) && instance->native_list != nullptr) {
      MB__update_popup_items(instance->first_child, current);
      empty_cascade = !list_shows_something(instance->native_list);
    }
    if (object->availability == 2)
      a.flags &= ~MB_FLAG_SYSTEM_SENSITIVE;
    const bool excluded = object->availability == 2 || a.hidden || a.invisible ||
                          instance->suppressed || !instance_belongs(instance, current) ||
                          !object->shown;
    const bool shown = is_sensitive(a) && !empty_cascade && !excluded;
    AMX__action_item_s *item = instance->native_item;
    if (!shown || (item->changed & AMX_ITEM_CHANGED_VISIBILITY) == 0)
      AMX__set_item_visibility(item, shown);
    if (is_sensitive(a))
      a.flags |= MB_FLAG_SYSTEM_SENSITIVE;
    MB__set_action_sensitivity(*object);
  }
}

// The view pop-up's instance whose item runs the action.
MB_button_instance_s *instance_of_action(MB_button_instance_s *first, const AMX__action_s *action) {
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    if (instance->native_item != nullptr && instance->native_item->action == action &&
        !is_type(instance, MB_TYPE_CASCADE))
      return instance;
    if (MB_button_instance_s *found = instance_of_action(instance->first_child, action))
      return found;
  }
  return nullptr;
}

void run_chosen(MB_button_instance_s *instance) {
  if (instance == nullptr || instance->attributes == nullptr)
    return;
  try {
    MB_launch_callback_by_id(instance->attributes->button_id);
  } catch (const ERROR_exception_s &error) {
    if (error.kind() != ERROR_KIND_ERROR)
      throw;
    ERROR_note("%s (caught in the view pop-up)", error.what());
  }
}

void visit_radial(MB_button_instance_s *first, int *ids, int count) {
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    const MB_button_attributes_s *a = instance->attributes;
    if (a != nullptr && a->radial_position >= 0) {
      if (a->radial_position >= count) {
        ERROR_note("Invalid radial popup position %d which exceeds %d\n", a->radial_position,
                   count);
      } else if (a->type == MB_TYPE_BUTTON && !a->hidden && is_sensitive(*a) &&
                 !MB_is_button_hidden(a->menubar, a->button_id)) {
        ids[a->radial_position] = a->button_id;
      }
    }
    visit_radial(instance->first_child, ids, count);
  }
}

// The Orphans menu of the main menubar holds a button: any entry that is
// neither a separator nor a menu of orphans.
bool holds_a_button(const MB_button_instance_s *first) {
  for (const MB_button_instance_s *entry = first; entry != nullptr; entry = entry->next) {
    if (is_type(entry, MB_TYPE_SEPARATOR))
      continue;
    if (is_type(entry, MB_TYPE_CASCADE) && entry->label.find(ORPHANS) != std::string::npos) {
      if (holds_a_button(entry->first_child))
        return true;
      continue;
    }
    return true;
  }
  return false;
}

} // namespace

// The windowing layer asks the view pop-up's gateway only once the items
// are up to date, and the gateway changes what may run there: each change
// brings the items up to date again, so that the pop-up shows what this
// gateway left to run, not what the last one did.
void kvui::menus::popup_sensitivity_changed() {
  if (s.showing && s.menubar != nullptr)
    MB__update_popup_items(s.menubar->first, current_application());
}

bool kvui::menus::popup_choice_pending(MB_button_instance_s *instance, bool in_menu) {
  if (!s.showing)
    return false;
  s.chosen = instance;
  if (in_menu)
    record_command_use(instance);
  return true;
}

int MB_show_popup(void *window, int x, int y, MB_menubar_data_s *menubar) {
  if (menubar == nullptr)
    return MB_POPUP_NO_MENU;
  if (window == nullptr)
    return MB_POPUP_NO_WINDOW;
  if (AMX__ask_customize_mode())
    return MB_POPUP_CUSTOMIZING;
  AMX__action_list_s *list = AMX__find_action_list(VIEW_POPUP_LIST_NAME, AMX_LIST_POPUPMENU);
  if (list == nullptr)
    return MB_POPUP_NO_MENU;
  s.chosen = nullptr;
  s.showing = true;
  s.menubar = menubar;
  AMX__action_s *action = nullptr;
  try {
    MB__update_popup_items(menubar->first, current_application());
    action = AMX__popup_action_list(list, window, x, y, POPUP_OFFSET, POPUP_OFFSET, POPUP_AS_MENU,
                                    POPUP_RETURN_CHOICE);
  } catch (...) {
    s.showing = false;
    s.menubar = nullptr;
    throw;
  }
  s.showing = false;
  s.menubar = nullptr;
  // A windowing layer that only answers the command chosen, without
  // calling it back, has its choice found here.
  if (s.chosen == nullptr && action != nullptr)
    s.chosen = instance_of_action(menubar->first, action);
  MB_button_instance_s *chosen = s.chosen;
  s.chosen = nullptr;
  run_chosen(chosen);
  return 0;
}

void MB_ask_view_radial_buttons(MB_menubar_data_s *menubar, int **ids, int count) {
  if (ids == nullptr)
    return;
  *ids = nullptr;
  if (menubar == nullptr || menubar->id != MB_VIEW_POPUP || count <= 0)
    return;
  int *positions = static_cast<int *>(SM_alloc_persistent(sizeof(int) * static_cast<std::size_t>(count)));
  for (int i = 0; i < count; ++i)
    positions[i] = -1;
  visit_radial(menubar->first, positions, count);
  *ids = positions;
}

AMX__action_s *MB_set_dropdown_button(const char *dropdown_name, int id) {
  if (dropdown_name == nullptr)
    return nullptr;
  AMX__action_s *dropdown = AMX__find_action(dropdown_name, AMX_ACTION_SUBSTDROPDOWN);
  const button_obj_s *object = MB__get_button_obj(id);
  if (dropdown == nullptr || object == nullptr || object->action == nullptr)
    return nullptr;
  return AMX__set_dropdown_current_action(dropdown, object->action, nullptr);
}

void MB_regenerate_main_menus() {
  MB_menubar_data_s *main = MB_ask_main_menubar();
  if (main == nullptr)
    return;
  AMX__hold_layout(true);
  MB_button_instance_s *orphans = main->orphans;
  if (orphans != nullptr) {
    if (holds_a_button(orphans->first_child))
      MB__show_button_instances(&orphans, 1);
    else
      MB__hide_button_instances(&orphans, 1);
  }
  MB_flush_hides_and_shows();
}
