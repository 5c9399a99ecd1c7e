// The headless "AMX_MANAGER" table: native bars, commands and entries
// without pixels. Calls for a widget the layer does not hold (destroyed, or
// of another kind) change nothing and answer the neutral value.
#include <algorithm>

#include <utility>

#include "basesvc/memory/sm.h"
#include "commands/headless_commands_internal.h"
#include "headless/headless.h"
#include "headless_internal.h"

namespace hl::commands {
namespace {

store_s g_store;

template <class T> widget_pool<T> &pool_of();
template <> widget_pool<list_s> &pool_of() { return g_store.list_widgets; }
template <> widget_pool<action_s> &pool_of() { return g_store.action_widgets; }
template <> widget_pool<item_s> &pool_of() { return g_store.item_widgets; }

template <class T> T *make() { return pool_of<T>().make(); }

// Inlined, so that the calls made many times a session answer a handle
// without a call of their own.
template <class T> [[gnu::always_inline]] inline T *of_kind(void *widget) {
  ++g_store.calls;
  return pool_of<T>().find(widget);
}
// The same with the widget's slot, for a call that destroys it.
template <class T> [[gnu::always_inline]] inline typename widget_pool<T>::found_s placed_of_kind(void *widget) {
  ++g_store.calls;
  return pool_of<T>().find_placed(widget);
}

// A new command goes last among those of its name.
void name_action(action_s *action) {
  action->name_tag = g_store.actions_by_name.tag(action->name());
  auto [entry, added] = g_store.actions_by_name.try_emplace(action->name(), action->name_tag);
  if (added) {
    *entry = action;
    return;
  }
  action_s *first = *entry;
  action_s *newest = first->newest_named != nullptr ? first->newest_named : first;
  action->earlier_named = newest;
  newest->later_named = action;
  first->newest_named = action;
  action->linked = newest->linked = first->linked = true;
}

// The name map's place of the command, the oldest of its name. It is found
// by the record the entry points to, without reading a name.
std::size_t place_of_oldest(const action_s *action) {
  return g_store.actions_by_name.place_where(action->name_tag,
                                             [action](const action_s *first) { return first == action; });
}

constexpr std::size_t NO_PLACE = decltype(g_store.actions_by_name)::NO_PLACE;

// Only the oldest of a name is in the map; the newest is known to the
// oldest, which a later command finds through the map by its name. Out of
// line: most commands are the only one of their name.
[[gnu::noinline]] void unname_linked(action_s *action) {
  action_s *earlier = action->earlier_named;
  action_s *later = action->later_named;
  if (earlier == nullptr) {
    const std::size_t place = place_of_oldest(action);
    if (place == NO_PLACE)
      return;
    if (later == nullptr) {
      g_store.actions_by_name.erase_at(place);
    } else {
      // The next of the name becomes the oldest, and with it the map's key.
      g_store.actions_by_name.value_at(place) = later;
      later->earlier_named = nullptr;
      later->newest_named = action->newest_named != later ? action->newest_named : nullptr;
    }
  } else {
    earlier->later_named = later;
    if (later != nullptr) {
      later->earlier_named = earlier;
    } else if (const std::size_t place = g_store.actions_by_name.place(action->name(), action->name_tag);
               place != NO_PLACE) {
      action_s *first = g_store.actions_by_name.value_at(place);
      first->newest_named = earlier != first ? earlier : nullptr;
    }
  }
  action->earlier_named = action->later_named = action->newest_named = nullptr;
}

void unname_action(action_s *action) {
  if (action->linked) {
    unname_linked(action);
    return;
  }
  if (const std::size_t place = place_of_oldest(action); place != NO_PLACE)
    g_store.actions_by_name.erase_at(place);
}

// A change of the docking area: arranged at once, or once when a hold ends.
void arrange() {
  if (g_store.held)
    g_store.arranged_during_hold = true;
  else
    ++g_store.layout_passes;
}

bool is_bar(const list_s *list) {
  return list->type == AMX_LIST_MENUBAR || list->type == AMX_LIST_TOOLBAR || list->type == AMX_LIST_DIALOGBAR ||
         list->type == AMX_LIST_STATUSBAR || list->type == AMX_LIST_PANELTOOLBAR;
}

// Starts fetching a record a call reads or writes after other work, so
// that its miss overlaps the misses before it rather than following them.
void start_reading(const void *record) { __builtin_prefetch(record); }
void start_writing(const void *record) { __builtin_prefetch(record, 1); }

// `widget` was found live in its pool.
template <class T> void forget(T *widget) { pool_of<T>().destroy(widget); }
template <class T> void forget(typename widget_pool<T>::found_s found) { pool_of<T>().destroy(found); }

// Each item remembers its place in its list, so that taking it out or
// moving it needs no search. Places are set lazily: a change that shifts
// entries only lowers the list's mark of places known to be right, since
// renumbering every shifted entry at once would touch each of their records
// (a whole bar reordered entry by entry would touch them all each time). An
// entry whose remembered place is stale is found by a scan of the list's
// own array beyond that mark, after a look at the places next to the one it
// remembers.
void shifted_from(list_s *list, std::size_t from) { list->places_known = std::min(list->places_known, from); }

std::size_t remember_place(item_s *item, std::size_t at) {
  item->place = static_cast<std::uint32_t>(at);
  return at;
}

// Where the item stands in its list's slots now, or the slots' count when
// it is not there.
std::size_t place_of(item_s *item) {
  const auto &items = item->list->slots;
  const std::size_t known = item->place;
  if (known < items.size() && items[known] == item)
    return known;
  // Most changes shift an entry by one place, if at all.
  for (std::size_t guess : {known + 1, known - 1})
    if (guess < items.size() && items[guess] == item)
      return remember_place(item, guess);
  // Searched from both ends of the stale part at once: a bar reordered
  // front to back takes its entries from the back.
  std::size_t low = std::min(item->list->places_known, items.size());
  std::size_t high = items.size();
  while (low < high) {
    if (items[low] == item)
      return remember_place(item, low);
    if (items[--high] == item)
      return remember_place(item, high);
    ++low;
  }
  return items.size();
}

// Takes the item out of its list, shifting no other entry: it leaves a gap,
// or, the last, takes the gaps before it along.
void take_out(item_s *item) {
  list_s *list = item->list;
  auto &slots = list->slots;
  const std::size_t place = place_of(item);
  if (place == slots.size())
    return;
  if (place + 1 != slots.size()) {
    slots[place] = nullptr;
    ++list->gaps;
    return;
  }
  slots.pop_back();
  while (list->gaps != 0 && slots.back() == nullptr) {
    slots.pop_back();
    --list->gaps;
  }
}

// Puts the item at `at` in its list (at most the list's size, counted
// without gaps).
void put_in(item_s *item, std::size_t at) {
  list_s *list = item->list;
  auto &slots = list->items();
  slots.insert(slots.begin() + static_cast<std::ptrdiff_t>(at), item);
  shifted_from(list, at);
  remember_place(item, at);
  if (list->places_known == at)
    list->places_known = at + 1;
}

void show_by(action_s *action, item_s *item) {
  item->action = action;
  item->prev_showing = nullptr;
  item->next_showing = action->shown_by;
  if (action->shown_by != nullptr)
    action->shown_by->prev_showing = item;
  action->shown_by = item;
}

// The entries showing the item's command no longer count it; the item
// keeps its own links.
void unlink_showing(const item_s *item) {
  if (item->prev_showing != nullptr)
    item->prev_showing->next_showing = item->next_showing;
  else
    item->action->shown_by = item->next_showing;
  if (item->next_showing != nullptr)
    item->next_showing->prev_showing = item->prev_showing;
}

void stop_showing(item_s *item) {
  unlink_showing(item);
  item->next_showing = item->prev_showing = nullptr;
  item->action = nullptr;
}

// Takes the entry out of its list and from its command, so that it can go:
// nothing reads its links after.
[[gnu::always_inline]] inline void let_go(item_s *item) {
  if (item->list != nullptr)
    take_out(item);
  if (item->action != nullptr)
    unlink_showing(item);
}

void destroy_item(item_s *item) {
  let_go(item);
  forget(item);
}

void open_from(action_s *action, list_s *list) {
  if (action->cascade != nullptr)
    std::erase(action->cascade->openers, action);
  action->cascade = list;
  if (list != nullptr) {
    list->openers.push_back(action);
    action->linked = true;
  }
}

void show_current(action_s *dropdown, action_s *shown) {
  if (dropdown->current != nullptr)
    std::erase(dropdown->current->rare().shown_in, dropdown);
  dropdown->current = shown;
  if (shown != nullptr) {
    shown->rare().shown_in.push_back(dropdown);
    dropdown->linked = shown->linked = true;
  }
}

// ---- Lists ----
void close_list_gaps() {
  if (g_store.list_gaps == 0)
    return;
  std::size_t to = 0;
  for (list_s *list : g_store.lists)
    if (list != nullptr) {
      list->slot = to;
      g_store.lists[to++] = list;
    }
  g_store.lists.resize(to);
  g_store.list_gaps = 0;
}

// The slot becomes a gap; gaps at the end go at once, the rest once they
// are half the table, so that each removal costs the same in any order.
void leave_lists(list_s *list) {
  if (list->slot >= g_store.lists.size() || g_store.lists[list->slot] != list)
    return;
  g_store.lists[list->slot] = nullptr;
  ++g_store.list_gaps;
  while (!g_store.lists.empty() && g_store.lists.back() == nullptr) {
    g_store.lists.pop_back();
    --g_store.list_gaps;
  }
  if (g_store.list_gaps * 2 > g_store.lists.size())
    close_list_gaps();
}

list_s *new_list(int type, const char *name) {
  ++g_store.calls;
  list_s *list = make<list_s>();
  list->type = type;
  list->name = name != nullptr ? name : "";
  list->slot = g_store.lists.size();
  g_store.lists.push_back(list);
  return list;
}

void *create_menubar() {
  // Made once; asked again it refreshes the bar it already has.
  for (list_s *list : lists_in_order())
    if (list->type == AMX_LIST_MENUBAR) {
      ++g_store.calls;
      return list;
    }
  return new_list(AMX_LIST_MENUBAR, "MenuBar");
}
void *create_status_bar() {
  for (list_s *list : lists_in_order())
    if (list->type == AMX_LIST_STATUSBAR) {
      ++g_store.calls;
      return list;
    }
  return new_list(AMX_LIST_STATUSBAR, "StatusBar");
}
void *create_popup_menu(const char *name) { return new_list(AMX_LIST_POPUPMENU, name); }
void *create_popup_bar(const char *name) { return new_list(AMX_LIST_POPUPBAR, name); }
void *create_toolbar(const char *name) { return new_list(AMX_LIST_TOOLBAR, name); }
void *create_view_popup_menu(const char *name) { return new_list(AMX_LIST_POPUPMENU, name); }
void *create_panel_toolbar(const char *name, void *parent, int position) {
  list_s *list = new_list(AMX_LIST_PANELTOOLBAR, name);
  list->parent = parent;
  list->position = position;
  return list;
}
void *create_dialog_bar(const char *name) { return new_list(AMX_LIST_DIALOGBAR, name); }

void set_list_title(void *widget, const char *title) {
  if (list_s *list = list_of(widget))
    list->title = title != nullptr ? title : "";
}
void set_list_customizable(void *widget, bool on) {
  if (list_s *list = list_of(widget))
    list->customizable = on;
}
void destroy_list(void *widget) {
  list_s *list = list_of(widget);
  if (list == nullptr)
    return;
  if (list->shown && is_bar(list))
    arrange();
  // The entries go all at once: none needs its place kept meanwhile.
  for (item_s *item : list->slots)
    if (item != nullptr) {
      item->list = nullptr;
      destroy_item(item);
    }
  list->slots.clear();
  list->gaps = 0;
  for (action_s *opener : std::vector<action_s *>(list->openers))
    open_from(opener, nullptr);
  leave_lists(list);
  forget(list);
}

// What the user sees of a pop-up: its name and its visible entries, groups
// parted by " | ". A group with nothing to show leaves no separator behind.
// `runnable_only` leaves out what cannot run now too (the view pop-up shows
// only what its gateway left sensitive).
void print_popup(const list_s &list, bool runnable_only) {
  std::string line = "pop-up " + list.name + ":";
  bool group_shown = false, parted = false;
  for (const item_s *item : list.items()) {
    if (!item->visible)
      continue;
    if (item->separator) {
      parted = group_shown;
      continue;
    }
    if (item->action == nullptr || (runnable_only && !item->action->sensitive))
      continue;
    line += parted ? " | " : group_shown ? ", " : " ";
    line += item->title().value_or(item->action->title());
    group_shown = true;
    parted = false;
  }
  HL_print(line);
}

// The library's gateway of the view pop-up, asked before the pop-up comes
// up, and its clean-up after.
constexpr const char *VIEW_POPUP_LIST = "KV_VIEW_POPUP_MENU";
using gateway_fn_t = bool (*)(void *window, int x, int y);
using clean_up_fn_t = void (*)();

void *chosen_action(list_s *list, const std::string &choice, bool runnable_only);

void *popup_list(void *widget, void *window, int x, int y, int, int, int, int) {
  list_s *list = list_of(widget);
  std::string choice = std::move(g_store.next_popup_choice);
  g_store.next_popup_choice.clear();
  const bool view_popup = list != nullptr && list->name == VIEW_POPUP_LIST;
  // As the windowing layer does, the gateway is asked before the pop-up is
  // put together, so that it shows what the gateway left to run.
  if (view_popup)
    if (auto gateway = hl::entry<gateway_fn_t>("UIPOPUP_should_set_gateway"))
      gateway(window, x, y);
  if (list != nullptr)
    print_popup(*list, view_popup);
  void *chosen = list != nullptr && !choice.empty() ? chosen_action(list, choice, view_popup) : nullptr;
  if (view_popup)
    if (auto clean_up = hl::entry<clean_up_fn_t>("UIPOPUP_post_clean_up"))
      clean_up();
  return chosen;
}

void *chosen_action(list_s *list, const std::string &choice, bool runnable_only) {
  // The user points at an entry by what it shows, or by its command's name.
  const auto offered = [runnable_only](const item_s *item) {
    return item->visible && item->action != nullptr && (!runnable_only || item->action->sensitive);
  };
  for (item_s *item : list->items())
    if (offered(item) && item->action->name() == choice)
      return item->action;
  for (item_s *item : list->items())
    if (offered(item) && item->title().value_or(item->action->title()) == choice)
      return item->action;
  return nullptr;
}

void set_bar_info(void *widget, const AMX__bar_info_s *info) {
  list_s *list = list_of(widget);
  if (list == nullptr || info == nullptr)
    return;
  list->placement = *info;
  list->shown = info->visible;
  list->text_below_icons = info->text_below_icons;
  arrange();
}
void ask_bar_info(void *widget, AMX__bar_info_s *info) {
  list_s *list = list_of(widget);
  if (list == nullptr || info == nullptr)
    return;
  *info = list->placement;
  info->visible = list->shown;
}
void show_list(void *widget, bool shown) {
  list_s *list = list_of(widget);
  if (list == nullptr || list->shown == shown)
    return;
  list->shown = shown;
  list->placement.visible = shown;
  arrange();
}
bool ask_list_shown(void *widget) {
  list_s *list = list_of(widget);
  return list != nullptr && list->shown;
}
bool hold_layout(bool on) {
  ++g_store.calls;
  const bool was = g_store.held;
  g_store.held = on;
  if (was && !on && g_store.arranged_during_hold) {
    g_store.arranged_during_hold = false;
    ++g_store.layout_passes;
  }
  return was;
}

// ---- Actions ----
void *new_action(int type, const char *name) {
  ++g_store.calls;
  action_s *action = make<action_s>();
  g_store.action_widgets.set_flag(action, action->sensitive);
  action->type = type;
  action->set_name(name != nullptr ? name : "");
  name_action(action);
  return action;
}
void *create_button(const char *name) { return new_action(AMX_ACTION_BUTTON, name); }
void *create_toggle(const char *name) { return new_action(AMX_ACTION_TOGGLE, name); }
void *create_cascade(const char *name) { return new_action(AMX_ACTION_CASCADE, name); }
void *create_edit(const char *name) { return new_action(AMX_ACTION_EDIT, name); }
void *create_combobox(const char *name) { return new_action(AMX_ACTION_COMBOBOX, name); }
void *create_substdropdown(const char *name) { return new_action(AMX_ACTION_SUBSTDROPDOWN, name); }
void *create_optiondropdown(const char *name) { return new_action(AMX_ACTION_OPTIONDROPDOWN, name); }
void *create_oddbutton(const char *name) { return new_action(AMX_ACTION_ODDBUTTON, name); }
void *create_label(const char *name) { return new_action(AMX_ACTION_LABEL, name); }
void *create_progress(const char *name) { return new_action(AMX_ACTION_PROGRESS, name); }

// Lets go of what ties the command to other widgets: entries still showing
// it, drop-downs showing it as their current command, the list it opens
// and the command it shows. A plain command has none of these, so this
// stays out of the short path of its destroy.
[[gnu::noinline]] void untie(action_s *action) {
  // Entries left showing it keep their name, now their own.
  while (item_s *item = action->shown_by) {
    if (item->named_as_action) {
      item->rare().name = action->name();
      item->named_as_action = false;
    }
    stop_showing(item);
  }
  if (action->linked) {
    if (action->more)
      for (action_s *dropdown : std::vector<action_s *>(action->more->shown_in))
        show_current(dropdown, nullptr);
    if (action->current != nullptr)
      show_current(action, nullptr);
    open_from(action, nullptr);
  }
}

void destroy_action(void *widget) {
  const auto found = placed_of_kind<action_s>(widget);
  if (!found.live())
    return;
  action_s *action = found.widget;
  // Its callbacks record and its name's slot lie apart from it and from
  // each other, and out of cache once the session has held many commands.
  if (g_store.action_widgets.spread()) {
    if (action->callbacks != nullptr)
      start_reading(action->callbacks);
    g_store.actions_by_name.prefetch(action->name_tag);
  }
  if (action->shown_by != nullptr || action->linked)
    untie(action);
  // A command has callbacks only once the library has made their record,
  // and with it given the entry that deletes it.
  if (action->callbacks != nullptr && g_store.delete_callbacks != nullptr)
    g_store.delete_callbacks(action->callbacks);
  unname_action(action);
  forget<action_s>(found);
}

template <auto Member, class V> void set_on_action(void *widget, V value) {
  if (action_s *action = action_of(widget))
    action->*Member = value;
}
void set_text_on(std::string action_s::rare_s::*member, void *widget, const char *text) {
  if (action_s *action = action_of(widget))
    action->rare().*member = text != nullptr ? text : "";
}
template <auto Member, class V> void set_on_control(void *widget, V value) {
  if (action_s *action = action_of(widget))
    action->controls().*Member = value;
}
void set_control_text(std::string action_s::control_s::*member, void *widget, const char *text) {
  if (action_s *action = action_of(widget))
    action->controls().*member = text != nullptr ? text : "";
}

void set_action_title(void *w, const char *t) { set_text_on(&action_s::rare_s::title, w, t); }
void set_accelerator_text(void *w, const char *t) { set_text_on(&action_s::rare_s::accelerator, w, t); }
void set_action_image(void *w, const char *t) { set_text_on(&action_s::rare_s::image, w, t); }
void set_cascade_list(void *widget, void *list) {
  if (action_s *action = action_of(widget))
    open_from(action, list != nullptr ? list_of(list) : nullptr);
}
// Sensitivity is asked on every activation: the pool's flag bits answer
// it without the widget's record, beside the widget's own field the views
// read.
void set_action_sensitivity(void *widget, bool on) {
  if (action_s *action = action_of(widget)) {
    action->sensitive = on;
    g_store.action_widgets.set_flag(action, on);
  }
}
bool ask_action_sensitivity(void *widget) {
  ++g_store.calls;
  return g_store.action_widgets.flagged(widget);
}
void set_toggle_state(void *w, int state) { set_on_action<&action_s::toggle_state>(w, state); }
int ask_toggle_state(void *widget) {
  action_s *action = action_of(widget);
  return action != nullptr ? action->toggle_state : 0;
}
bool set_action_available(void *widget, bool available) {
  action_s *action = action_of(widget);
  if (action == nullptr)
    return false;
  action->available = available;
  return true;
}
bool set_action_customizable(void *widget, bool on) {
  action_s *action = action_of(widget);
  if (action == nullptr)
    return true;
  const bool previous = action->customizable;
  action->customizable = on;
  return previous;
}
void set_journal_indicator(void *w, int bits) { set_on_action<&action_s::journal>(w, bits); }
void mark_quick_customization(void *widget, int on) {
  if (action_s *action = action_of(widget))
    action->quick_toggle = on != 0;
}

AMX_callbacks_record_s *add_action_callback(void *widget, int reason, AMX_action_cb_t callback, void *data) {
  action_s *action = action_of(widget);
  if (action == nullptr || reason < 0 || reason >= AMX_CALLBACK_REASONS)
    return nullptr;
  if (action->callbacks == nullptr)
    action->callbacks = create_callback_record(widget);
  if (action->callbacks == nullptr)
    return nullptr;
  action->callbacks->callbacks[reason] = callback;
  action->callbacks->client_data[reason] = data;
  return action->callbacks;
}

void set_edit_field_text(void *w, const char *t) { set_control_text(&action_s::control_s::edit_text, w, t); }
int set_combobox_width(void *widget, int width) {
  action_s *action = action_of(widget);
  if (action == nullptr)
    return 8;
  return std::exchange(action->controls().combobox_width, width);
}
int set_combobox_list_size(void *widget, int size) {
  action_s *action = action_of(widget);
  if (action == nullptr)
    return 8;
  return std::exchange(action->controls().combobox_list_size, size);
}
int set_combobox_limit(void *widget, int limit) {
  action_s *action = action_of(widget);
  if (action == nullptr)
    return 8;
  return std::exchange(action->controls().combobox_limit, limit);
}
void set_combobox_editable(void *w, bool on) { set_on_control<&action_s::control_s::combobox_editable>(w, on); }
void set_combobox_text(void *w, const char *t) { set_control_text(&action_s::control_s::combobox_text, w, t); }
char *copy_for_caller(const std::string &text) { return SM_string_copy(text.c_str()); }
char *ask_combobox_text(void *widget) {
  action_s *action = action_of(widget);
  return action != nullptr ? copy_for_caller(action->controls().combobox_text) : nullptr;
}
char *ask_combobox_item(void *widget, int index) {
  action_s *action = action_of(widget);
  if (action == nullptr || index < 0 || static_cast<std::size_t>(index) >= action->controls().combobox_entries.size())
    return nullptr;
  return copy_for_caller(action->controls().combobox_entries[static_cast<std::size_t>(index)]);
}
// The box's text as a text object of the system services (held as the
// text itself, as every text object of this build), the caller's to free.
void ask_combobox_text_value(void *widget, TEXT_s **text) {
  if (text == nullptr)
    return;
  action_s *action = action_of(widget);
  *text = action != nullptr ? reinterpret_cast<TEXT_s *>(copy_for_caller(action->controls().combobox_text)) : nullptr;
}
std::vector<std::string> texts(int count, const char *const *strings) {
  std::vector<std::string> out;
  for (int i = 0; strings != nullptr && i < count; ++i)
    out.emplace_back(strings[i] != nullptr ? strings[i] : "");
  return out;
}
void set_combobox_items(void *widget, int count, const char *const *strings) {
  if (action_s *action = action_of(widget))
    action->controls().combobox_entries = texts(count, strings);
}
void insert_combobox_items(void *widget, int index, int count, const char *const *strings) {
  action_s *action = action_of(widget);
  if (action == nullptr)
    return;
  auto &entries = action->controls().combobox_entries;
  const auto at = index < 0 || static_cast<std::size_t>(index) > entries.size() ? entries.size()
                                                                                  : static_cast<std::size_t>(index);
  auto added = texts(count, strings);
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
}
void remove_combobox_items(void *widget, int first, int last) {
  action_s *action = action_of(widget);
  if (action == nullptr)
    return;
  auto &entries = action->controls().combobox_entries;
  const auto size = static_cast<int>(entries.size());
  first = std::max(first, 0);
  last = std::min(last, size - 1);
  if (first <= last)
    entries.erase(entries.begin() + first, entries.begin() + last + 1);
}
// True when the text is one of the box's entries, or, with `current` 1,
// when the text the box shows is.
bool find_combobox_item(void *widget, const char *text, int current, int) {
  action_s *action = action_of(widget);
  if (action == nullptr)
    return false;
  const auto &entries = action->controls().combobox_entries;
  const auto listed = [&entries](const std::string &wanted) {
    return std::find(entries.begin(), entries.end(), wanted) != entries.end();
  };
  return (text != nullptr && listed(text)) || (current == 1 && listed(action->controls().combobox_text));
}
void set_show_as_menu(void *w, bool on) { set_on_action<&action_s::show_as_menu>(w, on); }
void set_columns(void *w, int columns) { set_on_action<&action_s::columns>(w, columns); }
void *set_dropdown_current_action(void *widget, void *shown, void *) {
  action_s *dropdown = action_of(widget);
  if (dropdown == nullptr)
    return nullptr;
  action_s *before = dropdown->current;
  show_current(dropdown, shown != nullptr ? action_of(shown) : nullptr);
  return before;
}
void set_optionmenu_dimension(void *widget, int) { action_of(widget); }
void select_optionmenu_value(void *w, int index) { set_on_control<&action_s::control_s::option_selected>(w, index); }
void set_optionmenu_items(void *widget, int count, const char *const *labels, const char *const *) {
  if (action_s *action = action_of(widget))
    action->controls().option_labels = texts(count, labels);
}
void set_optionmenu_style(void *widget, bool) { action_of(widget); }
void set_optionmenu_item_flag(void *widget, int, bool) { action_of(widget); }
void set_progress_shown(void *w, bool on) { set_on_control<&action_s::control_s::progress_shown>(w, on); }
void set_progress_option(void *widget, int) { action_of(widget); }
void set_progress_text(void *w, const char *t) { set_control_text(&action_s::control_s::progress_text, w, t); }
void set_progress_range(void *widget, int low, int high) {
  if (action_s *action = action_of(widget)) {
    action->controls().progress_low = low;
    action->controls().progress_high = high;
  }
}
void set_progress_value(void *w, int value) { set_on_control<&action_s::control_s::progress_value>(w, value); }

// ---- Items ----
item_s *new_item(list_s *list, int index) {
  item_s *item = make<item_s>();
  item->list = list;
  const auto &items = list->items();
  const auto at = index < 0 || static_cast<std::size_t>(index) > items.size() ? items.size()
                                                                                : static_cast<std::size_t>(index);
  put_in(item, at);
  if (list->shown && is_bar(list))
    arrange();
  return item;
}
void *add_action_item(const char *name, void *list_widget, void *action_widget, int index) {
  list_s *list = list_of(list_widget);
  action_s *action = action_of(action_widget);
  if (list == nullptr || action == nullptr)
    return nullptr;
  item_s *item = new_item(list, index);
  show_by(action, item);
  const std::string_view named = name != nullptr ? name : "";
  if (named == action->name())
    item->named_as_action = true;
  else
    item->rare().name = named;
  return item;
}
void *add_separator_item(void *list_widget, int index) {
  list_s *list = list_of(list_widget);
  if (list == nullptr)
    return nullptr;
  item_s *item = new_item(list, index);
  item->separator = true;
  return item;
}
void remove_item(void *widget) {
  const auto found = placed_of_kind<item_s>(widget);
  if (!found.live())
    return;
  item_s *item = found.widget;
  // Its list and its command lie apart from it and from each other, and
  // out of cache once the session has held many entries.
  if (g_store.item_widgets.spread()) {
    if (item->list != nullptr)
      start_reading(item->list);
    if (item->action != nullptr)
      start_writing(item->action);
  }
  let_go(item);
  forget<item_s>(found);
}
void set_item_visibility(void *widget, bool visible) {
  if (item_s *item = item_of(widget))
    item->visible = visible;
}
void set_item_text(std::optional<std::string> item_s::rare_s::*member, void *widget, const char *text) {
  if (item_s *item = item_of(widget)) {
    if (text != nullptr)
      item->rare().*member = std::string(text);
    else if (item->more)
      (item->more.get()->*member).reset();
  }
}
void set_item_title(void *w, const char *t) { set_item_text(&item_s::rare_s::title, w, t); }
void set_item_image(void *w, const char *t) { set_item_text(&item_s::rare_s::image, w, t); }
template <auto Member, class V> void set_on_item(void *widget, V value) {
  if (item_s *item = item_of(widget))
    item->*Member = value;
}
void set_item_default(void *w, bool on) { set_on_item<&item_s::is_default>(w, on); }
int move_item(void *widget, int index) {
  item_s *item = item_of(widget);
  if (item == nullptr || item->list == nullptr)
    return index;
  list_s *list = item->list;
  auto &items = list->items();
  const std::size_t from = place_of(item);
  if (from == items.size()) {
    put_in(item, std::min(static_cast<std::size_t>(std::max(index, 0)), items.size()));
    return static_cast<int>(item->place);
  }
  // The index counts the list without the item.
  const std::size_t last = items.size() - 1;
  const std::size_t at = index < 0 || static_cast<std::size_t>(index) > last ? last : static_cast<std::size_t>(index);
  // Only the entries between the two places shift.
  const auto begin = items.begin();
  if (at < from)
    std::rotate(begin + static_cast<std::ptrdiff_t>(at), begin + static_cast<std::ptrdiff_t>(from),
                begin + static_cast<std::ptrdiff_t>(from) + 1);
  else
    std::rotate(begin + static_cast<std::ptrdiff_t>(from), begin + static_cast<std::ptrdiff_t>(from) + 1,
                begin + static_cast<std::ptrdiff_t>(at) + 1);
  shifted_from(list, std::min(from, at));
  remember_place(item, at);
  if (list->places_known == at)
    list->places_known = at + 1;
  return static_cast<int>(at);
}
void set_item_folded(void *w, bool on) { set_on_item<&item_s::folded>(w, on); }
void attach_item_record(void *w, AMX__action_item_s *record) { set_on_item<&item_s::record>(w, record); }
AMX__action_item_s *ask_item_record(void *widget) {
  item_s *item = item_of(widget);
  return item != nullptr ? item->record : nullptr;
}
template <auto Member, class V> void set_rare_on_item(void *widget, V value) {
  if (item_s *item = item_of(widget))
    item->rare().*Member = value;
}
void set_item_fixed_width(void *w, bool on) { set_rare_on_item<&item_s::rare_s::fixed_width>(w, on); }
void set_item_style(void *w, int style) { set_on_item<&item_s::style>(w, style); }
void set_item_stretch(void *w, bool on) { set_rare_on_item<&item_s::rare_s::stretch>(w, on); }
int set_item_width(void *widget, int width) {
  item_s *item = item_of(widget);
  if (item == nullptr)
    return 16;
  item->rare().width = width;
  return width;
}

// ---- Modes and global options ----
void set_customize_mode(bool on) {
  ++g_store.calls;
  g_store.customize_mode = on;
}
bool ask_customize_mode() {
  ++g_store.calls;
  return g_store.customize_mode;
}
void set_formwright_state(bool on) {
  ++g_store.calls;
  g_store.formwright = on;
}
void counted_call() { ++g_store.calls; }
void set_all_icons(int icon_size, int menu_icon_size, bool coloured, bool high_quality) {
  counted_call();
  HL_command_icons_s &icons = g_store.icons;
  icons = {icon_size, menu_icon_size, coloured, high_quality, icons.redraws + 1};
}
void drop_produced_item(void *list, void *item) {
  list_of(list);
  item_of(item);
}
void set_two_flags(bool, bool) { counted_call(); }
void set_menu_folding(bool use_folding, bool) {
  counted_call();
  store().menu_folding = use_folding;
}
void set_one_flag(bool) { counted_call(); }
void set_text_below_icons(void *widget, bool on) {
  if (list_s *list = list_of(widget))
    list->text_below_icons = on;
}

AMX_manager_table_s g_table{
    .reserved0 = nullptr,
    .reserved1 = nullptr,
    .set_customize_mode = set_customize_mode,
    .ask_customize_mode = ask_customize_mode,
    .set_formwright_state = set_formwright_state,
    .create_menubar = create_menubar,
    .create_status_bar = create_status_bar,
    .create_popup_menu = create_popup_menu,
    .create_popup_bar = create_popup_bar,
    .create_toolbar = create_toolbar,
    .create_view_popup_menu = create_view_popup_menu,
    .create_panel_toolbar = create_panel_toolbar,
    .create_dialog_bar = create_dialog_bar,
    .set_list_title = set_list_title,
    .set_list_customizable = set_list_customizable,
    .destroy_list = destroy_list,
    .popup_list = popup_list,
    .reserved17 = nullptr,
    .set_bar_info = set_bar_info,
    .ask_bar_info = ask_bar_info,
    .show_list = show_list,
    .ask_list_shown = ask_list_shown,
    .hold_layout = hold_layout,
    .create_button = create_button,
    .create_toggle = create_toggle,
    .create_cascade = create_cascade,
    .create_edit = create_edit,
    .create_combobox = create_combobox,
    .create_substdropdown = create_substdropdown,
    .create_optiondropdown = create_optiondropdown,
    .create_oddbutton = create_oddbutton,
    .create_label = create_label,
    .create_progress = create_progress,
    .destroy_action = destroy_action,
    .set_action_title = set_action_title,
    .set_accelerator_text = set_accelerator_text,
    .set_action_image = set_action_image,
    .set_cascade_list = set_cascade_list,
    .set_action_sensitivity = set_action_sensitivity,
    .ask_action_sensitivity = ask_action_sensitivity,
    .set_toggle_state = set_toggle_state,
    .ask_toggle_state = ask_toggle_state,
    .set_action_available = set_action_available,
    .set_action_customizable = set_action_customizable,
    .set_journal_indicator = set_journal_indicator,
    .reserved45 = nullptr,
    .mark_quick_customization = mark_quick_customization,
    .add_action_callback = add_action_callback,
    .reserved48 = nullptr,
    .reserved49 = nullptr,
    .set_edit_field_text = set_edit_field_text,
    .reserved51 = nullptr,
    .reserved52 = nullptr,
    .reserved53 = nullptr,
    .set_combobox_width = set_combobox_width,
    .set_combobox_list_size = set_combobox_list_size,
    .set_combobox_limit = set_combobox_limit,
    .set_combobox_editable = set_combobox_editable,
    .set_combobox_text = set_combobox_text,
    .ask_combobox_text = ask_combobox_text,
    .ask_combobox_item = ask_combobox_item,
    .ask_combobox_text_value = ask_combobox_text_value,
    .set_combobox_items = set_combobox_items,
    .insert_combobox_items = insert_combobox_items,
    .remove_combobox_items = remove_combobox_items,
    .find_combobox_item = find_combobox_item,
    .set_cascade_show_as_menu = set_show_as_menu,
    .set_cascade_columns = set_columns,
    .set_dropdown_show_as_menu = set_show_as_menu,
    .set_dropdown_columns = set_columns,
    .set_dropdown_current_action = set_dropdown_current_action,
    .set_optionmenu_dimension = set_optionmenu_dimension,
    .select_optionmenu_value = select_optionmenu_value,
    .reserved73 = nullptr,
    .set_optionmenu_items = set_optionmenu_items,
    .set_optionmenu_style = set_optionmenu_style,
    .set_optionmenu_item_sensitivity = set_optionmenu_item_flag,
    .set_optionmenu_item_visibility = set_optionmenu_item_flag,
    .set_progress_shown = set_progress_shown,
    .set_progress_option = set_progress_option,
    .set_progress_text = set_progress_text,
    .set_progress_range = set_progress_range,
    .set_progress_value = set_progress_value,
    .add_action_item = add_action_item,
    .add_separator_item = add_separator_item,
    .remove_item = remove_item,
    .set_item_visibility = set_item_visibility,
    .reserved87 = nullptr,
    .set_item_title = set_item_title,
    .reserved89 = nullptr,
    .set_item_image = set_item_image,
    .set_item_default = set_item_default,
    .move_item = move_item,
    .set_item_folded = set_item_folded,
    .attach_item_record = attach_item_record,
    .ask_item_record = ask_item_record,
    .set_item_fixed_width = set_item_fixed_width,
    .set_item_style = set_item_style,
    .set_item_stretch = set_item_stretch,
    .set_item_width = set_item_width,
    .set_all_icons = set_all_icons,
    .drop_produced_item = drop_produced_item,
    .set_menu_folding = set_menu_folding,
    .set_screen_tips = set_two_flags,
    .set_chevron_option = set_one_flag,
    .set_customize_subdialog_open = set_one_flag,
    .set_text_below_icons = set_text_below_icons,
};

} // namespace

// The entries after the first gap move up, and from there on their places
// are no longer known.
void list_s::close_gaps() const {
  const auto first_gap = std::find(slots.begin(), slots.end(), nullptr);
  places_known = std::min(places_known, static_cast<std::size_t>(first_gap - slots.begin()));
  slots.erase(std::remove(first_gap, slots.end(), nullptr), slots.end());
  gaps = 0;
}

store_s &store() { return g_store; }
list_s *list_of(void *widget) { return of_kind<list_s>(widget); }
action_s *action_of(void *widget) { return of_kind<action_s>(widget); }
item_s *item_of(void *widget) { return of_kind<item_s>(widget); }
const std::vector<list_s *> &lists_in_order() {
  close_list_gaps();
  return g_store.lists;
}
action_s *first_named(std::string_view name) {
  action_s *const *first = g_store.actions_by_name.find(name);
  return first != nullptr ? *first : nullptr;
}
AMX_manager_table_s *table() { return &g_table; }

} // namespace hl::commands
