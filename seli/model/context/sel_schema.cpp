// The object-manager schema "SEL": three classes derived from the tagged
// object, twenty attributes, all at fixed ids.
#include <kvui/sel_schema.h>

#include "kvui/base/session_state.h"
#include "basesvc/memory/om.h"
#include "seli/model/pscm/sel_om_internal.h"

// Each of these globals holds an id for one SEL class or attribute. They start at 0, SEL_init_ids
// fills them by looking names up, and clear_identifiers sets them back to 0.
SEL_om_id_t SEL_module_root_c = 0;
SEL_om_id_t SEL_om_selection_list_c = 0;
SEL_om_id_t SEL_om_selected_object_c = 0;
SEL_om_id_t ATT_selection_list__SEL4977 = 0;
SEL_om_id_t ATT_previous_selected_o__SEL603 = 0;
SEL_om_id_t ATT_next_selected_obje__SEL9811 = 0;
SEL_om_id_t ATT_disp_obj__SEL5010 = 0;
SEL_om_id_t ATT_type__SEL4562 = 0;
SEL_om_id_t ATT_subtype__SEL1174 = 0;
SEL_om_id_t ATT_omtype__SEL308 = 0;
SEL_om_id_t ATT_int_flag__SEL8596 = 0;
SEL_om_id_t ATT_flags__SEL6355 = 0;
SEL_om_id_t ATT_view__SEL1985 = 0;
SEL_om_id_t ATT_distanceSquared__SEL8566 = 0;
SEL_om_id_t ATT_abspoint__SEL1234 = 0;
SEL_om_id_t ATT_point__SEL5836 = 0;
SEL_om_id_t ATT_appl_data__SEL4598 = 0;
SEL_om_id_t ATT_tool_data__SEL5933 = 0;
SEL_om_id_t ATT_object_count__SEL95 = 0;
SEL_om_id_t ATT_first_selected_obje__SEL728 = 0;
SEL_om_id_t ATT_last_selected_obje__SEL7538 = 0;
SEL_om_id_t ATT_om_persistent_list__SEL7097 = 0;
SEL_om_id_t ATT_retained_psl__SEL4990 = 0;
SEL_om_id_t ATT_isa__SEL9747 = 0;
SEL_om_id_t ATT_om_flags__SEL8474 = 0;
SEL_om_id_t ATT_om_method_descript__SEL6512 = 0;
SEL_om_id_t ATT_root_object__SEL9040 = 0;
SEL_om_id_t ATT_save_label__SEL4042 = 0;
SEL_om_id_t ATT_tag__SEL7286 = 0;

namespace {

constexpr const char *SCHEMA = "SEL";
constexpr const char *TAGGED_OBJECT = "OM_tagged_object";
constexpr const char *MODULE_ROOT = "SEL_module_root";
constexpr const char *SELECTION_LIST = "SEL_om_selection_list";
constexpr const char *SELECTED_OBJECT = "SEL_om_selected_object";

// Links a class name to the id it is forced to after creation, and to the global that SEL_init_ids
// fills with the id found by name.
struct class_row_s {
  const char *name;
  SEL_om_id_t fixed;
  SEL_om_id_t *identifier;
};
// SEL_boot_schema creates these three classes in this order, each derived from OM_tagged_object,
// before any attribute exists.
const class_row_s CLASSES[] = {
    {MODULE_ROOT, SEL_MODULE_ROOT_ID, &SEL_module_root_c},
    {SELECTION_LIST, SEL_OM_SELECTION_LIST_ID, &SEL_om_selection_list_c},
    {SELECTED_OBJECT, SEL_OM_SELECTED_OBJECT_ID, &SEL_om_selected_object_c},
};

// A row holds everything OM_create_attribute needs. array_size is 3 for abspoint and point and 0
// elsewhere. properties and flags are passed through unchanged. fixed is the id forced afterwards;
// it does not follow row order (the selected-object rows take 0x80000008u to 0x80000016u, the
// selection-list rows 0x80000005u to 0x80000007u, the module-root rows 0x80000003u and
// 0x80000004u).
struct attribute_row_s {
  const char *owner;
  const char *name;
  int kind;
  int array_size;
  const char *target; // for references
  std::uint32_t properties;
  int flags;
  SEL_om_id_t fixed;
  SEL_om_id_t *identifier;
};

// In the order they are created.
const attribute_row_s ATTRIBUTES[] = {
    {SELECTED_OBJECT, "selection_list", OM_ATTR_REFERENCE, 0, SELECTION_LIST, 0, 1, 0x80000008u,
     &ATT_selection_list__SEL4977},
    {SELECTED_OBJECT, "previous_selected_object", OM_ATTR_REFERENCE, 0, SELECTED_OBJECT, 0, 1,
     0x80000009u, &ATT_previous_selected_o__SEL603},
    {SELECTED_OBJECT, "next_selected_object", OM_ATTR_REFERENCE, 0, SELECTED_OBJECT, 0, 1,
     0x8000000Au, &ATT_next_selected_obje__SEL9811},
    {SELECTED_OBJECT, "disp_obj", OM_ATTR_TAG, 0, nullptr, 0x404001u, 0, 0x8000000Bu,
     &ATT_disp_obj__SEL5010},
    {SELECTED_OBJECT, "type", OM_ATTR_SHORT, 0, nullptr, 0, 1, 0x8000000Cu, &ATT_type__SEL4562},
    {SELECTED_OBJECT, "subtype", OM_ATTR_SHORT, 0, nullptr, 0, 1, 0x8000000Du,
     &ATT_subtype__SEL1174},
    {SELECTED_OBJECT, "omtype", OM_ATTR_SHORT, 0, nullptr, 0, 1, 0x8000000Eu, &ATT_omtype__SEL308},
    {SELECTED_OBJECT, "int_flag", OM_ATTR_SHORT, 0, nullptr, 0, 1, 0x8000000Fu,
     &ATT_int_flag__SEL8596},
    {SELECTED_OBJECT, "flags", OM_ATTR_INT, 0, nullptr, 0, 1, 0x80000010u, &ATT_flags__SEL6355},
    {SELECTED_OBJECT, "view", OM_ATTR_SHORT, 0, nullptr, 0, 1, 0x80000011u, &ATT_view__SEL1985},
    {SELECTED_OBJECT, "distanceSquared", OM_ATTR_DOUBLE, 0, nullptr, 0, 1, 0x80000012u,
     &ATT_distanceSquared__SEL8566},
    {SELECTED_OBJECT, "abspoint", OM_ATTR_DOUBLE, 3, nullptr, 0, 1, 0x80000013u,
     &ATT_abspoint__SEL1234},
    {SELECTED_OBJECT, "point", OM_ATTR_DOUBLE, 3, nullptr, 0, 1, 0x80000014u, &ATT_point__SEL5836},
    {SELECTED_OBJECT, "appl_data", OM_ATTR_POINTER, 0, nullptr, 0, 1, 0x80000015u,
     &ATT_appl_data__SEL4598},
    {SELECTED_OBJECT, "tool_data", OM_ATTR_POINTER, 0, nullptr, 0, 1, 0x80000016u,
     &ATT_tool_data__SEL5933},
    {SELECTION_LIST, "object_count", OM_ATTR_INT, 0, nullptr, 0, 1, 0x80000005u,
     &ATT_object_count__SEL95},
    {SELECTION_LIST, "first_selected_object", OM_ATTR_REFERENCE, 0, SELECTED_OBJECT, 0, 1,
     0x80000006u, &ATT_first_selected_obje__SEL728},
    {SELECTION_LIST, "last_selected_object", OM_ATTR_REFERENCE, 0, SELECTED_OBJECT, 0, 1,
     0x80000007u, &ATT_last_selected_obje__SEL7538},
    {MODULE_ROOT, "om_persistent_list", OM_ATTR_REFERENCE, 0, SELECTION_LIST, 0, 1, 0x80000003u,
     &ATT_om_persistent_list__SEL7097},
    {MODULE_ROOT, "retained_psl", OM_ATTR_REFERENCE, 0, SELECTION_LIST, 0, 1, 0x80000004u,
     &ATT_retained_psl__SEL4990},
};

// Attributes of OM_tagged_object itself. This schema never creates them; it only looks them up, so
// they have no fixed id.
struct own_row_s {
  const char *name;
  SEL_om_id_t *identifier;
};
// SEL_init_ids looks up these six names on OM_tagged_object and stores whatever is found.
const own_row_s OWN_ATTRIBUTES[] = {
    {"isa", &ATT_isa__SEL9747},
    {"om_flags", &ATT_om_flags__SEL8474},
    {"om_method_descriptor", &ATT_om_method_descript__SEL6512},
    {"root_object", &ATT_root_object__SEL9040},
    {"save_label", &ATT_save_label__SEL4042},
    {"tag", &ATT_tag__SEL7286},
};

// Zeroes every global named in the three tables, so no id from an earlier session stays in them
// until SEL_init_ids fills them again.
void clear_identifiers() {
  for (const class_row_s &row : CLASSES)
    *row.identifier = 0;
  for (const attribute_row_s &row : ATTRIBUTES)
    *row.identifier = 0;
  for (const own_row_s &row : OWN_ATTRIBUTES)
    *row.identifier = 0;
}

// Registers clear_identifiers with kvui::session_registration under the name "selection schema".
const kvui::session_registration reg{"selection schema", clear_identifiers};

} // namespace

// Creates only the schema and its three classes, with no attributes; SEL_init_schema adds those. A
// schema that already exists is returned untouched, so calling this twice does not create classes
// twice.
SEL_om_id_t SEL_boot_schema() {
  if (const SEL_om_id_t schema = OM_ask_schema(SCHEMA); schema != OM_NULL_ID)
    return schema;
  const SEL_om_id_t schema = OM_create_schema(SCHEMA, 0);
  for (const class_row_s &row : CLASSES) {
    const SEL_om_id_t id = OM_create_class(schema, row.name, TAGGED_OBJECT, SEL_CLASS_PROPERTY);
    // The id from OM_create_class is replaced with the row's constant, so the class ids match the
    // SEL_*_ID values whatever ids OM hands out.
    OM_force_set_object_id(id, row.fixed);
  }
  return schema;
}

// Handles three cases. If the schema exists and SEL_module_root already has om_persistent_list, it
// only fills the ids and installs the methods. With no schema it boots the classes and creates all
// twenty attributes. A schema without that attribute is completed row by row.
SEL_om_id_t SEL_init_schema() {
  SEL_om_id_t schema = OM_ask_schema(SCHEMA);
  if (schema != OM_NULL_ID &&
      OM_special_lookup_attribute(OM_special_lookup_class(MODULE_ROOT), "om_persistent_list") !=
          OM_NULL_ID) {
    // A schema kept from an earlier session: its methods went with that
    // session's objects.
    SEL_init_ids();
    // The int parameter of SEL_init_methods is unnamed and never read, so this 0 has no effect.
    SEL_init_methods(0);
    return schema;
  }
  // Only a missing schema is booted. A schema found without om_persistent_list keeps the classes
  // it already has.
  if (schema == OM_NULL_ID)
    schema = SEL_boot_schema();
  // A schema found half made is completed: what exists is kept.
  for (const attribute_row_s &row : ATTRIBUTES) {
    const SEL_om_id_t owner = OM_special_lookup_class(row.owner);
    SEL_om_id_t id = OM_special_lookup_attribute(owner, row.name);
    // An attribute that already exists is not recreated, and its existing kind and size are kept;
    // only its id is forced below.
    if (id == OM_NULL_ID)
      id = OM_create_attribute(owner, row.name, row.kind, row.array_size,
                               row.target != nullptr ? OM_special_lookup_class(row.target)
                                                     : OM_NULL_ID,
                               row.properties, row.flags);
    // The id is forced on existing attributes as well, so a schema completed from a half-made
    // state still ends with the fixed ids.
    OM_force_set_object_id(id, row.fixed);
  }
  // Runs after every id has been forced, so the globals get the final fixed ids and not the ones
  // OM first handed out.
  SEL_init_ids();
  SEL_init_methods(0);
  return schema;
}

// Fills every global by name lookup. Each attribute row looks its owner class up again, and the
// six own attributes are looked up on OM_tagged_object.
void SEL_init_ids() {
  for (const class_row_s &row : CLASSES)
    *row.identifier = OM_special_lookup_class(row.name);
  for (const attribute_row_s &row : ATTRIBUTES)
    *row.identifier = OM_special_lookup_attribute(OM_special_lookup_class(row.owner), row.name);
  const SEL_om_id_t tagged = OM_special_lookup_class(TAGGED_OBJECT);
  for (const own_row_s &row : OWN_ATTRIBUTES)
    *row.identifier = OM_special_lookup_attribute(tagged, row.name);
}

// SEL_module_root and SEL_om_selection_list get OM_tagged_object's class descriptor.
// SEL_om_selected_object is its own descriptor and is the only class given a delete method and
// entry methods.
void SEL_init_methods(int) {
  const SEL_om_id_t tagged = OM_special_lookup_class(TAGGED_OBJECT);
  OM_set_class_descriptor(OM_special_lookup_class(MODULE_ROOT), tagged);
  OM_set_class_descriptor(OM_special_lookup_class(SELECTION_LIST), tagged);
  const SEL_om_id_t selected = OM_special_lookup_class(SELECTED_OBJECT);
  OM_set_class_descriptor(selected, selected);
  // An entry unlinks itself from its list when it is deleted.
  OM_set_delete_method(selected, sel::om_entry_deleted);
  sel::om_entry_methods(selected);
}
