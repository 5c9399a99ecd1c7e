// Tree lists of dialog items: the tree-list objects and the record of the
// trees that dialogs hold.
#pragma once
#include <kvui/kvui_export.h>

// A tree list of the tree-list engine.
struct TL_tree_list_s;

KVUI_EXPORT TL_tree_list_s *TL_create_tree();
// The tree lists' settings of the per-user registry, written at exit.
KVUI_EXPORT void KVTL_write_registry();
// Deletes a tree list of a dialog item; null is ignored.
KVUI_EXPORT void TL_delete_tree(TL_tree_list_s *tree);

// Adds a tree created in a dialog to the dialog trees; `handle` is where the
// item keeps it.
KVUI_EXPORT void KVTL_undo_tree_created_in_dialog(TL_tree_list_s *tree, TL_tree_list_s **handle);
// Records that a tree was removed from its dialog; called right after
// TL_delete_tree, so the tree is only compared, never read.
KVUI_EXPORT void KVTL_undo_tree_removed_from_dialog(TL_tree_list_s *tree);

// Inspection for tests: live trees, and trees still recorded as in a dialog.
KVUI_EXPORT int TL__ask_num_trees();
KVUI_EXPORT int KVTL__ask_num_dialog_trees();
