// What a user sees of the command widgets and what the user's hands do with
// them: click a command, choose from a pop-up, drag an entry while
// customizing. The library is called back through its entry points, found
// by name as a toolkit would.
#include "headless/headless_mb_tables.h"
#include "headless/headless_desc.h"
#include <dlfcn.h>

#include <algorithm>
#include <map>

#include <kvui/amx_accel.h>
#include <kvui/amx_item_edit.h>
#include <kvui/amx_profiles.h>

#include "basesvc/errors/error.h"
#include "commands/headless_commands_internal.h"
#include "headless_internal.h"
#include "winlayer/graphics/uip.h"

namespace hl::commands {
namespace {

// The format takes the command's name as its one argument.
constexpr const char *NO_COMMAND = "headless windowing layer: no command \"%s\" to activate";

// The entry's address, or null (reported once) when the library is not
// loaded.
void *entry(const char *name) {
  // Misses are cached as well as hits, so a missing entry is reported once and never searched
  // again; std::less<> lets find take the const char * without building a string.
  static std::map<std::string, void *, std::less<>> found;
  auto known = found.find(name);
  if (known != found.end())
    return known->second;
  // RTLD_DEFAULT searches the symbols already loaded in the process, as a toolkit finds its
  // callbacks.
  void *address = dlsym(RTLD_DEFAULT, name);
  if (address == nullptr)
    ERROR_lprintf(text::ENTRY_MISSING, name);
  found.emplace(name, address);
  return address;
}

// Fn must match the entry's real signature; the cast only relabels the address.
template <typename Fn> Fn library(const char *name) { return reinterpret_cast<Fn>(entry(name)); }

// The entry point `Name`, looked up on first use: a click calls it without
// a search.
template <typename Fn, const char *Name> Fn library() {
  // The static is set once per Fn and Name pair, a null one included, so later clicks skip even
  // the cache's map search.
  static const Fn fn = library<Fn>(Name);
  return fn;
}
// Named char arrays with linkage, so that they can serve as template arguments of the library
// template above.
constexpr char LAUNCH_ACTIVATE[] = "AMX__launch_action_activate_callback";
constexpr char LAUNCH_MENU_ITEM[] = "AMX__launch_menu_item_activate_callback";
constexpr char CREATE_CALLBACKS[] = "AMX__create_callback_record";
constexpr char DELETE_CALLBACKS[] = "AMX__delete_callback_record";

// Searches every list, pop-ups included, in creation order; lists_in_order first closes the
// table's gaps. The first list of the name wins.
list_s *bar_named(const std::string &name) {
  for (list_s *list : lists_in_order())
    if (list->name == name)
      return list;
  return nullptr;
}

// The entry's own title and image win over its command's; an entry with no command falls back to
// empty text.
HL_command_item_s shown(const item_s &item) {
  HL_command_item_s out;
  out.name = item.name();
  out.separator = item.separator;
  out.visible = item.visible;
  out.folded = item.folded;
  out.is_default = item.is_default;
  out.style = item.style;
  if (item.action != nullptr) {
    out.action = item.action->name();
    out.title = item.title().value_or(item.action->title());
    out.image = item.image().value_or(item.action->image());
  } else {
    out.title = item.title().value_or("");
    out.image = item.image().value_or("");
  }
  return out;
}

// Only an empty name is refused now; an unknown command is logged when the action runs, since
// commands can be made or destroyed in between.
bool activate_script_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "activate needs the name of a command";
    return false;
  }
  *action = HL_action_s{"activate " + arguments, [arguments] {
                          if (!HL_activate_command(arguments))
                            ERROR_lprintf(NO_COMMAND, arguments.c_str());
                        }};
  return true;
}

// A typed key goes to an input field first; only when no field takes it is it looked up as an
// accelerator, and a key that runs nothing is printed.
bool key_script_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  int flags = 0;
  std::string key;
  if (!HL_parse_key(arguments, &flags, &key)) {
    *error = "key needs a key, as in key Ctrl+Shift+F5";
    return false;
  }
  *action = HL_action_s{"key " + arguments, [flags, key, arguments] {
                          if (HL_type_key_into_field(flags, key))
                            return;
                          if (!HL_press_key(flags, key))
                            HL_print("the key " + arguments + " runs nothing");
                        }};
  return true;
}

} // namespace

// With the entry point missing, the activation does nothing.
void launch_activate(AMX__action_s *action) {
  if (auto fn = library<decltype(&AMX__launch_action_activate_callback), LAUNCH_ACTIVATE>())
    fn(action);
}

// The entries go as a pointer and a count.
void launch_menu_item_activate(AMX__action_s *action, const std::vector<void *> &items) {
  if (auto fn = library<decltype(&AMX__launch_menu_item_activate_callback), LAUNCH_MENU_ITEM>())
    fn(action, items.data(), static_cast<int>(items.size()));
}

// Null when the library lacks the entry, in which case add_action_callback gives up; the delete
// entry is stored here, beside the record it will delete.
AMX_callbacks_record_s *create_callback_record(void *widget) {
  auto fn = library<decltype(&AMX__create_callback_record), CREATE_CALLBACKS>();
  if (fn == nullptr)
    return nullptr;
  // Destroying a command deletes its record through the entry found here,
  // without a look-up of its own.
  store().delete_callbacks = library<decltype(&AMX__delete_callback_record), DELETE_CALLBACKS>();
  return fn(widget);
}

void delete_callback_record(AMX_callbacks_record_s *record) {
  if (record == nullptr)
    return;
  if (auto fn = library<decltype(&AMX__delete_callback_record), DELETE_CALLBACKS>())
    fn(record);
}

// The location is AMX_DROP_AFTER or 0, and drag is 1 for a move, 0 otherwise.
void on_drop_item(void *source_list, void *source_item, void *target_list, void *target_item, int location,
                  int drag, int drop) {
  if (auto fn = library<decltype(&AMX__on_drop_item)>("AMX__on_drop_item"))
    fn(source_list, source_item, target_list, target_item, location, drag, drop);
}

void *edit_menu_for(void *list, void *item) {
  auto fn = library<decltype(&AMX__on_edit_item)>("AMX__on_edit_item");
  return fn != nullptr ? fn(list, item) : nullptr;
}

void *quick_customization_for(std::vector<void *> &bars) {
  auto fn = library<decltype(&AMX__open_quick_customization)>("AMX__open_quick_customization");
  return fn != nullptr ? fn(bars.data(), static_cast<int>(bars.size())) : nullptr;
}

} // namespace hl::commands

using namespace hl::commands;

// The manager table is registered before the menubar tables and script commands that use it.
void HL_install_commands() {
  UIP_register_interface(AMX_MANAGER_TABLE, table());
  HL_install_menubar_tables();
  HL_register_script_command("activate", activate_script_command);
  HL_register_script_command("key", key_script_command);
  register_edit_menu_commands();
}

// The callback records are deleted before store_s{} drops the only pointers to them; then the
// tables and script commands are installed again.
void HL_reset_commands() {
  store_s &s = store();
  s.action_widgets.for_each([](const action_s &action) { delete_callback_record(action.callbacks); });
  s = store_s{};
  HL_reset_menubar_tables();
  HL_install_commands();
}

// Names of every list in creation order, pop-ups and panel toolbars included.
std::vector<std::string> HL_command_bar_names() {
  std::vector<std::string> names;
  for (const list_s *list : lists_in_order())
    names.push_back(list->name);
  return names;
}

// A null out-pointer or an unknown name leaves the bar untouched and answers false.
bool HL_ask_command_bar(const std::string &name, HL_command_bar_s *bar) {
  const list_s *list = bar_named(name);
  if (list == nullptr || bar == nullptr)
    return false;
  *bar = HL_command_bar_s{list->name, list->type, list->title, list->shown, list->customizable,
                          list->text_below_icons, list->placement, {}};
  for (const item_s *item : list->items())
    bar->items.push_back(shown(*item));
  return true;
}

// first_named answers the oldest command of the name, so a later command with the same name is
// never described here.
bool HL_ask_command(const std::string &name, HL_command_s *command) {
  const action_s *action = first_named(name);
  if (action == nullptr || command == nullptr)
    return false;
  HL_command_s out;
  out.name = action->name();
  out.kind = action->type;
  out.title = action->title();
  out.image = action->image();
  out.accelerator = action->accelerator();
  out.sensitive = action->sensitive;
  out.toggle_state = action->toggle_state;
  out.available = action->available;
  out.cascade = action->cascade != nullptr ? action->cascade->name : "";
  out.current = action->current != nullptr ? std::string(action->current->name()) : "";
  out.show_as_menu = action->show_as_menu;
  out.columns = action->columns;
  // Commands without a control record keep the defaults of HL_command_s for these texts.
  if (const action_s::control_s *control = action->control()) {
    out.edit_text = control->edit_text;
    out.combobox_text = control->combobox_text;
    out.combobox_entries = control->combobox_entries;
  }
  out.has_callbacks = action->callbacks != nullptr;
  out.quick_toggle = action->quick_toggle;
  *command = std::move(out);
  return true;
}

// Lists, commands and entries alive now, summed over the three pools.
std::size_t HL_command_widget_count() {
  const store_s &s = store();
  return s.list_widgets.size() + s.action_widgets.size() + s.item_widgets.size();
}
std::size_t HL_command_native_calls() { return store().calls; }
int HL_command_layout_passes() { return store().layout_passes; }
HL_command_icons_s HL_command_icons() { return store().icons; }
bool HL_command_layout_held() { return store().held; }
bool HL_command_customize_mode() { return store().customize_mode; }

void *HL_command_bar_widget(const std::string &name) { return bar_named(name); }

std::string HL_command_bar_name(void *widget) {
  const list_s *list = list_of(widget);
  return list != nullptr ? list->name : std::string();
}

// A negative or too-large index answers null instead of reaching past the entries.
void *HL_command_item_widget(const std::string &bar, int index) {
  const list_s *list = bar_named(bar);
  if (list == nullptr || index < 0 || static_cast<std::size_t>(index) >= list->items().size())
    return nullptr;
  return list->items()[static_cast<std::size_t>(index)];
}

// True for any known name, even when no callbacks exist and nothing runs; false only when no
// command has the name.
bool HL_activate_command(const std::string &name) {
  const action_s *first = first_named(name);
  if (first == nullptr)
    return false;
  // The click reaches the oldest command of the name through the callbacks
  // the library gave it; a command without callbacks does nothing.
  AMX_callbacks_record_s *callbacks = first->callbacks;
  if (callbacks != nullptr && callbacks->action != nullptr)
    launch_activate(callbacks->action);
  return true;
}

// The name is looked up when the action runs, not when it is queued.
void HL_queue_activate_command(const std::string &name) {
  HL_queue_call(
      [name] {
        if (!HL_activate_command(name))
          ERROR_lprintf(NO_COMMAND, name.c_str());
      },
      "activate " + name);
}

// Read by the next popup_list only, which takes it and clears it, so the choice serves a single
// pop-up.
void HL_choose_in_next_popup(const std::string &name) { store().next_popup_choice = name; }

// A negative to_index passes no target entry. The source list is passed beside the source entry,
// and the last argument is always 1.
bool HL_drag_command_item(const std::string &from_bar, int from_index, const std::string &to_bar, int to_index,
                          bool after, bool move) {
  void *source = HL_command_item_widget(from_bar, from_index);
  list_s *target = bar_named(to_bar);
  if (source == nullptr || target == nullptr)
    return false;
  void *target_item = to_index >= 0 ? HL_command_item_widget(to_bar, to_index) : nullptr;
  on_drop_item(bar_named(from_bar), source, target, target_item, after ? AMX_DROP_AFTER : 0, move ? 1 : 0, 1);
  return true;
}

// Modifiers may come in any order and repeat, so "Ctrl+Shift+F5" gives flags 0x1 | 0x4 = 5 and key
// "F5". A prefix is stripped only when something follows it, so "Shift+" alone is taken as the key
// "Shift+" with no flags.
bool HL_parse_key(const std::string &text, int *flags, std::string *key) {
  static const std::pair<const char *, int> modifiers[] = {{"Ctrl+", 0x1}, {"Alt+", 0x2}, {"Shift+", 0x4}};
  int found = 0;
  std::string rest = text;
  for (bool more = true; more;) {
    more = false;
    for (const auto &[word, flag] : modifiers)
      if (rest.size() > std::string(word).size() && rest.compare(0, std::string(word).size(), word) == 0) {
        found |= flag;
        rest.erase(0, std::string(word).size());
        more = true;
      }
  }
  // An empty key or one holding a space is refused, and flags and key are then left unwritten.
  if (rest.empty() || rest.find(' ') != std::string::npos)
    return false;
  *flags = found;
  *key = rest;
  return true;
}

// False when the lookup entry is missing or no command has this accelerator; otherwise the found
// command is launched.
bool HL_press_key(int flags, const std::string &key) {
  using ask_fn = decltype(&AMX__ask_action_by_accelerator);
  auto ask = library<ask_fn>("AMX__ask_action_by_accelerator");
  if (ask == nullptr)
    return false;
  AMX__action_s *action = ask(flags, key.c_str());
  if (action == nullptr)
    return false;
  launch_activate(action);
  return true;
}

// A floating bar takes the two numbers as x and y, a docked one as row and column. The layout pass
// is counted directly, so a layout hold does not defer it.
bool HL_dock_command_bar(const std::string &name, int position, int row_or_x, int column_or_y) {
  list_s *list = bar_named(name);
  if (list == nullptr)
    return false;
  list->placement.position = position;
  if (position == AMX_DOCK_FLOAT) {
    list->placement.float_x = row_or_x;
    list->placement.float_y = column_or_y;
  } else {
    list->placement.row = row_or_x;
    list->placement.column = column_or_y;
  }
  ++store().layout_passes;
  return true;
}
