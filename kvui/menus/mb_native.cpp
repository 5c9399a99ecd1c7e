// The native menus of a menubar: one command-model action per button id,
// one item per instance, and a pop-up list for each cascade's sub-menu.
// Choosing an item runs the button.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "kvui/base/session_state.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/amx.h>

using namespace kvui::menus;

namespace {

struct state_s {
  // The lists made for each menubar, the menubar's own list first.
  std::unordered_map<const MB_menubar_data_s *, std::vector<AMX__action_list_s *>> lists;
};
state_s s;

const kvui::session_registration reg{"menubar native menus", [] { s = state_s{}; }};

// A choice made in a menu unfolds the entry and counts as a use.
void note_menu_choice(int id, const AMX_button_action_cb_s *call_data) {
  if (call_data == nullptr || call_data->path_count <= 0 || call_data->path[0] == nullptr)
    return;
  if (const button_obj_s *object = object_by_id(id))
    for (MB_button_instance_s *instance : object->instances)
      if (instance->native_item == call_data->path[0])
        unfold_chosen(instance);
  mru_record_button_id(id);
}

void activate_cb(AMX__action_s *, AMX_button_action_cb_s *call_data, void *client_data) {
  const int id = static_cast<int>(reinterpret_cast<std::intptr_t>(client_data));
  note_menu_choice(id, call_data);
  // The windowing layer has flipped its toggle; the button flips its own.
  if (MB_launch_callback_by_id(id))
    return;
  // A top level that a task environment brought is on the screen while the
  // application it runs in stays current: the entry the user chose runs.
  if (const button_obj_s *object = object_by_id(id))
    for (MB_button_instance_s *instance : object->instances)
      if (instance->native_item != nullptr) {
        MB_launch_callback(instance, false, true);
        return;
      }
}

bool visible(const MB_button_instance_s *instance) {
  const MB_button_attributes_s *a = instance->attributes;
  if (!instance->shown || instance->suppressed || a == nullptr || a->hidden || a->invisible)
    return false;
  if (const button_obj_s *object = object_of(a); object != nullptr && !object->shown)
    return false;
  return a->type != MB_TYPE_CASCADE || !is_empty_menu(instance);
}

AMX__action_s *action_for(button_obj_s &object, const MB_button_instance_s *instance) {
  if (object.action != nullptr)
    return object.action;
  const char *name = object.data.name.c_str();
  switch (object.attributes.type) {
  case MB_TYPE_CASCADE:
    object.action = AMX__create_cascade_action(name);
    break;
  case MB_TYPE_TOGGLE:
    object.action = AMX__create_toggle_action(name);
    break;
  default:
    object.action = AMX__create_button_action(name);
    break;
  }
  if (object.action == nullptr)
    return nullptr;
  AMX__set_action_title(object.action, instance->label.empty() ? name : instance->label.c_str());
  if (object.attributes.type != MB_TYPE_CASCADE)
    AMX__add_action_callback(object.action, 0, activate_cb,
                             reinterpret_cast<void *>(static_cast<std::intptr_t>(object.id)));
  update_native_sensitivity(object);
  update_native_toggle(object);
  return object.action;
}

void build_chain(MB_menubar_data_s *menubar, AMX__action_list_s *list, MB_button_instance_s *first);

// Gives an instance its item at the end of the list (a cascade its
// sub-menu with all its entries).
void add_item(MB_menubar_data_s *menubar, AMX__action_list_s *list, MB_button_instance_s *instance) {
  button_obj_s *object = object_of(instance->attributes);
  if (object == nullptr)
    return;
  if (instance->attributes->type == MB_TYPE_SEPARATOR) {
    instance->native_item = AMX__add_separator_item(list, -1);
  } else {
    AMX__action_s *action = action_for(*object, instance);
    instance->native_item = AMX__add_action_item(object->data.name.c_str(), list, action, -1);
    if (!instance->mnemonic_label.empty())
      AMX__set_item_title(instance->native_item, instance->mnemonic_label.c_str());
    else if (!instance->label.empty())
      AMX__set_item_title(instance->native_item, instance->label.c_str());
    hand_accelerator_text(instance);
    apply_fold_state(instance);
    if (instance->attributes->type == MB_TYPE_CASCADE) {
      instance->native_list = AMX__create_popup_menu(object->data.name.c_str());
      s.lists[menubar].push_back(instance->native_list);
      AMX__set_cascade_list(action, instance->native_list);
      build_chain(menubar, instance->native_list, instance->first_child);
    }
  }
  if (instance->native_item != nullptr)
    AMX__set_item_visibility(instance->native_item, visible(instance));
}

void build_chain(MB_menubar_data_s *menubar, AMX__action_list_s *list, MB_button_instance_s *first) {
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next)
    add_item(menubar, list, instance);
}

void forget_items(MB_button_instance_s *first) {
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    instance->native_item = nullptr;
    instance->native_list = nullptr;
    forget_items(instance->first_child);
  }
}

// Takes an instance's item (a cascade's sub-menu with its entries) off
// the screen for good.
void drop_item(MB_menubar_data_s *menubar, MB_button_instance_s *instance) {
  if (instance->native_list != nullptr) {
    if (button_obj_s *object = object_of(instance->attributes); object && object->action)
      AMX__set_cascade_list(object->action, nullptr);
    std::vector<AMX__action_list_s *> &lists = s.lists[menubar];
    std::erase(lists, instance->native_list);
    AMX__destroy_action_list(instance->native_list);
    forget_items(instance->first_child);
  }
  if (instance->native_item != nullptr)
    AMX__remove_action_item(instance->native_item);
  instance->native_item = nullptr;
  instance->native_list = nullptr;
}

} // namespace

void kvui::menus::manage_native_chain(MB_button_instance_s *first, bool manage) {
  MB_menubar_data_s *menubar = first != nullptr ? first->menubar : nullptr;
  if (menubar == nullptr || menubar->native_list == nullptr)
    return; // the menubar is not on the screen: it is built whole when it comes
  AMX__action_list_s *list = first->parent != nullptr ? first->parent->native_list : menubar->native_list;
  const int application = current_application();
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    if (!manage) {
      drop_item(menubar, instance);
      continue;
    }
    if (!instance_belongs(instance, application))
      continue;
    if (instance->native_item == nullptr) {
      if (list != nullptr)
        add_item(menubar, list, instance);
      continue;
    }
    AMX__set_item_visibility(instance->native_item, visible(instance));
    if (const button_obj_s *object = object_of(instance->attributes))
      update_native_sensitivity(*object);
    if (instance->first_child != nullptr)
      manage_native_chain(instance->first_child, true);
  }
}

void kvui::menus::build_native_menus(MB_menubar_data_s *menubar) {
  if (menubar == nullptr)
    return;
  release_native_menus(menubar);
  AMX__action_list_s *list = nullptr;
  if (menubar->id == MB_MAIN_MENUBAR) {
    list = AMX__create_menubar();
  } else {
    list = menubar->id == MB_VIEW_POPUP ? AMX__create_view_popup_menu(menubar->name.c_str())
                                        : AMX__create_popup_menu(menubar->name.c_str());
    s.lists[menubar].push_back(list);
  }
  if (list == nullptr)
    return;
  menubar->native_list = list;
  AMX__set_action_list_title(list, menubar->title.c_str());
  build_chain(menubar, list, menubar->first);
}

void kvui::menus::release_native_menus(MB_menubar_data_s *menubar) {
  if (menubar == nullptr || menubar->native_list == nullptr)
    return;
  // The main menubar's list lives for the session: it is emptied.
  if (menubar->id == MB_MAIN_MENUBAR)
    while (!menubar->native_list->items.empty())
      AMX__remove_action_item(menubar->native_list->items.back());
  const auto found = s.lists.find(menubar);
  if (found != s.lists.end()) {
    for (auto list = found->second.rbegin(); list != found->second.rend(); ++list)
      AMX__destroy_action_list(*list);
    s.lists.erase(found);
  }
  forget_items(menubar->first);
  menubar->native_list = nullptr;
}

void kvui::menus::update_native_visibility(MB_button_instance_s *instance) {
  if (instance->native_item != nullptr)
    AMX__set_item_visibility(instance->native_item, visible(instance));
  // A menu that became empty, or no longer is, follows its entries.
  for (MB_button_instance_s *menu = instance->parent; menu != nullptr; menu = menu->parent)
    if (menu->native_item != nullptr)
      AMX__set_item_visibility(menu->native_item, visible(menu));
}

void kvui::menus::update_native_sensitivity(const button_obj_s &object) {
  if (object.action != nullptr)
    AMX__set_action_sensitivity(object.action, (object.attributes.flags & MB_FLAG_SENSITIVE) ==
                                                   MB_FLAG_SENSITIVE);
}

void kvui::menus::update_native_toggle(const button_obj_s &object) {
  if (object.action != nullptr && object.attributes.type == MB_TYPE_TOGGLE)
    AMX__set_toggle_state(object.action, (object.attributes.flags & MB_FLAG_TOGGLE_ON) != 0 ? 1 : 0);
}

void MB_build_native_menus(MB_menubar_data_s *menubar) { build_native_menus(menubar); }
