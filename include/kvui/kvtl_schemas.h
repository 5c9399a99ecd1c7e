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
