// The export's view of a tree list of the tree-list engine: the one place
// that asks the engine for columns, items and what they show.
//
// It answers a tree of no columns and no rows, so an engine tree exports
// as an empty page or sheet.
#include <memory>

#include "kvui/navigators/export/export_internal.h"
#include <kvui/kvtl.h>

namespace kvui::tree_export {
namespace {

class engine_tree_view final : public tree_view {
public:
  explicit engine_tree_view(TL_tree_list_s *tree) : tree_(tree) {}
  std::vector<column_s> columns() const override { return {}; }
  item_t first_root() const override { return nullptr; }
  item_t first_child(item_t) const override { return nullptr; }
  item_t next_sibling(item_t) const override { return nullptr; }
  item_t previous_sibling(item_t) const override { return nullptr; }
  bool expanded(item_t) const override { return false; }
  int check_state(item_t) const override { return 0; }
  const char *cell_text(item_t, int) const override { return nullptr; }
  std::string icon(item_t) const override { return {}; }
  bool lines_at_root() const override { return false; }
  bool has_children(item_t) const override { return false; }
  std::string check_bitmap(item_t, int) const override { return {}; }
  std::optional<std::string> bitmap_cell_text(item_t, int) const override { return std::nullopt; }

private:
  [[maybe_unused]] TL_tree_list_s *tree_;
};

} // namespace

std::unique_ptr<tree_view> engine_view(TL_tree_list_s *tree) { return std::make_unique<engine_tree_view>(tree); }

} // namespace kvui::tree_export
