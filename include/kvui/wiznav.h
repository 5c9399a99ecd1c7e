// The wizard navigator: the objects of a design wizard shown as a tree in a
// dialog's tree item. One root node and the children the wizard describes
// in plain records, each bound to a model object; check boxes show and
// change the visibility of displayable objects, highlighting an item
// highlights its object, selecting items selects the objects (and the tree
// follows the persistent selection), each node has the context menu the
// wizard describes, and an object is renamed by editing its item's text.
#pragma once
#include <cstdint>

#include <kvui/kvtl_schemas.h>
#include <kvui/kvui_export.h>

struct DLG_cb_data_s;
struct PSCM_registration_s;

// ---- Records the wizard fills ------------------------------------------------------
// A menu command's callback. A root entry's is called with the dialog's
// callback data (its address), a child entry's with the node's object tag;
// `value` is the engine's further value of the command.
using WIZ_menu_command_cb_t = void (*)(std::uintptr_t subject, int value);

// One entry of a node's context menu. The command number of an entry is its
// index among the node's entries.
struct WIZ_menu_entry_def_s {
  int kind;             // TL_MENU_ENTRY_BUTTON, _SEPARATOR or _CASCADE
  std::uint32_t flags;  // the entry's TL_MENU_ENTRY_ flags
  int command;
  char *text;           // owned by the record (freed with it), or null
  const char *title;    // translated for commands and cascades
  std::intptr_t data[2];
  TL_menu_entry_s *sub_menu;
  WIZ_menu_command_cb_t callback;
  bool several_objects; // meant for several selected objects
  bool is_default;      // the node's default command
};

// What each hook replaces is the child node's own behaviour for that event.
struct WIZ_wiznav_child_node_data_s;
struct WIZ_wiznav_child_hooks_s {
  void (*inserted)(WIZ_wiznav_child_node_data_s *child, TL_tree_list_s *tree, TL_item_t item);
  void (*deleted)(WIZ_wiznav_child_node_data_s *child, TL_tree_list_s *tree, TL_item_t item);
  void (*check_state_changed)(WIZ_wiznav_child_node_data_s *child, TL_tree_list_s *tree,
                              TL_item_t item, int state);
  void (*highlighted)(WIZ_wiznav_child_node_data_s *child, TL_tree_list_s *tree, TL_item_t item,
                      bool highlighted);
  void (*selected)(WIZ_wiznav_child_node_data_s *child, TL_tree_list_s *tree, TL_item_t item,
                   bool selected);
};

struct WIZ_wiznav_child_node_data_s {
  char *name;
  bool name_owned; // the record frees the name (SM_free)
  char *image;     // the image value: a bitmap name
  bool image_owned;
  WIZ_wiznav_child_hooks_s hooks;
  std::uint32_t object_tag;
  TL_item_t item; // set by the navigator
  int n_menu_entries;
  WIZ_menu_entry_def_s *menu_entries; // SM_alloc'ed, freed with the record
  bool rename;                        // the menu offers "Rename"
  int n_children;
  WIZ_wiznav_child_node_data_s *children; // SM_alloc'ed, freed with the record
  bool arrow; // a non-displayable object shows the arrow state icon
};

// Called with (the record, 1) when the application is created and with
// (the application, 0) when it is deleted.
using WIZ_close_cb_t = void (*)(void *subject, int created);

struct WIZ_wiznav_data_s {
  TL_tree_list_s *tree;
  DLG_cb_data_s *dialog_data;
  TL_object_t application;   // set by the navigator
  TL_object_t macro_handler; // set by the navigator
  const char *root_name;
  const char *root_image;
  std::uint32_t root_object_tag;
  TL_object_t root_node; // set by the navigator
  TL_item_t root_item;   // set by the navigator
  int n_root_menu_entries;
  WIZ_menu_entry_def_s *root_menu_entries; // SM_alloc'ed, freed with the record
  int n_children;
  WIZ_wiznav_child_node_data_s *children;  // SM_alloc'ed, freed with the record
  PSCM_registration_s *registration;       // SM_alloc'ed, freed with the record; or null
  WIZ_close_cb_t close_cb;
};

// The process-wide record of the simulation wizards' user interface. When
// `all_lists` is 0 the wizard objects are taken from the current list.
struct SFSW_ui_global_data_t {
  std::int32_t words[14];
  std::int32_t all_lists;
  std::int32_t more[17];
};

// Entity types of wizard objects: loads and boundary conditions.
inline constexpr int WIZNAV_LOAD_TYPE = 237;
inline constexpr int WIZNAV_BOUNDARY_CONDITION_TYPE = 238;
// The tree name under which the navigator's tree is recorded in macros.
inline constexpr const char *WIZNAV_IDENTIFIER = "WIZT";
inline constexpr const char *WIZNAV_DEBUG_TOKEN = "WIZNAV_debug_wiz_tree";
// State icon names of a child's check states.
inline constexpr int WIZNAV_ARROW_STATE = 15;

// ---- Entry points ---------------------------------------------------------------------
// Once per process: the engine, the schema and the debug token.
KVUI_EXPORT void WIZNAV_initialize();
// Makes the navigator on the record's tree: its macro handler, then its
// application, which shows the root and follows the selection.
KVUI_EXPORT void WIZNAV_startup(WIZ_wiznav_data_s *data);
// Clear a record (every field but the root image).
KVUI_EXPORT void WIZNAV_init_wiznav_data(WIZ_wiznav_data_s *data);
KVUI_EXPORT void WIZNAV_init_wiznav_child_data(WIZ_wiznav_child_node_data_s *child);
// Frees what the record owns, depth first.
KVUI_EXPORT void WIZNAV_free_wiznav_data(WIZ_wiznav_data_s *data);
KVUI_EXPORT SFSW_ui_global_data_t *WIZNAV_ask_SFWS_global_data();
// The wizard objects among the selection client's objects: their number,
// and (when `tags` is given) an array the caller frees with SM_free.
KVUI_EXPORT int WIZNAV__pscm_get_all_wiz_objects(std::uint32_t **tags);

// ---- Operation tables of the schema's classes --------------------------------------------
struct WIZNAV_app_ops_s {
  KVTL_app_ops_s base;
  void (*DeleteMacroHandler)(TL_object_t app, TL_object_t handler);
  void (*DeleteObjectItem)(TL_object_t app, std::uint32_t tag);
  void (*SetObjectBlanked)(TL_object_t app, bool blanked, std::uint32_t tag);
  void (*SetObjectSelected)(TL_object_t app, std::uint32_t tag, bool on);
  void (*SelectRootItem)(TL_object_t app);
  void (*DeleteRootItem)(TL_object_t app);
  TL_item_t (*FindObjectItem)(TL_object_t app, std::uint32_t tag);
  void (*AddNodeLink)(TL_object_t app, TL_object_t node);
  void (*RemoveNodeLink)(TL_object_t app, TL_object_t node);
};
struct WIZNAV_root_node_ops_s {
  KVTL_node_ops_s base;
  WIZ_wiznav_data_s *(*GetWiznavData)(TL_object_t node);
  std::uint32_t (*GetObjectTag)(TL_object_t node);
};
struct WIZNAV_child_node_ops_s {
  KVTL_node_ops_s base;
  WIZ_wiznav_child_node_data_s *(*GetChildData)(TL_object_t node);
  std::uint32_t (*GetObjectTag)(TL_object_t node);
};
// The current wizard application (0 when none).
KVUI_EXPORT TL_object_t WIZNAV_ask_current_app();
