// The trees of dialogs as a person sees them, and the user's hands on
// them: the engine's trees ("arborlist"), named by their application.
#include <algorithm>
#include <sstream>
#include <vector>

#include "headless/headless_arbor.h"
#include "headless/headless_arbor_engine.h"
#include "headless_internal.h"
#include "basesvc/memory/om.h"
#include <kvui/kvtl_schemas.h>

namespace {

// Separates the first-cell texts of a path's levels: "Parts > Bolts" is the item "Bolts" among the
// children of the root item "Parts".
constexpr const char *PATH_SEPARATOR = " > ";
// HL_ask_tree_node reports this colour as "", so an item drawn in the plain text colour reads the
// same as one with no colour set.
constexpr const char *DEFAULT_COLOUR = "#000000";
constexpr const char *NOT_IN_VIEW = "the navigator is not in view";
constexpr const char *TREE_LIST_APPLICATION = "KVTL_tree_list_application";

// The application's name by one of its operations (Identifier, LongName).
std::string app_name(TL_tree_list_s *tree, const char *(*KVTL_app_ops_s::*op)(TL_object_t)) {
  // A tree with no application, or one whose application is not of the tree-list application
  // class, has the name "", as does a class whose operation is unset or answers null.
  const TL_object_t app = tree->ops->get_application(tree);
  // The class goes by its name: the library, which links this layer, is
  // not linked by it.
  const auto *ops = app != 0 && OM_check_ptr_class(app, OM_special_lookup_class(TREE_LIST_APPLICATION))
                        ? static_cast<const KVTL_app_ops_s *>(OM_ask_object_table(app))
                        : nullptr;
  const char *name = ops != nullptr && ops->*op != nullptr ? (ops->*op)(app) : nullptr;
  return name != nullptr ? name : "";
}

// The latest tree whose application has that identifier, else that long
// name.
TL_tree_list_s *named(const std::string &name) {
  // Every tree is tried by identifier, newest first, before any tree is tried by long name, so an
  // older tree's identifier wins over a newer tree's long name.
  const std::vector<TL_tree_list_s *> trees = HL_arbor_trees();
  for (auto op : {&KVTL_app_ops_s::Identifier, &KVTL_app_ops_s::LongName})
    for (auto it = trees.rbegin(); it != trees.rend(); ++it)
      if (app_name(*it, op) == name)
        return *it;
  return nullptr;
}

std::string first_cell(TL_tree_list_s *tree, TL_item_t item) {
  const char *text = tree->ops->get_text(tree, item, 0);
  return text != nullptr ? text : "";
}

// Each part is matched against the first-cell text of one level's items, and the first sibling
// with that text is taken; "A > B" finds the root "A", then "B" among A's children.
TL_item_t find_path(TL_tree_list_s *tree, const std::string &path) {
  TL_item_t level = tree->ops->first_root(tree);
  TL_item_t found = TL_NULL_ITEM;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = path.find(PATH_SEPARATOR, start);
    const std::string part = path.substr(start, at == std::string::npos ? std::string::npos : at - start);
    found = TL_NULL_ITEM;
    for (TL_item_t c = level; c != TL_NULL_ITEM; c = tree->ops->next_sibling(tree, c))
      if (first_cell(tree, c) == part) {
        found = c;
        break;
      }
    // A part with no match ends the walk with the null item; the last part's match is the answer.
    if (found == TL_NULL_ITEM || at == std::string::npos)
      return found;
    level = tree->ops->first_child(tree, found);
    start = at + std::string(PATH_SEPARATOR).size();
  }
}

// Walks from the item up to its root, putting each parent's first cell in front, so a child "B" of
// root "A" gives "A > B".
std::string path_of(TL_tree_list_s *tree, TL_item_t item) {
  std::string path;
  for (; item != TL_NULL_ITEM; item = tree->ops->parent(tree, item))
    path = path.empty() ? first_cell(tree, item) : first_cell(tree, item) + PATH_SEPARATOR + path;
  return path;
}

void act_or_note(const std::string &tree, const std::string &verb, const std::string &path) {
  std::string why;
  if (!HL_tree_act(tree, verb, path, &why))
    hl::nothing_to_act_on("tree " + tree + " " + verb + " " + path, why);
}

// A tree a navigator window holds but does not show: the person cannot
// reach it until that navigator is brought into view.
bool behind_in_window(TL_tree_list_s *tree) {
  // True when some navigator window holds the tree but shows another of its trees, or shows
  // nothing at all.
  for (const HL_navigator_window_s &w : HL_navigator_windows())
    if (std::find(w.trees.begin(), w.trees.end(), tree) != w.trees.end() && (w.tree != tree || !w.shown))
      return true;
  return false;
}

// The engine's tree shown in a navigator window of that title, or null.
TL_tree_list_s *navigator_tree(const std::string &name) {
  // Trees registered by name come first; otherwise the newest navigator window with that title and
  // a tree gives its tree.
  if (TL_tree_list_s *named = HL_arbor_named_tree(name))
    return named;
  const std::vector<HL_navigator_window_s> windows = HL_navigator_windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (it->title == name && it->tree != nullptr)
      return it->tree;
  return nullptr;
}

constexpr const char *ENGINE_VERBS[] = {"select", "select-add", "expand", "collapse", "check", "uncheck",
                                        "choose", "hover",      "menu",   "edit",     "sort",  "drag",
                                        "width",  "key"};

bool engine_verb(const std::string &verb) {
  return std::find(std::begin(ENGINE_VERBS), std::end(ENGINE_VERBS), verb) != std::end(ENGINE_VERBS);
}

void show_tree(const std::string &tree) {
  // A tree in a navigator is printed from the engine directly; only other trees go through the
  // application name lookup and the in-view check below.
  if (TL_tree_list_s *engine_tree = navigator_tree(tree)) {
    for (const std::string &line : HL_arbor_lines(engine_tree))
      HL_print(line);
    return;
  }
  if (!HL_tree_exists(tree)) {
    hl::nothing_to_act_on("tree " + tree, "no such tree is shown");
    return;
  }
  if (behind_in_window(named(tree))) {
    hl::nothing_to_act_on("tree " + tree, NOT_IN_VIEW);
    return;
  }
  for (const std::string &line : HL_tree_lines(tree))
    HL_print(line);
}

void act_on_tree(const std::string &tree, const std::string &verb, const std::string &arguments) {
  if (TL_tree_list_s *engine_tree = navigator_tree(tree)) {
    std::string why;
    if (!HL_arbor_act(engine_tree, verb, arguments, &why))
      hl::nothing_to_act_on("tree " + tree + " " + verb + " " + arguments, why);
    return;
  }
  act_or_note(tree, verb, arguments);
}

// Parses "tree <name> <verb> <rest>", where rest is the remainder of the line with its leading
// blanks dropped. Nothing acts now: the returned action copies the words and runs later, when the
// queue reaches it.
bool tree_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::istringstream in(arguments);
  std::string tree;
  std::string verb;
  in >> tree >> verb;
  std::string path;
  std::getline(in >> std::ws, path);
  if (tree.empty() || verb.empty()) {
    *error = "tree needs a tree name and an action or show";
    return false;
  }
  // "show" is the one verb that takes no path, so it is checked before the path rule below.
  if (verb == "show") {
    *action = HL_action_s{"tree " + arguments, [tree] { show_tree(tree); }};
    return true;
  }
  if (!engine_verb(verb)) {
    *error = "tree knows select, select-add, choose, check, uncheck, expand, collapse, hover, menu, "
             "edit, sort, drag, width, key and show, not " + verb;
    return false;
  }
  // Every engine verb needs its rest: sort and width take a column, key takes a key name, and the
  // others take an item's path.
  if (path.empty()) {
    *error = "tree " + verb +
             (verb == "sort" || verb == "width" ? " needs a column"
              : verb == "key"                   ? " needs a key"
                                                : " needs the path of an item");
    return false;
  }
  *action = HL_action_s{"tree " + arguments, [tree, verb, path] { act_on_tree(tree, verb, path); }};
  return true;
}

} // namespace

void HL_install_arbor() {
  HL_install_arbor_engine();
  HL_register_script_command("tree", tree_command);
}

void HL_reset_arbor() { HL_reset_arbor_engine(); }

bool HL_tree_exists(const std::string &tree) { return named(tree) != nullptr; }

std::vector<std::string> HL_tree_lines(const std::string &name) {
  TL_tree_list_s *tree = named(name);
  return tree != nullptr ? HL_arbor_lines(tree) : std::vector<std::string>{};
}

// The fourth value is true only for an item that has been opened at least once and is closed now;
// a colour equal to DEFAULT_COLOUR comes out as "".
bool HL_ask_tree_node(const std::string &name, const std::string &path, HL_tree_node_s *out) {
  TL_tree_list_s *tree = named(name);
  const TL_item_t item = tree != nullptr ? find_path(tree, path) : TL_NULL_ITEM;
  HL_arbor_item_s shown;
  if (item == TL_NULL_ITEM || !HL_arbor_item(tree, item, &shown))
    return false;
  *out = HL_tree_node_s{shown.check, shown.colour == DEFAULT_COLOUR ? "" : shown.colour, shown.selected,
                        !shown.expanded && shown.expanded_once, shown.icon, shown.cells};
  return true;
}

// Depth-first in display order: the sibling is pushed before the first child, so the child comes
// off the stack first. The first selected item found gives the answer, even when more items are
// selected.
std::string HL_tree_selection(const std::string &name) {
  TL_tree_list_s *tree = named(name);
  if (tree == nullptr)
    return "";
  std::vector<TL_item_t> stack{tree->ops->first_root(tree)};
  while (!stack.empty()) {
    const TL_item_t item = stack.back();
    stack.pop_back();
    if (item == TL_NULL_ITEM)
      continue;
    if (tree->ops->get_state(tree, item, TL_STATE_SELECTED) != 0)
      return path_of(tree, item);
    stack.push_back(tree->ops->next_sibling(tree, item));
    stack.push_back(tree->ops->first_child(tree, item));
  }
  return "";
}

// Refuses a "select" of a node that is already selected before the engine is asked, so such a
// select neither records nor tells any node.
bool HL_tree_act(const std::string &name, const std::string &verb, const std::string &path, std::string *why) {
  TL_tree_list_s *tree = named(name);
  if (tree == nullptr) {
    *why = "no such tree is shown";
    return false;
  }
  if (behind_in_window(tree)) {
    *why = NOT_IN_VIEW;
    return false;
  }
  if (verb == "select") {
    const TL_item_t item = find_path(tree, path);
    if (item != TL_NULL_ITEM && tree->ops->get_state(tree, item, TL_STATE_SELECTED) != 0) {
      *why = "the node is already selected";
      return false;
    }
  }
  return HL_arbor_act(tree, verb, path, why);
}

// Nothing happens now; when the queued call runs, a failure is noted with its reason rather than
// returned.
void HL_queue_tree_act(const std::string &tree, const std::string &verb, const std::string &path) {
  HL_queue_call([tree, verb, path] { act_or_note(tree, verb, path); },
                "tree " + tree + " " + verb + " " + path);
}
