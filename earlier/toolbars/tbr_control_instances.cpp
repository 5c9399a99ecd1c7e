// The toolbar items that show a registered combo box or option menu: each
// control keeps its instances, newest first, so that a change reaches all.
// A toolbar's controls get their native items ("TBR_MANAGER" slot 3) when
// the toolbar comes in; each change goes to every instance through the
// control's table with the control's callbacks off, so that the native
// notifications are not taken for the user's.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "earlier/toolbars/tbr_controls_earlier.h"
#include "earlier/toolbars/tbr_earlier_internal.h"
#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "winlayer/graphics/skin_colour_tables.h"
#include "winlayer/menus/tbr_control_tables_earlier.h"
#include <kvui/tbr.h>
#include "kvui/menus/toolbars/tbr_internal.h"

namespace {

// What a control shows, for the instances that come later.
struct shown_s {
  // Every entry's text in order, as built by keep_items.
  std::vector<std::string> entries;
  // -1 means no index is selected; in that case a combo box's text may carry a value instead.
  int selected = -1;
  std::string text;
};

// The instances map is keyed by the name taken from the item's control, and shown is keyed by the
// control's id.
struct state_s {
  std::unordered_map<std::string, std::vector<TBR__item_s *>> instances; // newest first
  std::unordered_map<std::string, shown_s> shown;
  // These table pointers are passed to kvui::window_table together with their table names on each
  // use.
  TBR_combobox_earlier_table_s *combobox_table = nullptr;
  TBR_optionmenu_earlier_table_s *list_table = nullptr;
  TBR_optionmenu_earlier_table_s *palette_table = nullptr;
  TBR_manager_table_s *manager_table = nullptr;
};
state_s s;
// A session reset empties both maps and drops the table pointers.
const kvui::session_registration reg{"earlier toolbar control instances", [] { s = state_s{}; }};

// A name counts as registered if it is known either as a combo box or as an option menu.
bool registered(const char *name) {
  return TBR__find_combobox_by_name(name) != nullptr || TBR__find_optionmenu_by_name(name) != nullptr;
}

// Palette-style option menus use the palette table; every other style uses the list table.
TBR_optionmenu_earlier_table_s *optionmenu_table(const TBR_optionmenu_s *menu) {
  return menu->style == TBR_OPTIONMENU_PALETTE_STYLE
             ? kvui::window_table(s.palette_table, TBR_OPTIONMENU_PALETTE_TABLE)
             : kvui::window_table(s.list_table, TBR_OPTIONMENU_LIST_TABLE);
}

// The pointers stay valid only while texts lives unchanged, so each caller builds and sends them
// within one call.
std::vector<const char *> pointers(const std::vector<std::string> &texts) {
  std::vector<const char *> out;
  for (const std::string &text : texts)
    out.push_back(text.c_str());
  return out;
}

// A negative position replaces the whole list and clears the selection. Otherwise the entries are
// inserted before position, or appended when position is past the end. For example, {a,b} with {x}
// at position 1 becomes {a,x,b}.
void keep_items(shown_s &shown, int position, const std::vector<std::string> &entries) {
  if (position < 0) {
    shown.entries = entries;
    shown.selected = -1;
    return;
  }
  const auto at = static_cast<std::size_t>(position) > shown.entries.size() ? shown.entries.end()
                                                                           : shown.entries.begin() + position;
  shown.entries.insert(at, entries.begin(), entries.end());
}

// A null text is stored as an empty string.
void keep_selection(shown_s &shown, int index, const char *text) {
  shown.selected = index;
  shown.text = text != nullptr ? text : "";
}

// A null or unknown name gives a shared empty list, so loops over it do nothing.
const std::vector<TBR__item_s *> &instances_of(const char *name) {
  static const std::vector<TBR__item_s *> none;
  const auto found = name != nullptr ? s.instances.find(name) : s.instances.end();
  return found != s.instances.end() ? found->second : none;
}

void send_combobox(TBR__item_s *item, int position, const std::vector<std::string> &entries) {
  const std::vector<const char *> texts = pointers(entries);
  kvui::call_slot_void(kvui::window_table(s.combobox_table, TBR_COMBOBOX_TABLE),
                       &TBR_combobox_earlier_table_s::set_items, static_cast<void *>(item), position,
                       static_cast<int>(texts.size()), static_cast<const char *const *>(texts.data()));
}

// Text is sent only when no index is selected and the kept text is non-empty; otherwise null is
// sent.
void send_combobox_selection(TBR__item_s *item, const shown_s &shown) {
  kvui::call_slot_void(kvui::window_table(s.combobox_table, TBR_COMBOBOX_TABLE),
                       &TBR_combobox_earlier_table_s::select_value, static_cast<void *>(item), shown.selected,
                       shown.selected < 0 && !shown.text.empty() ? shown.text.c_str() : nullptr);
}

void send_optionmenu(TBR_optionmenu_s *menu, TBR__item_s *item, int position, const std::vector<std::string> &labels) {
  const std::vector<const char *> texts = pointers(labels);
  kvui::call_slot_void(optionmenu_table(menu), &TBR_optionmenu_earlier_table_s::set_items, static_cast<void *>(item),
                       position, static_cast<int>(texts.size()), static_cast<const char *const *>(texts.data()));
}

void send_optionmenu_selection(TBR_optionmenu_s *menu, TBR__item_s *item, int index) {
  kvui::call_slot_void(optionmenu_table(menu), &TBR_optionmenu_earlier_table_s::select_value,
                       static_cast<void *>(item), index);
}

// Returns null for items of other types and for items lacking their control.
const char *control_name(const TBR__item_s *item) {
  if (item->type == TBR__COMBOBOX_ITEM && item->combobox != nullptr)
    return item->combobox->name;
  if (item->type == TBR__OPTIONMENU_ITEM && item->optionmenu != nullptr)
    return item->optionmenu->name;
  return nullptr;
}

// A new instance shows what its control shows.
void show_current(TBR__item_s *item, const char *name) {
  // A control that has never been set has nothing kept to replay.
  const auto found = s.shown.find(name);
  if (found == s.shown.end())
    return;
  if (TBR_combobox_s *box = item->type == TBR__COMBOBOX_ITEM ? TBR__find_combobox_by_name(name) : nullptr) {
    // enabled stays false until this branch ends, then returns to its earlier value.
    const kvui::restore_on_exit<bool> quiet(box->enabled, false);
    // Position -1 sends the kept entries as the whole list.
    send_combobox(item, -1, found->second.entries);
    send_combobox_selection(item, found->second);
  } else if (TBR_optionmenu_s *menu = item->type == TBR__OPTIONMENU_ITEM ? TBR__find_optionmenu_by_name(name) : nullptr) {
    const kvui::restore_on_exit<bool> quiet(menu->enabled, false);
    send_optionmenu(menu, item, -1, found->second.entries);
    send_optionmenu_selection(menu, item, found->second.selected);
  }
}

} // namespace

// Returns false and records nothing for a null name, a null item or an unregistered name. A
// repeated item is not added twice, but the call still returns true. New items go to the front of
// the list.
bool TBR__add_control_instance(const char *name, TBR__item_s *item) {
  if (name == nullptr || item == nullptr || !registered(name))
    return false;
  std::vector<TBR__item_s *> &list = s.instances[name];
  if (std::find(list.begin(), list.end(), item) == list.end())
    list.insert(list.begin(), item);
  return true;
}

// Erases every occurrence of the item; the emptied list stays in the map.
void TBR__remove_control_instance(const char *name, TBR__item_s *item) {
  if (name == nullptr)
    return;
  if (const auto found = s.instances.find(name); found != s.instances.end())
    std::erase(found->second, item);
}

int TBR__ask_control_instance_count(const char *name) {
  if (name == nullptr)
    return 0;
  const auto found = s.instances.find(name);
  return found != s.instances.end() ? static_cast<int>(found->second.size()) : 0;
}

namespace kvui::earlier_toolbars {

// For each combo-box or option-menu item whose name is registered, this records the instance, has
// the manager table create the native item under the toolbar's file name (empty when that is
// null), then replays what the control already shows.
void controls_entered(TBR__toolbar_s *toolbar) {
  for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next) {
    const char *name = control_name(item);
    if (name == nullptr || !TBR__add_control_instance(name, item))
      continue;
    kvui::call_slot_void(kvui::window_table(s.manager_table, TBR_MANAGER_TABLE_NAME),
                         &TBR_manager_table_s::create_item,
                         static_cast<const char *>(toolbar->file_name != nullptr ? toolbar->file_name : ""),
                         static_cast<void *>(toolbar), static_cast<void *>(item));
    show_current(item, name);
  }
}

// Items that are not controls give a null name, which the remove ignores.
void controls_leaving(TBR__toolbar_s *toolbar) {
  for (TBR__item_s *item = toolbar->first_item; item != nullptr; item = item->next)
    TBR__remove_control_instance(control_name(item), item);
}

// The kept state is updated first, so instances added later match; then each current instance
// receives the same change.
void combobox_set_items(TBR_combobox_s *box, int position, const std::vector<std::string> &entries) {
  keep_items(s.shown[box->id], position, entries);
  const kvui::restore_on_exit<bool> quiet(box->enabled, false);
  for (TBR__item_s *item : instances_of(box->id))
    send_combobox(item, position, entries);
}

// Both the index and the text are kept, because a combo box may show typed text with no index.
void combobox_select(TBR_combobox_s *box, int index, const char *text) {
  shown_s &shown = s.shown[box->id];
  keep_selection(shown, index, text);
  const kvui::restore_on_exit<bool> quiet(box->enabled, false);
  for (TBR__item_s *item : instances_of(box->id))
    send_combobox_selection(item, shown);
}

void optionmenu_set_items(TBR_optionmenu_s *menu, int position, const std::vector<std::string> &labels) {
  keep_items(s.shown[menu->id], position, labels);
  const kvui::restore_on_exit<bool> quiet(menu->enabled, false);
  for (TBR__item_s *item : instances_of(menu->id))
    send_optionmenu(menu, item, position, labels);
}

void optionmenu_select(TBR_optionmenu_s *menu, int index) {
  // Option menus keep no text, so the kept text becomes empty.
  keep_selection(s.shown[menu->id], index, nullptr);
  const kvui::restore_on_exit<bool> quiet(menu->enabled, false);
  for (TBR__item_s *item : instances_of(menu->id))
    send_optionmenu_selection(menu, item, index);
}

} // namespace kvui::earlier_toolbars
