// Selected-object records: initialisation, their flags, and the entity
// questions asked about the objects they name.
#include <algorithm>
#include <iterator>

#include "modeldoc/model/model.h"
#include "seli/model/sel_internal.h"
#include "modeldoc/model/entity_types.h"

namespace {

// Bits 0-4 and 10-17 cleared, category 31 (none) in bits 5-9.
constexpr std::uint32_t FP_CLEARED = 0x1Fu | (0xFFu << 10);
// Together the masks cover bits 0-17, or 0x3FFFF: for an old word of 0xFFFFFFFF the result is
// 0xFFFC03E0, keeping bits 18-31 and writing 31 into bits 5-9.
constexpr std::uint32_t FP_NO_CATEGORY = 31u << 5;

// Unlike the direct tests below, this test also answers false for a record whose tag is null,
// whatever its flag bits.
bool has(const SEL_selected_object_s *o, std::uint16_t bit) {
  return o != nullptr && o->eid != NULL_TAG && (o->int_flag & bit) != 0;
}

// Sets or clears one bit and leaves the other flag bits as they are; a null record is ignored.
void set(SEL_selected_object_s *o, std::uint16_t bit, bool on) {
  if (o == nullptr)
    return;
  o->int_flag = on ? static_cast<std::uint16_t>(o->int_flag | bit)
                   : static_cast<std::uint16_t>(o->int_flag & ~bit);
}

// Without a root part there is no work view to ask, so the view is 0.
std::int16_t work_view() {
  return PART_ask_root_part() != 0 ? static_cast<std::int16_t>(DSS_VIEW_ask_work_view()) : 0;
}

} // namespace

// Every field is reset except fp_word, whose bits above 17 are carried over from whatever the
// record held before.
void SEL_initialize_selected_object(SEL_selected_object_s *object, tag_t tag, int type,
                                    int subtype) {
  if (object == nullptr)
    return;
  // Field by field: records are made one per object added to a list, and a
  // whole-record clear compiles to a string store that costs more than the
  // rest of the append. The size check stops a new field going unset.
  static_assert(sizeof(SEL_selected_object_s) == 104, "a new field must be set here");
  // The old word is kept so that only the cleared bits and the category change.
  const std::uint32_t fp = object->fp_word;
  object->appl_data = nullptr;
  object->eid = tag;
  object->flags = 0;
  object->type = static_cast<std::int16_t>(type);
  object->subtype = static_cast<std::int16_t>(subtype);
  object->omtype = 0;
  object->distanceSquared = 0;
  std::fill(std::begin(object->abspoint), std::end(object->abspoint), 0.0);
  // The view defaults to the work view, or to 0 when there is no root part.
  object->view = work_view();
  // All int_flag bits are cleared, so a reused record loses its pick and list flags and
  // SEL_ask_selected_obj_gesture answers -1 for it.
  object->int_flag = 0;
  object->tool_data = nullptr;
  std::fill(std::begin(object->point), std::end(object->point), 0.0);
  object->fp_word = (fp & ~(FP_CLEARED | FP_NO_CATEGORY)) | FP_NO_CATEGORY;
}

// Type and subtype are asked before the null check, so a null record still costs the entity lookup
// but is then left untouched.
void SEL_initialize_selected_object_full(SEL_selected_object_s *object, tag_t tag) {
  int type = 0, subtype = 0;
  SEL_ask_entity_type_and_subtype(tag, &type, &subtype);
  SEL_initialize_selected_object(object, tag, type, subtype);
  if (object == nullptr)
    return;
  // Solids take their entity form as omtype, non-RM objects their non-RM type, and other RM
  // objects keep the 0 written by the initialiser.
  if (type == RM_SOLID_TYPE)
    object->omtype = static_cast<std::int16_t>(ES_solid_read_entity_form(tag));
  else if (!SEL_is_rm_object(tag))
    object->omtype = static_cast<std::int16_t>(SEL_ask_nonrm_type(tag));
  // Marks the record as taken from a list, so its gesture reads 9 unless a higher-precedence bit
  // is set later.
  object->int_flag |= SEL_OBJ_FROM_LIST;
}

// The single-pick flag and view are always set on a non-null record; the result is true only when
// an anchor point was also computed.
bool SEL_set_selected_object_as_single(SEL_selected_object_s *object, int view, bool point) {
  if (object == nullptr)
    return false;
  object->int_flag |= SEL_OBJ_SINGLE_PICK;
  // A view of 0 means the work view.
  object->view = static_cast<std::int16_t>(view != 0 ? view : work_view());
  if (!point)
    return false;
  // The anchor point: the centre of the object's box in that view.
  double box[4];
  // With no box for the object in that view, the point fields keep their previous values and the
  // call answers false.
  if (!DSS_IIF_lookup_box(object->view, object->eid, box))
    return false;
  // For a box of {0, 0, 10, 4} the anchor is (5, 2, 0), written to both the absolute and the local
  // point.
  const double x = (box[0] + box[2]) / 2, y = (box[1] + box[3]) / 2;
  object->abspoint[0] = object->point[0] = x;
  object->abspoint[1] = object->point[1] = y;
  object->abspoint[2] = object->point[2] = 0;
  return true;
}

void SEL_set_obj_selected_from_list(SEL_selected_object_s *object) {
  set(object, SEL_OBJ_FROM_LIST, true);
}
bool SEL_is_drag_only_object(const SEL_selected_object_s *o) { return has(o, SEL_OBJ_DRAG_ONLY); }
bool SEL_is_dbclick_only_object(const SEL_selected_object_s *o) {
  return has(o, SEL_OBJ_DBCLICK_ONLY);
}
void SEL_set_object_preview_only(SEL_selected_object_s *o, bool on) {
  set(o, SEL_OBJ_PREVIEW_ONLY, on);
}
// These direct bit tests ignore the tag, so they can answer true for a record whose tag is null.
bool SEL_is_object_preview_only(const SEL_selected_object_s *o) {
  return o != nullptr && (o->int_flag & SEL_OBJ_PREVIEW_ONLY) != 0;
}
void SEL_set_object_toolkit_bit(SEL_selected_object_s *o, int on) { set(o, SEL_OBJ_TOOLKIT, on > 0); }
bool SEL_ask_object_toolkit_bit(const SEL_selected_object_s *o) {
  return o != nullptr && (o->int_flag & SEL_OBJ_TOOLKIT) != 0;
}
bool SEL_is_selected_by_mantix(const SEL_selected_object_s *o) {
  return o != nullptr && (o->int_flag & SEL_OBJ_KERNEL_PICK) != 0;
}
bool SEL_is_object_occluded(const SEL_selected_object_s *o) {
  return o != nullptr && (o->int_flag & SEL_OBJ_OCCLUDED) != 0;
}
SEL_selected_object_s *SEL_ask_pre_selected_object(KVUI_selection_s *context) {
  return context != nullptr ? &context->presel : nullptr;
}

// The bits are tested in a fixed order: a record with both the single-pick and the from-list bit
// answers 1, not 9, and one with none of the four bits answers -1.
int SEL_ask_selected_obj_gesture(const SEL_selected_object_s *object) {
  if (object == nullptr)
    return -1;
  if (object->int_flag & SEL_OBJ_SINGLE_PICK)
    return 1;
  if (object->int_flag & SEL_OBJ_POLYGON)
    return 5;
  if (object->int_flag & SEL_OBJ_BY_NAME)
    return 27;
  if (object->int_flag & SEL_OBJ_FROM_LIST)
    return 9;
  return -1;
}

// A null tag is never an RM object, so SEL_is_nonrm_object answers true for it.
bool SEL_is_rm_object(tag_t tag) { return tag != NULL_TAG && RM_is_rm_object(tag); }
bool SEL_is_nonrm_object(tag_t tag) { return !SEL_is_rm_object(tag); }

// True for a null record, for a dead object, or for an omtype from 110 to 127 inclusive.
bool SEL_is_nonrm_object_struct(const SEL_selected_object_s *object) {
  return object == nullptr || !OM_is_object_alive(object->eid) ||
         (object->omtype >= 110 && object->omtype <= 127);
}

int SEL_ask_nonrm_type(tag_t tag) { return RM_ask_nonrm_type(tag); }

// Only the type is asked for; the subtype is not requested.
int SEL_ask_entity_type(tag_t tag) {
  int type = 0;
  RM_ask_entity_type_and_subtype(tag, &type, nullptr);
  return type;
}

void SEL_ask_entity_type_and_subtype(tag_t tag, int *type, int *subtype) {
  RM_ask_entity_type_and_subtype(tag, type, subtype);
}
