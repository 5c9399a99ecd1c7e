// The export's view of a tree list of the tree-list engine: the one place
// that asks the engine for columns, items and what they show, and the
// items' nodes for what only they know.
#include <memory>

#include "basesvc/memory/om.h"
#include "basesvc/memory/sm.h"
#include "kvui/navigators/export/export_internal.h"
#include <kvui/kvtl.h>

namespace kvui::tree_export {
namespace {

// Adapts the engine's ops table to `tree_view`. A view item is the engine's `TL_item_t`
// reinterpreted as a pointer.
class engine_tree_view final : public tree_view {
public:
  // A tree without an ops table is held as null. Only `columns` and `first_root` test for that.
  // With a null tree the walk gets no root and stops before any item call.
  explicit engine_tree_view(TL_tree_list_s *tree) : tree_(tree != nullptr && tree->ops != nullptr ? tree : nullptr) {}

  std::vector<column_s> columns() const override {
    std::vector<column_s> found;
    if (tree_ == nullptr)
      return found;
    const int count = tree_->ops->column_count(tree_);
    for (int c = 0; c < count; ++c) {
      // The flags ask the engine for title, shown state and bitmap kind.
      TL_column_info_s info{TL_COLUMN_TITLE | TL_COLUMN_SHOWN | TL_COLUMN_BITMAP, nullptr, 0, false, false};
      // A column the engine cannot describe is left out of the list.
      if (!tree_->ops->get_column_info(tree_, c, &info))
        continue;
      // A null title becomes an empty string. The title is copied, so the engine's storage need
      // not outlive the list.
      found.push_back(column_s{info.title != nullptr ? info.title : "", info.shown, info.bitmap});
    }
    return found;
  }
  item_t first_root() const override { return tree_ != nullptr ? as_view(tree_->ops->first_root(tree_)) : nullptr; }
  item_t first_child(item_t item) const override { return as_view(tree_->ops->first_child(tree_, of(item))); }
  item_t next_sibling(item_t item) const override { return as_view(tree_->ops->next_sibling(tree_, of(item))); }
  item_t previous_sibling(item_t item) const override {
    return as_view(tree_->ops->previous_sibling(tree_, of(item)));
  }
  bool expanded(item_t item) const override {
    return tree_->ops->get_state(tree_, of(item), TL_STATE_EXPANDED) != 0;
  }
  int check_state(item_t item) const override {
    // Masks the check bits out of the state word and shifts them down to a small number, 0 meaning
    // no check mark.
    return static_cast<int>(tree_->ops->get_state(tree_, of(item), TL_STATE_CHECK_MASK) >> TL_STATE_CHECK_SHIFT);
  }
  const char *cell_text(item_t item, int column) const override {
    const char *text = tree_->ops->get_text(tree_, of(item), column);
    // An empty string is returned as null, so callers treat an empty cell and a missing one alike.
    return text != nullptr && *text != '\0' ? text : nullptr;
  }
  std::string icon(item_t item) const override {
    const char *bitmap = tree_->ops->get_icon(tree_, of(item));
    return bitmap != nullptr ? bitmap : "";
  }
  bool lines_at_root() const override {
    // Only the lines-at-root attribute is requested. If the engine leaves it unset, the answer
    // stays false.
    TL_tree_attributes_s attributes{TL_TREE_LINES_AT_ROOT, false, nullptr};
    tree_->ops->get_attributes(tree_, &attributes);
    return attributes.lines_at_root;
  }
  // A shown first child settles it. Otherwise the node is asked through its ops table. No node, no
  // table or no `ItemHasChildren` function gives false.
  bool has_children(item_t item) const override {
    if (tree_->ops->first_child(tree_, of(item)) != TL_NULL_ITEM)
      return true;
    const TL_object_t node = tree_->ops->get_node(tree_, of(item));
    const TL_node_ops_s *ops = node_ops(node);
    return ops != nullptr && ops->ItemHasChildren != nullptr && ops->ItemHasChildren(node);
  }
  std::string check_bitmap(item_t item, int state) const override {
    const TL_object_t node = tree_->ops->get_node(tree_, of(item));
    const TL_node_ops_s *ops = node_ops(node);
    if (ops == nullptr || ops->GetStateIconName == nullptr)
      return {};
    // The name is copied and then freed with `SM_free`, so the caller owns only its copy.
    char *name = ops->GetStateIconName(node, state);
    std::string found = name != nullptr ? name : "";
    SM_free(name);
    return found;
  }
  // A bitmap cell's text is the bitmap's name.
  std::optional<std::string> bitmap_cell_text(item_t item, int column) const override {
    const char *text = cell_text(item, column);
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
  }

private:
  static TL_item_t of(item_t item) { return reinterpret_cast<TL_item_t>(item); }
  static item_t as_view(TL_item_t item) { return reinterpret_cast<item_t>(item); }
  // A node of 0 stands for none. Any other node's ops table comes from the object manager.
  static const TL_node_ops_s *node_ops(TL_object_t node) {
    return node != 0 ? static_cast<const TL_node_ops_s *>(OM_ask_object_table(node)) : nullptr;
  }

  TL_tree_list_s *tree_;
};

} // namespace

// Each call makes a fresh view. The view only refers to the tree and does not free it.
std::unique_ptr<tree_view> engine_view(TL_tree_list_s *tree) { return std::make_unique<engine_tree_view>(tree); }

} // namespace kvui::tree_export
