// Components: composite dialog items with behaviour of their own. A type is
// registered at run time under a GUID with a method table; a dialog built
// from an item array holds a component as a KVUI_BEGIN_COMPONENT descriptor,
// the descriptors of the component's own items and a KVUI_END_COMPONENT
// descriptor. The earlier release has no components.
#pragma once
#include <cstdint>

#include <kvui/desc.h>
#include <kvui/kvui_export.h>

struct DLG_cb_data_s;

struct MT_item_s;
struct MT_attributes_s;
enum MT_TYPE : std::int32_t;

#if KVUI_CURRENT_API()

// =============================================================================
// Method table
// =============================================================================
// Method ids; position id - 1 of a type's table holds method id.
enum MT_COMPONENT_METHOD : std::int32_t {
  MT_COMP_END_OF_METHODS = 0, // ends a method list
  MT_COMP_CREATE = 1,
  MT_COMP_DESTROY = 2,
  MT_COMP_INIT_COMP = 3,
  MT_COMP_ASK_DIALOG_ATTRS = 4,
  MT_COMP_ASK_N_ITEMS = 5,
  MT_COMP_ASK_ITEMS = 6,
  MT_COMP_RESET_VALUE = 7,
  MT_COMP_UPDATE_APP_VAR = 8,
  MT_COMP_HAS_VALUE = 9,
  MT_COMP_TYPE_NAME = 10,
  MT_COMP_MAY_REGISTER_FORMWRIGHT = 11,
  MT_COMP_FORMWRIGHT_INFO = 12,
  MT_COMP_CREATE_COMP_DATA = 13,
  MT_COMP_DESTROY_COMP_DATA = 14,
  MT_COMP_ASK_PROPERTY = 15,
  MT_COMP_SET_PROPERTY = 16,
  MT_COMP_FORMWRIGHT_REQUIRED = 17,
  MT_COMP_FW_LIST_INCLUDES = 18,
  MT_COMP_FW_DECLARE_ITEM_DATA = 19,
  MT_COMP_FW_INIT_ITEM_DATA = 20,
  MT_COMP_FW_DECLARE_ITEM = 21,
  MT_COMP_FW_INIT_ITEM = 22,
  MT_COMP_FW_ADD_ITEM = 23,
  MT_COMP_ASK_BASE_ITEM = 24,
  MT_COMP_ASK_VALUE = 25,
  MT_COMP_SET_VALUE = 26,
  MT_COMP_CHANGE_LABEL = 27,
  MT_COMP_TOOLTIP = 28,
  MT_COMP_TEXT_TOOLTIP = 29,
  MT_COMP_FOCUS = 30,
  MT_COMP_SET_SENSITIVITY = 31,
  MT_COMP_SET_VISIBILITY = 32,
  MT_COMP_LAST_METHOD = 62,
};
inline constexpr int MT_COMP_NUM_METHODS = 62;

struct MT_component_s;
struct MT_formwright_data_t;
struct KVUI_value_cb_s;

// A method in its stored form; it is called through the signature of its id.
using MT_component_fn_t = void (*)();

// The signatures of the methods the library calls itself.
using MT_comp_create_fn_t = MT_component_s *(*)(void *data);
using MT_comp_void_fn_t = void (*)(MT_component_s *component); // 2, 7, 8
using MT_comp_init_fn_t = void (*)(MT_component_s *component, MT_item_s *item);
using MT_comp_dialog_attrs_fn_t = void (*)(MT_component_s *component, MT_attributes_s *copy);
using MT_comp_count_fn_t = int (*)(MT_component_s *component); // 5, 24
using MT_comp_items_fn_t = void (*)(MT_component_s *component, MT_item_s *items);
using MT_comp_bool_fn_t = bool (*)(MT_component_s *component); // 9
using MT_comp_name_fn_t = const char *(*)(MT_component_s *component);
using MT_comp_offer_fn_t = bool (*)(MT_component_s *component, int formwright_flag);
using MT_comp_fw_info_fn_t = void (*)(char **a, char **b, char **c, char **d, char **e);
using MT_comp_create_data_fn_t = void *(*)(std::int32_t type);
using MT_comp_destroy_data_fn_t = void (*)(void *data);
using MT_comp_ask_property_fn_t = void *(*)(MT_component_s *component, int id);
using MT_comp_set_property_fn_t = void (*)(MT_component_s *component, int id, void *value);
using MT_comp_fw_text_fn_t = const char *(*)(MT_component_s *component,
                                             MT_formwright_data_t *data);
using MT_comp_ask_value_fn_t = void (*)(MT_component_s *component, KVUI_value_cb_s *record);
using MT_comp_set_value_fn_t = void (*)(MT_component_s *component, const void *value);
using MT_comp_text_fn_t = void (*)(MT_component_s *component, const char *text); // 27-29
using MT_comp_flag_fn_t = void (*)(MT_component_s *component, bool flag);        // 30-32

// One pair of a method list; a list ends with id MT_COMP_END_OF_METHODS.
struct MT_component_function_t {
  std::int32_t id;
  MT_component_fn_t function;
};

template <typename F> MT_component_fn_t MT_comp_fn(F function) {
  return reinterpret_cast<MT_component_fn_t>(function);
}

struct MT_component_methods_s {
  MT_component_fn_t fn[MT_COMP_NUM_METHODS];
};

// A property entry; a list ends with the first entry whose fourth word is 0.
struct MT_component_property_s {
  std::int32_t words[6];
};

// The component object. A type's create method allocates it (its own data
// may follow) with SM_alloc and its destroy method frees it; the registry
// fills the fields below.
inline constexpr std::int32_t MT_COMP_FLAG_TOOLKIT_OWNED = 0x1;
struct MT_component_s {
  std::int32_t type;
  const MT_component_methods_s *methods;
  std::int32_t flags;           // MT_COMP_FLAG_TOOLKIT_OWNED
  KVUI_descriptor_s *internal;  // its KVUI_BEGIN_COMPONENT descriptor, null unlinked
};

// =============================================================================
// Descriptor side
// =============================================================================
// Header of a component in a dialog (persistent).
struct DESC_component_header_s {
  KVUI_cb_list_s *cb_list;      // "UI Tools Area", null none
  std::int32_t n_callbacks;
  DLG_cb_data_s *dialog_cb_data; // the component's own dialog handle
  std::uint8_t iti;
};

KVUI_EXPORT void DESC_init_component_parms(KVUI_descriptor_s *comp_desc);
KVUI_EXPORT void DESC_set_parent_component(KVUI_descriptor_s *desc, KVUI_descriptor_s *comp_desc);
KVUI_EXPORT KVUI_descriptor_s *DESC_ask_component_descriptor(const KVUI_descriptor_s *desc);
KVUI_EXPORT int DESC_ask_component_index(const KVUI_descriptor_s *desc);
// -1 stays -1.
KVUI_EXPORT int DESC_convert_attachment_index(const KVUI_descriptor_s *desc, std::int16_t index);
KVUI_EXPORT DESC_component_parms_s *DESC_ask_component_parms(KVUI_descriptor_s *comp_desc);
KVUI_EXPORT DESC_component_header_s *DESC_ask_component_header(KVUI_descriptor_s *comp_desc);
KVUI_EXPORT MT_component_s *DESC_ask_component_object(KVUI_descriptor_s *comp_desc);
KVUI_EXPORT void DESC_link_component(KVUI_descriptor_s *comp_desc);
KVUI_EXPORT void DESC_unlink_component(KVUI_descriptor_s *comp_desc);
KVUI_EXPORT void DESC_set_component_mt_items(KVUI_descriptor_s *comp_desc, int count,
                                             MT_item_s *items);
KVUI_EXPORT void DESC_free_component_mt_items(KVUI_descriptor_s *comp_desc);
KVUI_EXPORT void DESC_set_component_cb_list(KVUI_descriptor_s *comp_desc, int count,
                                            const KVUI_cb_list_s *entries);
KVUI_EXPORT bool DESC_get_component_dialog_cb_parms(KVUI_descriptor_s *comp_desc, int reason,
                                                    KVUI_cb_fn_t *callback, void **client_data);
// Walks the dialog's components that have an enabled callback for `reason`;
// start with a null cursor and loop until false.
KVUI_EXPORT bool DESC_iterate_component_dialog_cb(int dialog, int reason,
                                                  KVUI_descriptor_s **comp_desc,
                                                  DLG_cb_data_s **cb_data, KVUI_cb_fn_t *callback,
                                                  void **client_data);
KVUI_EXPORT DLG_cb_data_s *DESC_ask_component_cb_data(KVUI_descriptor_s *comp_desc);
KVUI_EXPORT void DESC_set_component_iti(KVUI_descriptor_s *comp_desc, bool iti);
KVUI_EXPORT bool DESC_ask_component_iti(KVUI_descriptor_s *comp_desc);
KVUI_EXPORT int DESC_ask_component_mt_type(KVUI_descriptor_s *comp_desc);
KVUI_EXPORT int DESC_ask_component_base_mt_type(const KVUI_descriptor_s *desc);
KVUI_EXPORT const char *DESC_ask_component_type_name(const KVUI_descriptor_s *desc);
// The windowing layer's item methods hand a component item's sensitivity,
// visibility, label and value to its object through these.
KVUI_ENTRY void DESC__set_component_sens(KVUI_descriptor_s *comp_desc, bool sens);
KVUI_ENTRY void DESC__set_component_vis(KVUI_descriptor_s *comp_desc, bool vis);
KVUI_ENTRY void DESC__set_component_label(KVUI_descriptor_s *comp_desc, const char *text);
KVUI_ENTRY void DESC__set_component_value(KVUI_descriptor_s *comp_desc, const void *value);
KVUI_ENTRY void DESC__ask_component_value(KVUI_descriptor_s *comp_desc, KVUI_value_cb_s *record);
KVUI_EXPORT void DESC_free_component(KVUI_descriptor_s *comp_desc);

// =============================================================================
// Type registry and component objects
// =============================================================================
inline constexpr int MT_COMPONENT_GUID_LENGTH = 38;

KVUI_EXPORT std::int32_t MT_register_component(const char *guid, const char *name,
                                               std::int32_t supertype,
                                               const MT_component_function_t *functions,
                                               const MT_component_property_s *properties);
// The type registered under the GUID (the first when several share it), 0
// when none.
KVUI_EXPORT std::int32_t MT_ask_component_type(const char *guid);
KVUI_EXPORT const char *MT_ask_component_type_name(std::int32_t type);
KVUI_EXPORT std::int32_t MT_ask_component_type_supertype(std::int32_t type);
KVUI_EXPORT const MT_component_property_s *MT_ask_component_type_properties(std::int32_t type);
KVUI_EXPORT void *MT_create_component_data(std::int32_t type);
KVUI_EXPORT void MT_destroy_component_data(std::int32_t type, void *data);
KVUI_EXPORT MT_component_s *MT_create_component(std::int32_t type, void *data);
KVUI_EXPORT void MT_destroy_component(MT_component_s *component);
KVUI_EXPORT void *MT_ask_component_property(MT_component_s *component, int id);
KVUI_EXPORT void MT_set_component_property(MT_component_s *component, int id, void *value);

KVUI_EXPORT MT_component_s *MT_ask_component(DLG_cb_data_s *dialog_data, int item);
KVUI_EXPORT MT_component_s *MT_ask_component_of_dialog_data(DLG_cb_data_s *dialog_data);
KVUI_EXPORT DLG_cb_data_s *MT_ask_component_dialog_data(MT_component_s *component);
KVUI_EXPORT bool MT_ask_component_parent_data(MT_component_s *component,
                                              DLG_cb_data_s **dialog_data, int *item);
// `record`: a callback record whose first word is its reason (32-bit words).
KVUI_EXPORT void MT_dispatch_component_callback(MT_component_s *component, int reason,
                                                void *record);
// A ready-made item callback for a component's inner items.
KVUI_EXPORT int MT_pass_on_component_callback(DLG_cb_data_s *dialog_data, void *client_data,
                                              void *call_data);

// The dialog-builder tool (Formwright).
using MT_formwright_reg_fn_t = void (*)(const char *guid);
KVUI_EXPORT void MT_component_set_formwright_reg_fn(int flag, MT_formwright_reg_fn_t function);
KVUI_EXPORT void MT_component_ask_formwright_info(std::int32_t type, char **a, char **b, char **c,
                                                  char **d, char **e);
KVUI_EXPORT const char *MT_comp_formwright_list_includes(MT_component_s *c, MT_formwright_data_t *d);
KVUI_EXPORT const char *MT_comp_formwright_declare_item_data(MT_component_s *c,
                                                             MT_formwright_data_t *d);
KVUI_EXPORT const char *MT_comp_formwright_init_item_data(MT_component_s *c,
                                                          MT_formwright_data_t *d);
KVUI_EXPORT const char *MT_comp_formwright_declare_item(MT_component_s *c, MT_formwright_data_t *d);
KVUI_EXPORT const char *MT_comp_formwright_init_item(MT_component_s *c, MT_formwright_data_t *d);
KVUI_EXPORT const char *MT_comp_formwright_add_item(MT_component_s *c, MT_formwright_data_t *d);
KVUI_EXPORT void MT_set_formwright_state(bool active);
KVUI_EXPORT bool MT_is_formwright_active();


#endif
