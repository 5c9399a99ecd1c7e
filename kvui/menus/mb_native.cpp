// The native menus of a menubar: one item per instance in the native list
// of its menu, a pop-up list for each cascade's menu, and the reset
// callback through which the command model has the menus restore their
// order, titles, images and styles after it rebuilt a list.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/release.h"
#include "kvui/menus/mb_earlier_hooks.h"
#include "kvui/base/session_state.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/amx.h>
#include "kvui/customize/actions/amx_actions_internal.h"

using namespace kvui::menus;

namespace {

// The title given to the view pop-up's list in build_native_menus, in place of the menubar's own
// title.
constexpr const char *VIEW_POPUP_TITLE = "View Popup";

// Per-session state, cleared by the session registration. The two flags keep install_reset from
// setting the reset callback on the main menubar or the view pop-up list more than once.
struct state_s {
  // The lists made for each menubar, to be destroyed with its menus.
  std::unordered_map<const MB_menubar_data_s *, std::vector<AMX__action_list_s *>> lists;
  // Set from the command model's answer, so a refusal leaves it false and the next item created
  // tries again.
  bool main_reset_installed = false;
  // Cleared by release_native_menus, which destroys the view pop-up's list; a rebuilt list needs
  // the callback again.
  bool view_reset_installed = false;
};
state_s s;

const kvui::session_registration reg{"menubar native menus", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// A null attributes pointer matches no type.
bool is_type(const MB_button_instance_s *instance, char type) {
  return instance->attributes != nullptr && instance->attributes->type == type;
}

// Every bit of MB_FLAG_SENSITIVE must be set, not only some of them.
bool is_sensitive(const MB_button_attributes_s *attributes) {
  return (attributes->flags & MB_FLAG_SENSITIVE) == MB_FLAG_SENSITIVE;
}

// Left out of its menu whatever the configuration says.
bool never_shown(const MB_button_instance_s *instance) {
  const MB_button_attributes_s *a = instance->attributes;
  if (a == nullptr || a->hidden || a->invisible)
    return true;
  // A button object whose shown flag is off hides every instance of it. When there is no object,
  // the attributes alone decide.
  const button_obj_s *object = object_of(a);
  return object != nullptr && !object->shown;
}

// Used by shows_nothing for each child of a cascade. Separators count as showing nothing, and a
// child cascade counts only if its own children do, so emptiness is decided down the whole tree.
// With count_insensitive, a greyed entry counts as showing nothing too.
bool entry_shows_nothing(const MB_button_instance_s *entry, bool count_insensitive) {
  if (entry->suppressed || !entry->shown || never_shown(entry) || is_type(entry, MB_TYPE_SEPARATOR))
    return true;
  if (count_insensitive && !is_sensitive(entry->attributes))
    return true;
  return is_type(entry, MB_TYPE_CASCADE) && shows_nothing(entry, count_insensitive);
}

// What the item of an instance shows: it is shown and not suppressed,
// its button may be shown, and a cascade's menu has something to show.
bool visible(const MB_button_instance_s *instance) {
  if (!instance->shown || instance->suppressed || never_shown(instance))
    return false;
  // A cascade is visible only while at least one child shows something; insensitive children still
  // count here.
  return !is_type(instance, MB_TYPE_CASCADE) || !shows_nothing(instance, false);
}

// Instances without an item are skipped; their state is applied when MB__create_item makes one.
void set_visibility(MB_button_instance_s *instance) {
  if (instance->native_item != nullptr)
    AMX__set_item_visibility(instance->native_item, visible(instance));
}

// The order of preference is mnemonic label, then label, then the button's name. For example, an
// empty mnemonic label and the label "Open" give "Open".
std::string title_of(const MB_button_instance_s *instance, const button_obj_s &object) {
  if (!instance->mnemonic_label.empty())
    return instance->mnemonic_label;
  if (!instance->label.empty())
    return instance->label;
  return object.data.name;
}

// How many earlier siblings have an item: the instance's index in its list.
int position_of(const MB_button_instance_s *instance) {
  int position = 0;
  // Siblings without an item are not counted. For example, earlier siblings A (item), B (no item)
  // and C (item) give position 2.
  for (const MB_button_instance_s *sibling = instance->previous; sibling != nullptr;
       sibling = sibling->previous)
    if (sibling->native_item != nullptr)
      ++position;
  return position;
}

// Maps a list back to its menubar. Any list of menubar type is the main menubar, and a list named
// VIEW_POPUP_LIST_NAME is the view pop-up. Any other list gives null, which MB__reset_list_cb
// ignores unless a cascade came with it.
MB_menubar_data_s *menubar_of_list(const AMX__action_list_s *list) {
  if (list->type == AMX_LIST_MENUBAR)
    return MB_ask_menubar_by_id(MB_MAIN_MENUBAR);
  if (list->name != nullptr && std::string(list->name) == VIEW_POPUP_LIST_NAME)
    return MB_ask_menubar_by_id(MB_VIEW_POPUP);
  return nullptr;
}

// Declared ahead so that install_reset can pass it.
void MB__reset_list_cb(AMX__action_list_s *list, AMX__action_item_s *item, int, void *,
                   std::uint32_t marks, std::uint32_t *remaining, void *data);

// Called for every item created, so the flags limit installation to once per list kind. Cascade
// pop-ups get their callback in MB__create_item instead, with the cascade instance as data.
void install_reset(AMX__action_list_s *list) {
  if (list->type == AMX_LIST_MENUBAR && !s.main_reset_installed) {
    s.main_reset_installed = AMX__set_action_list_reset_callback(list, MB__reset_list_cb, nullptr);
  } else if (list->type == AMX_LIST_POPUPMENU && !s.view_reset_installed && list->name != nullptr &&
             std::string(list->name) == VIEW_POPUP_LIST_NAME) {
    s.view_reset_installed = AMX__set_action_list_reset_callback(list, MB__reset_list_cb, nullptr);
  }
}

// Declared ahead so that set_up_action can register it.
void MB__menu_item_cb(AMX__action_s *action, AMX_button_action_cb_s *call_data, void *client_data);

// Installs what all items of the button share, once per action.
void set_up_action(AMX__action_s *action, const button_obj_s &object,
                   const MB_button_instance_s *instance, const std::string &title, bool created,
                   bool *set_up) {
  const char type = object.attributes.type;
  // The title is set on a fresh action, or on one not yet set up. An action already set up and not
  // just created keeps the title from its first item.
  if (created || !*set_up) {
    if (type == MB_TYPE_CASCADE || type == MB_TYPE_BUTTON || type == MB_TYPE_APPLICATION)
      AMX__set_action_title(action, title.c_str());
  }
  // Cascades get no image or callback. For other types the image, callback and toggle state are
  // installed once per action, guarded by the object's action_set_up flag reached through set_up.
  if (type == MB_TYPE_CASCADE || (!created && *set_up))
    return;
  AMX__set_action_image(action, instance->bitmap.empty() ? nullptr : instance->bitmap.c_str());
  // The button's id, not an instance: the action outlives the menus read
  // again, and their instances.
  AMX__add_action_callback(action, 0, MB__menu_item_cb,
                           reinterpret_cast<void *>(static_cast<std::intptr_t>(object.id)));
  // The toggle state follows MB_FLAG_TOGGLE_ON: 1 when the bit is set, 0 otherwise.
  if (type == MB_TYPE_TOGGLE)
    AMX__set_toggle_state(action, (object.attributes.flags & MB_FLAG_TOGGLE_ON) != 0 ? 1 : 0);
  *set_up = true;
}

// A push or toggle command runs its button through the menu item callback
// that the button's first menu item installs; until a menu holds the
// button, a bar showing the command shows it greyed, as pressing it could
// run nothing.
bool runs_from_action(const button_obj_s &object) {
  // Cascades need no item callback, so for them the sensitivity flags alone decide.
  return object.attributes.type == MB_TYPE_CASCADE || object.action_set_up;
}

// The state of a new item that follows from its button.
void settle_new_item(MB_button_instance_s *instance, button_obj_s &object, bool visible_wanted,
                     bool filter) {
  MB_button_attributes_s &a = object.attributes;
  bool sensitive = is_sensitive(&a);
  // Invisible buttons skip the availability and shown handling.
  if (!a.invisible) {
    // Availability 2 clears the system-sensitive flag and greys the action, and the item is hidden
    // below. An availability of 0 becomes 1, so later items of the button see 1.
    if (object.availability == 2) {
      a.flags &= ~MB_FLAG_SYSTEM_SENSITIVE;
      sensitive = false;
    } else if (object.availability == 0) {
      object.availability = 1;
    }
    // The shown flag is the configuration's: a whole build (menus read
    // again) leaves it as it was; an item made hidden clears it.
    if (!visible_wanted)
      instance->shown = false;
  }
  if (instance->native_item != nullptr) {
    // The item shows only when visible() agrees and availability is not 2. With filtering, an
    // insensitive button's item is hidden as well.
    bool shown = visible(instance) && object.availability != 2;
    if (filter && !sensitive)
      shown = false;
    AMX__set_item_visibility(instance->native_item, shown);
  }
  // Uses the local sensitivity, so availability 2 greys the action whatever the flags said before.
  if (object.action != nullptr)
    AMX__set_action_sensitivity(object.action, sensitive && runs_from_action(object));
}

// Clears the item and list pointers of a chain and all its descendants without calling the command
// model. It is used once those lists are destroyed or emptied.
void forget_items(MB_button_instance_s *first) {
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    instance->native_item = nullptr;
    instance->native_list = nullptr;
    forget_items(instance->first_child);
  }
}

// Removes a destroyed cascade list from the menubar's record, so release_native_menus does not
// destroy it again.
void forget_list(MB_menubar_data_s *menubar, AMX__action_list_s *list) {
  if (const auto found = s.lists.find(menubar); found != s.lists.end())
    std::erase(found->second, list);
}

// ---- Refreshing after the command model rebuilt a list ----

void MB__refresh_item(MB_button_instance_s *instance, std::uint32_t marks) {
  AMX__action_item_s *item = instance->native_item;
  if (item == nullptr)
    return;
  // Only aspects both asked for in marks and flagged in item->changed are reapplied, and those
  // bits are then cleared. For example, marks TITLE|IMAGE with changed IMAGE|STYLE re-sets only
  // the image and leaves STYLE pending.
  const std::uint32_t wanted = marks & item->changed;
  // An empty mnemonic label passes a null title.
  if (wanted & AMX_ITEM_CHANGED_TITLE)
    AMX__set_item_title(item, instance->mnemonic_label.empty() ? nullptr
                                                                : instance->mnemonic_label.c_str());
  if (wanted & AMX_ITEM_CHANGED_IMAGE)
    AMX__set_item_image(item, instance->bitmap.empty() ? nullptr : instance->bitmap.c_str());
  if (wanted & AMX_ITEM_CHANGED_STYLE) {
    // The style is chosen as MB__create_item chooses it: cascade, then image and text when a
    // bitmap is set, otherwise text only.
    const bool cascade = item->action != nullptr && item->action->type == AMX_ACTION_CASCADE;
    AMX__set_item_style(item, cascade                    ? ITEM_STYLE_CASCADE
                              : !instance->bitmap.empty() ? ITEM_STYLE_IMAGE_AND_TEXT
                                                          : ITEM_STYLE_TEXT_ONLY);
  }
  item->changed &= ~wanted;
}

// Finds the chain a list shows. With data, it is the cascade instance registered with that list in
// MB__create_item; without data, it is the menubar mapped from the list. known turns false when
// the list no longer belongs to that instance or menubar, for example after a rebuild replaced it.
MB_button_instance_s *first_of_list(AMX__action_list_s *list, void *data, bool *known) {
  *known = true;
  if (data != nullptr) {
    auto *cascade = static_cast<MB_button_instance_s *>(data);
    if (!is_type(cascade, MB_TYPE_CASCADE) || cascade->native_list != list) {
      *known = false;
      return nullptr;
    }
    return cascade->first_child;
  }
  MB_menubar_data_s *menubar = menubar_of_list(list);
  if (menubar == nullptr || menubar->native_list != list) {
    *known = false;
    return nullptr;
  }
  return menubar->first;
}

void MB__reset_list_cb(AMX__action_list_s *list, AMX__action_item_s *item, int, void *,
                   std::uint32_t marks, std::uint32_t *remaining, void *data) {
  // remaining is zeroed even when the list turns out not to be recognised.
  if (remaining != nullptr)
    *remaining = 0;
  bool known = false;
  MB_button_instance_s *first = first_of_list(list, data, &known);
  if (!known)
    return;
  // With an item given, only that item is refreshed. An item not found among the chain's direct
  // entries is ignored.
  if (item != nullptr) {
    for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next)
      if (instance->native_item == item) {
        MB__refresh_item(instance, marks);
        return;
      }
    return;
  }
  // Without an item, the whole chain is placed again. Each instance with an item moves to the next
  // index in chain order (0, 1, 2…), skipping instances without items. Visibility is recomputed,
  // and the index and visibility bits are cleared because they have just been applied.
  int position = 0;
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    AMX__action_item_s *own = instance->native_item;
    if (own == nullptr)
      continue;
    AMX__move_action_item(own, position++);
    AMX__set_item_visibility(own, visible(instance));
    own->changed &= ~(AMX_ITEM_CHANGED_INDEX | AMX_ITEM_CHANGED_VISIBILITY);
    MB__refresh_item(instance, marks);
  }
}

// ---- Choosing an item ----

// The instance whose item was chosen: the first of the activation path
// when the windowing layer gave one, else the button's first instance on
// the screen.
MB_button_instance_s *chosen_instance(AMX_button_action_cb_s *call_data, void *client_data) {
  // The client of the first path element is taken as the instance.
  if (call_data != nullptr && call_data->path_count > 0 && call_data->path[0] != nullptr &&
      call_data->path[0]->client != nullptr)
    return static_cast<MB_button_instance_s *>(call_data->path[0]->client);
  // Otherwise the client data is the button id packed by set_up_action. The first instance with an
  // item is preferred, then the first instance at all; a button with no instances gives null.
  const int id = static_cast<int>(reinterpret_cast<std::intptr_t>(client_data));
  const button_obj_s *object = MB__get_button_obj(id);
  if (object == nullptr)
    return nullptr;
  for (MB_button_instance_s *instance : object->instances)
    if (instance->native_item != nullptr)
      return instance;
  return object->instances.empty() ? nullptr : object->instances.front();
}

void MB__menu_item_cb(AMX__action_s *, AMX_button_action_cb_s *call_data, void *client_data) {
  MB_button_instance_s *instance = chosen_instance(call_data, client_data);
  if (instance == nullptr || instance->attributes == nullptr)
    return;
  // A choice made in a menu comes with its flag or its activation path.
  const bool in_menu = call_data != nullptr && (call_data->flag != 0 || call_data->path_count > 0);
  // Only nested entries unfold; top-level entries have no parent.
  if (in_menu && instance->parent != nullptr)
    unfold_chosen(instance);
  // popup_choice_pending may take the choice over, and then nothing more happens here.
  if (popup_choice_pending(instance, in_menu))
    return;
  if (in_menu)
    record_command_use(instance);
  const int id = instance->attributes->button_id;
  try {
    // A true answer means the command ran. Otherwise the instance's own callback runs only while
    // the instance still has an item and is not removed.
    if (MB_launch_callback_by_id(id))
      return;
    // A top level that a task environment brought is on the screen while
    // the application it runs in stays current: the entry chosen runs.
    if (instance->native_item != nullptr && !instance->removed)
      MB_launch_callback(instance, false, true);
  } catch (const ERROR_exception_s &error) {
    // Only exceptions of ERROR_KIND_ERROR are noted and absorbed; every other kind is rethrown to
    // the caller.
    if (error.kind() != ERROR_KIND_ERROR)
      throw;
    ERROR_note("%s (caught in the menu item callback)", error.what());
  }
}

} // namespace

// ---- Items ----

AMX__action_item_s *kvui::menus::MB__create_item(AMX__action_list_s *list, MB_button_instance_s *instance,
                                             bool visible_wanted, bool filter, int index) {
  // Returns the new item, or null when none was made: bad input, an instance of another
  // application while filtering, a missing object or action, an invisible button, or a failed add.
  if (list == nullptr || instance == nullptr || instance->attributes == nullptr)
    return nullptr;
  // The reset callback is installed before any early return, so even an item that is filtered out
  // sets it up.
  install_reset(list);
  if (filter && !instance_belongs(instance, current_application()))
    return nullptr;
  button_obj_s *object = MB__ask_instance_button_obj(instance);
  if (object == nullptr)
    return nullptr;
  const char type = object->attributes.type;
  // Separators need no action. They are appended at the end (-1) whatever the index, and shown
  // only when wanted and not suppressed.
  if (type == MB_TYPE_SEPARATOR) {
    instance->native_item = AMX__add_separator_item(list, -1);
    if (instance->native_item != nullptr) {
      AMX__set_item_data(instance->native_item, instance);
      AMX__set_item_visibility(instance->native_item, visible_wanted && !instance->suppressed);
    }
    if (!visible_wanted)
      instance->shown = false;
    return instance->native_item;
  }
  // An invisible button gets no item, but its availability and shown state are still settled.
  if (object->attributes.invisible) {
    settle_new_item(instance, *object, visible_wanted, filter);
    return nullptr;
  }
  bool created = false;
  bool *set_up = nullptr;
  // The action is shared by all instances of the button. created and set_up tell set_up_action
  // whether the per-action setup still has to run.
  AMX__action_s *action = MB__ensure_action(instance, true, &created, &set_up);
  if (action == nullptr)
    return nullptr;
  const std::string title = title_of(instance, *object);
  set_up_action(action, *object, instance, title, created, set_up);
  // A negative index places the item after the siblings that already have items.
  const int at = index >= 0 ? index : position_of(instance);
  AMX__action_item_s *item = AMX__add_action_item(object->data.name.c_str(), list, action, at);
  // Stored before the null check, so a failed add leaves the instance without an item.
  instance->native_item = item;
  if (item == nullptr)
    return nullptr;
  AMX__set_item_data(item, instance);
  AMX__set_item_title(item, title.c_str());
  hand_accelerator_text(instance);
  MB__apply_fold_state(instance);
  instance->item_state |= ITEM_STATE_MENU_ITEM;
  if (type == MB_TYPE_CASCADE) {
    AMX__set_item_style(item, ITEM_STYLE_CASCADE);
    // A cascade gets a pop-up list only when it has children. The list is recorded under the
    // menubar so that release_native_menus destroys it, and its reset callback carries the cascade
    // so MB__reset_list_cb can find the children.
    if (instance->first_child != nullptr) {
      AMX__action_list_s *menu = AMX__create_popup_menu(object->data.name.c_str());
      if (menu != nullptr) {
        instance->native_list = menu;
        s.lists[instance->menubar].push_back(menu);
        AMX__set_action_list_title(menu, title.c_str());
        AMX__set_cascade_list(action, menu);
        AMX__set_action_list_reset_callback(menu, MB__reset_list_cb, instance);
      }
    }
  } else if (instance->bitmap.empty()) {
    AMX__set_item_style(item, ITEM_STYLE_TEXT_ONLY);
  } else {
    AMX__set_item_style(item, ITEM_STYLE_IMAGE_AND_TEXT);
    AMX__set_item_image(item, instance->bitmap.c_str());
  }
  // Settled last, once the item exists, so its visibility can be applied.
  settle_new_item(instance, *object, visible_wanted, filter);
  return item;
}

void kvui::menus::MB__create_items(MB_menubar_data_s *menubar, AMX__action_list_s *list,
                               MB_button_instance_s *first, bool filter) {
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    // A separator is skipped when it would lead the chain, follow another separator or end the
    // chain. For example, the chain sep, A, sep, sep, B, sep gets items only for A, the third
    // entry and B.
    if (is_type(instance, MB_TYPE_SEPARATOR)) {
      const MB_button_instance_s *before = instance->previous;
      if (before == nullptr || is_type(before, MB_TYPE_SEPARATOR) || instance->next == nullptr)
        continue;
    }
    MB__create_item(list, instance, true, filter, -1);
    // The recursion happens only where MB__create_item made a pop-up list, that is, for a cascade
    // with children.
    if (instance->native_list == nullptr)
      continue;
    MB__create_items(menubar, instance->native_list, instance->first_child, filter);
    // With filter on, greyed entries count as nothing when deciding whether the cascade is empty.
    if (shows_nothing(instance, filter))
      MB__hide_empty_menus(instance);
  }
}

void kvui::menus::MB__hide_empty_menus(MB_button_instance_s *instance) {
  // An instance already hidden or suppressed is left as it is.
  if (instance == nullptr || !instance->shown || instance->suppressed)
    return;
  // Only the items go: the shown flags are the configuration's, and the
  // later siblings of a chain being made have no items yet.
  for (MB_button_instance_s *entry = instance; entry != nullptr; entry = entry->next)
    if (entry->native_item != nullptr)
      AMX__set_item_visibility(entry->native_item, false);
}

void kvui::menus::MB__create_item_if_missing(MB_button_instance_s *instance) {
  // Nothing happens when the instance already has an item or has no menubar, or when its parent
  // list is not built.
  if (instance == nullptr || instance->native_item != nullptr || instance->menubar == nullptr)
    return;
  AMX__action_list_s *list =
      instance->parent != nullptr ? instance->parent->native_list : instance->menubar->native_list;
  if (list == nullptr)
    return;
  // Marked suppressed first, so the new item starts hidden and can be shown later.
  instance->suppressed = true;
  MB__create_item(list, instance, false, false, -1);
  if (instance->native_list != nullptr)
    MB__create_items(instance->menubar, instance->native_list, instance->first_child, false);
}

void kvui::menus::drop_native_item(MB_button_instance_s *instance) {
  if (instance == nullptr)
    return;
  if (instance->native_list != nullptr) {
    // The cascade action is detached before its list is destroyed. Child cascades are dropped
    // first, depth-first, so every nested pop-up list is destroyed and removed from the record.
    if (button_obj_s *object = MB__ask_instance_button_obj(instance); object && object->action)
      AMX__set_cascade_list(object->action, nullptr);
    for (MB_button_instance_s *child = instance->first_child; child != nullptr; child = child->next)
      if (child->native_list != nullptr)
        drop_native_item(child);
    forget_list(instance->menubar, instance->native_list);
    AMX__destroy_action_list(instance->native_list);
    // Items in a destroyed list are only forgotten, not removed one by one.
    forget_items(instance->first_child);
  }
  if (instance->native_item != nullptr)
    AMX__remove_action_item(instance->native_item);
  // The pointers are cleared even when there was no item, leaving the instance ready for
  // MB__create_item.
  instance->native_item = nullptr;
  instance->native_list = nullptr;
}

bool kvui::menus::shows_nothing(const MB_button_instance_s *cascade, bool count_insensitive) {
  // A suppressed or never-shown cascade counts as empty at once. Otherwise it is empty unless some
  // direct child shows something by entry_shows_nothing, which recurses into child cascades.
  if (cascade->suppressed || never_shown(cascade) ||
      (count_insensitive && !is_sensitive(cascade->attributes)))
    return true;
  for (const MB_button_instance_s *entry = cascade->first_child; entry != nullptr; entry = entry->next)
    if (!entry_shows_nothing(entry, count_insensitive))
      return false;
  return true;
}

bool kvui::menus::MB__is_instance_shown(const MB_button_instance_s *instance) {
  // Invisible buttons have no item, so their shown flag alone answers; other buttons also need an
  // item.
  if (instance->attributes != nullptr && instance->attributes->invisible)
    return instance->shown;
  return instance->native_item != nullptr && instance->shown;
}

// ---- What the rest of the menubar layer calls ----

void kvui::menus::manage_native_chain(MB_button_instance_s *first, bool manage) {
  // In earlier-release builds the hooks see the chain first: the whole chain when managing, the
  // first instance when taking it off.
  if constexpr (kvui::earlier_release) {
    if (manage) {
      std::vector<MB_button_instance_s *> chain;
      for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next)
        chain.push_back(instance);
      kvui::menus::earlier_hooks.native_sync_run(chain.data(), static_cast<int>(chain.size()));
    } else {
      kvui::menus::earlier_hooks.native_take_off(first);
    }
  }
  MB_menubar_data_s *menubar = first != nullptr ? first->menubar : nullptr;
  if (menubar == nullptr || menubar->native_list == nullptr)
    return; // the menubar is not on the screen: it is built whole when it comes
  // Entries of a nested chain go into their parent's pop-up list; top-level entries go into the
  // menubar's list.
  AMX__action_list_s *list = first->parent != nullptr ? first->parent->native_list : menubar->native_list;
  const int application = current_application();
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    // Unmanaging drops every item in the chain, whatever its application.
    if (!manage) {
      drop_native_item(instance);
      continue;
    }
    // Instances of another application are skipped. An instance without an item gets one, shown
    // unless suppressed, together with its submenu. An instance with an item has its visibility
    // and sensitivity refreshed, and then its children are handled recursively.
    if (!instance_belongs(instance, application))
      continue;
    if (instance->native_item == nullptr) {
      if (list != nullptr) {
        MB__create_item(list, instance, !instance->suppressed, false, -1);
        if (instance->native_list != nullptr)
          MB__create_items(menubar, instance->native_list, instance->first_child, false);
      }
      continue;
    }
    set_visibility(instance);
    if (const button_obj_s *object = MB__ask_instance_button_obj(instance))
      MB__set_action_sensitivity(*object);
    if (instance->first_child != nullptr)
      manage_native_chain(instance->first_child, true);
  }
}

void kvui::menus::build_native_menus(MB_menubar_data_s *menubar) {
  if (menubar == nullptr)
    return;
  if constexpr (kvui::earlier_release)
    kvui::menus::earlier_hooks.native_build(menubar);
  // Any earlier lists of this menubar are released first, so a rebuild starts from no lists.
  release_native_menus(menubar);
  AMX__action_list_s *list = nullptr;
  // The main menubar's list is not recorded in s.lists, so release_native_menus does not destroy
  // it and empties its items instead.
  if (menubar->id == MB_MAIN_MENUBAR) {
    list = AMX__create_menubar();
  } else {
    list = menubar->id == MB_VIEW_POPUP ? AMX__create_view_popup_menu(VIEW_POPUP_LIST_NAME)
                                        : AMX__create_popup_menu(menubar->name.c_str());
    s.lists[menubar].push_back(list);
  }
  if (list == nullptr)
    return;
  menubar->native_list = list;
  AMX__set_action_list_title(list, menubar->id == MB_VIEW_POPUP ? VIEW_POPUP_TITLE
                                                                : menubar->title.c_str());
  // Built with filter off, so entries of every application get items.
  MB__create_items(menubar, list, menubar->first, false);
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
    // Lists are destroyed in reverse order of creation, so cascade pop-ups made after the
    // menubar's pop-up go first.
    for (auto list = found->second.rbegin(); list != found->second.rend(); ++list)
      AMX__destroy_action_list(*list);
    s.lists.erase(found);
  }
  // The view pop-up's list is destroyed above, so its reset callback must be installed again at
  // the next build.
  if (menubar->id == MB_VIEW_POPUP)
    s.view_reset_installed = false;
  // Instances only lose their pointers; their items went with the lists.
  forget_items(menubar->first);
  menubar->native_list = nullptr;
}

bool kvui::menus::shows_on_screen(const MB_button_instance_s *instance) { return visible(instance); }

void kvui::menus::update_native_visibility(MB_button_instance_s *instance) {
  if constexpr (kvui::earlier_release)
    kvui::menus::earlier_hooks.native_sync(instance);
  set_visibility(instance);
  // A menu that became empty, or no longer is, follows its entries.
  for (MB_button_instance_s *menu = instance->parent; menu != nullptr; menu = menu->parent)
    set_visibility(menu);
}

void kvui::menus::MB__set_action_sensitivity(const button_obj_s &object) {
  if constexpr (kvui::earlier_release)
    kvui::menus::earlier_hooks.native_sensitivity(object);
  if (object.action == nullptr)
    return;
  // The action is sensitive only when the flags say so and runs_from_action holds; with no action
  // there is nothing to set.
  AMX__set_action_sensitivity(object.action, runs_from_action(object) && is_sensitive(&object.attributes));
}

void kvui::menus::MB__set_action_toggle(const button_obj_s &object) {
  if constexpr (kvui::earlier_release)
    kvui::menus::earlier_hooks.native_toggle(object);
  // Only toggle buttons that have an action get a state.
  if (object.action != nullptr && object.attributes.type == MB_TYPE_TOGGLE)
    AMX__set_toggle_state(object.action, (object.attributes.flags & MB_FLAG_TOGGLE_ON) != 0 ? 1 : 0);
}

void MB_build_native_menus(MB_menubar_data_s *menubar) { build_native_menus(menubar); }

void MB__unmanage_buttons(MB_button_instance_s *const *instances, int count) {
  // Each instance loses its shown flag and its item is hidden. A null array, null entries or a
  // count of 0 change nothing.
  for (int i = 0; instances != nullptr && i < count; ++i) {
    MB_button_instance_s *instance = instances[i];
    if (instance == nullptr)
      continue;
    instance->shown = false;
    if (instance->native_item != nullptr)
      AMX__set_item_visibility(instance->native_item, false);
  }
  if constexpr (kvui::earlier_release)
    kvui::menus::earlier_hooks.native_sync_run(instances, count);
}

void MB__set_item_visible(MB_button_instance_s *const *instances, int count) {
  const int current = current_application();
  for (int i = 0; instances != nullptr && i < count; ++i) {
    MB_button_instance_s *instance = instances[i];
    if (instance == nullptr || instance->attributes == nullptr)
      continue;
    // Invisible buttons have no item, so only their shown flag is set.
    if (instance->attributes->invisible) {
      instance->shown = true;
      continue;
    }
    if (instance->native_item == nullptr)
      continue;
    // A hidden button, or one of a task-like application that is not current, ends up with shown
    // false; its item is not touched here.
    if (instance->attributes->hidden ||
        (is_task_like(instance->application) && instance->application != current)) {
      instance->shown = false;
      continue;
    }
    instance->shown = true;
    // visible() decides, so a cascade with an empty menu stays hidden even though shown is true.
    AMX__set_item_visibility(instance->native_item, visible(instance));
  }
  if constexpr (kvui::earlier_release)
    kvui::menus::earlier_hooks.native_sync_run(instances, count);
}

void MB__clear_item_pointers(MB_button_instance_s *first) { forget_items(first); }

bool MB_check_vis(MB_button_instance_s *first) {
  // Hides the items of invisible buttons and empty cascades in the chain, and reports whether any
  // other entry, separators aside, is visible. For example, a chain of one separator and one empty
  // cascade returns false.
  bool some_visible = false;
  for (MB_button_instance_s *instance = first; instance != nullptr; instance = instance->next) {
    const bool invisible = instance->attributes != nullptr && instance->attributes->invisible;
    const bool empty = is_type(instance, MB_TYPE_CASCADE) && shows_nothing(instance, false);
    if (invisible || empty) {
      if (instance->native_item != nullptr)
        AMX__set_item_visibility(instance->native_item, false);
      continue;
    }
    if (!is_type(instance, MB_TYPE_SEPARATOR) && visible(instance))
      some_visible = true;
  }
  return some_visible;
}
