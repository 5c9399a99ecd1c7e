// The preselection text of the object under the cursor and the older and
// newer marks of two look-alike candidates.
#include <string>

#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "seli/model/messages/sel_messages_internal.h"
#include <kvui/sel_msg.h>

namespace {

constexpr int UDO_TYPE = 191, SKETCH_TYPE = 134;

// Null gives an empty string; otherwise the text comes in parentheses with a leading space, as in
// " (older)".
std::string mark(const char *text) { return text == nullptr ? "" : std::string(" (") + text + ")"; }

} // namespace

char *SEL_create_presel_msg(const SEL_selected_object_s *object, int age, bool with_extras,
                            const char *note) {
  if (object == nullptr || object->eid == NULL_TAG)
    return nullptr;
  const tag_t tag = object->eid;
  const std::string type = sel::type_name(tag);
  const std::string name = sel::entity_name(tag);
  const char *age_mark = nullptr, *group_mark = nullptr;
  if (with_extras) {
    // Age 1 marks the older candidate and any higher age the newer; 0 or less adds no mark.
    if (age == 1)
      age_mark = "older";
    else if (age > 1)
      age_mark = "newer";
    if (GROUP_is_member_of_some_group(tag))
      group_mark = "in group";
  }
  const std::string extras =
      mark(age_mark) + mark(group_mark) + mark(note != nullptr && *note != '\0' ? note : nullptr);
  std::string text;
  // A named user-defined object shows its type name on both sides of the colon: type T and name N
  // give "T : T (N)"; with no type name, the second part is a single space.
  if (object->type == UDO_TYPE && !name.empty()) {
    const std::string user_class = type.empty() ? " " : type;
    text = type + " : " + user_class + " (" + name + ")" + extras;
  } else if (!name.empty()) {
    // Curves, sketches and objects without a type name show the name alone; all others show "type
    // : name".
    const bool name_alone = sel::is_curve(object->type) || object->type == SKETCH_TYPE ||
                            type.empty();
    text = (name_alone ? name : type + " : " + name) + extras;
  } else {
    text = type + extras;
  }
  // The owner is added only when no note was given, and only for curves and for solid subtypes 2
  // and 3.
  if (note == nullptr &&
      (sel::is_curve(object->type) ||
       (object->type == RM_SOLID_TYPE && (object->subtype == 2 || object->subtype == 3)))) {
    const std::string owner = sel::owner_name(tag);
    if (!owner.empty())
      text += " of " + owner;
  }
  const std::string component = sel::component_name(tag);
  // The component name, when there is one, always comes last.
  if (!component.empty())
    text += " in " + component;
  return sel::copy_out(text);
}

void SEL_ask_ages_for_confirmation(const SEL_selected_object_s objects[2], int ages[2]) {
  ages[0] = ages[1] = 0;
  const SEL_selected_object_s &a = objects[0], &b = objects[1];
  // Both ages stay 0 when either object is a user-defined object or an occurrence.
  for (const SEL_selected_object_s *o : {&a, &b})
    if (o->type == UDO_TYPE || OCC_is_occurrence(o->eid))
      return;
  if (sel::is_curve(a.type) && sel::is_curve(b.type)) {
    // Two curves are ranked only when neither has an owner; otherwise both objects must be solids
    // of subtype 0.
    if (!sel::owner_name(a.eid).empty() || !sel::owner_name(b.eid).empty())
      return;
  } else {
    for (const SEL_selected_object_s *o : {&a, &b})
      if (o->type != RM_SOLID_TYPE || o->subtype != 0)
        return;
  }
  tag_t file_a = NULL_TAG, file_b = NULL_TAG;
  unsigned sub_a = 0, sub_b = 0;
  if (!TAG_ask_file_and_sub_id(a.eid, &file_a, &sub_a) ||
      !TAG_ask_file_and_sub_id(b.eid, &file_b, &sub_b) || file_a != file_b)
    return;
  // The lower sub id gets age 1 (older) and the other age 2 (newer); with equal ids, the first
  // object is taken as older. Example: sub ids 7 and 4 give ages 2 and 1.
  if (sub_b < sub_a) {
    ages[0] = 2;
    ages[1] = 1;
  } else {
    ages[0] = 1;
    ages[1] = 2;
  }
}
