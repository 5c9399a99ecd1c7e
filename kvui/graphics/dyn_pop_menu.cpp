// Dynamic pop-up menus: a list of entries built at run time, shown as the
// command model's pop-up menu "Dynamic Popup"; the chosen entry's callback
// runs once the menu is gone.
#include <kvui/amx.h>
#include <kvui/dyn_pop.h>
#include <kvui/macro.h>

#include <string>
#include <vector>

#include "basesvc/memory/sm.h"

namespace {

constexpr const char *MENU_NAME = "Dynamic Popup";
// What the pop-up asks the windowing layer for, as every pop-up of the
// command model does.
constexpr int POPUP_PASS_A = 0;
constexpr int POPUP_PASS_B = 0;
constexpr int POPUP_PASS_C = 1;
constexpr int POPUP_FLAGS = 0x4;

struct shown_s {
  AMX__action_s *action;
  const DYN_POP_item_s *item;
};

// The menu and its commands go before the chosen entry runs.
void take_down(AMX__action_list_s *menu, const std::vector<shown_s> &shown) {
  AMX__destroy_action_list(menu);
  for (const shown_s &entry : shown)
    AMX__destroy_action(entry.action);
}

// A choice that runs a callback goes into the macro, a toggle with the
// state choosing it gives (the other one than it showed).
void record_choice(const shown_s &entry) {
  const bool toggle = entry.item->kind == DYN_POP_CHECK_ENTRY;
  const int chosen_state = (entry.item->options & DYN_POP_CHECKED) != 0 ? 0 : 1;
  MACRO_record_ask_value_dyn_pop(toggle ? DYN_POP_TOGGLE_ITEM : DYN_POP_BUTTON_ITEM, entry.item->label,
                                 entry.item->id, toggle ? chosen_state : 0);
}

} // namespace

void DYN_POP_init_item(DYN_POP_item_s **item) {
  if (item != nullptr)
    *item = static_cast<DYN_POP_item_s *>(SM_calloc_persistent(1, sizeof(DYN_POP_item_s)));
}

void DYN_POP_init_list(DYN_POP_manager_list_s **list) {
  if (list != nullptr)
    *list = static_cast<DYN_POP_manager_list_s *>(SM_calloc_persistent(1, sizeof(DYN_POP_manager_list_s)));
}

void DYN_POP_add_item(DYN_POP_item_s *item, int position, DYN_POP_manager_list_s *list) {
  if (item == nullptr || list == nullptr)
    return;
  DYN_POP_item_s **at = &list->first;
  for (int i = 0; *at != nullptr && (position < 0 || i < position); ++i)
    at = &(*at)->next;
  item->next = *at;
  *at = item;
  ++list->count;
}

void DYN_POP_free_list(DYN_POP_manager_list_s *list) {
  if (list == nullptr)
    return;
  if (list->first != nullptr)
    DYN_POP_free_nodes(list->first);
  SM_free(list);
}

bool DYN_POP_show_menu(void *parent, int x, int y, DYN_POP_manager_list_s *list, bool flag) {
  if (list == nullptr)
    return false;
  AMX__action_list_s *menu = AMX__create_popup_menu(MENU_NAME);
  if (menu == nullptr)
    return false;
  AMX__set_action_list_customizable(menu, false);
  std::vector<shown_s> shown;
  int number = 0;
  for (const DYN_POP_item_s *item = list->first; item != nullptr; item = item->next, ++number) {
    if (item->kind == DYN_POP_SEPARATOR) {
      AMX__add_separator_item(menu, -1);
      continue;
    }
    const std::string name = std::string(MENU_NAME) + " " + std::to_string(number);
    AMX__action_s *action = item->kind == DYN_POP_CHECK_ENTRY ? AMX__create_toggle_action(name.c_str())
                                                              : AMX__create_button_action(name.c_str());
    if (action == nullptr)
      continue;
    AMX__set_action_title(action, item->label != nullptr ? item->label : "");
    if (item->kind == DYN_POP_CHECK_ENTRY)
      AMX__set_toggle_state(action, (item->options & DYN_POP_CHECKED) != 0 ? 1 : 0);
    AMX__add_action_item(name.c_str(), menu, action, -1);
    shown.push_back(shown_s{action, item});
  }
  AMX__action_s *chosen = AMX__popup_action_list(menu, flag ? nullptr : parent, x, y, POPUP_PASS_A, POPUP_PASS_B,
                                                 POPUP_PASS_C, POPUP_FLAGS);
  DYN_POP_callback_t callback = nullptr;
  void *client_data = nullptr;
  for (const shown_s &entry : shown)
    if (entry.action == chosen) {
      callback = entry.item->callback;
      client_data = entry.item->client_data;
      if (callback != nullptr)
        record_choice(entry);
    }
  take_down(menu, shown);
  if (list->flags & DYN_POP_FREE_AFTER_SHOW)
    DYN_POP_free_list(list);
  if (callback != nullptr)
    callback(client_data);
  return true;
}
