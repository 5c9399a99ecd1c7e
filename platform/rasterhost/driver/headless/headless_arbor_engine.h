// The headless tree-list engine: the modules "arborlist" and "arborschema"
// that the windowing layer provides, and what its trees show.
#pragma once
#include <string>
#include <vector>

#include <kvui/kvtl.h>

void HL_install_arbor_engine();
// Forgets every tree.
void HL_reset_arbor_engine();

// What a tree shows: the titles of its shown columns joined by " | ", then
// one line per shown item in display order: two spaces a level, "[+] " or
// "[-] " for an item with children, "[ ] ", "[x] " or "[<state>] " for a
// check state, the cells joined by " | ", " {icon}", " (#rrggbb)" for a
// text colour other than black, and " <selected>".
std::vector<std::string> HL_arbor_lines(TL_tree_list_s *tree);
// The live trees, in making order.
std::vector<TL_tree_list_s *> HL_arbor_trees();
// What one item shows: its cells up to the last that holds a text, check
// state, icon, text colour ("" for the default) and state.
struct HL_arbor_item_s {
  std::vector<std::string> cells;
  int check = 0;
  std::string icon;
  std::string colour;
  bool selected = false;
  bool expanded = false;
  bool expanded_once = false; // expanded or collapsed at least once
  bool has_children = false;
};
bool HL_arbor_item(TL_tree_list_s *tree, TL_item_t item, HL_arbor_item_s *out);
// How many times the tree was drawn again after its drawing was held back.
int HL_arbor_draws(TL_tree_list_s *tree);
// The user ends editing a cell with `text`: the node decides; the cell
// shows what it accepts. False when refused or unchanged.
bool HL_arbor_end_edit(TL_tree_list_s *tree, TL_item_t item, int column, const char *text);

// A tree made for an application (the engine's slot 1, then the
// application set), and one deleted (the application hears 201).
TL_tree_list_s *HL_arbor_create_tree(TL_object_t application);
void HL_arbor_delete_tree(TL_tree_list_s *tree);

// ---- Navigator windows ("KVArborList") ----
void HL_install_navigator_windows();
void HL_reset_navigator_windows();
struct HL_navigator_window_s {
  std::string title;
  bool shown;
  TL_tree_list_s *tree; // the one in view; null when it is gone
  KVTL_tree_list_manager_s *manager;
  // Every live tree the window has shown, in the order first shown.
  std::vector<TL_tree_list_s *> trees;
};
// Every navigator window, in making order.
std::vector<HL_navigator_window_s> HL_navigator_windows();

// The user's hands on a tree: "select", "select-add", "expand", "collapse",
// "check", "uncheck", "choose", "hover" with a path (first-column texts
// joined by " > ", or positions from 1 as "(2 1 3)"); "menu" with
// "<path>|background : <entry>[ > <entry>]"; "edit" with
// "<path> [#<column>] = <text>"; "sort" with a column title or number;
// "drag" with "<path> to <path>" (the first dropped on the second);
// "width" with "<column> <pixels>" (the column's border dragged); "key"
// with Escape, Return, Tab, Up or Down (the tree tells its application,
// notices 304, 305, 401, 402 and 403). Each
// act is told to the item's node (or the application) and to the tree's
// macro handler. False, with the reason, when it would do nothing.
bool HL_arbor_act(TL_tree_list_s *tree, const std::string &verb, const std::string &arguments,
                  std::string *why);

// ---- Trees shown in dialogs, by name ----
// Whether the engine still has the tree.
bool HL_arbor_tree_is_live(TL_tree_list_s *tree);
// A live tree's number, never given to another tree; 0 for none.
int HL_arbor_tree_serial(TL_tree_list_s *tree);
// The user reaches a tree of a dialog by a name, as a navigator window's
// by its title: the name of a tree the engine no longer has is forgotten.
void HL_arbor_name_tree(TL_tree_list_s *tree, const std::string &name);
TL_tree_list_s *HL_arbor_named_tree(const std::string &name);
void HL_arbor_forget_named_trees();
