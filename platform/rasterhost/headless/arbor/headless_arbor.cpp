// The headless "KVArborList" table: tool tree lists kept as a person sees
// them, and the user's hands on them.
#include <algorithm>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "headless/headless_arbor.h"
#include "headless/headless_arbor_engine.h"
#include "headless_internal.h"
#include "winlayer/arborlist_tables.h"
#include "winlayer/uip.h"

namespace {

constexpr int ROOT = 0;
constexpr const char *PATH_SEPARATOR = " > ";
constexpr const char *DEFAULT_COLOUR = "#000000";

struct node_s {
  int parent = ROOT;
  std::vector<int> children;
  std::vector<std::string> cells;
  std::string icon;
  std::string colour;
  int check = ARBOR_CHECK_NONE;
  bool collapsed = false;
};

struct tree_s {
  void *control = nullptr;
  std::string identifier;
  std::string title;
  ARBOR_node_cb_t cb = nullptr;
  void *data = nullptr;
  std::vector<std::pair<std::string, int>> columns;
  std::vector<std::string> state_icons;
  std::unordered_map<int, node_s> nodes; // the root (0) is always there
  int selected = ROOT;
};

struct store_s {
  std::unordered_map<const void *, std::unique_ptr<tree_s>> trees;
  std::vector<tree_s *> order; // creation order
};
store_s g_store;

tree_s *live(void *tree) {
  auto found = g_store.trees.find(tree);
  return found == g_store.trees.end() ? nullptr : found->second.get();
}

node_s *node_of(tree_s *tree, int node) {
  if (tree == nullptr)
    return nullptr;
  auto found = tree->nodes.find(node);
  return found == tree->nodes.end() ? nullptr : &found->second;
}

tree_s *named(const std::string &name) {
  for (auto it = g_store.order.rbegin(); it != g_store.order.rend(); ++it)
    if ((*it)->identifier == name)
      return *it;
  for (auto it = g_store.order.rbegin(); it != g_store.order.rend(); ++it)
    if ((*it)->title == name)
      return *it;
  return nullptr;
}

std::string first_cell(const node_s &node) { return node.cells.empty() ? "" : node.cells.front(); }

std::vector<std::string> split_path(const std::string &path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  const std::string separator = PATH_SEPARATOR;
  while (true) {
    const std::size_t at = path.find(separator, start);
    parts.push_back(path.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos)
      return parts;
    start = at + separator.size();
  }
}

// The node at the path; ROOT's children first. -1 when not found.
int find_path(tree_s *tree, const std::string &path) {
  int current = ROOT;
  for (const std::string &part : split_path(path)) {
    const node_s &parent = tree->nodes.at(current);
    auto child = std::find_if(parent.children.begin(), parent.children.end(),
                              [&](int c) { return first_cell(tree->nodes.at(c)) == part; });
    if (child == parent.children.end())
      return -1;
    current = *child;
  }
  return current;
}

std::string path_of(tree_s *tree, int node) {
  std::string path;
  while (node != ROOT) {
    const node_s &n = tree->nodes.at(node);
    path = path.empty() ? first_cell(n) : first_cell(n) + PATH_SEPARATOR + path;
    node = n.parent;
  }
  return path;
}

void reset_nodes(tree_s *tree) {
  tree->nodes.clear();
  tree->nodes.emplace(ROOT, node_s{});
  tree->selected = ROOT;
}

// ---- The table ----

void *create(void *control, const char *identifier, const char *title, ARBOR_node_cb_t cb,
             void *data) {
  if (control == nullptr)
    return nullptr;
  auto tree = std::make_unique<tree_s>();
  tree->control = control;
  tree->identifier = identifier != nullptr ? identifier : "";
  tree->title = title != nullptr ? title : "";
  tree->cb = cb;
  tree->data = data;
  reset_nodes(tree.get());
  tree_s *made = tree.get();
  g_store.order.push_back(made);
  g_store.trees.emplace(made, std::move(tree));
  return made;
}

void destroy(void *tree) {
  if (g_store.trees.erase(tree) != 0)
    std::erase(g_store.order, static_cast<tree_s *>(tree));
}

int add_column(void *tree, const char *title, int width) {
  tree_s *t = live(tree);
  if (t == nullptr)
    return -1;
  t->columns.emplace_back(title != nullptr ? title : "", width);
  return static_cast<int>(t->columns.size()) - 1;
}

void set_column_width(void *tree, int column, int width) {
  tree_s *t = live(tree);
  if (t != nullptr && column >= 0 && column < static_cast<int>(t->columns.size()))
    t->columns[column].second = width;
}

bool insert_node(void *tree, int parent, int node, const char *text) {
  tree_s *t = live(tree);
  node_s *p = node_of(t, parent);
  if (p == nullptr || node <= ROOT || t->nodes.contains(node))
    return false;
  p->children.push_back(node);
  node_s made;
  made.parent = parent;
  made.cells.emplace_back(text != nullptr ? text : "");
  t->nodes.emplace(node, std::move(made));
  return true;
}

void set_cell_text(void *tree, int node, int column, const char *text) {
  node_s *n = node_of(live(tree), node);
  if (n == nullptr || node == ROOT || column < 0)
    return;
  if (n->cells.size() <= static_cast<std::size_t>(column))
    n->cells.resize(column + 1);
  n->cells[column] = text != nullptr ? text : "";
}

void set_node_icon(void *tree, int node, const char *bitmap) {
  if (node_s *n = node_of(live(tree), node))
    n->icon = bitmap != nullptr ? bitmap : "";
}

void set_state_icons(void *tree, const char *const *bitmaps, int count) {
  tree_s *t = live(tree);
  if (t == nullptr)
    return;
  t->state_icons.clear();
  for (int i = 0; i < count && bitmaps != nullptr; ++i)
    t->state_icons.emplace_back(bitmaps[i] != nullptr ? bitmaps[i] : "");
}

void remove_all_nodes(void *tree) {
  if (tree_s *t = live(tree))
    reset_nodes(t);
}

void set_check_state(void *tree, int node, int state) {
  if (node_s *n = node_of(live(tree), node); n != nullptr && node != ROOT)
    n->check = state;
}

int ask_check_state(void *tree, int node) {
  const node_s *n = node_of(live(tree), node);
  return n != nullptr ? n->check : ARBOR_CHECK_NONE;
}

void set_text_colour(void *tree, int node, const char *colour) {
  if (node_s *n = node_of(live(tree), node))
    n->colour = colour != nullptr && DEFAULT_COLOUR != std::string(colour) ? colour : "";
}

void select_node(void *tree, int node) {
  tree_s *t = live(tree);
  if (t != nullptr && (node == ROOT || t->nodes.contains(node)))
    t->selected = node;
}

int ask_selected_node(void *tree) {
  const tree_s *t = live(tree);
  return t != nullptr ? t->selected : ROOT;
}

void collapse_node(void *tree, int node, bool collapsed) {
  if (node_s *n = node_of(live(tree), node))
    n->collapsed = collapsed;
}

ARBOR_list_table_s g_table{
    .create = create,
    .destroy = destroy,
    .add_column = add_column,
    .set_column_width = set_column_width,
    .insert_node = insert_node,
    .set_cell_text = set_cell_text,
    .set_node_icon = set_node_icon,
    .set_state_icons = set_state_icons,
    .remove_all_nodes = remove_all_nodes,
    .set_check_state = set_check_state,
    .ask_check_state = ask_check_state,
    .set_text_colour = set_text_colour,
    .select_node = select_node,
    .ask_selected_node = ask_selected_node,
    .collapse_node = collapse_node,
};

// ---- What is shown ----

std::string line_of(const tree_s &tree, int id, int depth) {
  const node_s &node = tree.nodes.at(id);
  std::string line(static_cast<std::size_t>(2 * depth), ' ');
  if (node.check == ARBOR_CHECK_ON)
    line += "[x] ";
  else if (node.check == ARBOR_CHECK_OFF)
    line += "[ ] ";
  for (std::size_t i = 0; i < node.cells.size(); ++i)
    line += (i == 0 ? "" : " | ") + node.cells[i];
  if (!node.icon.empty())
    line += " {" + node.icon + "}";
  if (!node.colour.empty())
    line += " (" + node.colour + ")";
  if (node.collapsed)
    line += " <collapsed>";
  if (tree.selected == id)
    line += " <selected>";
  return line;
}

void add_lines(const tree_s &tree, int id, int depth, std::vector<std::string> *lines) {
  for (int child : tree.nodes.at(id).children) {
    lines->push_back(line_of(tree, child, depth));
    add_lines(tree, child, depth + 1, lines);
  }
}

// Tells the library; the tree may be gone by the time the call returns.
void tell(tree_s *tree, int node, int event) {
  if (tree->cb != nullptr)
    tree->cb(tree, node, event, tree->data);
}

bool select_by_user(tree_s *tree, int node, std::string *why) {
  if (tree->selected == node) {
    *why = "the node is already selected";
    return false;
  }
  const int before = tree->selected;
  tree->selected = node;
  if (before != ROOT) {
    tell(tree, before, ARBOR_EVENT_DESELECTED);
    if (live(tree) == nullptr)
      return true;
  }
  tell(tree, node, ARBOR_EVENT_SELECTED);
  return true;
}

bool click_check(tree_s *tree, int node, bool on, std::string *why) {
  node_s &n = tree->nodes.at(node);
  if (n.check == ARBOR_CHECK_NONE) {
    *why = "the node has no check box";
    return false;
  }
  if ((n.check == ARBOR_CHECK_ON) == on) {
    *why = on ? "the node is already checked" : "the node is already unchecked";
    return false;
  }
  n.check = on ? ARBOR_CHECK_ON : ARBOR_CHECK_OFF;
  tell(tree, node, on ? ARBOR_EVENT_CHECKED : ARBOR_EVENT_UNCHECKED);
  return true;
}

void act_or_note(const std::string &tree, const std::string &verb, const std::string &path) {
  std::string why;
  if (!HL_tree_act(tree, verb, path, &why))
    hl::nothing_to_act_on("tree " + tree + " " + verb + " " + path, why);
}

// The engine's tree shown in a navigator window of that title, or null.
TL_tree_list_s *navigator_tree(const std::string &name) {
  if (TL_tree_list_s *named = HL_arbor_named_tree(name))
    return named;
  const std::vector<HL_navigator_window_s> windows = HL_navigator_windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (it->title == name)
      return it->tree;
  return nullptr;
}

constexpr const char *ENGINE_VERBS[] = {"select", "select-add", "expand", "collapse", "check", "uncheck",
                                        "choose", "hover",      "menu",   "edit",     "sort"};

bool engine_verb(const std::string &verb) {
  return std::find(std::begin(ENGINE_VERBS), std::end(ENGINE_VERBS), verb) != std::end(ENGINE_VERBS);
}

void show_tree(const std::string &tree) {
  if (TL_tree_list_s *engine_tree = navigator_tree(tree)) {
    for (const std::string &line : HL_arbor_lines(engine_tree))
      HL_print(line);
    return;
  }
  if (!HL_tree_exists(tree)) {
    hl::nothing_to_act_on("tree " + tree, "no such tree is shown");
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
  if (verb == "show") {
    *action = HL_action_s{"tree " + arguments, [tree] { show_tree(tree); }};
    return true;
  }
  if (!engine_verb(verb)) {
    *error = "tree knows select, select-add, choose, check, uncheck, expand, collapse, hover, menu, "
             "edit, sort and show, not " + verb;
    return false;
  }
  if (path.empty()) {
    *error = "tree " + verb + (verb == "sort" ? " needs a column" : " needs the path of an item");
    return false;
  }
  *action = HL_action_s{"tree " + arguments, [tree, verb, path] { act_on_tree(tree, verb, path); }};
  return true;
}

} // namespace

void HL_install_arbor() {
  HL_install_arbor_engine();
  UIP_register_interface(ARBOR_LIST_TABLE, &g_table);
  HL_register_script_command("tree", tree_command);
}

void HL_reset_arbor() {
  g_store = store_s{};
  HL_reset_arbor_engine();
}

bool HL_tree_exists(const std::string &tree) { return named(tree) != nullptr; }

std::vector<std::string> HL_tree_lines(const std::string &name) {
  std::vector<std::string> lines;
  const tree_s *tree = named(name);
  if (tree == nullptr)
    return lines;
  lines.push_back(tree->title);
  add_lines(*tree, ROOT, 1, &lines);
  return lines;
}

bool HL_ask_tree_node(const std::string &name, const std::string &path, HL_tree_node_s *out) {
  tree_s *tree = named(name);
  const int node = tree != nullptr ? find_path(tree, path) : -1;
  if (node <= ROOT)
    return false;
  const node_s &n = tree->nodes.at(node);
  *out = HL_tree_node_s{n.check, n.colour, tree->selected == node, n.collapsed, n.icon, n.cells};
  return true;
}

std::string HL_tree_selection(const std::string &name) {
  tree_s *tree = named(name);
  return tree != nullptr ? path_of(tree, tree->selected) : "";
}

bool HL_tree_act(const std::string &name, const std::string &verb, const std::string &path,
                 std::string *why) {
  tree_s *tree = named(name);
  if (tree == nullptr) {
    *why = "no such tree is shown";
    return false;
  }
  const int node = find_path(tree, path);
  if (node <= ROOT) {
    *why = "the tree has no such node";
    return false;
  }
  if (verb == "select")
    return select_by_user(tree, node, why);
  if (verb == "choose") {
    // A double click: the node is selected, then chosen.
    if (tree->selected != node && (!select_by_user(tree, node, why) || live(tree) == nullptr))
      return true;
    tell(tree, node, ARBOR_EVENT_ACTIVATED);
    return true;
  }
  if (verb == "check" || verb == "uncheck")
    return click_check(tree, node, verb == "check", why);
  *why = "unknown action " + verb;
  return false;
}

void HL_queue_tree_act(const std::string &tree, const std::string &verb, const std::string &path) {
  HL_queue_call([tree, verb, path] { act_or_note(tree, verb, path); },
                "tree " + tree + " " + verb + " " + path);
}
