// A tree list as the export sees it, built in memory: columns, items with
// their cells, expansion, check marks, icons and what their nodes answer.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commonkit/rtenv.h"
#include "kvui/navigators/export/export_internal.h"

namespace export_fake {

using kvui::tree_export::column_s;
using kvui::tree_export::item_t;

// One item of the fake tree. A parent of -1 marks a root. Cells are optional, so an empty one
// reads as null through cell_text.
struct node_s {
  int parent = -1;
  int position = 0; // among its parent's children
  std::vector<int> children;
  std::vector<std::optional<std::string>> cells;
  bool expanded = false;
  int check = 0;
  std::string icon;
  bool node_has_children = false; // children the node has not made yet
  std::string check_bitmap;
  std::optional<std::string> bitmap_text;
};

// Items are node indices plus one, cast to pointers. Index 0 then never collides with nullptr,
// which the walk methods use for "none".
class fake_tree final : public kvui::tree_export::tree_view {
public:
  std::vector<column_s> cols;
  bool lines = true;
  std::vector<node_s> nodes;
  std::vector<int> roots;
  // The user asks to abort when the walk reaches this item.
  int abort_at = -1;

  explicit fake_tree(std::vector<column_s> columns) : cols(std::move(columns)) {}

  // Adds an item as the last child of `parent` (-1: a root); its index.
  int add(int parent, std::vector<std::optional<std::string>> cells, bool expanded = true) {
    node_s node;
    node.parent = parent;
    node.cells = std::move(cells);
    node.expanded = expanded;
    nodes.push_back(std::move(node));
    const int index = static_cast<int>(nodes.size()) - 1;
    std::vector<int> &siblings = parent < 0 ? roots : nodes[static_cast<std::size_t>(parent)].children;
    nodes.back().position = static_cast<int>(siblings.size());
    siblings.push_back(index);
    return index;
  }
  node_s &at(int index) { return nodes[static_cast<std::size_t>(index)]; }

  std::vector<column_s> columns() const override { return cols; }
  // An empty tree answers nullptr, so a walk over it visits nothing.
  item_t first_root() const override { return roots.empty() ? nullptr : item(roots.front()); }
  item_t first_child(item_t i) const override {
    // The abort is requested as the walk asks for that item's children. The children are still
    // returned; the abort comes through ABORT_request_abort alone.
    if (index(i) == abort_at)
      ABORT_request_abort();
    const node_s &n = node(i);
    return n.children.empty() ? nullptr : item(n.children.front());
  }
  item_t next_sibling(item_t i) const override { return sibling(i, +1); }
  item_t previous_sibling(item_t i) const override { return sibling(i, -1); }
  bool expanded(item_t i) const override { return node(i).expanded; }
  int check_state(item_t i) const override { return node(i).check; }
  // A negative column, one past the stored cells or an empty optional all give nullptr. Otherwise
  // the pointer stays valid until that node's cells change.
  const char *cell_text(item_t i, int column) const override {
    const node_s &n = node(i);
    if (column < 0 || static_cast<std::size_t>(column) >= n.cells.size() || !n.cells[static_cast<std::size_t>(column)])
      return nullptr;
    return n.cells[static_cast<std::size_t>(column)]->c_str();
  }
  std::string icon(item_t i) const override { return node(i).icon; }
  bool lines_at_root() const override { return lines; }
  bool has_children(item_t i) const override { return node(i).node_has_children; }
  std::string check_bitmap(item_t i, int) const override { return node(i).check_bitmap; }
  std::optional<std::string> bitmap_cell_text(item_t i, int) const override { return node(i).bitmap_text; }

private:
  // Index 0 maps to item 1, and index() reverses this exactly.
  static item_t item(int index) { return reinterpret_cast<item_t>(static_cast<std::intptr_t>(index) + 1); }
  static int index(item_t i) { return static_cast<int>(reinterpret_cast<std::intptr_t>(i)) - 1; }
  const node_s &node(item_t i) const { return nodes[static_cast<std::size_t>(index(i))]; }
  // Steps one place along the parent's child list, or the roots for a root. Stepping before the
  // first or past the last sibling gives nullptr.
  item_t sibling(item_t i, int step) const {
    const node_s &n = node(i);
    const std::vector<int> &siblings = n.parent < 0 ? roots : nodes[static_cast<std::size_t>(n.parent)].children;
    const int at = n.position + step;
    return at < 0 || at >= static_cast<int>(siblings.size()) ? nullptr : item(siblings[static_cast<std::size_t>(at)]);
  }
};

// Gives titles "Column 0" up to "Column count-1", each with the same two flags.
inline std::vector<column_s> text_columns(int count) {
  std::vector<column_s> columns;
  for (int c = 0; c < count; ++c)
    columns.push_back({"Column " + std::to_string(c), true, false});
  return columns;
}

} // namespace export_fake
