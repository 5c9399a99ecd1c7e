// The tree lists' object-manager schemas: their classes, attributes and
// fixed ids as data, registered by one set of functions for all five.
#include <kvui/kvtl_schemas.h>

#include <span>

#include "basesvc/errors/error.h"
#include "basesvc/memory/om.h"
#include "kvui/base/reports.h"
#include "kvui/navigators/kvtl_internal.h"
#include "kvui/navigators/kvtl_macro_internal.h"
#include <kvui/easytl.h>
#include <kvui/tooltl.h>

// Each class and attribute id below stays 0 until this file fills it. boot writes only the class
// ids, and init_ids writes every id that a schema's rows point at.
TL_class_id_t KVTL_node_c = 0, KVTL_macro_c = 0, KVTL_active_tree_c = 0, KVTL_macro_handler_c = 0, KVTL_tree_list_manager_c = 0, KVTL_tree_list_application_c = 0, ATT_name_to_handler_m__KVTL6339 = 0, ATT_current_macro_lin__KVTL7273 = 0, ATT_identifier__KVTL4821 = 0, ATT_tree__KVTL9162 = 0, ATT_active_tree_set__KVTL6786 = 0, ATT_isa__KVTL9747 = 0, ATT_om_flags__KVTL8474 = 0, ATT_om_method_descrip__KVTL6512 = 0, ATT_root_object__KVTL9040 = 0, ATT_save_label__KVTL4042 = 0;
TL_class_id_t KVTL_multiway_tree_manager_c = 0, KVTL_multiway_app_c = 0, ATT_multiway__KVTL_MULTIWAY7962 = 0, ATT_app__KVTL_MULTIWAY3849 = 0, ATT_current___KVTL_MULTIWAY4704 = 0, ATT_window_t__KVTL_MULTIWAY9441 = 0, ATT_visibili__KVTL_MULTIWAY3317 = 0, ATT_visible__KVTL_MULTIWAY9570 = 0, ATT_tree_man__KVTL_MULTIWAY7936 = 0, ATT_current___KVTL_MULTIWAY3078 = 0, ATT_multiway__KVTL_MULTIWAY6994 = 0, ATT_activati__KVTL_MULTIWAY2437 = 0, ATT_isa__KVTL_MULTIWAY9747 = 0, ATT_om_flags__KVTL_MULTIWAY8474 = 0, ATT_om_metho__KVTL_MULTIWAY6512 = 0;
TL_class_id_t EASYTL_node_c = 0, EASYTL_app_c = 0, ATT_object__EASYTL2711 = 0, ATT_name__EASYTL8887 = 0, ATT_flags__EASYTL6355 = 0, ATT_item__EASYTL4115 = 0, ATT_app__EASYTL3849 = 0, ATT_tree__EASYTL9162 = 0, ATT_long_name__EASYTL3402 = 0, ATT_short_name__EASYTL298 = 0, ATT_identifier__EASYTL4821 = 0, ATT_closure__EASYTL6671 = 0, ATT_fns__EASYTL7443 = 0, ATT_context_fns__EASYTL3443 = 0, ATT_nodes__EASYTL9065 = 0, ATT_use_as_listbox__EASYTL4424 = 0, ATT_callback_data__EASYTL2720 = 0, ATT_column_widths__EASYTL3874 = 0, ATT_checkmark_icons__EASYTL2440 = 0, ATT_isa__EASYTL9747 = 0, ATT_om_flags__EASYTL8474 = 0, ATT_om_method_descr__EASYTL6512 = 0;
TL_class_id_t TOOLTL_node_c = 0, TOOLTL_app_c = 0, ATT_object__TOOLTL2711 = 0, ATT_name__TOOLTL8887 = 0, ATT_flags__TOOLTL6355 = 0, ATT_item__TOOLTL4115 = 0, ATT_app__TOOLTL3849 = 0, ATT_tree__TOOLTL9162 = 0, ATT_long_name__TOOLTL3402 = 0, ATT_short_name__TOOLTL298 = 0, ATT_identifier__TOOLTL4821 = 0, ATT_closure__TOOLTL6671 = 0, ATT_fns__TOOLTL7443 = 0, ATT_context_fns__TOOLTL3443 = 0, ATT_nodes__TOOLTL9065 = 0, ATT_use_as_listbox__TOOLTL4424 = 0, ATT_callback_data__TOOLTL2720 = 0, ATT_column_widths__TOOLTL3874 = 0, ATT_checkmark_icons__TOOLTL2440 = 0, ATT_isa__TOOLTL9747 = 0, ATT_om_flags__TOOLTL8474 = 0, ATT_om_method_descr__TOOLTL6512 = 0;
// ATT_object_tag__WIZNAV9178 is the target of two WIZNAV rows. init_ids writes in row order, so
// the global ends up holding the id found for the later row, WIZNAV_root_node's.
TL_class_id_t WIZNAV_macro_handler_c = 0, WIZNAV_child_node_c = 0, WIZNAV_root_node_c = 0, WIZNAV_app_c = 0, ATT_wiznav_child_da__WIZNAV8013 = 0, ATT_root_node__WIZNAV6611 = 0, ATT_object_tag__WIZNAV9178 = 0, ATT_wiznav_data__WIZNAV3346 = 0, ATT_tree__WIZNAV9162 = 0, ATT_nodes__WIZNAV9065 = 0, ATT_isa__WIZNAV9747 = 0, ATT_om_flags__WIZNAV8474 = 0, ATT_om_method_descr__WIZNAV6512 = 0, ATT_active_tree_set__WIZNAV6786 = 0;

namespace {

// Properties are passed whole to OM_set_class_property. Only KVTL_tree_list_manager and
// KVTL_tree_list_application get TRANSIENT; every other class gets METHODIC alone.
constexpr std::uint32_t TRANSIENT = 1;    // class property 1
constexpr std::uint32_t METHODIC = 4096;  // class property 4096
constexpr int CREATED = 1;                // attribute flags
// This is CREATED with one more bit set. Only the two KVTL reference rows, name_to_handler_map and
// active_tree_set, use it.
constexpr int CREATED_KEPT = 0x1000001;

// One class a schema makes. It is created under its base, which is named as text, is given
// `properties`, and is then forced to the `fixed` id. `id` points at the global that receives the
// class's id.
struct class_row_s {
  const char *name;
  const char *base;
  std::uint32_t properties;
  OM_id_t fixed;
  TL_class_id_t *id;
};

// One attribute, made on the class named `owner`. `target` names the class a reference points at
// and is null for rows without one. `size` reaches OM_create_attribute only when `dimensions` is
// above 0.
struct attribute_row_s {
  const char *owner;
  const char *name;
  int type;
  int dimensions;
  int size; // of the one dimension; OM_VARIABLE_LENGTH when it varies
  int flags;
  const char *target; // the referenced class
  OM_id_t fixed;
  TL_class_id_t *id;
};

// An attribute the schema does not make but reads back by name into `id`. It is always looked up
// on the class of the schema's first class row.
struct standard_row_s {
  const char *name;
  TL_class_id_t *id;
};

// KVTL
constexpr class_row_s KVTL_CLASSES[] = {
    {"KVTL_node", "TL_tree_list_item", METHODIC, 0x80000005u, &KVTL_node_c},
    {"KVTL_macro", "OM_storable_object", METHODIC, 0x80000004u, &KVTL_macro_c},
    {"KVTL_active_tree", "OM_object", METHODIC, 0x80000003u, &KVTL_active_tree_c},
    {"KVTL_macro_handler", "TL_tree_list_macro_handler", METHODIC, 0x80000002u, &KVTL_macro_handler_c},
    {"KVTL_tree_list_manager", "TL_tree_list_manager", TRANSIENT | METHODIC, 0x80000001u, &KVTL_tree_list_manager_c},
    {"KVTL_tree_list_application", "TL_tree_list_application", TRANSIENT | METHODIC, 0x80000000u, &KVTL_tree_list_application_c},
};
// Within each schema no two class or attribute rows share a fixed id; the same values recur from
// one schema to the next.
constexpr attribute_row_s KVTL_ATTRIBUTES[] = {
    {"KVTL_macro", "name_to_handler_map", OM_ATTR_REFERENCE, 0, 0, CREATED_KEPT, "OM_string_object_map", 0x80000009u, &ATT_name_to_handler_m__KVTL6339},
    {"KVTL_macro", "current_macro_line", OM_ATTR_TEXT, 0, 0, CREATED, nullptr, 0x8000000Au, &ATT_current_macro_lin__KVTL7273},
    {"KVTL_active_tree", "identifier", OM_ATTR_TEXT, 0, 0, CREATED, nullptr, 0x80000007u, &ATT_identifier__KVTL4821},
    {"KVTL_active_tree", "tree", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000008u, &ATT_tree__KVTL9162},
    {"KVTL_macro_handler", "active_tree_set", OM_ATTR_REFERENCE, 0, 0, CREATED_KEPT, "OM_set", 0x80000006u, &ATT_active_tree_set__KVTL6786},
};
// These are read from KVTL_node, the first KVTL class row. root_object and save_label are looked
// up only in this schema.
constexpr standard_row_s KVTL_STANDARD[] = {
    {"isa", &ATT_isa__KVTL9747},
    {"om_flags", &ATT_om_flags__KVTL8474},
    {"om_method_descriptor", &ATT_om_method_descrip__KVTL6512},
    {"root_object", &ATT_root_object__KVTL9040},
    {"save_label", &ATT_save_label__KVTL4042},
};
// KVTL_MULTIWAY
constexpr class_row_s KVTL_MULTIWAY_CLASSES[] = {
    {"KVTL_multiway_tree_manager", "KVTL_tree_list_manager", METHODIC, 0x80000001u, &KVTL_multiway_tree_manager_c},
    {"KVTL_multiway_app", "KVTL_tree_list_application", METHODIC, 0x80000000u, &KVTL_multiway_app_c},
};
// Rows may target a class of this same schema, such as KVTL_multiway_app. boot makes all classes
// before init_schema makes any attribute, so the order of rows does not matter for targets.
constexpr attribute_row_s KVTL_MULTIWAY_ATTRIBUTES[] = {
    {"KVTL_multiway_tree_manager", "multiway", OM_ATTR_REFERENCE, 0, 0, CREATED, "KVTL_multiway_app", 0x80000006u, &ATT_multiway__KVTL_MULTIWAY7962},
    {"KVTL_multiway_tree_manager", "app", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000007u, &ATT_app__KVTL_MULTIWAY3849},
    {"KVTL_multiway_tree_manager", "current_tree", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000008u, &ATT_current___KVTL_MULTIWAY4704},
    {"KVTL_multiway_tree_manager", "window_title", OM_ATTR_TEXT, 0, 0, CREATED, nullptr, 0x80000009u, &ATT_window_t__KVTL_MULTIWAY9441},
    {"KVTL_multiway_tree_manager", "visibility_timestamp", OM_ATTR_INT, 0, 0, CREATED, nullptr, 0x8000000Au, &ATT_visibili__KVTL_MULTIWAY3317},
    {"KVTL_multiway_tree_manager", "visible", OM_ATTR_LOGICAL, 0, 0, CREATED, nullptr, 0x8000000Bu, &ATT_visible__KVTL_MULTIWAY9570},
    {"KVTL_multiway_app", "tree_manager", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000002u, &ATT_tree_man__KVTL_MULTIWAY7936},
    {"KVTL_multiway_app", "current_tree_manager", OM_ATTR_REFERENCE, 0, 0, CREATED, "KVTL_multiway_tree_manager", 0x80000003u, &ATT_current___KVTL_MULTIWAY3078},
    {"KVTL_multiway_app", "multiway_tree_managers", OM_ATTR_REFERENCE, 0, 0, CREATED, "OM_set", 0x80000004u, &ATT_multiway__KVTL_MULTIWAY6994},
    {"KVTL_multiway_app", "activation_timestamp", OM_ATTR_INT, 0, 0, CREATED, nullptr, 0x80000005u, &ATT_activati__KVTL_MULTIWAY2437},
};
// These are read from KVTL_multiway_tree_manager, the first MULTIWAY class row.
constexpr standard_row_s KVTL_MULTIWAY_STANDARD[] = {
    {"isa", &ATT_isa__KVTL_MULTIWAY9747},
    {"om_flags", &ATT_om_flags__KVTL_MULTIWAY8474},
    {"om_method_descriptor", &ATT_om_metho__KVTL_MULTIWAY6512},
};
// EASYTL
constexpr class_row_s EASYTL_CLASSES[] = {
    {"EASYTL_node", "KVTL_node", METHODIC, 0x80000001u, &EASYTL_node_c},
    {"EASYTL_app", "KVTL_tree_list_application", METHODIC, 0x80000000u, &EASYTL_app_c},
};
// column_widths is an array of any length and checkmark_icons an array of 16 texts. With
// dimensions 1, OM_VARIABLE_LENGTH and 16 reach OM_create_attribute as the size; every other row
// passes 0.
constexpr attribute_row_s EASYTL_ATTRIBUTES[] = {
    {"EASYTL_node", "object", OM_ATTR_INT, 0, 0, CREATED, nullptr, 0x8000000Eu, &ATT_object__EASYTL2711},
    {"EASYTL_node", "name", OM_ATTR_TEXT, 0, 0, CREATED, nullptr, 0x8000000Fu, &ATT_name__EASYTL8887},
    {"EASYTL_node", "flags", OM_ATTR_INT, 0, 0, CREATED, nullptr, 0x80000010u, &ATT_flags__EASYTL6355},
    {"EASYTL_node", "item", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000011u, &ATT_item__EASYTL4115},
    {"EASYTL_node", "app", OM_ATTR_REFERENCE, 0, 0, CREATED, "EASYTL_app", 0x80000012u, &ATT_app__EASYTL3849},
    {"EASYTL_app", "tree", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000002u, &ATT_tree__EASYTL9162},
    {"EASYTL_app", "long_name", OM_ATTR_TEXT, 0, 0, CREATED, nullptr, 0x80000003u, &ATT_long_name__EASYTL3402},
    {"EASYTL_app", "short_name", OM_ATTR_TEXT, 0, 0, CREATED, nullptr, 0x80000004u, &ATT_short_name__EASYTL298},
    {"EASYTL_app", "identifier", OM_ATTR_TEXT, 0, 0, CREATED, nullptr, 0x80000005u, &ATT_identifier__EASYTL4821},
    {"EASYTL_app", "closure", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000006u, &ATT_closure__EASYTL6671},
    {"EASYTL_app", "fns", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000007u, &ATT_fns__EASYTL7443},
    {"EASYTL_app", "context_fns", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000008u, &ATT_context_fns__EASYTL3443},
    {"EASYTL_app", "nodes", OM_ATTR_REFERENCE, 0, 0, CREATED, "OM_set", 0x80000009u, &ATT_nodes__EASYTL9065},
    {"EASYTL_app", "use_as_listbox", OM_ATTR_LOGICAL, 0, 0, CREATED, nullptr, 0x8000000Au, &ATT_use_as_listbox__EASYTL4424},
    {"EASYTL_app", "callback_data", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x8000000Bu, &ATT_callback_data__EASYTL2720},
    {"EASYTL_app", "column_widths", OM_ATTR_INT, 1, OM_VARIABLE_LENGTH, CREATED, nullptr, 0x8000000Cu, &ATT_column_widths__EASYTL3874},
    {"EASYTL_app", "checkmark_icons", OM_ATTR_TEXT, 1, 16, CREATED, nullptr, 0x8000000Du, &ATT_checkmark_icons__EASYTL2440},
};
// These are read from EASYTL_node, the first EASYTL class row.
constexpr standard_row_s EASYTL_STANDARD[] = {
    {"isa", &ATT_isa__EASYTL9747},
    {"om_flags", &ATT_om_flags__EASYTL8474},
    {"om_method_descriptor", &ATT_om_method_descr__EASYTL6512},
};
// TOOLTL
constexpr class_row_s TOOLTL_CLASSES[] = {
    {"TOOLTL_node", "KVTL_node", METHODIC, 0x80000001u, &TOOLTL_node_c},
    {"TOOLTL_app", "KVTL_tree_list_application", METHODIC, 0x80000000u, &TOOLTL_app_c},
};
// These have the same names, types and fixed ids as EASYTL_ATTRIBUTES, made on the TOOLTL classes
// instead.
constexpr attribute_row_s TOOLTL_ATTRIBUTES[] = {
    {"TOOLTL_node", "object", OM_ATTR_INT, 0, 0, CREATED, nullptr, 0x8000000Eu, &ATT_object__TOOLTL2711},
    {"TOOLTL_node", "name", OM_ATTR_TEXT, 0, 0, CREATED, nullptr, 0x8000000Fu, &ATT_name__TOOLTL8887},
    {"TOOLTL_node", "flags", OM_ATTR_INT, 0, 0, CREATED, nullptr, 0x80000010u, &ATT_flags__TOOLTL6355},
    {"TOOLTL_node", "item", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000011u, &ATT_item__TOOLTL4115},
    {"TOOLTL_node", "app", OM_ATTR_REFERENCE, 0, 0, CREATED, "TOOLTL_app", 0x80000012u, &ATT_app__TOOLTL3849},
    {"TOOLTL_app", "tree", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000002u, &ATT_tree__TOOLTL9162},
    {"TOOLTL_app", "long_name", OM_ATTR_TEXT, 0, 0, CREATED, nullptr, 0x80000003u, &ATT_long_name__TOOLTL3402},
    {"TOOLTL_app", "short_name", OM_ATTR_TEXT, 0, 0, CREATED, nullptr, 0x80000004u, &ATT_short_name__TOOLTL298},
    {"TOOLTL_app", "identifier", OM_ATTR_TEXT, 0, 0, CREATED, nullptr, 0x80000005u, &ATT_identifier__TOOLTL4821},
    {"TOOLTL_app", "closure", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000006u, &ATT_closure__TOOLTL6671},
    {"TOOLTL_app", "fns", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000007u, &ATT_fns__TOOLTL7443},
    {"TOOLTL_app", "context_fns", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000008u, &ATT_context_fns__TOOLTL3443},
    {"TOOLTL_app", "nodes", OM_ATTR_REFERENCE, 0, 0, CREATED, "OM_set", 0x80000009u, &ATT_nodes__TOOLTL9065},
    {"TOOLTL_app", "use_as_listbox", OM_ATTR_LOGICAL, 0, 0, CREATED, nullptr, 0x8000000Au, &ATT_use_as_listbox__TOOLTL4424},
    {"TOOLTL_app", "callback_data", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x8000000Bu, &ATT_callback_data__TOOLTL2720},
    {"TOOLTL_app", "column_widths", OM_ATTR_INT, 1, OM_VARIABLE_LENGTH, CREATED, nullptr, 0x8000000Cu, &ATT_column_widths__TOOLTL3874},
    {"TOOLTL_app", "checkmark_icons", OM_ATTR_TEXT, 1, 16, CREATED, nullptr, 0x8000000Du, &ATT_checkmark_icons__TOOLTL2440},
};
// These are read from TOOLTL_node, the first TOOLTL class row.
constexpr standard_row_s TOOLTL_STANDARD[] = {
    {"isa", &ATT_isa__TOOLTL9747},
    {"om_flags", &ATT_om_flags__TOOLTL8474},
    {"om_method_descriptor", &ATT_om_method_descr__TOOLTL6512},
};
// WIZNAV
constexpr class_row_s WIZNAV_CLASSES[] = {
    {"WIZNAV_macro_handler", "KVTL_macro_handler", METHODIC, 0x80000003u, &WIZNAV_macro_handler_c},
    {"WIZNAV_child_node", "KVTL_node", METHODIC, 0x80000002u, &WIZNAV_child_node_c},
    {"WIZNAV_root_node", "KVTL_node", METHODIC, 0x80000001u, &WIZNAV_root_node_c},
    {"WIZNAV_app", "KVTL_tree_list_application", METHODIC, 0x80000000u, &WIZNAV_app_c},
};
// nodes is the only reference array. Its target, KVTL_node, belongs to the KVTL schema, which boot
// fully initialises before making any WIZNAV class.
constexpr attribute_row_s WIZNAV_ATTRIBUTES[] = {
    {"WIZNAV_child_node", "wiznav_child_data", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000008u, &ATT_wiznav_child_da__WIZNAV8013},
    {"WIZNAV_child_node", "root_node", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000009u, &ATT_root_node__WIZNAV6611},
    {"WIZNAV_child_node", "object_tag", OM_ATTR_TAG, 0, 0, CREATED, nullptr, 0x8000000Au, &ATT_object_tag__WIZNAV9178},
    {"WIZNAV_root_node", "wiznav_data", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000006u, &ATT_wiznav_data__WIZNAV3346},
    {"WIZNAV_root_node", "object_tag", OM_ATTR_TAG, 0, 0, CREATED, nullptr, 0x80000007u, &ATT_object_tag__WIZNAV9178},
    {"WIZNAV_app", "tree", OM_ATTR_POINTER, 0, 0, CREATED, nullptr, 0x80000004u, &ATT_tree__WIZNAV9162},
    {"WIZNAV_app", "nodes", OM_ATTR_REFERENCE_ARRAY, 1, OM_VARIABLE_LENGTH, CREATED, "KVTL_node", 0x80000005u, &ATT_nodes__WIZNAV9065},
};
// These are looked up on WIZNAV_macro_handler, the first WIZNAV class row. active_tree_set is made
// in KVTL_ATTRIBUTES on that class's base, KVTL_macro_handler.
constexpr standard_row_s WIZNAV_STANDARD[] = {
    {"isa", &ATT_isa__WIZNAV9747},
    {"om_flags", &ATT_om_flags__WIZNAV8474},
    {"om_method_descriptor", &ATT_om_method_descr__WIZNAV6512},
    {"active_tree_set", &ATT_active_tree_set__WIZNAV6786},
};

// The text ERROR_check is given when a schema that needs the engine's schema finds it missing.
constexpr const char *TL_NEEDED = "OM_lookup_current_schema(\"TL\") != NULL";

// Describes how init_schema recognises a finished schema. key_attribute on key_class is one of the
// schema's own attribute rows, so finding it means the attributes were made already.
struct schema_def_s {
  const char *name;
  std::span<const class_row_s> classes;
  std::span<const attribute_row_s> attributes;
  std::span<const standard_row_s> standard;
  const char *key_class;
  const char *key_attribute;
  bool needs_tl; // its classes derive from the engine's
};

// boot and init_schema compare definitions by address with &KVTL, so the KVTL schema is recognised
// only through this object.
const schema_def_s KVTL{"KVTL", KVTL_CLASSES, KVTL_ATTRIBUTES, KVTL_STANDARD,
                        "KVTL_macro_handler", "active_tree_set", true};
// needs_tl is false here and for EASYTL and TOOLTL. Booting them still initialises KVTL first, and
// KVTL's boot makes the engine check whenever the KVTL schema does not exist yet.
const schema_def_s MULTIWAY{"KVTL_MULTIWAY", KVTL_MULTIWAY_CLASSES, KVTL_MULTIWAY_ATTRIBUTES,
                            KVTL_MULTIWAY_STANDARD, "KVTL_multiway_app", "tree_manager", false};
const schema_def_s EASYTL{"EASYTL", EASYTL_CLASSES, EASYTL_ATTRIBUTES, EASYTL_STANDARD,
                          "EASYTL_app", "tree", false};
const schema_def_s TOOLTL{"TOOLTL", TOOLTL_CLASSES, TOOLTL_ATTRIBUTES, TOOLTL_STANDARD,
                          "TOOLTL_app", "tree", false};
const schema_def_s WIZNAV{"WIZNAV", WIZNAV_CLASSES, WIZNAV_ATTRIBUTES, WIZNAV_STANDARD,
                          "WIZNAV_app", "tree", true};

// Fills every global the rows point at by looking each class up by name again; attribute rows look
// up their owner class once per row. At least one class row is needed, because front() is read.
void init_ids(const schema_def_s &def) {
  for (const class_row_s &c : def.classes)
    *c.id = OM_special_lookup_class(c.name);
  for (const attribute_row_s &a : def.attributes)
    *a.id = OM_special_lookup_attribute(OM_special_lookup_class(a.owner), a.name);
  // Standard attributes are read from the first class row only.
  const OM_id_t first = OM_special_lookup_class(def.classes.front().name);
  for (const standard_row_s &a : def.standard)
    *a.id = OM_special_lookup_attribute(first, a.name);
}

// Makes the schema and its classes but no attributes. It returns OM_NULL_ID when the engine's
// schema or KVTL's cannot be had.
TL_class_id_t boot(const schema_def_s &def) {
  // A schema found by name is returned at once, without creating classes or touching the id
  // globals.
  if (const OM_id_t schema = OM_lookup_schema(def.name); schema != OM_NULL_ID)
    return schema;
  if (def.needs_tl && OM_lookup_current_schema(TL_SCHEMA) == OM_NULL_ID) {
    // ERROR_check(false, ...) reports the failed condition, and boot then gives up before creating
    // anything.
    ERROR_check(false, TL_NEEDED);
    return OM_NULL_ID;
  }
  // Every other schema's classes derive from KVTL classes, so KVTL is fully initialised first.
  // KVTL itself skips this step, since its own init_schema is what calls this boot.
  if (&def != &KVTL && KVTL_init_schema() == OM_NULL_ID)
    return OM_NULL_ID;
  const OM_id_t schema = OM_create_schema(def.name, 0);
  // Classes are made in row order, each under its base named as text. The id OM_create_class
  // returns is used only to set the properties.
  for (const class_row_s &c : def.classes) {
    const OM_id_t made = OM_create_class(schema, c.name, c.base, 0);
    OM_set_class_property(made, c.properties);
  }
  // Ids are forced only after every class exists. They are then read back by name, so each global
  // gets the id lookup returns after forcing.
  for (const class_row_s &c : def.classes)
    OM_force_set_object_id(OM_special_lookup_class(c.name), c.fixed);
  for (const class_row_s &c : def.classes)
    *c.id = OM_special_lookup_class(c.name);
  return schema;
}

// Each class's table: made current again when it is there, else made as a
// copy of its base class's.
void init_methods(const schema_def_s &def) {
  for (const class_row_s &c : def.classes) {
    const OM_id_t id = OM_special_lookup_class(c.name);
    // A class with no table copies its parent's table here, so the parent's table must be in place
    // first. For that reason init_schema runs KVTL_init_methods before a schema's own setup.
    if (OM_ask_descriptor_table(id) != nullptr)
      OM_set_class_descriptor(id, id);
    else
      OM_init_class_descriptor(id, OM_ask_class_parent(id), 0);
  }
}

// Brings a schema into full use in one call: boot if needed, make the attributes with fixed ids,
// fill the globals, then install the method tables. own_methods is this schema's own table setup.
TL_class_id_t init_schema(const schema_def_s &def, void (*own_methods)(int)) {
  OM_id_t schema = OM_lookup_schema(def.name);
  // When both the schema and its key attribute exist, only the globals are refreshed. A schema
  // that was booted but has no attributes yet falls through and gets them.
  if (schema != OM_NULL_ID &&
      OM_special_lookup_attribute(OM_special_lookup_class(def.key_class), def.key_attribute) != OM_NULL_ID) {
    init_ids(def);
    return schema;
  }
  // boot runs only when no schema of this name exists. If boot fails, no attribute is made.
  if (schema == OM_NULL_ID && (schema = boot(def)) == OM_NULL_ID)
    return OM_NULL_ID;
  // The maps schema is booted only in the KVTL pass, ahead of the KVTL attribute rows, one of
  // which targets OM_string_object_map by name.
  if (&def == &KVTL)
    OM_maps_boot_schema();
  for (const attribute_row_s &a : def.attributes) {
    const OM_id_t owner = OM_special_lookup_class(a.owner);
    // Rows without a target pass OM_NULL_ID, whether they are text, int, logical, pointer or tag
    // attributes.
    const OM_id_t target = a.target != nullptr ? OM_special_lookup_class(a.target) : OM_NULL_ID;
    const OM_id_t made = OM_create_attribute(owner, a.name, a.type, a.dimensions > 0 ? a.size : 0,
                                             target, 0, a.flags);
    // A row that OM_create_attribute does not make gets no fixed id, and the loop carries on;
    // init_ids still looks its name up afterwards.
    if (made != OM_NULL_ID)
      OM_force_set_object_id(made, a.fixed);
  }
  // This runs after every attribute exists, so each ATT_ global gets the id forced just above.
  init_ids(def);
  // KVTL's tables are installed on every schema's pass, so the KVTL parents are ready before child
  // tables copy them. For KVTL itself own_methods equals KVTL_init_methods and is skipped, so its
  // tables are set once per call.
  KVTL_init_methods(0);
  if (own_methods != nullptr && own_methods != KVTL_init_methods)
    own_methods(0);
  return schema;
}

} // namespace

// Each schema exposes the same four entry points over its definition: fill ids, boot, install
// method tables, and full initialisation.
void KVTL_init_ids() { init_ids(KVTL); }
TL_class_id_t KVTL_boot_schema() { return boot(KVTL); }
// None of the five *_init_methods here reads its int argument.
void KVTL_init_methods(int) {
  init_methods(KVTL);
  KVTL__init_base_tables();
  KVTL__init_macro_tables();
}
TL_class_id_t KVTL_init_schema() { return init_schema(KVTL, KVTL_init_methods); }

void KVTL_MULTIWAY_init_ids() { init_ids(MULTIWAY); }
TL_class_id_t KVTL_MULTIWAY_boot_schema() { return boot(MULTIWAY); }
void KVTL_MULTIWAY_init_methods(int) {
  init_methods(MULTIWAY);
  KVTL__init_multiway_tables();
}
TL_class_id_t KVTL_MULTIWAY_init_schema() { return init_schema(MULTIWAY, KVTL_MULTIWAY_init_methods); }

void EASYTL_init_ids() { init_ids(EASYTL); }
TL_class_id_t EASYTL_boot_schema() { return boot(EASYTL); }
void EASYTL_init_methods(int) {
  init_methods(EASYTL);
  EASYTL__install_methods();
}
// EASYTL and TOOLTL name their full initialisation register rather than init; it goes through the
// same init_schema as the others.
TL_class_id_t EASYTL_register_schema() { return init_schema(EASYTL, EASYTL_init_methods); }

void TOOLTL_init_ids() { init_ids(TOOLTL); }
TL_class_id_t TOOLTL_boot_schema() { return boot(TOOLTL); }
void TOOLTL_init_methods(int) {
  init_methods(TOOLTL);
  TOOLTL__install_methods();
}
TL_class_id_t TOOLTL_register_schema() { return init_schema(TOOLTL, TOOLTL_init_methods); }

void WIZNAV_init_ids() { init_ids(WIZNAV); }
TL_class_id_t WIZNAV_boot_schema() { return boot(WIZNAV); }
// WIZNAV installs only its classes' tables, with no table setup of its own beyond them.
void WIZNAV_init_methods(int) { init_methods(WIZNAV); }
TL_class_id_t WIZNAV_init_schema() { return init_schema(WIZNAV, WIZNAV_init_methods); }
