// Stands in for the undo of trees in dialogs until it is built: the trees
// dialogs hold are recorded.
#include <kvui/kvtl.h>

#include <algorithm>
#include <vector>

#include "kvui/base/session_state.h"

namespace {

struct DialogTree {
  const TL_tree_list_s *tree;
  TL_tree_list_s **handle;
};

struct state_s {
  std::vector<DialogTree> dialog_trees;
};
state_s s;

} // namespace

void KVTL_undo_tree_created_in_dialog(TL_tree_list_s *tree, TL_tree_list_s **handle) {
  if (tree)
    s.dialog_trees.push_back({tree, handle});
}

void KVTL_undo_tree_removed_from_dialog(TL_tree_list_s *tree) {
  std::erase_if(s.dialog_trees, [tree](const DialogTree &d) { return d.tree == tree; });
}

int KVTL__ask_num_dialog_trees() { return static_cast<int>(s.dialog_trees.size()); }

namespace {
const kvui::session_registration reg{"tree lists in dialogs", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};
} // namespace

// The export's engine view (export/engine_view_current.cpp) asks none of
// the engine's columns and items: wire it to the engine's operations when
// the easy tree list lands on the engine.
