// Showing a dynamic pop-up list: its entries become a temporary pop-up
// menu of the command model ("Dynamic Popup"), shown at a position and
// destroyed again before the chosen entry runs.
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/graphics/popups/dyn_pop_internal.h"
#include <kvui/amx.h>
#include <kvui/component.h>
#include <kvui/dyn_pop.h>
#include <kvui/mb.h>
#include <kvui/mt_support.h>
#include "kvui/customize/actions/amx_actions_internal.h"

namespace {

constexpr const char *MENU_NAME = "Dynamic Popup";
constexpr const char *SUB_MENU_NAME = "SubPopup";
// The entry's address makes each action name distinct among the entries alive at once.
constexpr const char *ACTION_NAME = "DynamicPopupAction%p";
constexpr const char *NO_LABEL = "No label specified for menubar popup item, id = %d name is %s\n";
constexpr const char *BUILD_FAILED = "%s (while the dynamic pop-up was built)";

// The native pop-up's arguments: no offset, the option word, and the
// chosen command answered.
constexpr int NO_OFFSET = 0;
constexpr int OPTION_WORD = 2;
constexpr int OPTION_WORD_PLAIN = 3;
// Asks the native pop-up to answer with the chosen action, which picked maps back to an entry.
constexpr int RETURN_CHOICE = 0x4;

// Only entries that can be chosen are recorded; cascades and separators never are, so choosing
// them runs nothing.
struct shown_s {
  AMX__action_s *action;
  DYN_POP_item_s *item;
};

// Records everything created for one showing so that take_down can destroy it and clear the
// entries' native pointers, even after a build that stopped part-way.
struct menu_s {
  AMX__action_list_s *top = nullptr;
  std::vector<shown_s> shown;
  std::vector<AMX__action_s *> actions;
  std::vector<AMX__action_list_s *> lists;
  std::vector<DYN_POP_item_s *> items;
};

// Separators get no label and non-menubar entries their own, possibly null; a menubar entry
// without one falls back to the popup label, then the label, then the button name with a checking
// note.
const char *label_of(const DYN_POP_item_s *item) {
  if (item->type == DYN_POP_SEPARATOR)
    return nullptr;
  if (item->kind != DYN_POP_KIND_MENUBAR || item->label != nullptr)
    return item->label;
  MB_menubar_data_s *main = MB_ask_main_menubar();
  if (const char *label = MB_ask_popup_label(main, item->id); label != nullptr && label[0] != '\0')
    return label;
  if (const char *label = MB_ask_label(main, item->id); label != nullptr && label[0] != '\0')
    return label;
  const char *name = MB_ask_button_name(item->id);
  kvui::note_checking(NO_LABEL, item->id, name != nullptr ? name : "");
  return name;
}

AMX__action_s *make_action(const DYN_POP_item_s *item, const std::string &name) {
  if (item->style == DYN_POP_STYLE_ODD_BUTTON)
    return AMX__create_oddbutton_action(name.c_str());
  if (item->type == DYN_POP_TOGGLE)
    return AMX__create_toggle_action(name.c_str());
  if (item->type == DYN_POP_CASCADE)
    return AMX__create_cascade_action(name.c_str());
  return AMX__create_button_action(name.c_str());
}

void add_entries(menu_s &menu, AMX__action_list_s *into, DYN_POP_item_s *first);

void add_entry(menu_s &menu, AMX__action_list_s *into, DYN_POP_item_s *item) {
  // A hidden entry is skipped with all its children, as is any entry whose action cannot be
  // created.
  if ((item->flags & DYN_POP_FLAG_HIDDEN) != 0)
    return;
  if (item->type == DYN_POP_SEPARATOR) {
    AMX__add_separator_item(into, -1);
    return;
  }
  const std::string name = kvui::format(ACTION_NAME, static_cast<void *>(item));
  AMX__action_s *action = make_action(item, name);
  if (action == nullptr)
    return;
  menu.actions.push_back(action);
  menu.items.push_back(item);
  item->native_action = action;
  const char *label = label_of(item);
  AMX__set_action_title(action, label != nullptr ? label : "");
  AMX__set_action_sensitivity(action, (item->flags & DYN_POP_FLAG_INSENSITIVE) == 0);
  if (item->type == DYN_POP_CASCADE) {
    // The submenu is filled before the cascade item joins its parent; if it cannot be created the
    // cascade appears empty.
    AMX__action_list_s *sub = AMX__create_popup_menu(SUB_MENU_NAME);
    if (sub != nullptr) {
      AMX__set_action_list_customizable(sub, false);
      AMX__set_cascade_list(action, sub);
      menu.lists.push_back(sub);
      item->native_list = sub;
      add_entries(menu, sub, item->children);
    }
    item->native_item = AMX__add_action_item(name.c_str(), into, action, -1);
    return;
  }
  if (item->bitmap != nullptr)
    AMX__set_action_image(action, item->bitmap);
  if (item->type == DYN_POP_TOGGLE)
    AMX__set_toggle_state(action, (item->flags & DYN_POP_FLAG_ON) != 0 ? 1 : 0);
  item->native_item = AMX__add_action_item(name.c_str(), into, action, -1);
  if ((item->flags & DYN_POP_FLAG_DEFAULT) != 0 && item->native_item != nullptr)
    AMX__set_item_default(item->native_item, true);
  menu.shown.push_back(shown_s{action, item});
}

void add_entries(menu_s &menu, AMX__action_list_s *into, DYN_POP_item_s *first) {
  for (DYN_POP_item_s *item = first; item != nullptr; item = item->next)
    add_entry(menu, into, item);
}

// Bitmap errors stay quiet while the menu is built; what was built is
// shown even when building stopped part-way.
void build(menu_s &menu, DYN_POP_manager_list_s *list) {
  // The previous setting is returned and restored on every path, including the rethrow.
  const bool reported = MT_show_bitmap_errors(false);
  try {
    add_entries(menu, menu.top, list->first);
  } catch (const ERROR_exception_s &error) {
    if (error.kind() != ERROR_KIND_ERROR) {
      MT_show_bitmap_errors(reported);
      throw;
    }
    ERROR_note(BUILD_FAILED, error.what());
  }
  MT_show_bitmap_errors(reported);
}

// Back-pointers are cleared first so no entry keeps a destroyed object; submenus go in reverse
// creation order, then the top menu, then the actions.
void take_down(menu_s &menu) {
  for (DYN_POP_item_s *item : menu.items)
    item->native_action = nullptr, item->native_item = nullptr, item->native_list = nullptr;
  for (auto it = menu.lists.rbegin(); it != menu.lists.rend(); ++it)
    AMX__destroy_action_list(*it);
  AMX__destroy_action_list(menu.top);
  for (AMX__action_s *action : menu.actions)
    AMX__destroy_action(action);
}

DYN_POP_item_s *picked(const menu_s &menu, const AMX__action_s *chosen) {
  if (chosen == nullptr)
    return nullptr;
  for (const shown_s &entry : menu.shown)
    if (entry.action == chosen)
      return entry.item;
  return nullptr;
}

} // namespace

bool kvui::dyn_pop::builder_active() { return MT_is_formwright_active(); }

bool DYN_POP_show_menu(void *window, int x, int y, DYN_POP_manager_list_s *list, bool screen) {
  if (list == nullptr)
    return false;
  menu_s menu;
  menu.top = AMX__create_popup_menu(MENU_NAME);
  if (menu.top == nullptr)
    return false;
  AMX__set_action_list_customizable(menu.top, false);
  DYN_POP_item_s *item = nullptr;
  try {
    build(menu, list);
    // A list option of 0 selects the plain option word; any other value the default.
    const int option = list->option == 0 ? OPTION_WORD_PLAIN : OPTION_WORD;
    item = picked(menu, AMX__popup_action_list(menu.top, screen ? nullptr : window, x, y, NO_OFFSET, NO_OFFSET,
                                               option, RETURN_CHOICE));
  } catch (...) {
    take_down(menu);
    throw;
  }
  // The menu is gone before the chosen entry runs, so that the entry may
  // open another.
  take_down(menu);
  if (item != nullptr) {
    // The toggle flips before dispatch, so the callback is told the new state.
    kvui::dyn_pop::flip_toggle(item);
    if (!kvui::dyn_pop::builder_active())
      kvui::dyn_pop::dispatch(item);
  }
  // Freed only after dispatch, since the chosen entry belongs to this list; on a thrown error the
  // list is not freed.
  if (list->free_after_show != 0)
    DYN_POP_free_list(list);
  return item != nullptr;
}
