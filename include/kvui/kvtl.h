// Tree lists: the tree-list engine that the windowing layer provides
// ("arborlist", loaded by name), its trees and their operations, the tables
// of operations that the engine calls on the objects of a tree (nodes,
// applications, macro handlers), the context-menu entries shared by trees
// and toolbar menus, and the services every tree-list client uses.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// An object of the object manager (a node, an application, a handler), by
// its tag; 0 is none.
using TL_object_t = std::uint32_t;

// ---- Items ---------------------------------------------------------------------
// An item of a tree, as the engine names it; 0 is the absent item. The four
// positions name where an item is inserted.
using TL_item_t = std::uintptr_t;
inline constexpr TL_item_t TL_NULL_ITEM = 0;
inline constexpr TL_item_t TL_ITEM_ROOT = 0xFFFF0000u;
inline constexpr TL_item_t TL_ITEM_FIRST = 0xFFFF0001u;
inline constexpr TL_item_t TL_ITEM_LAST = 0xFFFF0002u;
inline constexpr TL_item_t TL_ITEM_SORT = 0xFFFF0003u;
// An absent column.
inline constexpr int TL_NO_COLUMN = -1;

// Item state bits, read and written under a mask.
inline constexpr std::uint32_t TL_STATE_SELECTED = 0x2;
inline constexpr std::uint32_t TL_STATE_HIGHLIGHTED = 0x8;
inline constexpr std::uint32_t TL_STATE_EXPANDED = 0x20;
inline constexpr std::uint32_t TL_STATE_CHECK_MASK = 0xF000;
inline constexpr int TL_STATE_CHECK_SHIFT = 12;
// Check states are 0 (no check box) to 15; the easy tree lists use 1 for
// unchecked and 2 for checked.
inline constexpr int TL_MAX_CHECK_STATE = 15;
inline constexpr int TL_CHECK_OFF = 1;
inline constexpr int TL_CHECK_ON = 2;
inline constexpr std::uint32_t TL_check_state_bits(int state) {
  return (static_cast<std::uint32_t>(state) << TL_STATE_CHECK_SHIFT) & TL_STATE_CHECK_MASK;
}

// Expansion codes.
inline constexpr int TL_COLLAPSE = 1;
inline constexpr int TL_EXPAND = 2;
inline constexpr int TL_TOGGLE = 3;

// A column: the fields `mask` names.
inline constexpr std::uint32_t TL_COLUMN_TITLE = 0x1;
inline constexpr std::uint32_t TL_COLUMN_WIDTH = 0x4;
inline constexpr std::uint32_t TL_COLUMN_SHOWN = 0x8;
inline constexpr std::uint32_t TL_COLUMN_BITMAP = 0x100;
struct TL_column_info_s {
  std::uint32_t mask;
  const char *title; // the engine's copy when read
  int width;         // pixels
  bool shown;
  bool bitmap;       // the column shows bitmaps
};

// Tree attributes: the fields `mask` names.
inline constexpr std::uint32_t TL_TREE_LINES_AT_ROOT = 0x8;
inline constexpr std::uint32_t TL_TREE_USER_DATA = 0x40;
struct TL_tree_attributes_s {
  std::uint32_t mask;
  bool lines_at_root;
  void *user_data;
};

// A tree's style: the fields `mask` names (lines at root as in the tree
// attributes).
inline constexpr std::uint32_t TL_STYLE_BUTTONS = 0x1;
inline constexpr std::uint32_t TL_STYLE_LINES = 0x2;
inline constexpr std::uint32_t TL_STYLE_LINES_AT_ROOT = 0x8;
struct TL_tree_style_s {
  std::uint32_t mask;
  bool buttons; // expand buttons beside items with children
  bool lines;   // lines between items
  bool lines_at_root;
};
// Column options besides the column information: A right-aligns the
// column's texts, B lets the user sort by the column.
inline constexpr std::uint32_t TL_COLUMN_OPTION_A = 0x10;
inline constexpr std::uint32_t TL_COLUMN_OPTION_B = 0x20;
// Item state bit 0x40: the item was expanded once (its later children do
// not expand it again).
inline constexpr std::uint32_t TL_STATE_EXPANDED_ONCE = 0x40;

// ---- Context-menu entries -----------------------------------------------------------
// One entry of a context menu, of a tree or of a toolbar shown as a menu;
// arrays end with an entry of type 5. A cascade's entries are its sub-menu.
inline constexpr int TL_MENU_ENTRY_BUTTON = 1;
inline constexpr int TL_MENU_ENTRY_SEPARATOR = 2;
inline constexpr int TL_MENU_ENTRY_CASCADE = 4;
inline constexpr int TL_MENU_ENTRY_END = 5;
inline constexpr std::uint32_t TL_MENU_ENTRY_TOGGLE_ON = 0x01;
inline constexpr std::uint32_t TL_MENU_ENTRY_TOGGLE_OFF = 0x02;
inline constexpr std::uint32_t TL_MENU_ENTRY_INSENSITIVE = 0x10;
inline constexpr std::uint32_t TL_MENU_ENTRY_HIDDEN = 0x40;
inline constexpr std::uint32_t TL_MENU_ENTRY_TRANSLATED = 0x80000000u;
struct TL_menu_entry_s {
  int type;
  std::uint32_t flags;
  int command;
  char *label;
  TL_menu_entry_s *sub_menu;
};

// ---- Tree events that reach dialogs -----------------------------------------------
// An entry of a tree; bit 7 of its flags marks an entry whose events belong
// to the dialog that shows the tree.
inline constexpr std::uint8_t TL_ENTRY_DIALOG_EVENTS = 0x80;
struct TL_tree_entry_s {
  std::uint8_t flags;
};
struct TL_tree_list_s;
// Event kinds that reach a dialog: 0 an entry chosen, 5 an entry's command.
inline constexpr int TL_EVENT_CHOSEN = 0;
inline constexpr int TL_EVENT_COMMAND = 5;
struct TL_tree_event_s {
  std::int32_t kind;
  TL_tree_entry_s *entry;
  TL_tree_list_s *tree;
};
// The engine's own handling of an event, and its completion.
using TL_event_fn_t = void (*)(TL_tree_event_s *event);
// Receives every tree event with the engine's two functions, which it calls
// when the event may go on.
using TL_event_handler_t = void (*)(TL_tree_event_s *event, TL_event_fn_t engine,
                                    TL_event_fn_t completion);

// ---- Events a macro handler records and plays -------------------------------------
inline constexpr int TL_MACRO_SELECT = 0;
inline constexpr int TL_MACRO_EXPAND = 1;
inline constexpr int TL_MACRO_MENU_COMMAND = 2;
inline constexpr int TL_MACRO_DEFAULT_ACTION = 3;
inline constexpr int TL_MACRO_EDIT_TEXT = 4;
inline constexpr int TL_MACRO_COLUMN_SORT = 5;
inline constexpr int TL_MACRO_STATE_CHANGE = 6;
inline constexpr int TL_MACRO_DRAG_AND_DROP = 7;
// What an event's data holds, by type: select and expand a flag text ("1"
// selected or expanded, "0" not), a menu command its number as text, an
// edit the new text, drag and drop a TL_drop_s; the other types none.

// ---- Drag and drop ------------------------------------------------------------------
// Where a dragged item was dropped: the target item and column, and the
// drop's effect and the keys held while dropping.
inline constexpr int TL_DROP_MOVE = 1;
inline constexpr int TL_DROP_COPY = 2;
struct TL_drop_s {
  TL_item_t target;
  int column;
  int effect;
  int keys;
};

// ---- A tree ---------------------------------------------------------------------------
// What a tree was told: parent, geometry, whether it is shown.
struct TL__tree_state_s {
  void *parent = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  bool shown = false;
};

// A tree's operations, in its class's table.
struct TL_tree_ops_s {
  // Window.
  void (*set_parent)(TL_tree_list_s *tree, void *parent);
  void (*place)(TL_tree_list_s *tree, int x, int y, int width, int height);
  void (*show)(TL_tree_list_s *tree, bool shown);
  void (*ask_window)(TL_tree_list_s *tree, TL__tree_state_s *state);
  // Columns: add answers the new column's index, -1 on failure.
  int (*column_count)(TL_tree_list_s *tree);
  int (*add_column)(TL_tree_list_s *tree, const char *title, int width);
  bool (*get_column_info)(TL_tree_list_s *tree, int column, TL_column_info_s *info);
  bool (*set_column_info)(TL_tree_list_s *tree, int column, const TL_column_info_s *info);
  // Items. Insert puts the node's item under `parent` (TL_ITEM_ROOT for a
  // root item) at `position` (TL_ITEM_FIRST, TL_ITEM_LAST, TL_ITEM_SORT or
  // the sibling to follow) and tells the node (OnInsert); the absent item
  // on failure. Delete takes the item and its subtree (OnDelete each).
  TL_item_t (*insert_item)(TL_tree_list_s *tree, TL_item_t parent, TL_item_t position,
                           TL_object_t node);
  void (*delete_item)(TL_tree_list_s *tree, TL_item_t item);
  TL_item_t (*first_root)(TL_tree_list_s *tree);
  TL_item_t (*first_child)(TL_tree_list_s *tree, TL_item_t item);
  TL_item_t (*next_sibling)(TL_tree_list_s *tree, TL_item_t item);
  TL_item_t (*previous_sibling)(TL_tree_list_s *tree, TL_item_t item);
  TL_item_t (*parent)(TL_tree_list_s *tree, TL_item_t item);
  void (*expand)(TL_tree_list_s *tree, TL_item_t item, int code);
  // Selects the item alone, or adds it to the selection; the absent item
  // clears the selection.
  void (*select)(TL_tree_list_s *tree, TL_item_t item, bool adding);
  std::uint32_t (*get_state)(TL_tree_list_s *tree, TL_item_t item, std::uint32_t mask);
  void (*set_state)(TL_tree_list_s *tree, TL_item_t item, std::uint32_t state, std::uint32_t mask);
  // A cell's text, the engine's own (valid until the cell changes).
  const char *(*get_text)(TL_tree_list_s *tree, TL_item_t item, int column);
  void (*set_text)(TL_tree_list_s *tree, TL_item_t item, int column, const char *text);
  void (*set_images)(TL_tree_list_s *tree, TL_item_t item, int image, int selected_image);
  // The item's icon: one bitmap name, or null for none.
  void (*set_icon)(TL_tree_list_s *tree, TL_item_t item, const char *bitmap);
  TL_object_t (*get_node)(TL_tree_list_s *tree, TL_item_t item);
  void (*set_attributes)(TL_tree_list_s *tree, const TL_tree_attributes_s *attributes);
  void (*get_attributes)(TL_tree_list_s *tree, TL_tree_attributes_s *attributes);
  TL_object_t (*get_application)(TL_tree_list_s *tree);
  void (*set_application)(TL_tree_list_s *tree, TL_object_t application);
  TL_object_t (*get_macro_handler)(TL_tree_list_s *tree);
  void (*set_macro_handler)(TL_tree_list_s *tree, TL_object_t handler);
  // Drawing held back (false) or allowed; allowing it draws what changed.
  void (*set_drawing)(TL_tree_list_s *tree, bool on);
  bool (*is_drawing)(TL_tree_list_s *tree);
  // Plays a recorded event: null on success, else why it could not be.
  // The data as the macro handler records it (see TL_MACRO_*).
  const char *(*play_event)(TL_tree_list_s *tree, int type, TL_item_t item, int column,
                            const void *data);
  void (*focus_cell)(TL_tree_list_s *tree, TL_item_t item, int column);
  void (*begin_edit)(TL_tree_list_s *tree, TL_item_t item, int column);
  // Sorts the items of every level by the column's texts.
  void (*sort_column)(TL_tree_list_s *tree, int column);

  // ---- What the easy and tool tree lists set besides ----
  void (*set_style)(TL_tree_list_s *tree, const TL_tree_style_s *style);
  // The height of a row, in the engine's units.
  void (*set_row_setting)(TL_tree_list_s *tree, double value);
  // A column's option (TL_COLUMN_OPTION_A or TL_COLUMN_OPTION_B) on or off.
  void (*set_column_option)(TL_tree_list_s *tree, int column, std::uint32_t option, bool on);
  bool (*get_column_option)(TL_tree_list_s *tree, int column, std::uint32_t option);
  // An item's option value, and the colour of its texts ("#rrggbb", null
  // for the default).
  void (*set_item_option)(TL_tree_list_s *tree, TL_item_t item, int value);
  // The image set_images gave (-1 for none).
  int (*get_image)(TL_tree_list_s *tree, TL_item_t item);
  void (*set_text_colour)(TL_tree_list_s *tree, TL_item_t item, const char *colour);
  // The bitmap set_icon gave, the engine's own; null for none.
  const char *(*get_icon)(TL_tree_list_s *tree, TL_item_t item);
  // An item's place among its siblings, from 1 (0 for no item), and the
  // item at a place below a parent (TL_ITEM_ROOT: the root level; the
  // absent item past the last), both without walking the siblings.
  int (*sibling_position)(TL_tree_list_s *tree, TL_item_t item);
  TL_item_t (*sibling_at)(TL_tree_list_s *tree, TL_item_t parent, int position);
  // Takes a column and its cells away; the columns after it move down one.
  void (*delete_column)(TL_tree_list_s *tree, int column);
};

struct TL_tree_list_s {
  const TL_tree_ops_s *ops;
};

// ---- What the engine calls on the objects of a tree ------------------------------
// Answers of the edit operations.
inline constexpr int TL_EDIT_NO = 0;        // begin: no editing
inline constexpr int TL_EDIT_YES = 1;       // begin: edit the cell's text
inline constexpr int TL_EDIT_REFUSED = 2;   // end: the text is refused
inline constexpr int TL_EDIT_UNCHANGED = 3; // end: the cell keeps its text
inline constexpr int TL_EDIT_TEXT = 4;      // begin: edit this text; end: show this text
struct TL_edit_answer_s {
  int answer;
  char *text; // with TL_EDIT_TEXT, freed by the engine with SM_free
};

// A node's operations, in the order of the engine's base class
// "TL_tree_list_item".
struct TL_node_ops_s {
  bool (*ItemHasChildren)(TL_object_t node);
  void (*OnInsert)(TL_object_t node, TL_tree_list_s *tree, TL_item_t item);
  void (*OnDelete)(TL_object_t node, TL_tree_list_s *tree, TL_item_t item);
  void (*further_1)(TL_object_t node);
  void (*CreateChildren)(TL_object_t node, TL_tree_list_s *tree, TL_item_t item);
  void (*OnStateChange)(TL_object_t node, TL_tree_list_s *tree, TL_item_t item, int state);
  void (*OnSelect)(TL_object_t node, TL_tree_list_s *tree, TL_item_t item, int column,
                   bool selected);
  void (*OnHighlight)(TL_object_t node, TL_tree_list_s *tree, TL_item_t item, int column,
                      bool highlighted);
  void (*OnDefaultAction)(TL_object_t node, TL_tree_list_s *tree, TL_item_t item);
  void *(*GetIcon)(TL_object_t node, TL_tree_list_s *tree, const char *name);
  void *(*GetStateIcon)(TL_object_t node, TL_tree_list_s *tree, int state);
  TL_menu_entry_s *(*GetContextMenu)(TL_object_t node, TL_tree_list_s *tree, TL_item_t item);
  void (*OnMenuCommand)(TL_object_t node, TL_tree_list_s *tree, TL_item_t item, int command,
                        int value);
  int (*further_2)(TL_object_t node);
  int (*further_3)(TL_object_t node);
  int (*further_4)(TL_object_t node);
  int (*further_5)(TL_object_t node);
  void (*FreeContextMenu)(TL_object_t node, TL_menu_entry_s *menu);
  TL_edit_answer_s (*OnBeginEditText)(TL_object_t node, TL_tree_list_s *tree, TL_item_t item,
                                      int column);
  TL_edit_answer_s (*OnEndEditText)(TL_object_t node, TL_tree_list_s *tree, TL_item_t item,
                                    int column, const char *text);
  int (*OnItemRequest)(TL_object_t node, TL_tree_list_s *tree, TL_item_t item, int value);
  int (*further_6)(TL_object_t node);
  // A new text (freed with SM_free) or null.
  char *(*GetStateIconName)(TL_object_t node, int state);
  // Drag and drop: whether the item may be dragged (no operation: it may),
  // and the drop of a dragged item on this node's item, answering whether
  // the node took it (no operation: nothing takes it).
  bool (*OnBeginDrag)(TL_object_t node, TL_tree_list_s *tree, TL_item_t item, int column);
  bool (*OnDrop)(TL_object_t node, TL_tree_list_s *tree, TL_item_t dragged, int column,
                 const TL_drop_s *drop);
};

// An application's operations, in the order of the engine's base class
// "TL_tree_list_application".
struct TL_app_ops_s {
  void (*OnCutOrCopy)(TL_object_t app, TL_tree_list_s *tree);
  void (*OnPaste)(TL_object_t app, TL_tree_list_s *tree);
  bool (*OnNotify)(TL_object_t app, int code, std::intptr_t value);
  TL_menu_entry_s *(*GetContextMenu)(TL_object_t app, TL_tree_list_s *tree);
  void (*OnMenuCommand)(TL_object_t app, TL_tree_list_s *tree, TL_item_t item, int column,
                        int command, int value);
  int (*further[7])(TL_object_t app);
};

// A macro handler's operations, in the order of the engine's base class
// "TL_tree_list_macro_handler": the engine reports every event of its tree.
struct TL_macro_handler_ops_s {
  void (*RecordEvent)(TL_object_t handler, int type, TL_tree_list_s *tree, TL_item_t item,
                      int column, const void *data);
};

// Notification codes of OnNotify.
inline constexpr int TL_NOTIFY_ATTACHED = 100;
inline constexpr int TL_NOTIFY_DETACHED = 101;
inline constexpr int TL_NOTIFY_SHOWN = 102;
inline constexpr int TL_NOTIFY_HIDDEN = 103;
inline constexpr int TL_NOTIFY_TREE_GONE = 201;
inline constexpr int TL_NOTIFY_RESTARTED = 1100;

// ---- The engine's tables ----------------------------------------------------------------
// The icon of a name, for the engine; null for none.
using TL_icon_lookup_t = void *(*)(const char *name);
// The engine module's table: member N is slot N.
struct TL_engine_table_s {
  void (*initialize)();                                             // 0
  TL_tree_list_s *(*create_tree)();                                 // 1
  void (*delete_tree)(TL_tree_list_s *tree);                        // 2
  void (*menu_load)(TL_menu_entry_s *menu, void *unused);           // 3
  // The live trees, in an array the caller frees with SM_free.
  void (*list_trees)(int *count, TL_tree_list_s ***trees);          // 4
  void (*set_event_handler)(TL_event_handler_t handler);            // 5
  void (*set_icon_lookup)(TL_icon_lookup_t lookup);                 // 6
  // Raises an event as a user's action would: through the handler when one
  // is set, else straight to the two functions.
  void (*raise_event)(TL_tree_event_s *event, TL_event_fn_t engine, TL_event_fn_t completion); // 7
};
// The schema module's table: slot 0 registers schema "TL" and its four base
// classes.
struct TL_schema_table_s {
  void (*initialize)(); // 0
};
inline constexpr const char *TL_ENGINE_MODULE = "arborlist";
inline constexpr const char *TL_ENGINE_ENTRY = "ARBORLIST_init_module";
inline constexpr int TL_ENGINE_CODE = 2000;
inline constexpr const char *TL_SCHEMA_MODULE = "arborschema";
inline constexpr const char *TL_SCHEMA_ENTRY = "ARBORSCHEMA_init_module";
inline constexpr int TL_SCHEMA_CODE = 1002;
// The engine's base classes, of schema "TL".
inline constexpr const char *TL_SCHEMA = "TL";
inline constexpr const char *TL_ITEM_CLASS = "TL_tree_list_item";
inline constexpr const char *TL_APPLICATION_CLASS = "TL_tree_list_application";
inline constexpr const char *TL_MANAGER_CLASS = "TL_tree_list_manager";
inline constexpr const char *TL_MACRO_HANDLER_CLASS = "TL_tree_list_macro_handler";

// ---- Tree managers: windows that show an application ------------------------------------
// The windowing layer makes and owns them ("KVArborList").
struct KVTL_tree_list_manager_s;
struct KVTL_manager_engine_ops_s {
  TL_tree_list_s *(*GetTree)(KVTL_tree_list_manager_s *manager);
  // Hands back a tree that GetTree gave.
  void (*ReleaseTree)(KVTL_tree_list_manager_s *manager, TL_tree_list_s *tree);
  void (*SetCurrentTree)(KVTL_tree_list_manager_s *manager, TL_tree_list_s *tree);
  void (*SetVisible)(KVTL_tree_list_manager_s *manager, bool visible);
  bool (*IsVisible)(KVTL_tree_list_manager_s *manager);
  void (*Close)(KVTL_tree_list_manager_s *manager);
  void (*WriteRegistry)(KVTL_tree_list_manager_s *manager);
  void (*ResetRegistry)(KVTL_tree_list_manager_s *manager);
  void (*SetWindowTitle)(KVTL_tree_list_manager_s *manager, const char *title);
  // Makes the window anew (its tree too); the application is told 1100.
  void (*Rebuild)(KVTL_tree_list_manager_s *manager);
  // The window's tree for another application than its own (a window that
  // several applications share shows one at a time): made on first ask.
  TL_tree_list_s *(*GetTreeFor)(KVTL_tree_list_manager_s *manager, TL_object_t application);
};
struct KVTL_tree_list_manager_s {
  const KVTL_manager_engine_ops_s *ops;
};
// The "KVArborList" table: member N is slot N.
struct KVTL_manager_table_s {
  KVTL_tree_list_manager_s *(*create_manager)(TL_object_t application);                // 0
  // The managers, in an array the caller frees with SM_free.
  void (*list_managers)(int *count, KVTL_tree_list_manager_s ***managers);             // 1
};
inline constexpr const char *KVTL_MANAGER_TABLE = "KVArborList";

// ---- Engine services ----------------------------------------------------------------------
// Load and start the tree-list schema and engine modules (loaded once each;
// every call starts them).
KVUI_EXPORT void Arborschema_initialize();
KVUI_EXPORT void TL_initialize();

KVUI_EXPORT TL_tree_list_s *TL_create_tree();
// Deletes a tree list; null is ignored.
KVUI_EXPORT void TL_delete_tree(TL_tree_list_s *tree);
KVUI_EXPORT void TL_menu_load(TL_menu_entry_s *menu, void *unused);
// The live trees in an array the caller frees with SM_free; without the
// engine count 0 and no array.
KVUI_EXPORT void TL_list_trees(int *count, TL_tree_list_s ***trees);
KVUI_EXPORT void TL_set_event_handler(TL_event_handler_t handler);
KVUI_EXPORT void TL_raise_event(TL_tree_event_s *event, TL_event_fn_t engine,
                                TL_event_fn_t completion);

// The operations a dialog item calls on its tree: its parent window, its
// geometry, showing it, and the user data (attribute mask 64) that stores
// the owning descriptor.
inline constexpr int TL_REQUEST_OWNER = 64;
KVUI_EXPORT void TL_tree_set_parent(TL_tree_list_s *tree, void *parent);
KVUI_EXPORT void TL_tree_set_geometry(TL_tree_list_s *tree, int x, int y, int width, int height);
KVUI_EXPORT void TL_tree_show(TL_tree_list_s *tree);
// Stores `value` under a request; answers what the request holds (null for
// an unknown request or tree).
KVUI_EXPORT void *TL_tree_request(TL_tree_list_s *tree, int request, void *value);
KVUI_EXPORT void *TL_tree_ask_request(TL_tree_list_s *tree, int request);

// ---- Trees in dialogs ----------------------------------------------------------------------
// Adds a tree created in a dialog to the dialog trees; `handle` is where the
// item keeps it.
KVUI_EXPORT void KVTL_undo_tree_created_in_dialog(TL_tree_list_s *tree, TL_tree_list_s **handle);
// Records that a tree was removed from its dialog; called right after
// TL_delete_tree, so the tree is only compared, never read.
KVUI_EXPORT void KVTL_undo_tree_removed_from_dialog(TL_tree_list_s *tree);
// Registers the trees with the undo logging: drawing held back while an
// undo runs, and no item left selected after an undo to an invisible mark.
KVUI_EXPORT void KVTL_undo_log_module();

// ---- Tree-list macros --------------------------------------------------------------------
// The object that writes and reads every tree's macro lines (custom
// dialog 25, "KVTL_macro"), made on first use.
inline constexpr int KVTL_MACRO_IDENTITY = 25;
inline constexpr const char *KVTL_MACRO_NAME = "KVTL_macro";
KVUI_EXPORT TL_object_t KVTL_get_macro();

// ---- Multiway tree lists: applications sharing one navigator window -----------------------
// The one multiway application (made with its window on first use).
KVUI_EXPORT TL_object_t KVTL_establish_multiway_app();
// A manager that shows the application in the shared window; it behaves to
// the application as an ordinary tree manager.
KVUI_EXPORT KVTL_tree_list_manager_s *KVTL_create_multiway_tree_manager(TL_object_t application);
// The object behind a multiway manager (0 for any other manager).
KVUI_EXPORT TL_object_t KVTL_ask_multiway_tree_manager_object(KVTL_tree_list_manager_s *manager);

// ---- Managers, redraw, menus, macro handlers and column widths ---------------------------
KVUI_EXPORT KVTL_tree_list_manager_s *KVTL_create_tree_manager(TL_object_t application);
KVUI_EXPORT void KVTL_list_tree_managers(int *count, KVTL_tree_list_manager_s ***managers);
// Every navigator window made anew: each manager's application hears 1100.
KVUI_EXPORT void KVTL_restart_all_navigators();
// Every tree manager writes (or resets) its settings in the registry.
KVUI_EXPORT void KVTL_write_registry();
KVUI_EXPORT void KVTL_reset_registry();
// Holds back the drawing of the tree until the event loop next runs (a
// time-out of 1 ms then draws every live tree again).
KVUI_EXPORT void KVTL_prevent_redraw(TL_tree_list_s *tree);
KVUI_EXPORT bool KVTL_ask_single_navigator();
KVUI_EXPORT void KVTL_set_single_navigator(bool single);
// Prepares a menu and translates each untranslated title.
KVUI_EXPORT void KVTL_load_and_translate_menu(TL_menu_entry_s *menu);
// Connects a tree to macro recording under its application's Identifier,
// and takes it away.
KVUI_EXPORT void KVTL_set_macro_handler(TL_tree_list_s *tree, TL_object_t application);
KVUI_EXPORT void KVTL_clear_macro_handler(TL_tree_list_s *tree, TL_object_t application);
#if KVUI_EARLIER_API()
// The stored window state of a tree-list window, under
// General\<window>\WindowState\: docked state, floating size and place,
// docked size and place. Stored only while layouts are saved.
inline constexpr int KVTL_WINDOW_STATE_VALUES = 9;
#endif
#if KVUI_CURRENT_API()
// Hides the separators of a menu's top level that separate nothing.
KVUI_EXPORT void KVTL_remove_trailing_separators(TL_menu_entry_s *menu);
// Column widths in the registry: the text "150 80 200" under the key.
inline constexpr const char *KVTL_COLUMNS_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\General\\EasyTL\\Columns\\";
inline constexpr int KVTL_MAX_COLUMN_WIDTH = 9999;
// The widths (an array the caller frees with SM_free) or count 0 and none.
KVUI_EXPORT void KVTL_ask_registry_column_widths(const char *key, const char *identifier,
                                                 int *count, int **widths);
KVUI_EXPORT void KVTL_write_registry_column_widths(TL_tree_list_s *tree, const char *key,
                                                   const char *identifier);
#endif

// The rest of the family, read after what its headers build on: a host
// includes this header alone.
#include <kvui/kvtl_export.h>
#include <kvui/kvtl_schemas.h>
