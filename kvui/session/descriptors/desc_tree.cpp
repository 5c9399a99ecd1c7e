// The tree list of a dialog's tree-control item: the tree is made, placed in
// its parent at the item's size, shown, recorded for undo, kept by the item
// and told which descriptor owns it.
#include "basesvc/errors/error.h"
#include <kvui/desc_ops.h>
#include <kvui/desc_steps.h>
#include <kvui/kvtl.h>

namespace {
constexpr const char *NO_TREE_PARENT = "Parent for TL_arborlist is NULL";
} // namespace

void DESC_create_tree(KVUI_descriptor_s *desc, void *parent, int width, int height) {
  if (desc == nullptr)
    return;
  Arborschema_initialize();
  TL_initialize();
  TL_tree_list_s *tree = TL_create_tree();
  if (tree == nullptr)
    return;
  DESC_register_tree_event_handler();
  // A rebuilt item keeps the parent it was first given.
  if (parent != nullptr)
    desc->tree_parent = parent;
  else if (desc->tree_parent == nullptr)
    ERROR_internal(NO_TREE_PARENT);
  TL_tree_set_parent(tree, desc->tree_parent);
  TL_tree_set_geometry(tree, 0, 0, width, height);
  TL_tree_show(tree);
  auto **handle = reinterpret_cast<TL_tree_list_s **>(&desc->list_handle);
  KVTL_undo_tree_created_in_dialog(tree, handle);
  *handle = tree;
  TL_tree_request(tree, TL_REQUEST_OWNER, desc);
}
