// The object-manager schema "SEL" of the selection classes: the module
// root, the selection list and the selected object, their attributes, and
// the identifiers that hold their ids at run time.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

using SEL_om_id_t = std::uint32_t;

// Fixed ids of the three classes.
inline constexpr SEL_om_id_t SEL_MODULE_ROOT_ID = 0x80000000u;
inline constexpr SEL_om_id_t SEL_OM_SELECTION_LIST_ID = 0x80000001u;
inline constexpr SEL_om_id_t SEL_OM_SELECTED_OBJECT_ID = 0x80000002u;
inline constexpr std::uint32_t SEL_CLASS_PROPERTY = 4096;

KVUI_EXPORT extern SEL_om_id_t SEL_module_root_c;
KVUI_EXPORT extern SEL_om_id_t SEL_om_selection_list_c;
KVUI_EXPORT extern SEL_om_id_t SEL_om_selected_object_c;

KVUI_EXPORT extern SEL_om_id_t ATT_selection_list__SEL4977;
KVUI_EXPORT extern SEL_om_id_t ATT_previous_selected_o__SEL603;
KVUI_EXPORT extern SEL_om_id_t ATT_next_selected_obje__SEL9811;
KVUI_EXPORT extern SEL_om_id_t ATT_disp_obj__SEL5010;
KVUI_EXPORT extern SEL_om_id_t ATT_type__SEL4562;
KVUI_EXPORT extern SEL_om_id_t ATT_subtype__SEL1174;
KVUI_EXPORT extern SEL_om_id_t ATT_omtype__SEL308;
KVUI_EXPORT extern SEL_om_id_t ATT_int_flag__SEL8596;
KVUI_EXPORT extern SEL_om_id_t ATT_flags__SEL6355;
KVUI_EXPORT extern SEL_om_id_t ATT_view__SEL1985;
KVUI_EXPORT extern SEL_om_id_t ATT_distanceSquared__SEL8566;
KVUI_EXPORT extern SEL_om_id_t ATT_abspoint__SEL1234;
KVUI_EXPORT extern SEL_om_id_t ATT_point__SEL5836;
KVUI_EXPORT extern SEL_om_id_t ATT_appl_data__SEL4598;
KVUI_EXPORT extern SEL_om_id_t ATT_tool_data__SEL5933;
KVUI_EXPORT extern SEL_om_id_t ATT_object_count__SEL95;
KVUI_EXPORT extern SEL_om_id_t ATT_first_selected_obje__SEL728;
KVUI_EXPORT extern SEL_om_id_t ATT_last_selected_obje__SEL7538;
KVUI_EXPORT extern SEL_om_id_t ATT_om_persistent_list__SEL7097;
KVUI_EXPORT extern SEL_om_id_t ATT_retained_psl__SEL4990;
KVUI_EXPORT extern SEL_om_id_t ATT_isa__SEL9747;
KVUI_EXPORT extern SEL_om_id_t ATT_om_flags__SEL8474;
KVUI_EXPORT extern SEL_om_id_t ATT_om_method_descript__SEL6512;
KVUI_EXPORT extern SEL_om_id_t ATT_root_object__SEL9040;
KVUI_EXPORT extern SEL_om_id_t ATT_save_label__SEL4042;
KVUI_EXPORT extern SEL_om_id_t ATT_tag__SEL7286;

// Creates or completes the schema; returns it.
KVUI_EXPORT SEL_om_id_t SEL_init_schema();
// Looks the schema up, or creates it with its three classes at their fixed
// ids; returns it.
KVUI_EXPORT SEL_om_id_t SEL_boot_schema();
// Binds the identifiers above to the classes and attributes by name.
KVUI_EXPORT void SEL_init_ids();
// Gives the classes their descriptors; the flag is not used.
KVUI_EXPORT void SEL_init_methods(int flag);
