// Trees of dialogs of the headless windowing layer: every tree of the
// tree-list engine named by its application (identifier, else long name),
// with its items (cells, icon, check state, text colour, collapsed or not)
// and their selection, as a person sees them. The user's hands select,
// check and uncheck an item named by its path: the texts of its first
// column from the top, joined by " > ".
#pragma once
#include <string>
#include <vector>

void HL_install_arbor();
// Forgets every tree.
void HL_reset_arbor();

// A tree is named by the identifier it was made with, else by its title;
// of several alive the latest made answers.
bool HL_tree_exists(const std::string &tree);
// What the tree shows, as a navigator window's tree shows it
// (HL_arbor_lines): its column titles, then each item in view.
std::vector<std::string> HL_tree_lines(const std::string &tree);
// What a node shows: its check state (0 none, 1 off, 2 on), colour ("" for
// the default), whether it is selected; false when there is no such node.
struct HL_tree_node_s {
  int check = 0;
  std::string colour;
  bool selected = false;
  bool collapsed = false;
  std::string icon;
  std::vector<std::string> cells;
};
bool HL_ask_tree_node(const std::string &tree, const std::string &path, HL_tree_node_s *node);
// The path of the selected node, empty when none.
std::string HL_tree_selection(const std::string &tree);

// ---- The user's hands ----
// verb: "select" (the node selected before hears it is deselected, then
// this one that it is selected), "choose" (a double click: selected as by
// "select" when it is not, then the library hears it chosen), "check" or "uncheck" (a click on the check
// box: the state flips, then the library hears it). False, with the reason
// in *why, when there is no such tree or node or the click would change
// nothing.
bool HL_tree_act(const std::string &tree, const std::string &verb, const std::string &path,
                 std::string *why);
// The same, queued; a script line "tree <tree> select|choose|check|uncheck <path>"
// does this, and "tree <tree> show" prints the tree on the transcript.
void HL_queue_tree_act(const std::string &tree, const std::string &verb, const std::string &path);
