// Dynamic pop-up lists: entries, their insertion into lists and cascades,
// lookup and release.
#include <cstring>
#include <source_location>
#include <vector>

#include "basesvc/errors/debug_registry.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "basesvc/registry/env.h"
#include "kvui/base/reports.h"
#include <kvui/dyn_pop.h>
#include <kvui/mb.h>

namespace {

constexpr const char *DEBUG_TOKEN = "dyn_pop_debug";
constexpr const char *DEMO_VARIABLE = "KVII_POPUP_DEMO";
constexpr char TOGGLE_BUTTON_TYPE = 'c';

namespace text {
constexpr const char *NO_ID = "'id' has not been initialized in DYN_POP item";
constexpr const char *TWO_DEFAULTS = "Multiple buttons in the dynamic popup are assigned as the default button";
constexpr const char *BEYOND = "Trying to insert beyond the limits of the list!";
constexpr const char *BAD_INDEX = "Invalid index %d passed in\n";
} // namespace text

// The default argument is evaluated at each call, so the report carries the caller's location
// rather than this helper's.
void report(const char *text, std::source_location where = std::source_location::current()) {
  kvui::report(where, "%s", text);
}

// The entry after which position n (n >= 1) inserts, or null when the chain
// is shorter than n.
DYN_POP_item_s *nth(DYN_POP_item_s *first, int n) {
  DYN_POP_item_s *at = first;
  for (int i = 1; at != nullptr && i < n; ++i)
    at = at->next;
  return at;
}

bool is_toggle_or_button(const DYN_POP_item_s *item) {
  return item->type == DYN_POP_TOGGLE || item->type == DYN_POP_BUTTON;
}

} // namespace

// The block is zeroed, so links, label, callback and flags start empty; id -1 is the "not set"
// mark that DYN_POP_add_item checks for dialog entries.
void DYN_POP_init_item(DYN_POP_item_s **item) {
  if (item == nullptr)
    return;
  auto *made = static_cast<DYN_POP_item_s *>(SM_calloc_persistent(1, sizeof(DYN_POP_item_s)));
  made->type = DYN_POP_BUTTON;
  made->kind = DYN_POP_KIND_MENUBAR;
  made->id = -1;
  made->radial_spot = DYN_POP_RADIAL_NONE;
  *item = made;
}

// free_after_show makes DYN_POP_show_menu free the list after use unless the caller clears it;
// option 1 selects the non-plain option word there.
void DYN_POP_init_list(DYN_POP_manager_list_s **list) {
  if (list == nullptr)
    return;
  auto *made = static_cast<DYN_POP_manager_list_s *>(SM_calloc_persistent(1, sizeof(DYN_POP_manager_list_s)));
  made->free_after_show = 1;
  made->option = 1;
  *list = made;
}

void DYN_POP_add_item(DYN_POP_item_s *item, int position, DYN_POP_manager_list_s *list) {
  if (!ERROR_check(item != nullptr && list != nullptr, "item != NULL && list != NULL"))
    return;
  // Only reported: the entry is still added.
  if (kvui::checking() && item->kind == DYN_POP_KIND_DIALOG_ITEM && item->dialog != nullptr && item->id < 0)
    report(text::NO_ID);
  // A menubar button or toggle without its own bitmap takes a copy of the main menubar button's
  // bitmap, which is then freed with the entry; an empty string counts as none.
  if (item->kind == DYN_POP_KIND_MENUBAR && is_toggle_or_button(item) && item->bitmap == nullptr) {
    const char *bitmap = MB_ask_button_bitmap(MB_ask_main_menubar(), item->id);
    if (bitmap != nullptr && bitmap[0] != '\0')
      item->bitmap = SM_string_copy(bitmap);
  }
  item->list = list;
  // Flags must equal DYN_POP_FLAG_DEFAULT exactly; a later default entry replaces the earlier one
  // as default_item.
  if (item->flags == DYN_POP_FLAG_DEFAULT) {
    if (list->default_item != nullptr && kvui::checking())
      report(text::TWO_DEFAULTS);
    list->default_item = item;
  }
  // Cleared so that a link left from an earlier chain is not carried into this one.
  item->next = nullptr;
  if (list->first == nullptr) {
    list->first = list->last = item;
  } else if (position == 0) {
    item->next = list->first;
    list->first = item;
  } else if (position < 0 || position >= list->count) {
    // A position past the end is the caller's slip; the entry still goes
    // in, at the end, so that nothing is lost and the count stays true.
    if (position > list->count)
      report(text::BEYOND);
    // Negative positions and positions at or past count append: with count 3, position 3 appends
    // silently and position 5 reports first.
    list->last->next = item;
    list->last = item;
  } else {
    DYN_POP_item_s *after = nth(list->first, position);
    item->next = after->next;
    after->next = item;
    if (list->last == after)
      list->last = item;
  }
  ++list->count;
}

// Cascade children keep no count or tail, so both are found by walking the chain; the entry takes
// the cascade's top list so callbacks see that list.
void DYN_POP_add_cascade_subitem(DYN_POP_item_s *item, int position, DYN_POP_item_s *cascade) {
  if (!ERROR_check(item != nullptr && cascade != nullptr, "item != NULL && cascade != NULL"))
    return;
  item->list = cascade->list;
  item->next = nullptr;
  if (cascade->children == nullptr) {
    cascade->children = item;
    return;
  }
  if (position == 0) {
    item->next = cascade->children;
    cascade->children = item;
    return;
  }
  // With children A, B the walk gives count 2 and last B; position 1 inserts after A, position 2
  // or -1 appends.
  int count = 1;
  DYN_POP_item_s *last = cascade->children;
  for (; last->next != nullptr; last = last->next)
    ++count;
  if (position < 0 || position >= count) {
    if (position > count)
      report(text::BEYOND);
    last->next = item;
    return;
  }
  DYN_POP_item_s *after = nth(cascade->children, position);
  item->next = after->next;
  after->next = item;
}

// Zero-based; a negative index skips the loop and is then rejected, and an index past the end
// reports and returns null.
DYN_POP_item_s *DYN_POP_get_item(DYN_POP_item_s *first, int index) {
  DYN_POP_item_s *at = first;
  for (int i = 0; at != nullptr && i < index; ++i)
    at = at->next;
  if (at == nullptr || index < 0) {
    kvui::report(std::source_location::current(), text::BAD_INDEX, index);
    return nullptr;
  }
  return at;
}

void DYN_POP_free_nodes(DYN_POP_item_s *first) {
  if (!ERROR_check(first != nullptr, "node != NULL"))
    return;
  // Cascades may nest deeply; an explicit stack keeps that off the call
  // stack. An entry goes after everything below it.
  std::vector<DYN_POP_item_s *> pending{first};
  std::vector<DYN_POP_item_s *> order;
  while (!pending.empty()) {
    DYN_POP_item_s *item = pending.back();
    pending.pop_back();
    order.push_back(item);
    if (item->next != nullptr)
      pending.push_back(item->next);
    if (item->children != nullptr)
      pending.push_back(item->children);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    SM_free((*it)->label);
    SM_free((*it)->bitmap);
    SM_free(*it);
  }
}

void DYN_POP_free_list(DYN_POP_manager_list_s *list) {
  if (list == nullptr)
    return;
  if (list->first != nullptr)
    DYN_POP_free_nodes(list->first);
  SM_free(list);
}

// The entry keeps kind MENUBAR from DYN_POP_init_item, so dispatch launches the menubar callback
// by id; its label stays null and is looked up when shown.
DYN_POP_item_s *DYN_POP_create_from_menubar(int button_id) {
  DYN_POP_item_s *item = nullptr;
  DYN_POP_init_item(&item);
  item->id = button_id;
  bool sensitive = false, shown = false;
  const bool defined = MB_is_button_currently_defined(button_id, &sensitive, &shown);
  if (!sensitive)
    item->flags |= DYN_POP_FLAG_INSENSITIVE;
  if (!defined)
    item->flags |= DYN_POP_FLAG_HIDDEN;
  MB_menubar_data_s *main = MB_ask_main_menubar();
  if (MB_ask_button_type(main, button_id) == TOGGLE_BUTTON_TYPE) {
    bool on = false;
    MB_ask_toggle_state(main, button_id, &on);
    item->flags |= on ? DYN_POP_FLAG_ON : DYN_POP_FLAG_OFF;
  }
  return item;
}

bool DYN_POP_in_demo() {
  const char *value = ENV_translate_variable(DEMO_VARIABLE);
  // Only the exact value "1" enables demo mode.
  return value != nullptr && std::strcmp(value, "1") == 0;
}

void DYN_POP_init_module() { RDEBUG_register_token(DEBUG_TOKEN); }
