// Toolbars of the command widgets as a user sees them, and pressing one of
// their entries by its path of titles.
#include <string>
#include <vector>

#include "commands/headless_commands_internal.h"
#include "headless/headless_toolbar_view.h"

namespace hl::commands {
namespace {

// Deeper dropdowns than this are a loop of sub-bars.
constexpr int MAX_DEPTH = 16;
constexpr const char *INDENT = "    ";

// Every list is first searched by name and only then by title, so a list named X wins even over an
// earlier list titled X.
const list_s *bar_titled(const std::string &name) {
  for (const list_s *list : lists_in_order())
    if (list->name == name)
      return list;
  for (const list_s *list : lists_in_order())
    if (list->title == name)
      return list;
  return nullptr;
}

// Uses the item's own non-empty title, else the action's non-empty title, else the name of the
// action, or the item's name when there is no action. No mnemonic mark is removed.
std::string title_of(const item_s &item) {
  if (item.title() && !item.title()->empty())
    return *item.title();
  if (item.action != nullptr && !item.action->title().empty())
    return item.action->title();
  return std::string(item.action != nullptr ? item.action->name() : item.name());
}

// Uses the item's non-empty image, else the action's image, else an empty string.
std::string image_of(const item_s &item) {
  if (item.image() && !item.image()->empty())
    return *item.image();
  return item.action != nullptr ? item.action->image() : std::string();
}

bool pressable(const action_s &action) { return action.sensitive && action.available; }

// The three types whose cascade a pressed path may descend into.
bool is_dropdown(const action_s &action) {
  return action.type == AMX_ACTION_SUBSTDROPDOWN || action.type == AMX_ACTION_OPTIONDROPDOWN ||
         action.type == AMX_ACTION_CASCADE;
}

// Needs a non-null action. A combobox shows "Title: text". An option dropdown shows its label only
// while the selection is in range; otherwise it falls to the generic form. For example, a
// pressable substitute dropdown with image "undo", a current command titled "Undo Typing" and a
// cascade shows "[undo] Undo: Undo Typing v".
std::string shown_text(const item_s &item) {
  const action_s &action = *item.action;
  const std::string title = title_of(item);
  const action_s::control_s *control = action.control();
  if (action.type == AMX_ACTION_COMBOBOX)
    return title + ": " + (control != nullptr ? control->combobox_text : std::string());
  if (action.type == AMX_ACTION_OPTIONDROPDOWN && control != nullptr && control->option_selected >= 0 &&
      static_cast<std::size_t>(control->option_selected) < control->option_labels.size())
    return title + ": " + control->option_labels[static_cast<std::size_t>(control->option_selected)];
  std::string text;
  if (const std::string image = image_of(item); !image.empty())
    text += "[" + image + "] ";
  if (action.type == AMX_ACTION_TOGGLE)
    text += action.toggle_state != 0 ? "[x] " : "[ ] ";
  text += pressable(action) ? title : "(" + title + ")";
  // A dropdown shows the command it would run when pressed.
  if (action.type == AMX_ACTION_SUBSTDROPDOWN && action.current != nullptr)
    text += ": " + (action.current->title().empty() ? std::string(action.current->name()) : action.current->title());
  if (action.type == AMX_ACTION_SUBSTDROPDOWN && action.cascade != nullptr)
    text += " v";
  return text;
}

// Flattens the bar into rows tagged with their depth. Hidden or unavailable items are skipped
// together with their sub-bars. Only the cascades of substitute dropdowns are expanded, and only
// while depth is below MAX_DEPTH.
void collect(const list_s &list, int depth, std::vector<HL_toolbar_entry_s> *out) {
  for (const item_s *item : list.items()) {
    // What is hidden, or whose command is not offered now, is not on the bar.
    if (!item->visible || (item->action != nullptr && !item->action->available))
      continue;
    if (item->separator || item->action == nullptr) {
      // Separators and items without an action become "----" rows with no action name, indented
      // four spaces a level like INDENT.
      out->push_back({depth, std::string(static_cast<std::size_t>(depth) * 4, ' ') + "----", ""});
      continue;
    }
    std::string indent;
    for (int i = 0; i < depth; ++i)
      indent += INDENT;
    out->push_back({depth, indent + shown_text(*item), std::string(item->action->name())});
    if (item->action->type == AMX_ACTION_SUBSTDROPDOWN && item->action->cascade != nullptr && depth < MAX_DEPTH)
      collect(*item->action->cascade, depth + 1, out);
  }
}

// Matches either the shown title or the action name. Hidden items are matched too, so the caller
// can report them as hidden rather than as missing.
const item_s *entry_titled(const list_s &list, const std::string &title) {
  for (const item_s *item : list.items())
    if (!item->separator && item->action != nullptr && (title_of(*item) == title || item->action->name() == title))
      return item;
  return nullptr;
}

} // namespace
} // namespace hl::commands

using namespace hl::commands;

// Returns false only when no bar matches. Passing null for entries just tests that the bar exists.
bool HL_ask_toolbar_entries(const std::string &bar, std::vector<HL_toolbar_entry_s> *entries) {
  const list_s *list = bar_titled(bar);
  if (list == nullptr)
    return false;
  if (entries != nullptr) {
    entries->clear();
    collect(*list, 0, entries);
  }
  return true;
}

bool HL_press_toolbar_entry(const std::string &bar, const std::vector<std::string> &path, std::string *error) {
  auto fail = [error](const std::string &why) {
    if (error != nullptr)
      *error = why;
    return false;
  };
  const list_s *list = bar_titled(bar);
  if (list == nullptr)
    return fail("there is no toolbar " + bar);
  // An empty path or one deeper than MAX_DEPTH is refused before any lookup.
  if (path.empty() || static_cast<int>(path.size()) > MAX_DEPTH)
    return fail("no entry is named");
  const item_s *item = nullptr;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // This is reached only for i > 0, because the bar itself is non-null, so path[i - 1] is always
    // in range.
    if (list == nullptr)
      return fail("\"" + path[i - 1] + "\" opens nothing");
    item = entry_titled(*list, path[i]);
    if (item == nullptr)
      return fail("there is no entry \"" + path[i] + "\"");
    if (!item->visible || !item->action->available)
      return fail("the entry \"" + path[i] + "\" is hidden");
    if (!pressable(*item->action))
      return fail("the entry \"" + path[i] + "\" is greyed");
    // Only a dropdown opens a list for the next title; any other entry leaves null, so a longer
    // path fails.
    list = is_dropdown(*item->action) ? item->action->cascade : nullptr;
  }
  // A dropdown pressed at the end of the path runs its current command.
  const action_s *pressed = item->action;
  // A substitute dropdown with a current command runs that command. Otherwise the entry's own
  // action runs.
  if (pressed->type == AMX_ACTION_SUBSTDROPDOWN && pressed->current != nullptr)
    pressed = pressed->current;
  // An action without a callback still counts as pressed.
  if (pressed->callbacks != nullptr && pressed->callbacks->action != nullptr)
    launch_activate(pressed->callbacks->action);
  return true;
}
