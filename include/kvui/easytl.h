// The easy tree list: a ready-made tree-list application (class EASYTL_app,
// nodes of class EASYTL_node, schema "EASYTL") that a caller fills through
// the operations of its class instead of writing a class of its own. The
// caller names its rows by integer object tags, describes context menus by
// blocks of titles and callbacks, and hears every user action through one
// event callback. The flat list functions at the end are a thinner form of
// the same for a flat list of rows.
#pragma once
#include <cstdint>

#include <kvui/kvtl.h>
#include <kvui/kvtl_schemas.h>
#include <kvui/kvui_export.h>

inline constexpr const char *EASYTL_DEFAULT_IDENTIFIER = "EASYTL";
inline constexpr int EASYTL_DEFAULT_COLUMN_WIDTH = 150;
// The number of check states, each with its icon name.
inline constexpr int EASYTL_CHECK_STATES = 16;

// ---- Events passed to the event callback ------------------------------------------
inline constexpr int EASYTL_NODE_SELECTED = 0;
inline constexpr int EASYTL_NODE_DESELECTED = 1;
inline constexpr int EASYTL_NODE_HIGHLIGHTED = 2;
inline constexpr int EASYTL_NODE_UNHIGHLIGHTED = 3;
inline constexpr int EASYTL_NODE_DEFAULT_ACTION = 4;
inline constexpr int EASYTL_NODE_CHECKED = 5;   // check state set to 2
inline constexpr int EASYTL_NODE_UNCHECKED = 6; // check state set to 1
// Engine notifications 304, 305, 401, 402 and 403, passed on with tag 0.
inline constexpr int EASYTL_NOTIFY_304 = 7;
inline constexpr int EASYTL_NOTIFY_305 = 8;
inline constexpr int EASYTL_NOTIFY_401 = 9;
inline constexpr int EASYTL_NOTIFY_402 = 10;
inline constexpr int EASYTL_NOTIFY_403 = 11;

// ---- Callbacks ----------------------------------------------------------------------
// Every user action: the application, the node's object tag (0 for the
// engine's notifications), the event code and the caller's data.
using EASYTL_event_cb_t = void (*)(TL_object_t app, int tag, int code, void *data);
// Editing a cell begins: false refuses. *text may receive the initial text
// (an SM_alloc'ed copy the list takes over).
using EASYTL_begin_edit_cb_t = bool (*)(TL_object_t app, int tag, int column, char **text, void *data,
                                        TL_object_t node, TL_tree_list_s *tree, TL_item_t item);
// Editing a cell ends with *text (SM_alloc'ed): false refuses; the callback
// may free it and put another SM_alloc'ed text in its place.
using EASYTL_end_edit_cb_t = bool (*)(TL_object_t app, int tag, int column, char **text, void *data,
                                      TL_object_t node);
using EASYTL_item_request_cb_t = int (*)(TL_object_t app, int tag, int value, void *data, TL_object_t node);

// One per application, filled at creation.
struct EASYTL_callbacks_s {
  EASYTL_event_cb_t event;
  EASYTL_begin_edit_cb_t begin_edit;
  EASYTL_end_edit_cb_t end_edit;
  const char *status_text; // shown while a cell is edited
  void *data;
  int default_width;
  int added_columns; // after the first
  const char *registry_identifier; // of the column widths; null for none (tool tree lists: always)
  EASYTL_item_request_cb_t item_request;
};

// ---- Menu blocks ------------------------------------------------------------------------
inline constexpr int EASYTL_MENU_ENTRIES = 128;
// `count` of a background block that gives no background menu.
inline constexpr int EASYTL_NO_MENU = -1;
// Standard background menu commands.
inline constexpr int EASYTL_EXPORT_TO_BROWSER = 100;
inline constexpr int EASYTL_EXPAND_ALL = 101;
inline constexpr int EASYTL_COLLAPSE_ALL = 102;
inline constexpr int EASYTL_SEPARATOR = 103;
inline constexpr int EASYTL_EXPORT_TO_SPREADSHEET = 104;
using EASYTL_menu_command_fn_t = void (*)(TL_tree_list_s *tree, int tag, void *data);
// Builds a menu (SM_alloc'ed, ended by an entry of type 5) for the selected
// tags.
using EASYTL_menu_builder_fn_t = TL_menu_entry_s *(*)(TL_object_t app, int count, const int *tags, void *data);
using EASYTL_menu_default_fn_t = void (*)(TL_object_t app, int command, int tag, void *data);
struct EASYTL_menu_block_s {
  int count; // entries; in a background block EASYTL_NO_MENU for none
  const char *titles[EASYTL_MENU_ENTRIES];
  EASYTL_menu_command_fn_t commands[EASYTL_MENU_ENTRIES];
  void *unused[EASYTL_MENU_ENTRIES];
  EASYTL_menu_builder_fn_t builder;
  EASYTL_menu_default_fn_t default_command;
};

// ---- Options given at creation --------------------------------------------------------
// flags[0]
inline constexpr std::uint8_t EASYTL_OPTION_STYLE = 0x01;
inline constexpr std::uint8_t EASYTL_OPTION_EVENT = 0x02;
inline constexpr std::uint8_t EASYTL_OPTION_EDIT = 0x04; // both edit callbacks and the status text
inline constexpr std::uint8_t EASYTL_OPTION_WIDTH = 0x08;
inline constexpr std::uint8_t EASYTL_OPTION_REGISTRY = 0x10;
inline constexpr std::uint8_t EASYTL_OPTION_LONG_NAME = 0x20;
inline constexpr std::uint8_t EASYTL_OPTION_IDENTIFIER = 0x40;
inline constexpr std::uint8_t EASYTL_OPTION_ITEM_REQUEST = 0x80;
// flags[1]
inline constexpr std::uint8_t EASYTL_OPTION_ROW_SETTING = 0x01;
inline constexpr std::uint8_t EASYTL_OPTION_NO_BACKGROUND_MENU = 0x02;
struct EASYTL_options_s {
  std::uint8_t flags[2];
  const TL_tree_style_s *style;
  EASYTL_event_cb_t event;
  EASYTL_begin_edit_cb_t begin_edit;
  EASYTL_end_edit_cb_t end_edit;
  const char *status_text;
  int default_width;
  const char *registry_identifier;
  const char *long_name;
  const char *identifier;
  EASYTL_item_request_cb_t item_request;
  double row_setting;
};

// Node flags.
inline constexpr int EASYTL_NODE_SELECT = 0x1;   // select the item once inserted
inline constexpr int EASYTL_NODE_READ_ONLY = 0x2; // its cells cannot be edited
inline constexpr int EASYTL_NODE_SORTED = 0x4;   // inserted sorted
// InsertNode places.
inline constexpr int EASYTL_BEFORE = 0;
inline constexpr int EASYTL_AFTER = 1;

// ---- The classes' operations -------------------------------------------------------------
// EASYTL_node (and TOOLTL_node): the node operations, then its own.
struct EASYTL_node_ops_s {
  KVTL_node_ops_s base;
  int (*GetObjectTag)(TL_object_t node);
  void (*SetName)(TL_object_t node, const char *name);
  TL_item_t (*GetItem)(TL_object_t node);
};

// EASYTL_app: the application operations, the class's create operation,
// then the caller's 44 operations. A tag without a node makes an operation
// do nothing (answering 0); columns run from 0 to the number of added ones.
struct EASYTL_app_ops_s {
  KVTL_app_ops_s base;
  // Makes the application on `tree`; null `block` and `options` take the
  // defaults. 0 (with an internal error) without a name or a tree.
  TL_object_t (*Create)(TL_tree_list_s *tree, const char *name, bool listbox, const EASYTL_menu_block_s *block,
                        const EASYTL_options_s *options, void *data);
  TL_item_t (*AddNode)(TL_object_t app, int parent, int tag, const char *name, int flags);
  void (*DeleteNode)(TL_object_t app, int tag);
  void (*DeleteAllNodes)(TL_object_t app);
  void (*SetCellText)(TL_object_t app, int tag, int column, const char *text);
  void (*AddColumn)(TL_object_t app, const char *title);
  void (*AddColumnWithWidth)(TL_object_t app, const char *title, int width);
  void (*SetColumnTitle)(TL_object_t app, const char *title, int column);
  // *tags: an SM_alloc'ed array for the caller to free.
  void (*AskSelectedObjects)(TL_object_t app, int *count, int **tags);
  void (*SetCheckState)(TL_object_t app, int tag, int state);
  void (*SetItemFlag)(TL_object_t app, int tag, bool on);
  bool (*AskItemFlag)(TL_object_t app, int tag);
  // 100 ms later, while the application lives: focus the cell and edit it.
  void (*EditCellLater)(TL_object_t app, int tag, int column);
  void (*SetColumnFlagA)(TL_object_t app, int column);
  void (*SetItemImage)(TL_object_t app, int tag, int image);
  int (*AskShownColumnsWidth)(TL_object_t app, int count, bool extra);
  void (*WriteColumnWidths)(TL_object_t app);
  int (*AskItemImage)(TL_object_t app, int tag);
  void (*SetSelected)(TL_object_t app, int tag, bool on);
  const EASYTL_menu_block_s *(*AskNodeMenuFunctions)(TL_object_t app);
  void (*SetColumnFlagB)(TL_object_t app, int column, bool on);
  void (*SetColumnWidth)(TL_object_t app, int column, int width);
  int (*AskColumnWidth)(TL_object_t app, int column);
  // *texts: an SM_alloc'ed array of SM_alloc'ed texts for the caller to free.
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
  void (*SelectItemAdding)(TL_object_t app, int tag, bool on);
  int (*NextObject)(TL_object_t app, int tag);
  int (*PreviousObject)(TL_object_t app, int tag);
  int (*ParentObject)(TL_object_t app, int tag);
  TL_item_t (*InsertNode)(TL_object_t app, int tag, const char *name, int flags, int sibling, int place);
  TL_tree_list_s *(*AskTree)(TL_object_t app);
  void (*FocusCell)(TL_object_t app, int tag, int column);
  void (*SetColumnFlagC)(TL_object_t app, int column, bool on);
  void (*Expand)(TL_object_t app, int tag, bool on);
  // The block is the caller's (not copied).
  void (*SetContextMenuFunctions)(TL_object_t app, EASYTL_menu_block_s *block);
};

// The operations of class EASYTL_app (the schema registered on first use);
// null when the schema cannot be registered.
KVUI_EXPORT const EASYTL_app_ops_s *EASYTL_ask_app_ops();

// ---- The flat list: rows named by identifiers, in a listbox -------------------------------
struct EASYTL_list_s;

// A row's activation (double click, Return): its identifier.
using EASYTL_activate_fn_t = void (*)(EASYTL_list_s *list, int row, void *client_data);
// An event of the list: 0 a row selected, 2 a row highlighted (with its
// identifier), 8 the row chosen by key, 10 and 11 previous and next key
// (identifier 0).
using EASYTL_event_fn_t = void (*)(EASYTL_list_s *list, int row, int code, void *client_data);

enum EASYTL_event_t : int {
  EASYTL_EVENT_CLICK = EASYTL_NODE_SELECTED,
  EASYTL_EVENT_SELECT = EASYTL_NODE_HIGHLIGHTED,
  EASYTL_EVENT_CHOOSE = EASYTL_NOTIFY_305,
  EASYTL_EVENT_PREVIOUS = EASYTL_NOTIFY_402,
  EASYTL_EVENT_NEXT = EASYTL_NOTIFY_403,
};

// A column's format: the fields `mask` names.
inline constexpr std::uint32_t EASYTL_FORMAT_ALIGNMENT = 512;
inline constexpr int EASYTL_ALIGN_LEFT = 1;
inline constexpr int EASYTL_ALIGN_RIGHT = 2;
struct EASYTL_column_format_s {
  std::uint32_t mask;
  std::int32_t alignment; // EASYTL_ALIGN_LEFT or EASYTL_ALIGN_RIGHT
};

// What the list tells its engine after a key: with EASYTL_NOTIFY_HANDLED
// in the mask, `handled` 1 lets the engine move on its own, 0 keeps it.
inline constexpr std::uint32_t EASYTL_NOTIFY_HANDLED = 128;
struct EASYTL_notify_s {
  std::uint32_t mask;
  std::int32_t handled;
};

inline constexpr int EASYTL_NO_PARENT = 0;

// Registers (or refreshes) the object-manager schema of the application.
KVUI_EXPORT void EASYTL_init_schema(int flag);
// A listbox easy tree list on `tree` whose first column is titled
// `first_title`; `identifier` names it in macros. Null when `tree` is null.
KVUI_EXPORT EASYTL_list_s *EASYTL_create_list(TL_tree_list_s *tree, const char *identifier,
                                              const char *first_title,
                                              EASYTL_activate_fn_t activate,
                                              EASYTL_activate_fn_t select,
                                              EASYTL_event_fn_t event, void *client_data);
KVUI_EXPORT void EASYTL_delete_list(EASYTL_list_s *list);
// The list's application.
KVUI_EXPORT TL_object_t EASYTL_ask_list_app(const EASYTL_list_s *list);
// Answers the new column's number (the first column is 0).
KVUI_EXPORT int EASYTL_add_column(EASYTL_list_s *list, const char *title, int width);
KVUI_EXPORT void EASYTL_set_column_format(EASYTL_list_s *list, int column,
                                          const EASYTL_column_format_s *format);
KVUI_EXPORT void EASYTL_remove_all_rows(EASYTL_list_s *list);
// Rows are added at the root, in order; an identifier in use is refused.
KVUI_EXPORT void EASYTL_add_row(EASYTL_list_s *list, int parent, int row, const char *text,
                                const char *icon);
KVUI_EXPORT void EASYTL_set_cell_text(EASYTL_list_s *list, int row, int column, const char *text);
// Selects the row as the only one, or deselects it; the callbacks are not
// called.
KVUI_EXPORT void EASYTL_set_row_selected(EASYTL_list_s *list, int row, bool selected);
// The row's 0-based position, -1 for an unknown row.
KVUI_EXPORT int EASYTL_ask_row_position(const EASYTL_list_s *list, int row);
KVUI_EXPORT void EASYTL_scroll_to(EASYTL_list_s *list, int position);
KVUI_EXPORT void EASYTL_set_focus(EASYTL_list_s *list);
KVUI_EXPORT void EASYTL_notify(EASYTL_list_s *list, const EASYTL_notify_s *notify);
