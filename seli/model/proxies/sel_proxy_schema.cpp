// The object-manager classes of the selection proxies, each in a schema of
// its own with the same fixed ids.
#include "basesvc/memory/om.h"
#include "modeldoc/model/proxy.h"
#include "seli/model/proxies/sel_proxy_internal.h"
#include <kvui/sel_proxy.h>

// These stay zero until the matching init_ids function looks them up.
SEL_om_id_t SEL_PROXY_context_c = 0;
SEL_om_id_t ATT_selected_object__SEL_PROXY = 0;
SEL_om_id_t ATT_selection_context__SEL_PROXY = 0;
SEL_om_id_t SEL_FREC_PROXY_context_c = 0;
SEL_om_id_t ATT_selected_object__SEL_FREC_PROXY = 0;

namespace {

constexpr const char *PROXY_CLASS = "SEL_PROXY_context";
constexpr const char *FREC_PROXY_CLASS = "SEL_FREC_PROXY_context";
constexpr const char *SELECTED_OBJECT = "selected_object";
constexpr const char *SELECTION_CONTEXT = "selection_context";

struct attribute_row_s {
  const char *name;
  SEL_om_id_t fixed;
};

// Creates the schema and its class under PROXY_context with its pointer
// attributes, all at their fixed ids.
SEL_om_id_t boot(const char *schema_name, const char *class_name, const attribute_row_s *rows,
                 int count) {
  // The schema, the class and each attribute are reused when found and created only when missing.
  OM_id_t schema = OM_ask_schema(schema_name);
  if (schema == OM_NULL_ID)
    schema = OM_create_schema(schema_name, 0);
  PROXY_init_schema();
  OM_id_t c = OM_special_lookup_class(class_name);
  if (c == OM_NULL_ID) {
    c = OM_create_class(schema, class_name, PROXY_CONTEXT_CLASS, SEL_CLASS_PROPERTY);
    // The fixed id is forced only on a class created here; an existing class keeps its id.
    OM_force_set_object_id(c, SEL_PROXY_CLASS_ID);
  }
  for (int i = 0; i < count; ++i) {
    OM_id_t a = OM_special_lookup_attribute(c, rows[i].name);
    if (a == OM_NULL_ID)
      a = OM_create_attribute(c, rows[i].name, OM_ATTR_POINTER, 0, OM_NULL_ID, 0, 1);
    // An attribute that could not be created gets no fixed id and is skipped.
    if (a != OM_NULL_ID)
      OM_force_set_object_id(a, rows[i].fixed);
  }
  return schema;
}

// The schema counts as complete when the schema, the class and the selected_object attribute are
// all found; selection_context is not checked.
bool complete(const char *schema_name, const char *class_name) {
  const OM_id_t c = OM_special_lookup_class(class_name);
  return OM_ask_schema(schema_name) != OM_NULL_ID && c != OM_NULL_ID &&
         OM_special_lookup_attribute(c, SELECTED_OBJECT) != OM_NULL_ID;
}

const attribute_row_s PROXY_ATTRIBUTES[] = {{SELECTED_OBJECT, SEL_PROXY_SELECTED_OBJECT_ID},
                                            {SELECTION_CONTEXT, SEL_PROXY_SELECTION_CONTEXT_ID}};
const attribute_row_s FREC_PROXY_ATTRIBUTES[] = {{SELECTED_OBJECT, SEL_PROXY_SELECTED_OBJECT_ID}};

} // namespace

// Reads the ids back by name, so they match whatever boot created or found.
void SEL_PROXY_init_ids() {
  SEL_PROXY_context_c = OM_special_lookup_class(PROXY_CLASS);
  ATT_selected_object__SEL_PROXY = OM_special_lookup_attribute(SEL_PROXY_context_c, SELECTED_OBJECT);
  ATT_selection_context__SEL_PROXY = OM_special_lookup_attribute(SEL_PROXY_context_c, SELECTION_CONTEXT);
}

SEL_om_id_t SEL_PROXY_boot_schema() {
  // The count 2 matches PROXY_ATTRIBUTES; the FREC boot passes 1 for its single row.
  return boot(SEL_PROXY_SCHEMA, PROXY_CLASS, PROXY_ATTRIBUTES, 2);
}

void SEL_PROXY_init_methods() {
  PROXY_init_methods(SEL_PROXY_context_c);
  // This needs SEL_PROXY_context_c to be set, so init_ids has to run first.
  PROXY_set_filter_candidate_method(SEL_PROXY_context_c, sel::proxy::SEL_PROXY_context__filter_candidate);
}

SEL_om_id_t SEL_PROXY_init_schema() {
  // A complete schema only needs its ids looked up and its methods installed; otherwise it is
  // booted first, and then the same two steps follow in the same order.
  if (complete(SEL_PROXY_SCHEMA, PROXY_CLASS)) {
    SEL_PROXY_init_ids();
    SEL_PROXY_init_methods();
    return OM_ask_schema(SEL_PROXY_SCHEMA);
  }
  const SEL_om_id_t schema = SEL_PROXY_boot_schema();
  SEL_PROXY_init_ids();
  SEL_PROXY_init_methods();
  return schema;
}

void SEL_FREC_PROXY_init_ids() {
  SEL_FREC_PROXY_context_c = OM_special_lookup_class(FREC_PROXY_CLASS);
  ATT_selected_object__SEL_FREC_PROXY =
      OM_special_lookup_attribute(SEL_FREC_PROXY_context_c, SELECTED_OBJECT);
}

SEL_om_id_t SEL_FREC_PROXY_boot_schema() {
  return boot(SEL_FREC_PROXY_SCHEMA, FREC_PROXY_CLASS, FREC_PROXY_ATTRIBUTES, 1);
}

void SEL_FREC_PROXY_init_methods() {
  PROXY_init_methods(SEL_FREC_PROXY_context_c);
  PROXY_set_filter_candidate_method(SEL_FREC_PROXY_context_c,
                                    sel::proxy::SEL_FREC_PROXY_context__filter_candidate);
}

SEL_om_id_t SEL_FREC_PROXY_init_schema() {
  // Same order as SEL_PROXY_init_schema: ids before methods, since the methods are installed on
  // the class id that the ids step stores.
  if (complete(SEL_FREC_PROXY_SCHEMA, FREC_PROXY_CLASS)) {
    SEL_FREC_PROXY_init_ids();
    SEL_FREC_PROXY_init_methods();
    return OM_ask_schema(SEL_FREC_PROXY_SCHEMA);
  }
  const SEL_om_id_t schema = SEL_FREC_PROXY_boot_schema();
  SEL_FREC_PROXY_init_ids();
  SEL_FREC_PROXY_init_methods();
  return schema;
}
