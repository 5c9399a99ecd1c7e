// The user's hands on the edit menus of customizing: a right click on an
// entry of a bar asks the library for the menu to show; an entry of that
// menu (or of a menu it opens) is then clicked, flipped or typed into, and
// the library is told through the callbacks it gave the entry, as a native
// pop-up menu does.
#include <algorithm>
#include <optional>
#include <set>

#include "basesvc/errors/error.h"
#include "commands/headless_commands_internal.h"
#include "headless_internal.h"
#include "commands/menu_text.h"

namespace hl::commands {
namespace {

// The menu the last right click opened, by its handle (checked before use).
void *g_edit_menu = nullptr;

using hl::commands::without_mnemonic;

// A script command becomes a deferred action that right-clicks an entry on a bar, or opens the
// quick-customization menu over several bars, and then acts on the menu that was opened. Each open
// first clears g_edit_menu and then stores the menu it got. HL_choose_in_edit_menu searches only
// that stored menu, so it must follow a right click or a quick customization. A choice finds the
// entry by name, depth first, and updates the entry's state. For toggles and edit fields, it calls
// the entry's first callback with matching call data.
bool answers_to(const action_s &action, const std::string &name) {
  return action.name() == name || without_mnemonic(action.title()) == name;
}

// The entry of the menu or of the menus it opens, depth first.
action_s *entry_in(list_s *menu, const std::string &name, std::set<const list_s *> &seen) {
  // The seen set skips any menu already visited, so a cascade that leads back to an ancestor, or a
  // menu reached twice, is searched once. A null menu yields null.
  if (menu == nullptr || !seen.insert(menu).second)
    return nullptr;
  // All visible entries of this menu are tried before any sub-menu, so a name on the outer menu
  // wins over the same name deeper down.
  for (item_s *item : menu->items())
    if (item->action != nullptr && item->visible && answers_to(*item->action, name))
      return item->action;
  // Only cascades of available actions are entered. The first match found in a sub-menu, in item
  // order, is returned.
  for (item_s *item : menu->items())
    if (item->action != nullptr && item->action->available)
      if (action_s *found = entry_in(item->action->cascade, name, seen))
        return found;
  return nullptr;
}

// Only the first callback slot is called, with the record's own action and first client data. With
// no record or no first callback, nothing is called, yet the caller still reports the choice as
// made.
void call_back(action_s *action, AMX_button_action_cb_s &call_data) {
  AMX_callbacks_record_s *record = action->callbacks;
  if (record == nullptr || record->callbacks[0] == nullptr)
    return;
  record->callbacks[0](record->action, &call_data, record->client_data[0]);
}

// Returns the position among all the bar's items, counting those without an action, or -1 when
// none matches. When an item has its own title, that title is compared instead of its action's
// title, after the mnemonic is dropped. The action's name is compared as given.
int item_index(const list_s *bar, const std::string &entry) {
  for (std::size_t i = 0; i < bar->items().size(); ++i) {
    const item_s *item = bar->items()[i];
    if (item->action == nullptr)
      continue;
    const std::string title = without_mnemonic(item->title().value_or(item->action->title()));
    if (title == entry || item->action->name() == entry)
      return static_cast<int>(i);
  }
  return -1;
}

using hl::commands::trimmed;

// "item-menu <bar> > <entry> : <menu entry> [= <text>]"
bool item_menu_script_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::size_t arrow = arguments.find(" > ");
  // The colon is searched only from the arrow on, so a " : " that comes before the arrow is not
  // taken as the divider.
  const std::size_t colon = arguments.find(" : ", arrow == std::string::npos ? 0 : arrow);
  if (arrow == std::string::npos || colon == std::string::npos) {
    *error = "item-menu needs <bar> > <entry> : <menu entry> [= <text>]";
    return false;
  }
  const std::string bar = trimmed(arguments.substr(0, arrow));
  // For "Standard > Save : Hide" the arrow is at 8 and the colon at 16. The entry is then the 5
  // characters from 11, "Save", and the chosen entry is "Hide".
  const std::string entry = trimmed(arguments.substr(arrow + 3, colon - arrow - 3));
  std::string chosen = arguments.substr(colon + 3);
  std::optional<std::string> text;
  // Only the first " = " splits. The text after it is kept untrimmed and may itself hold " = ",
  // while the chosen entry before it is trimmed.
  if (const std::size_t equals = chosen.find(" = "); equals != std::string::npos) {
    text = chosen.substr(equals + 3);
    chosen = chosen.substr(0, equals);
  }
  chosen = trimmed(chosen);
  // Blank parts, such as in " > x : y", are refused with the same usage message.
  if (bar.empty() || entry.empty() || chosen.empty()) {
    *error = "item-menu needs <bar> > <entry> : <menu entry> [= <text>]";
    return false;
  }
  *action = HL_action_s{"item-menu " + arguments, [bar, entry, chosen, text] {
                          std::string menu;
                          if (!HL_right_click_command_entry(bar, entry, &menu)) {
                            HL_print("no entry " + entry + " on " + bar);
                          } else if (menu.empty()) {
                            HL_print("no edit menu for " + entry + " on " + bar);
                          } else if (!HL_choose_in_edit_menu(chosen, text ? &*text : nullptr)) {
                            HL_print("the edit menu of " + entry + " offers no " + chosen);
                          }
                        }};
  return true;
}

// The quick-customization menu as the user reads it: each bar's menu with
// its toggles ("[x]" shown, "[ ]" hidden, greyed in brackets), then the
// entries below.
void print_quick_menu(const list_s *menu, const std::string &indent) {
  for (const item_s *item : menu->items()) {
    // Separators and items without an action both print as a rule.
    if (item->separator || item->action == nullptr) {
      HL_print(indent + "----");
      continue;
    }
    const action_s &action = *item->action;
    std::string line = without_mnemonic(action.title());
    if (action.type == AMX_ACTION_TOGGLE)
      line = (action.toggle_state != 0 ? "[x] " : "[ ] ") + line;
    if (!action.accelerator().empty())
      line += "    " + action.accelerator();
    // Parentheses go around the whole line, after the toggle mark and accelerator are added, e.g.
    // "([ ] Icons only    Ctrl+I)".
    HL_print(indent + (action.sensitive ? line : "(" + line + ")"));
    // Each cascade's menu follows its entry, indented two more blanks.
    if (action.cascade != nullptr)
      print_quick_menu(action.cascade, indent + "  ");
  }
}

// A bar by its name, else by the title the user reads; as given when none.
std::string bar_called(const std::string &text) {
  // A bar that answers to the name is used as is. Otherwise the first list whose title, without
  // its mnemonic, matches supplies its name. Unmatched text is passed on, so the open fails on it.
  if (HL_command_bar_widget(text) != nullptr)
    return text;
  for (const list_s *list : store().lists)
    if (without_mnemonic(list->title) == text)
      return list->name;
  return text;
}

// "quick-customize <bar>[, <bar>...] [: <entry>]"
bool quick_customize_script_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::size_t colon = arguments.find(" : ");
  std::vector<std::string> bars;
  std::string rest = arguments.substr(0, colon);
  // Commas split the part before " : ", or all of it when there is none. For "A, B" the loop takes
  // "A", then "B", and stops once start passes the size; empty pieces, such as after a trailing
  // comma, are dropped.
  for (std::size_t start = 0; start <= rest.size();) {
    const std::size_t comma = std::min(rest.find(',', start), rest.size());
    if (std::string bar = trimmed(rest.substr(start, comma - start)); !bar.empty())
      bars.push_back(bar);
    start = comma + 1;
  }
  const std::string chosen = colon == std::string::npos ? "" : trimmed(arguments.substr(colon + 3));
  // A colon with nothing after it is refused, so chosen is empty only when no entry was asked for.
  if (bars.empty() || (colon != std::string::npos && chosen.empty())) {
    *error = "quick-customize needs <bar>[, <bar>...] [: <entry>]";
    return false;
  }
  *action = HL_action_s{"quick-customize " + arguments, [bars, chosen] {
                          std::vector<std::string> names;
                          for (const std::string &bar : bars)
                            names.push_back(bar_called(bar));
                          const std::string menu = HL_open_quick_customization(names);
                          if (menu.empty()) {
                            HL_print("no quick-customization menu over those bars");
                          } else if (chosen.empty()) {
                            HL_print("quick customization:");
                            // The menu is printed from g_edit_menu, which the open just set.
                            print_quick_menu(list_of(g_edit_menu), "  ");
                          } else if (!HL_choose_in_edit_menu(chosen, nullptr)) {
                            HL_print("the quick-customization menu offers no " + chosen);
                          }
                        }};
  return true;
}

} // namespace

// Each parser only checks its arguments and builds an action to run later.
void register_edit_menu_commands() {
  HL_register_script_command("item-menu", item_menu_script_command);
  HL_register_script_command("quick-customize", quick_customize_script_command);
}

} // namespace hl::commands

using namespace hl::commands;

std::string HL_right_click_command_item(const std::string &bar, int index) {
  // Cleared first, so a missing item leaves no earlier menu for a later choice. An empty name
  // means no item, or no edit menu for it.
  g_edit_menu = nullptr;
  void *item = HL_command_item_widget(bar, index);
  if (item == nullptr)
    return "";
  g_edit_menu = edit_menu_for(HL_command_bar_widget(bar), item);
  const list_s *menu = list_of(g_edit_menu);
  return menu != nullptr ? menu->name : "";
}

std::string HL_open_quick_customization(const std::vector<std::string> &bars) {
  // Any bar that does not resolve to a widget ends the open with no menu and an empty name.
  g_edit_menu = nullptr;
  std::vector<void *> widgets;
  for (const std::string &bar : bars) {
    void *widget = HL_command_bar_widget(bar);
    if (widget == nullptr)
      return "";
    widgets.push_back(widget);
  }
  g_edit_menu = quick_customization_for(widgets);
  const list_s *menu = list_of(g_edit_menu);
  return menu != nullptr ? menu->name : "";
}

// Returns false only when the bar or its entry is missing. A found entry with no edit menu returns
// true with an empty name, which the item-menu action reports separately.
bool HL_right_click_command_entry(const std::string &bar, const std::string &entry, std::string *menu) {
  const list_s *list = list_of(HL_command_bar_widget(bar));
  const int index = list != nullptr ? item_index(list, entry) : -1;
  if (index < 0)
    return false;
  *menu = HL_right_click_command_item(bar, index);
  return true;
}

bool HL_choose_in_edit_menu(const std::string &entry, const std::string *text) {
  std::set<const list_s *> seen;
  action_s *action = entry_in(list_of(g_edit_menu), entry, seen);
  // The entry must be both sensitive and available in the menu opened last.
  if (action == nullptr || !action->sensitive || !action->available)
    return false;
  AMX_button_action_cb_s call_data;
  switch (action->type) {
  case AMX_ACTION_BUTTON:
    call_data.reason = AMX_REASON_ACTIVATE;
    break;
  case AMX_ACTION_TOGGLE:
    // The toggle flips before the callback, so the action and the call data both carry the new
    // state.
    action->toggle_state = action->toggle_state != 0 ? 0 : 1;
    call_data.reason = AMX_REASON_TOGGLE_CHANGED;
    call_data.toggle_state = static_cast<std::uint32_t>(action->toggle_state);
    break;
  case AMX_ACTION_EDIT:
    if (text == nullptr)
      return false;
    // The text is stored in the action first, and the call data points into that stored copy
    // rather than the caller's string.
    action->controls().edit_text = *text;
    call_data.reason = AMX_REASON_ACTIVATE;
    call_data.text = action->controls().edit_text.c_str();
    break;
  default:
    return false; // a cascade only opens its menu
  }
  call_back(action, call_data);
  return true;
}
