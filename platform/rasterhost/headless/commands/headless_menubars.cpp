// The menubar and pop-up menus of the command widgets as a user sees them,
// and choosing an entry by its path of titles.
#include <algorithm>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "headless/headless.h"
#include "headless/headless_menubars.h"
#include "commands/headless_commands_internal.h"
#include "commands/menu_text.h"

namespace hl::commands {
namespace {

// Deeper menus than this are a loop of cascades.
constexpr int MAX_DEPTH = 32;
// What a folding menu shows in place of its folded entries.
constexpr const char *MORE_LINE = "... more";

using hl::commands::trimmed;
using hl::commands::without_mnemonic;

std::string marked_title_of(const item_s &item) {
  if (item.action == nullptr)
    return {};
  return item.title().value_or(item.action->title());
}

std::string title_of(const item_s &item) { return without_mnemonic(marked_title_of(item)); }

list_s *menu_list(const std::string &name) {
  for (list_s *list : lists_in_order())
    if (name.empty() ? list->type == AMX_LIST_MENUBAR : list->name == name)
      return list;
  return nullptr;
}

void collect(const list_s &list, int depth, std::vector<HL_menu_entry_s> *out) {
  for (const item_s *item : list.items()) {
    HL_menu_entry_s entry;
    entry.separator = item->separator;
    entry.visible = item->visible;
    entry.title = title_of(*item);
    entry.marked_title = marked_title_of(*item);
    entry.folded = item->folded;
    if (item->action != nullptr) {
      entry.sensitive = item->action->sensitive && item->action->available;
      entry.toggle = item->action->type == AMX_ACTION_TOGGLE;
      entry.toggle_state = item->action->toggle_state;
      entry.accelerator = item->action->accelerator();
      if (item->action->cascade != nullptr && depth < MAX_DEPTH)
        collect(*item->action->cascade, depth + 1, &entry.entries);
    }
    out->push_back(std::move(entry));
  }
}

void lines(const std::vector<HL_menu_entry_s> &entries, int depth, bool mnemonics,
           std::vector<std::string> *out) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  bool folded = false;
  for (const HL_menu_entry_s &entry : entries) {
    if (!entry.visible)
      continue;
    if (entry.folded && store().menu_folding) {
      folded = true;
      continue;
    }
    const std::string &title = mnemonics ? entry.marked_title : entry.title;
    std::string line = indent;
    if (entry.separator)
      line += "----";
    else if (!entry.sensitive)
      line += "(" + title + ")";
    else if (entry.toggle)
      line += (entry.toggle_state != 0 ? "[x] " : "[ ] ") + title;
    else
      line += title;
    if (!entry.separator && !entry.accelerator.empty())
      line += "    " + entry.accelerator;
    out->push_back(line);
    lines(entry.entries, depth + 1, mnemonics, out);
  }
  if (folded)
    out->push_back(indent + MORE_LINE);
}

item_s *find_entry(const list_s &list, const std::string &title) {
  for (item_s *item : list.items())
    if (!item->separator && title_of(*item) == title)
      return item;
  return nullptr;
}

} // namespace
} // namespace hl::commands

using namespace hl::commands;

// Returns false only when the menu is not found. Passing null for entries just tests that the menu
// exists; otherwise the vector is cleared and refilled.
bool HL_ask_menu(const std::string &menu, std::vector<HL_menu_entry_s> *entries) {
  const list_s *list = menu_list(menu);
  if (list == nullptr)
    return false;
  if (entries != nullptr) {
    entries->clear();
    collect(*list, 0, entries);
  }
  return true;
}

// Gives an empty vector both when the menu is not found and when none of its entries is visible.
std::vector<std::string> HL_menu_lines(const std::string &menu, bool mnemonics) {
  std::vector<HL_menu_entry_s> entries;
  std::vector<std::string> out;
  if (HL_ask_menu(menu, &entries))
    lines(entries, 0, mnemonics, &out);
  return out;
}

// The path reads "Menu: A > B". The text before the first colon names the menu, and an empty name
// or no colon means the menubar. So "Edit: &Find > Next" looks up "Find" and then "Next" in the
// menu named "Edit". Colons after the first stay inside titles.
bool HL_choose_menu_entry(const std::string &path, std::string *error) {
  std::string rest = path;
  std::string menu;
  if (const std::size_t colon = rest.find(':'); colon != std::string::npos) {
    menu = trimmed(rest.substr(0, colon));
    rest = rest.substr(colon + 1);
  }
  const list_s *list = menu_list(menu);
  auto fail = [error](const std::string &why) {
    if (error != nullptr)
      *error = why;
    return false;
  };
  if (list == nullptr)
    return fail(menu.empty() ? "there is no menubar" : "there is no menu " + menu);
  item_s *item = nullptr;
  std::vector<void *> chosen; // the items on the way, the top-level menu first
  int depth = 0;
  // The loop runs at least once, so item is non-null after it. Each pass takes one '>'-separated
  // title. Setting start to end + 1 moves past the '>', and past the end after the last title,
  // which ends the loop. A trailing '>' yields one more, empty title.
  for (std::size_t start = 0; start <= rest.size(); ++depth) {
    const std::size_t end = std::min(rest.find('>', start), rest.size());
    const std::string title = without_mnemonic(trimmed(rest.substr(start, end - start)));
    start = end + 1;
    // A null list means the previous entry has no cascade, so there is no menu to look in.
    if (list == nullptr || depth > MAX_DEPTH)
      return fail("\"" + title + "\" is not in a menu");
    item = find_entry(*list, title);
    if (item == nullptr)
      return fail("there is no entry \"" + title + "\"");
    if (!item->visible)
      return fail("the entry \"" + title + "\" is hidden");
    // Every entry along the path must be visible and sensitive, so a greyed parent blocks its
    // children.
    if (item->action == nullptr || !item->action->sensitive || !item->action->available)
      return fail("the entry \"" + title + "\" is insensitive");
    chosen.push_back(item);
    list = item->action->cascade;
  }
  // A path has to end at a leaf; an entry that opens a submenu is not activated.
  if (item->action->cascade != nullptr)
    return fail("\"" + title_of(*item) + "\" opens a menu");
  // The chain is reversed so the activated leaf comes first and the top-level entry last. Without
  // a callback the entry is still counted as chosen.
  if (item->action->callbacks != nullptr && item->action->callbacks->action != nullptr) {
    std::reverse(chosen.begin(), chosen.end());
    launch_menu_item_activate(item->action->callbacks->action, chosen);
  }
  return true;
}

// Runs the choice later through HL_queue_call under the label "menu <path>". A failure is logged
// there, because the caller has already returned.
void HL_queue_choose_menu_entry(const std::string &path) {
  HL_queue_call(
      [path] {
        std::string error;
        if (!HL_choose_menu_entry(path, &error))
          ERROR_lprintf("headless windowing layer: the menu entry \"%s\" cannot be chosen: %s\n",
                        path.c_str(), error.c_str());
      },
      "menu " + path);
}
