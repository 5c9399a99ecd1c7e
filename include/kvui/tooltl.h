// The application object of the tool tree list (class TOOLTL_app of the
// TOOLTL schema): its create entry, its two cascading methods, the class's
// object set and the key test of the nodes' hash set.
#pragma once
#include <cstdint>

#include <kvui/easytl.h>
#include <kvui/kvui_export.h>

struct OM_object_s;
struct OM_set_s;
struct OM_class_s;

inline constexpr const char *TOOLTL_APP_CLASS = "TOOLTL_app";
// The group of both cascading methods, and their numbers.
inline constexpr int TOOLTL_APP_METHOD_GROUP = 20;
inline constexpr int TOOLTL_APP_METHOD_20 = 20;
inline constexpr int TOOLTL_APP_METHOD_28 = 28;
// The class initialiser's place in the constructor table. Its six arguments
// are pointer-sized so that the tree, names, blocks and caller's data of the
// application's Create pass through unchanged.
inline constexpr int TOOLTL_APP_INITIALISER = 2;
using TOOLTL_app_initialiser_t = void (*)(OM_object_s *object, std::intptr_t, std::intptr_t, std::intptr_t,
                                          std::intptr_t, std::intptr_t, std::intptr_t);

// ---- The tool tree list -----------------------------------------------------------
// The easy tree list for tool panels (classes TOOLTL_app and TOOLTL_node):
// no exports, no column widths in the registry, no engine notifications
// passed on, and a cell edited at once. Its callbacks, menu blocks and
// options are the easy tree list's (a registry identifier and the second
// flag byte of the options are not read; the background block starts with
// no entries).
inline constexpr const char *TOOLTL_DEFAULT_IDENTIFIER = "TOOLTL";
struct TOOLTL_app_ops_s {
  KVTL_app_ops_s base;
  TL_object_t (*Create)(TL_tree_list_s *tree, const char *name, bool listbox, const EASYTL_menu_block_s *block,
                        const EASYTL_options_s *options, void *data);
  TL_item_t (*AddNode)(TL_object_t app, int parent, int tag, const char *name, int flags);
  void (*DeleteNode)(TL_object_t app, int tag);
  void (*DeleteAllNodes)(TL_object_t app);
  void (*SetCellText)(TL_object_t app, int tag, int column, const char *text);
  void (*AddColumn)(TL_object_t app, const char *title);
  void (*AddColumnWithWidth)(TL_object_t app, const char *title, int width);
  void (*AskSelectedObjects)(TL_object_t app, int *count, int **tags);
  void (*SetCheckState)(TL_object_t app, int tag, int state);
  void (*SetItemFlag)(TL_object_t app, int tag, bool on);
  bool (*AskItemFlag)(TL_object_t app, int tag);
  // Focuses the cell and edits it at once.
  void (*EditCell)(TL_object_t app, int tag, int column);
  void (*SetColumnFlagA)(TL_object_t app, int column);
  void (*SetItemImage)(TL_object_t app, int tag, int image);
  // The widths of the first `count` columns, shown or not.
  int (*AskColumnsWidth)(TL_object_t app, int count, bool extra);
  int (*AskItemImage)(TL_object_t app, int tag);
  void (*SetSelected)(TL_object_t app, int tag, bool on);
  const EASYTL_menu_block_s *(*AskNodeMenuFunctions)(TL_object_t app);
  void (*SetColumnFlagB)(TL_object_t app, int column, bool on);
  void (*SetColumnWidth)(TL_object_t app, int column, int width);
  int (*AskColumnWidth)(TL_object_t app, int column);
  void (*AskRowTexts)(TL_object_t app, int tag, int *count, char ***texts);
  void (*SetRowTexts)(TL_object_t app, int tag, int count, const char *const *texts);
  bool (*IsSelected)(TL_object_t app, int tag);
  void (*SetCheckmarkIcons)(TL_object_t app, int count, const char *const *names);
  TL_menu_entry_s *(*BuildNodeMenu)(TL_object_t app);
  void (*FreeMenu)(TL_object_t app, TL_menu_entry_s *menu);
  void (*OnNodeMenuCommand)(TL_object_t app, int command, TL_object_t node);
  const EASYTL_callbacks_s *(*AskCallbacks)(TL_object_t app);
  const char *(*AskCheckmarkIcon)(TL_object_t app, int state);
  void (*RemoveNode)(TL_object_t app, TL_object_t node);
  TL_item_t (*ItemOfObject)(TL_object_t app, int tag);
  void (*SelectItem)(TL_object_t app, int tag, bool on);
  // Selects the item without deselecting the others.
  void (*AddToSelection)(TL_object_t app, int tag);
  int (*NextObject)(TL_object_t app, int tag);
  int (*PreviousObject)(TL_object_t app, int tag);
  int (*ParentObject)(TL_object_t app, int tag);
  TL_item_t (*InsertNode)(TL_object_t app, int tag, const char *name, int flags, int sibling, int place);
  TL_tree_list_s *(*AskTree)(TL_object_t app);
  void (*FocusCell)(TL_object_t app, int tag, int column);
  void (*SetColumnFlagC)(TL_object_t app, int column, bool on);
  // Expands when `flag` is exactly 1, else collapses.
  void (*Expand)(TL_object_t app, int tag, int flag);
  void (*SetContextMenuFunctions)(TL_object_t app, EASYTL_menu_block_s *block);
  // Hands the value to the engine's item option.
  void (*SetItemOption)(TL_object_t app, int tag, int value);
};

// The operations of class TOOLTL_app (the schema registered on first use);
// null when the schema cannot be registered.
KVUI_EXPORT const TOOLTL_app_ops_s *TOOLTL_ask_app_ops();

// ---- The tool tree-list application on a dialog's tree control ----
// Nodes (rows) carry numbers from 1, given in insertion order over the whole
// tree; 0 names the root. A row of a list with columns is a node whose
// first cell is its text.
struct DLG_cb_data_s;
struct TOOLTL_app_s;

// Events a node callback hears.
inline constexpr int TOOLTL_EVENT_SELECTED = 0;
inline constexpr int TOOLTL_EVENT_DESELECTED = 1;
inline constexpr int TOOLTL_EVENT_CHECKED = 5;
inline constexpr int TOOLTL_EVENT_UNCHECKED = 6;
// Check states of a node.
inline constexpr int TOOLTL_UNCHECKED = 1;
inline constexpr int TOOLTL_CHECKED = 2;
inline constexpr int TOOLTL_ROOT = 0;
inline constexpr const char *TOOLTL_NODE_CLASS = "TOOLTL_node";

using TOOLTL_node_cb_t = void (*)(TOOLTL_app_s *app, int node, int event, void *client_data);

// Registers, or refreshes, the classes TOOLTL_node and TOOLTL_app; answers
// the TOOLTL_app class. Needed before an application is made.
KVUI_EXPORT OM_class_s *TOOLTL_init_schema();
// Makes the application on the tree list of a dialog's tree-control item,
// named `identifier` with the (translated) title; null, with an internal
// error, when the item has no tree list or the schema is not registered.
KVUI_EXPORT TOOLTL_app_s *TOOLTL_create_app(DLG_cb_data_s *dialog, int item, const char *identifier,
                                            const char *title, TOOLTL_node_cb_t cb,
                                            void *client_data);
// The application checklist: one column titled `column_title`; its rows are
// added with TOOLTL_append_node under the root and checked with
// TOOLTL_set_check_state (the callback hears 5 and 6 for clicks on a row).
KVUI_EXPORT TOOLTL_app_s *TOOLTL_create_app_checklist(DLG_cb_data_s *dialog, int item,
                                                      const char *column_title,
                                                      TOOLTL_node_cb_t cb, void *client_data);
// Takes the application off its tree; null is ignored.
KVUI_EXPORT void TOOLTL_destroy_app(TOOLTL_app_s *app);
// The flat application's tool tree list.
KVUI_EXPORT TL_object_t TOOLTL_ask_app(const TOOLTL_app_s *app);

// Columns: add answers the column index (from 0), -1 on failure.
KVUI_EXPORT int TOOLTL_add_column(TOOLTL_app_s *app, const char *title, int width);
KVUI_EXPORT void TOOLTL_set_column_width(TOOLTL_app_s *app, int column, int width);

// Inserts node number `node` as the last child of `parent`; false when the
// parent is unknown or the number is taken. Append gives the next number
// (answered; 0 on failure).
KVUI_EXPORT bool TOOLTL_insert_node(TOOLTL_app_s *app, int parent, int node, const char *text);
KVUI_EXPORT int TOOLTL_append_node(TOOLTL_app_s *app, int parent, const char *text);
KVUI_EXPORT int TOOLTL_ask_node_count(const TOOLTL_app_s *app);
KVUI_EXPORT void TOOLTL_remove_all_nodes(TOOLTL_app_s *app);
KVUI_EXPORT void TOOLTL_set_cell_text(TOOLTL_app_s *app, int node, int column, const char *text);
KVUI_EXPORT void TOOLTL_set_node_text(TOOLTL_app_s *app, int node, const char *text);
KVUI_EXPORT void TOOLTL_set_node_icon(TOOLTL_app_s *app, int node, const char *bitmap);
// The bitmaps of the check states (the first for state 1, ...).
KVUI_EXPORT void TOOLTL_set_state_icons(TOOLTL_app_s *app, const char *const *bitmaps, int count);
KVUI_EXPORT void TOOLTL_set_check_state(TOOLTL_app_s *app, int node, int state);
KVUI_EXPORT int TOOLTL_ask_check_state(TOOLTL_app_s *app, int node);
// Colour as "#rrggbb".
KVUI_EXPORT void TOOLTL_set_node_text_colour(TOOLTL_app_s *app, int node, const char *colour);
// Selects a node (0: none); the callback is not called.
KVUI_EXPORT void TOOLTL_select_node(TOOLTL_app_s *app, int node);
KVUI_EXPORT int TOOLTL_ask_selected_node(TOOLTL_app_s *app);
KVUI_EXPORT void TOOLTL_collapse_node(TOOLTL_app_s *app, int node);

// The same operations by the names of a list of rows.
inline bool TOOLTL_add_row(TOOLTL_app_s *app, int parent_row, int row, const char *text) {
  return TOOLTL_insert_node(app, parent_row, row, text);
}
inline void TOOLTL_set_row_icon(TOOLTL_app_s *app, int row, const char *bitmap) {
  TOOLTL_set_node_icon(app, row, bitmap);
}
inline void TOOLTL_select_row(TOOLTL_app_s *app, int row) { TOOLTL_select_node(app, row); }
inline void TOOLTL_collapse_row(TOOLTL_app_s *app, int row) { TOOLTL_collapse_node(app, row); }
inline void TOOLTL_remove_all_rows(TOOLTL_app_s *app) { TOOLTL_remove_all_nodes(app); }
