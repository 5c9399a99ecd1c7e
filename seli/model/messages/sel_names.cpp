// The words the selection model uses for an object: its type name, its
// owner (the sketch of a curve, the feature of a displayed entity) and its
// component.
#include <string>

#include "basesvc/memory/sm.h"
#include "modeldoc/model/model.h"
#include "seli/model/messages/sel_messages_internal.h"
#include <kvui/sel_msg.h>

namespace {

constexpr int DRAWING_VIEW_TYPE = 60, DRAWING_VIEW_SUBTYPE = 2;

// Objects of types 25, 26 and 158 are the only ones asked whether they are inherited.
bool inheritable_pmi(int type) { return type == 25 || type == 26 || type == 158; }

} // namespace

namespace sel {

bool is_curve(int type) { return type == 3 || type == 5 || type == 6 || type == 9; }

std::string type_name(tag_t object) {
  if (!OM_is_object_alive(object))
    return {};
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  std::string name = OM_ask_user_class_name(object);
  // An object of type 60, subtype 2 is named Drawing View in place of its class name.
  if (type == DRAWING_VIEW_TYPE && subtype == DRAWING_VIEW_SUBTYPE)
    name = "Drawing View";
  if (inheritable_pmi(type) && PMI_is_inherited(object))
    name += " (Inherited)";
  return name;
}

std::string entity_name(tag_t object) {
  if (!RM_is_rm_object(object))
    return {};
  const char *name = ES_read_entity_name(object);
  return name != nullptr ? name : "";
}

std::string owner_name(tag_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  tag_t owner = NULL_TAG;
  // A curve's owner is the sketch of its scope-adjusted object; any other object's owner is its
  // feature, and only when the object lies in the work part.
  if (is_curve(type)) {
    tag_t adjusted = object;
    SEL_adjust_for_scope(object, &adjusted);
    owner = ES_find_sketch_of_member(adjusted);
  } else if (PART_ask_part_of_object(object) == PART_ask_work_part()) {
    owner = MOD_UI_ask_frec_of_disp_entity(object);
  }
  if (owner == NULL_TAG)
    return {};
  std::string name = entity_name(owner);
  // An unnamed owner is called by its type name.
  return name.empty() ? type_name(owner) : name;
}

std::string component_name(tag_t object) {
  if (!RM_is_rm_object(object) || !OCC_is_occurrence(object))
    return {};
  // A non-part occurrence whose prototype lies in the work part gets no component name.
  if (!OCC_is_part_occurrence(object) &&
      PART_ask_part_of_object(OCC_ask_prototype(object)) == PART_ask_work_part())
    return {};
  const tag_t part_occurrence = OCC_ask_part_occurrence(object);
  if (part_occurrence == NULL_TAG)
    return {};
  std::string name = entity_name(part_occurrence);
  // An unnamed part occurrence falls back to its class name.
  return name.empty() ? std::string(OM_ask_user_class_name(part_occurrence)) : name;
}

char *copy_out(const std::string &text) { return SM_sprintf("%s", text.c_str()); }

} // namespace sel

char *SEL_ask_type_name(tag_t object) {
  const std::string name = sel::type_name(object);
  // Null is returned, rather than an empty block, when there is no name.
  return name.empty() ? nullptr : sel::copy_out(name);
}
