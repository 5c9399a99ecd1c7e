// The snap record: made, chained, filled, asked and freed. A record lives
// in persistent memory and owns its cue and the records after it.
#include <cstring>
#include <new>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/text/nat.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/graphics/snap/infer_pt_internal.h"
#include "kvui/graphics/snap/infer_pt_kinds.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"

namespace {

// What ask_cue_for_type returns for a kind out of range or for a kind with no cue text, so that
// function answers with this rather than with null.
constexpr const char *NO_CUE = "";
// The cue text of each snap kind 1..14; null for a kind without one.
constexpr const char *CUES[] = {
    nullptr,          "Start Point",   "End Point",        "Midpoint",   "Knot Point",
    "Existing Point", "Arc Center",    "Quadrant",         "Intersection", nullptr,
    "Point On Curve", "Point On Surface", "Origin",        "Control Point", "Tangent Point",
};

// The record is value-initialised in persistent memory, so its fields start zeroed; the cursor tip
// and marker type are then set to -1 to mean unset, the same -1 that ask_cursor_tip returns for a
// null record.
INFER_PT_data_s *new_record() {
  void *block = SM_alloc_persistent(sizeof(INFER_PT_data_s));
  auto *data = new (block) INFER_PT_data_s{};
  data->cursor_tip = -1;
  data->marker_type = -1;
  return data;
}

void copy3(double to[3], const double from[3]) { std::memcpy(to, from, 3 * sizeof(double)); }

// A record counts as snapped only when it exists and its snap type is not no_snap; the bool ask
// functions below use this to give nothing from a record without a snap.
bool snapped(const INFER_PT_data_s *data) { return data != nullptr && data->snap_type != INFER_PT_no_snap; }

// A trace line stands for its shape curve.
void shape_of_trace_line(SEL_selected_object_s *object) {
  // An object with no tag is left alone; an object whose entity type is the trace-line type is
  // replaced by the tag ask_traceline_shape returns, and any other object is untouched.
  if (object->eid == NULL_TAG)
    return;
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object->eid, &type, &subtype);
  if (type == infer_pt::TRACE_LINE_TYPE)
    object->eid = infer_pt::ask_traceline_shape(object->eid);
}

} // namespace

INFER_PT_data_s *INFER_PT_create_data() { return new_record(); }

void INFER_PT_free_data(INFER_PT_data_s *data) {
  if (data == nullptr)
    return;
  // The chain is gathered first because each record's next pointer lives in the block freed for
  // it, so walking and freeing in one loop would read a freed record.
  std::vector<INFER_PT_data_s *> chain;
  for (INFER_PT_data_s *p = data; p != nullptr; p = p->next)
    chain.push_back(p);
  for (INFER_PT_data_s *p : chain) {
    SM_free(p->cue);
    SM_free(p);
  }
}

// A null record is reported through ERROR_check and the chain is left unchanged; otherwise the new
// record starts as a field-by-field copy of data.
INFER_PT_data_s *INFER_PT__append_copy(INFER_PT_data_s *data) {
  if (!ERROR_check(data != nullptr, "data != NULL"))
    return nullptr;
  INFER_PT_data_s *copy = new_record();
  *copy = *data;
  // The copy must not share the cue, since each record owns and frees its own; next is cleared
  // because the copy becomes the new tail.
  copy->cue = nullptr;
  copy->next = nullptr;
  // The copy goes after the last record, not after data, so data may be any record of the chain:
  // copying A in A->B gives A->B->A'.
  INFER_PT_data_s *last = data;
  while (last->next != nullptr)
    last = last->next;
  last->next = copy;
  return copy;
}

void INFER_PT_set_vdc_pos(INFER_PT_data_s *data, const double pos[3], std::uint32_t view) {
  if (data == nullptr)
    return;
  // A null pos keeps the stored position, but the view is still set.
  if (pos != nullptr)
    copy3(data->vdc_pos, pos);
  data->view = view;
}

void INFER_PT_set_snap_objects(INFER_PT_data_s *data, const SEL_selected_object_s *first,
                               const SEL_selected_object_s *second) {
  if (data == nullptr)
    return;
  // Each object is copied only when given, so either one can be set without clearing the other.
  if (first != nullptr)
    data->object1 = *first;
  if (second != nullptr)
    data->object2 = *second;
}

void INFER_PT_ask_snap_objects(const INFER_PT_data_s *data, SEL_selected_object_s *first,
                               SEL_selected_object_s *second) {
  if (data == nullptr)
    return;
  if (first != nullptr) {
    *first = data->object1;
    // Only the caller's copy is changed, so the record keeps the trace-line tag while the caller
    // gets its shape curve.
    shape_of_trace_line(first);
  }
  if (second != nullptr) {
    *second = data->object2;
    shape_of_trace_line(second);
  }
}

void INFER_PT_set_methods_mask(INFER_PT_data_s *data, std::int32_t mask) {
  if (data == nullptr)
    return;
  data->methods_mask = mask;
  // The new mask is also written to the trace when tracing is on.
  infer_pt::trace_mask("INFER_PT_set_methods_mask(): ", mask);
}

std::int32_t INFER_PT_ask_methods_mask(const INFER_PT_data_s *data) {
  // A null record is reported through ERROR_check and reads as an empty mask.
  if (!ERROR_check(data != nullptr, "data_ptr != NULL"))
    return 0;
  return data->methods_mask;
}

void INFER_PT_set_options(INFER_PT_data_s *data, std::int32_t options) {
  if (data != nullptr)
    data->options = options;
}
std::int32_t INFER_PT_ask_options(const INFER_PT_data_s *data) { return data != nullptr ? data->options : 0; }

void INFER_PT_set_snap_type(INFER_PT_data_s *data, INFER_PT_snap_type_t type) {
  if (data == nullptr)
    return;
  ERROR_check(type >= INFER_PT_snap_user_defined && type < INFER_PT_max_snap_type,
              "snap_type >= INFER_PT_snap_user_defined && snap_type < INFER_PT_max_snap_type");
  data->snap_type = type;
}

INFER_PT_snap_type_t INFER_PT_ask_snap_type(const INFER_PT_data_s *data) {
  return data != nullptr ? static_cast<INFER_PT_snap_type_t>(data->snap_type) : INFER_PT_no_snap;
}

void INFER_PT_set_snap_data(INFER_PT_data_s *data, std::int32_t int_value, const double values[2]) {
  if (data == nullptr)
    return;
  // The integer is always stored; the two doubles are stored only when values is given.
  data->snap_data_int = int_value;
  if (values != nullptr) {
    data->snap_data[0] = values[0];
    data->snap_data[1] = values[1];
  }
}

bool INFER_PT_ask_snap_data(const INFER_PT_data_s *data, std::int32_t *int_value, double values[2]) {
  // A record without a snap gives false and leaves every output untouched; the same holds for the
  // rectified and animation-transformed positions below.
  if (!snapped(data))
    return false;
  if (int_value != nullptr)
    *int_value = data->snap_data_int;
  if (values != nullptr) {
    values[0] = data->snap_data[0];
    values[1] = data->snap_data[1];
  }
  return true;
}

void INFER_PT_set_rectified_pos(INFER_PT_data_s *data, const double snap_vdc[3], const double snap_point[3]) {
  if (!ERROR_check(data != nullptr, "data_ptr != NULL"))
    return;
  if (snap_vdc != nullptr)
    copy3(data->snap_vdc, snap_vdc);
  if (snap_point != nullptr)
    copy3(data->snap_point, snap_point);
}

bool INFER_PT_ask_rectified_pos(const INFER_PT_data_s *data, double snap_vdc[3], double snap_point[3]) {
  if (!snapped(data))
    return false;
  if (snap_vdc != nullptr)
    copy3(snap_vdc, data->snap_vdc);
  if (snap_point != nullptr)
    copy3(snap_point, data->snap_point);
  return true;
}

bool INFER_PT_ask_anim_xformed_pos(const INFER_PT_data_s *data, double pos[3]) {
  if (!snapped(data))
    return false;
  if (pos != nullptr)
    copy3(pos, data->anim_xformed_pos);
  return true;
}

bool INFER_PT_is_exact_snap(const INFER_PT_data_s *data) { return data != nullptr && data->exact_snap; }

int INFER_PT_ask_snap_vseq(const INFER_PT_data_s *data) { return data != nullptr ? data->snap_vseq : 0; }

std::uint32_t INFER_PT_ask_snap_view(const INFER_PT_data_s *data) {
  // The view tag comes from the stored view sequence, not from the view field that set_vdc_pos
  // writes.
  return data != nullptr ? DISPLAY_ask_tag_of_vseq(data->snap_vseq) : 0;
}

void INFER_PT_set_cue(INFER_PT_data_s *data, char *text) {
  if (data == nullptr)
    return;
  // The record owns its cue: a new text frees the old one (giving the same
  // text again keeps it).
  if (data->cue != text)
    SM_free(data->cue);
  data->cue = text;
}

const char *INFER_PT_ask_cue(const INFER_PT_data_s *data) { return data != nullptr ? data->cue : nullptr; }

void INFER_PT_set_cursor_tip(INFER_PT_data_s *data, std::int32_t index) {
  if (data != nullptr)
    data->cursor_tip = index;
}
std::int32_t INFER_PT_ask_cursor_tip(const INFER_PT_data_s *data) {
  return data != nullptr ? data->cursor_tip : -1;
}

void INFER_PT_set_marker_data(INFER_PT_data_s *data, std::int32_t kind, const double pos[3]) {
  if (data == nullptr)
    return;
  data->marker_type = kind;
  // For a kind with no position, only the kind is stored and marker_pos keeps what it held;
  // ask_marker_data then leaves the caller's pos untouched too.
  if (kind != INFER_PT_MARKER_NO_POSITION && pos != nullptr)
    copy3(data->marker_pos, pos);
}

void INFER_PT_ask_marker_data(const INFER_PT_data_s *data, std::int32_t *kind, double pos[3]) {
  if (data == nullptr)
    return;
  if (kind != nullptr)
    *kind = data->marker_type;
  if (data->marker_type != INFER_PT_MARKER_NO_POSITION && pos != nullptr)
    copy3(pos, data->marker_pos);
}

const char *INFER_PT_ask_cue_for_type(int type) {
  // Types below snap_start, or at or above max_snap_type, get NO_CUE; within range, a null entry
  // such as index 9 also gets NO_CUE, and any other text is passed through nat110.
  if (type < INFER_PT_snap_start || type >= INFER_PT_max_snap_type)
    return NO_CUE;
  const char *cue = CUES[type];
  return cue != nullptr ? nat110(cue) : NO_CUE;
}
