// The object-manager schemas of the tree lists ("KVTL", "KVTL_MULTIWAY",
// "EASYTL", "TOOLTL", "WIZNAV"): the exported ids of their classes and
// attributes, the four registration operations of each schema, and the
// operation tables of the classes of schema "KVTL".
#pragma once
#include <cstdint>

#include <kvui/kvtl.h>
#include <kvui/kvui_export.h>

// A class, attribute or schema id of the object manager; 0 is none.
using TL_class_id_t = std::uint32_t;

// ---- Exported ids: classes `<class>_c`, attributes `ATT_<name>__<SCHEMA><hash>`
// Schema "KVTL".
KVUI_EXPORT extern TL_class_id_t KVTL_node_c;
KVUI_EXPORT extern TL_class_id_t KVTL_macro_c;
KVUI_EXPORT extern TL_class_id_t KVTL_active_tree_c;
KVUI_EXPORT extern TL_class_id_t KVTL_macro_handler_c;
KVUI_EXPORT extern TL_class_id_t KVTL_tree_list_manager_c;
KVUI_EXPORT extern TL_class_id_t KVTL_tree_list_application_c;
KVUI_EXPORT extern TL_class_id_t ATT_name_to_handler_m__KVTL6339;
KVUI_EXPORT extern TL_class_id_t ATT_current_macro_lin__KVTL7273;
KVUI_EXPORT extern TL_class_id_t ATT_identifier__KVTL4821;
KVUI_EXPORT extern TL_class_id_t ATT_tree__KVTL9162;
KVUI_EXPORT extern TL_class_id_t ATT_active_tree_set__KVTL6786;
KVUI_EXPORT extern TL_class_id_t ATT_isa__KVTL9747;
KVUI_EXPORT extern TL_class_id_t ATT_om_flags__KVTL8474;
KVUI_EXPORT extern TL_class_id_t ATT_om_method_descrip__KVTL6512;
KVUI_EXPORT extern TL_class_id_t ATT_root_object__KVTL9040;
KVUI_EXPORT extern TL_class_id_t ATT_save_label__KVTL4042;
// Schema "KVTL_MULTIWAY".
KVUI_EXPORT extern TL_class_id_t KVTL_multiway_tree_manager_c;
KVUI_EXPORT extern TL_class_id_t KVTL_multiway_app_c;
KVUI_EXPORT extern TL_class_id_t ATT_multiway__KVTL_MULTIWAY7962;
KVUI_EXPORT extern TL_class_id_t ATT_app__KVTL_MULTIWAY3849;
KVUI_EXPORT extern TL_class_id_t ATT_current___KVTL_MULTIWAY4704;
KVUI_EXPORT extern TL_class_id_t ATT_window_t__KVTL_MULTIWAY9441;
KVUI_EXPORT extern TL_class_id_t ATT_visibili__KVTL_MULTIWAY3317;
KVUI_EXPORT extern TL_class_id_t ATT_visible__KVTL_MULTIWAY9570;
KVUI_EXPORT extern TL_class_id_t ATT_tree_man__KVTL_MULTIWAY7936;
KVUI_EXPORT extern TL_class_id_t ATT_current___KVTL_MULTIWAY3078;
KVUI_EXPORT extern TL_class_id_t ATT_multiway__KVTL_MULTIWAY6994;
KVUI_EXPORT extern TL_class_id_t ATT_activati__KVTL_MULTIWAY2437;
KVUI_EXPORT extern TL_class_id_t ATT_isa__KVTL_MULTIWAY9747;
KVUI_EXPORT extern TL_class_id_t ATT_om_flags__KVTL_MULTIWAY8474;
KVUI_EXPORT extern TL_class_id_t ATT_om_metho__KVTL_MULTIWAY6512;
// Schema "EASYTL".
KVUI_EXPORT extern TL_class_id_t EASYTL_node_c;
KVUI_EXPORT extern TL_class_id_t EASYTL_app_c;
KVUI_EXPORT extern TL_class_id_t ATT_object__EASYTL2711;
KVUI_EXPORT extern TL_class_id_t ATT_name__EASYTL8887;
KVUI_EXPORT extern TL_class_id_t ATT_flags__EASYTL6355;
KVUI_EXPORT extern TL_class_id_t ATT_item__EASYTL4115;
KVUI_EXPORT extern TL_class_id_t ATT_app__EASYTL3849;
KVUI_EXPORT extern TL_class_id_t ATT_tree__EASYTL9162;
KVUI_EXPORT extern TL_class_id_t ATT_long_name__EASYTL3402;
KVUI_EXPORT extern TL_class_id_t ATT_short_name__EASYTL298;
KVUI_EXPORT extern TL_class_id_t ATT_identifier__EASYTL4821;
KVUI_EXPORT extern TL_class_id_t ATT_closure__EASYTL6671;
KVUI_EXPORT extern TL_class_id_t ATT_fns__EASYTL7443;
KVUI_EXPORT extern TL_class_id_t ATT_context_fns__EASYTL3443;
KVUI_EXPORT extern TL_class_id_t ATT_nodes__EASYTL9065;
KVUI_EXPORT extern TL_class_id_t ATT_use_as_listbox__EASYTL4424;
KVUI_EXPORT extern TL_class_id_t ATT_callback_data__EASYTL2720;
KVUI_EXPORT extern TL_class_id_t ATT_column_widths__EASYTL3874;
KVUI_EXPORT extern TL_class_id_t ATT_checkmark_icons__EASYTL2440;
KVUI_EXPORT extern TL_class_id_t ATT_isa__EASYTL9747;
KVUI_EXPORT extern TL_class_id_t ATT_om_flags__EASYTL8474;
KVUI_EXPORT extern TL_class_id_t ATT_om_method_descr__EASYTL6512;
// Schema "TOOLTL".
KVUI_EXPORT extern TL_class_id_t TOOLTL_node_c;
KVUI_EXPORT extern TL_class_id_t TOOLTL_app_c;
KVUI_EXPORT extern TL_class_id_t ATT_object__TOOLTL2711;
KVUI_EXPORT extern TL_class_id_t ATT_name__TOOLTL8887;
KVUI_EXPORT extern TL_class_id_t ATT_flags__TOOLTL6355;
KVUI_EXPORT extern TL_class_id_t ATT_item__TOOLTL4115;
KVUI_EXPORT extern TL_class_id_t ATT_app__TOOLTL3849;
KVUI_EXPORT extern TL_class_id_t ATT_tree__TOOLTL9162;
KVUI_EXPORT extern TL_class_id_t ATT_long_name__TOOLTL3402;
KVUI_EXPORT extern TL_class_id_t ATT_short_name__TOOLTL298;
KVUI_EXPORT extern TL_class_id_t ATT_identifier__TOOLTL4821;
KVUI_EXPORT extern TL_class_id_t ATT_closure__TOOLTL6671;
KVUI_EXPORT extern TL_class_id_t ATT_fns__TOOLTL7443;
KVUI_EXPORT extern TL_class_id_t ATT_context_fns__TOOLTL3443;
KVUI_EXPORT extern TL_class_id_t ATT_nodes__TOOLTL9065;
KVUI_EXPORT extern TL_class_id_t ATT_use_as_listbox__TOOLTL4424;
KVUI_EXPORT extern TL_class_id_t ATT_callback_data__TOOLTL2720;
KVUI_EXPORT extern TL_class_id_t ATT_column_widths__TOOLTL3874;
KVUI_EXPORT extern TL_class_id_t ATT_checkmark_icons__TOOLTL2440;
KVUI_EXPORT extern TL_class_id_t ATT_isa__TOOLTL9747;
KVUI_EXPORT extern TL_class_id_t ATT_om_flags__TOOLTL8474;
KVUI_EXPORT extern TL_class_id_t ATT_om_method_descr__TOOLTL6512;
// Schema "WIZNAV".
KVUI_EXPORT extern TL_class_id_t WIZNAV_macro_handler_c;
KVUI_EXPORT extern TL_class_id_t WIZNAV_child_node_c;
KVUI_EXPORT extern TL_class_id_t WIZNAV_root_node_c;
KVUI_EXPORT extern TL_class_id_t WIZNAV_app_c;
KVUI_EXPORT extern TL_class_id_t ATT_wiznav_child_da__WIZNAV8013;
KVUI_EXPORT extern TL_class_id_t ATT_root_node__WIZNAV6611;
KVUI_EXPORT extern TL_class_id_t ATT_object_tag__WIZNAV9178;
KVUI_EXPORT extern TL_class_id_t ATT_wiznav_data__WIZNAV3346;
KVUI_EXPORT extern TL_class_id_t ATT_tree__WIZNAV9162;
KVUI_EXPORT extern TL_class_id_t ATT_nodes__WIZNAV9065;
KVUI_EXPORT extern TL_class_id_t ATT_isa__WIZNAV9747;
KVUI_EXPORT extern TL_class_id_t ATT_om_flags__WIZNAV8474;
KVUI_EXPORT extern TL_class_id_t ATT_om_method_descr__WIZNAV6512;
KVUI_EXPORT extern TL_class_id_t ATT_active_tree_set__WIZNAV6786;

// ---- Registration, per schema ------------------------------------------------
// init ids: every class and attribute id of the schema looked up by name.
// boot schema: the schema, made with its classes and their fixed ids when
// missing (0 when a schema it builds on is missing).
// init methods: the operation tables of the schema's classes (the flag is
// not used).
// init schema: the schema with its attributes, ids and tables, made once.
KVUI_EXPORT void KVTL_init_ids();
KVUI_EXPORT TL_class_id_t KVTL_boot_schema();
KVUI_EXPORT void KVTL_init_methods(int flag);
KVUI_EXPORT TL_class_id_t KVTL_init_schema();
KVUI_EXPORT void KVTL_MULTIWAY_init_ids();
KVUI_EXPORT TL_class_id_t KVTL_MULTIWAY_boot_schema();
KVUI_EXPORT void KVTL_MULTIWAY_init_methods(int flag);
KVUI_EXPORT TL_class_id_t KVTL_MULTIWAY_init_schema();
KVUI_EXPORT void EASYTL_init_ids();
KVUI_EXPORT TL_class_id_t EASYTL_boot_schema();
KVUI_EXPORT void EASYTL_init_methods(int flag);
// EASYTL_init_schema is declared in easytl.h.
KVUI_EXPORT TL_class_id_t EASYTL_register_schema();
KVUI_EXPORT void TOOLTL_init_ids();
KVUI_EXPORT TL_class_id_t TOOLTL_boot_schema();
KVUI_EXPORT void TOOLTL_init_methods(int flag);
// TOOLTL_init_schema is declared in tooltl.h.
KVUI_EXPORT TL_class_id_t TOOLTL_register_schema();
KVUI_EXPORT void WIZNAV_init_ids();
KVUI_EXPORT TL_class_id_t WIZNAV_boot_schema();
KVUI_EXPORT void WIZNAV_init_methods(int flag);
KVUI_EXPORT TL_class_id_t WIZNAV_init_schema();

// ---- Operation tables of the classes of schema "KVTL" --------------------------
// KVTL_node: the engine's item operations (defaults in kvtl_base_classes).
using KVTL_node_ops_s = TL_node_ops_s;
// KVTL_tree_list_application: the engine's application operations, then
// its own.
struct KVTL_app_ops_s {
  TL_app_ops_s engine;
  const char *(*ShortName)(TL_object_t app);
  const char *(*LongName)(TL_object_t app);
  const char *(*Identifier)(TL_object_t app);
  int (*further)(TL_object_t app);
};
// KVTL_tree_list_manager: the secondary dialog of a manager's window.
struct KVTL_manager_ops_s {
  void (*CreateSecondaryDialog)(TL_object_t manager);
  void (*SetSecondaryDialogState)(TL_object_t manager, int state);
  int (*GetSecondaryDialogState)(TL_object_t manager);
};
// The error a call of an obsolete or abstract operation raises.
inline constexpr int KVTL_ERROR_PROGRAMMING = 1160000;

// ---- Operation tables of the tree-list macro classes ----------------------------
// Texts and arrays the operations answer are new, freed with SM_free.
//
// KVTL_macro: the one object that writes and reads the tree lines.
struct KVTL_macro_ops_s {
  // Enters a handler under a tree name (0 removes the name).
  void (*RegisterHandler)(TL_object_t macro, const char *name, TL_object_t handler);
  // Writes one line: the tree name and the fields, encoded and joined.
  void (*WriteTreeLine)(TL_object_t macro, const char *name, int count, const char *const *fields,
                        const char *comment);
  // Shows a playback error through the macro's custom-dialog error display.
  void (*ShowMacroError)(TL_object_t macro, const char *title, const char *message);
};

// KVTL_macro_handler: one per window of trees; turns a tree's events into
// lines and lines back into events.
struct KVTL_macro_handler_ops_s {
  TL_macro_handler_ops_s engine; // RecordEvent
  // With a tree, registers (or updates) it under the name; with none,
  // forgets the name.
  void (*RegisterTree)(TL_object_t handler, const char *name, TL_tree_list_s *tree);
  void (*WriteLine)(TL_object_t handler, TL_tree_list_s *tree, int count, const char *const *fields,
                    const char *comment);
  // Plays one decoded line: true when the tree played it.
  bool (*PlayLine)(TL_object_t handler, const char *name, int count, const char *const *fields,
                   const char *comment);
  char *(*MakeComment)(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item, int column);
  void (*RecordSelect)(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item, int column, bool selected);
  void (*RecordExpand)(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item, bool expanded);
  void (*RecordMenuCommand)(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item, int column,
                            int command);
  void (*RecordDefaultAction)(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item, int column);
  void (*RecordEditText)(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item, int column,
                         const char *text);
  void (*RecordColumnSort)(TL_object_t handler, TL_tree_list_s *tree, int column);
  void (*RecordStateChange)(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item);
  void (*RecordDragAndDrop)(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item, int column,
                            const TL_drop_s *drop);
  // Item paths: the 1-based sibling positions from the root level down
  // ("(2 1 3)"). The count, or -1 for no item or a malformed text.
  int (*PathOfItem)(TL_object_t handler, TL_tree_list_s *tree, TL_item_t item, int **positions);
  // The item of a path text; shows the error and answers the absent item
  // when there is none.
  TL_item_t (*ItemOfPath)(TL_object_t handler, TL_tree_list_s *tree, const char *path);
  char *(*FormatPath)(TL_object_t handler, const int *positions, int count);
  int (*ParsePath)(TL_object_t handler, const char *text, int **positions);
  TL_item_t (*WalkPath)(TL_object_t handler, TL_tree_list_s *tree, const int *positions, int count);
  // Several texts in one field, and back (false for a malformed field).
  char *(*JoinTexts)(TL_object_t handler, const char *const *texts, int count);
  bool (*SplitTexts)(TL_object_t handler, const char *field, char ***texts, int *count);
  char *(*TextOfInteger)(TL_object_t handler, int value);
  char *(*TextOfFlag)(TL_object_t handler, bool flag);
  char *(*TextOfColumn)(TL_object_t handler, int column);
  bool (*IntegerOfText)(TL_object_t handler, const char *text, int *value);
  bool (*FlagOfText)(TL_object_t handler, const char *text, bool *flag);
  bool (*ColumnOfText)(TL_object_t handler, const char *text, int *column);
  TL_tree_list_s *(*FindTree)(TL_object_t handler, const char *name);
};

// ---- Operation tables of the multiway classes --------------------------------------
// KVTL_multiway_app: an application that shows, in one window, the
// application of whichever multiway manager is current.
struct KVTL_multiway_app_ops_s {
  KVTL_app_ops_s app;
  // Activates the manager that shows the application; with none, the one
  // activated before the current one (the window hides when none is left).
  void (*SetCurrentApplication)(TL_object_t multiway, TL_object_t application);
  TL_object_t (*AskCurrentApplication)(TL_object_t multiway);
  KVTL_tree_list_manager_s *(*AskTreeManager)(TL_object_t multiway);
  void (*AddTreeManager)(TL_object_t multiway, TL_object_t manager);
  void (*RemoveTreeManager)(TL_object_t multiway, TL_object_t manager);
};
// KVTL_multiway_tree_manager: its own operations (the manager operations
// its application calls are those of the manager it is handed as).
struct KVTL_multiway_manager_ops_s {
  KVTL_manager_ops_s manager;
  TL_object_t (*AskApplication)(TL_object_t manager);
  void (*Activate)(TL_object_t manager, int timestamp);
  bool (*Deactivate)(TL_object_t manager);
  int (*AskVisibilityTimestamp)(TL_object_t manager);
};
