/*
 * Owns every tree list TL_create_tree makes, in one function-local session that also records the
 * trees dialogs hold, with the handles given. Trees get serials counting from 1. Deleting a tree
 * frees it but leaves any dialog record of it. KVTL__reset_for_tests is registered as this
 * session's reset: it drops everything and restarts serials at 1.
 */
#include <kvui/kvtl.h>

#include <algorithm>
#include <memory>
#include <vector>
#include "kvui/base/session_state.h"

struct TL_tree_list_s {
  int serial;
};

namespace {

struct DialogTree {
  const TL_tree_list_s *tree;
  TL_tree_list_s **handle;
};

struct TreeSession {
  std::vector<std::unique_ptr<TL_tree_list_s>> trees;
  std::vector<DialogTree> dialog_trees;
  int next_serial = 1;
};

TreeSession &session() {
  static TreeSession state;
  return state;
}

} // namespace

TL_tree_list_s *TL_create_tree() {
  auto &s = session();
  // unique_ptr keeps each tree at one address while the vector grows, so the returned pointer
  // stays valid until TL_delete_tree or a reset.
  s.trees.push_back(std::make_unique<TL_tree_list_s>(TL_tree_list_s{s.next_serial++}));
  return s.trees.back().get();
}

void TL_delete_tree(TL_tree_list_s *tree) {
  auto &trees = session().trees;
  // Erasing the owning pointer frees the tree. A pointer not in the list changes nothing.
  std::erase_if(trees, [tree](const auto &owned) { return owned.get() == tree; });
}

void KVTL_undo_tree_created_in_dialog(TL_tree_list_s *tree, TL_tree_list_s **handle) {
  if (tree)
    session().dialog_trees.push_back({tree, handle});
}

void KVTL_undo_tree_removed_from_dialog(TL_tree_list_s *tree) {
  std::erase_if(session().dialog_trees, [tree](const DialogTree &d) { return d.tree == tree; });
}

int TL__ask_num_trees() { return static_cast<int>(session().trees.size()); }

int KVTL__ask_num_dialog_trees() { return static_cast<int>(session().dialog_trees.size()); }

void KVTL__reset_for_tests() { session() = TreeSession{}; }

namespace {
const kvui::session_registration session_registration{"tree lists", KVTL__reset_for_tests};
} // namespace
