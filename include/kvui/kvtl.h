// Tree lists of dialog items: the tree-list objects, the operations a
// dialog's tree item calls on them, and the record of the trees that
// dialogs hold.
#pragma once
#include <kvui/kvui_export.h>

// A tree list of the tree-list engine.
struct TL_tree_list_s;

// Load and start the tree-list schema and engine modules, once each.
KVUI_EXPORT void Arborschema_initialize();
KVUI_EXPORT void TL_initialize();

KVUI_EXPORT TL_tree_list_s *TL_create_tree();
// The tree lists' settings of the per-user registry, written at exit.
KVUI_EXPORT void KVTL_write_registry();
// Deletes a tree list of a dialog item; null is ignored.
KVUI_EXPORT void TL_delete_tree(TL_tree_list_s *tree);

// The operations a dialog item calls on its tree: its parent window, its
// geometry, showing it, and the request that stores the owning descriptor.
inline constexpr int TL_REQUEST_OWNER = 64;
KVUI_EXPORT void TL_tree_set_parent(TL_tree_list_s *tree, void *parent);
KVUI_EXPORT void TL_tree_set_geometry(TL_tree_list_s *tree, int x, int y, int width, int height);
KVUI_EXPORT void TL_tree_show(TL_tree_list_s *tree);
// Stores `value` under a request; answers what the request holds (null for
// an unknown request or tree).
KVUI_EXPORT void *TL_tree_request(TL_tree_list_s *tree, int request, void *value);
KVUI_EXPORT void *TL_tree_ask_request(TL_tree_list_s *tree, int request);

// Adds a tree created in a dialog to the dialog trees; `handle` is where the
// item keeps it.
KVUI_EXPORT void KVTL_undo_tree_created_in_dialog(TL_tree_list_s *tree, TL_tree_list_s **handle);
// Records that a tree was removed from its dialog; called right after
// TL_delete_tree, so the tree is only compared, never read.
KVUI_EXPORT void KVTL_undo_tree_removed_from_dialog(TL_tree_list_s *tree);

// Inspection for tests: live trees, and trees still recorded as in a dialog.
KVUI_EXPORT int TL__ask_num_trees();
KVUI_EXPORT int KVTL__ask_num_dialog_trees();
// What a tree was told: parent, geometry, whether it is shown. False for a
// tree that is not live.
struct TL__tree_state_s {
  void *parent = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  bool shown = false;
};
KVUI_EXPORT bool TL__ask_tree_state(const TL_tree_list_s *tree, TL__tree_state_s *state);
// Whether the engine and the schema modules were started.
KVUI_EXPORT bool TL__is_initialized();
