// The tree list of a dialog's tree-control item: the tree is made, recorded
// for undo and kept by the item.
#include "basesvc/error.h"
#include <kvui/desc_steps.h>
#include <kvui/kvtl.h>

namespace {
constexpr const char *NO_TREE_PARENT = "Parent for TL_arborlist is NULL";
} // namespace

void DESC_create_tree(KVUI_descriptor_s *desc, void *parent, int, int) {
  if (desc == nullptr)
    return;
  TL_tree_list_s *tree = TL_create_tree();
  if (tree == nullptr)
    return;
  DESC_register_tree_event_handler();
  // A rebuilt item keeps the parent it was first given.
  if (parent != nullptr)
    desc->tree_parent = parent;
  else if (desc->tree_parent == nullptr)
    ERROR_internal(NO_TREE_PARENT);
  auto **handle = reinterpret_cast<TL_tree_list_s **>(&desc->list_handle);
  KVTL_undo_tree_created_in_dialog(tree, handle);
  *handle = tree;
}

// The tree-list engine here takes no event handler: tree events reach no
// dialog.
void DESC_register_tree_event_handler() {}
