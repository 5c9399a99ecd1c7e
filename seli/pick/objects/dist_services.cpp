// Measuring one candidate: the distance request, the seventeen services it
// carries, and the object dispatcher that chooses the measurement by the
// object's entity type.
#include <atomic>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/objects/dist_dispatch.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

// Notes of a checking run, each only for its first occurrences since load.
constexpr int NOTES_SHOWN = 10;
// The counter keeps rising past NOTES_SHOWN. fetch_add makes each increment atomic, so concurrent
// picks never print the same ordinal twice.
std::atomic<int> null_tag_notes{0};
std::atomic<int> garbage_flag_notes{0};

// The request wrappers pass the request's pick point and depth record to the plain distance
// functions, so a case only needs to supply the geometry and the request.
bool SEL__request_dist_sq_to_point(const double model[3], SEL_dist_request_s *r, double *d, double n[2]) {
  return SEL_dist_sq_to_point(model, r->pick_point, r->z_check, d, n);
}
bool SEL__request_dist_sq_to_line(const double a[3], const double b[3], SEL_dist_request_s *r, double *d,
                                  double n[2]) {
  return SEL_dist_sq_to_line(a, b, r->pick_point, r->z_check, d, n);
}
bool SEL__request_dist_sq_to_3d_box(const double corners[4][3], SEL_dist_request_s *r, double *d,
                                    double n[2]) {
  return SEL_dist_sq_to_3d_box(corners, r->pick_point, r->z_check, d, n);
}
tag_t SEL__request_ask_view_sequence(SEL_dist_request_s *r) {
  // The request's view tag is passed as an int view number to find the tag of that view's active
  // view sequence.
  return DISPLAY_ask_tag_of_active_vseq(static_cast<int>(r->pick->view));
}
tag_t SEL__request_ask_view(SEL_dist_request_s *r) { return r->pick->view; }

void SEL__request_ask_pick_ray(SEL_dist_request_s *r, double point[3], double direction[3]) {
  const tag_t v = SEL__request_ask_view_sequence(r);
  // The ray starts on the front clip plane when front clipping is on (status 1), and otherwise at
  // depth 1e10.
  const double z = DSS_VIEW_ask_front_clip_stat(v) == 1 ? DSS_VIEW_ask_front_clip(v) : 1e10;
  // entsel.T is taken off each coordinate before the point is mapped from view to absolute space.
  point[0] = r->pick_point[0] - entsel.T[0];
  point[1] = r->pick_point[1] - entsel.T[1];
  point[2] = z - entsel.T[2];
  MAP_view_to_abs(v, point);
  double m[9];
  DSS_VIEW_ask_3x3(v, m);
  // The direction is the negation of elements 6 to 8 of the view's 3x3 matrix.
  for (int i = 0; i < 3; ++i)
    direction[i] = -m[6 + i];
}

// The request is unused here. Only the first two coordinates that b705 gives are kept as the
// pick-space position.
void SEL__request_map_to_pick_space(SEL_dist_request_s *, const double model[3], double out[2]) {
  double q[3];
  b705(model, q);
  out[0] = q[0];
  out[1] = q[1];
}

// The tolerance is taken in entsel.view, not in the request's own view.
double SEL__request_ask_pick_tolerance() { return DSS_ask_length_in_view(entsel.view, SEL_POINT_TOLERANCE); }

KVUI_selection_s *context_of(SEL_dist_request_s *r) {
  // A null request or a null pick both give a null context, and each context service below then
  // answers false, 0 or a pass-through.
  return r != nullptr && r->pick != nullptr ? r->pick->context : nullptr;
}

void SEL__request_set_candidate_data(SEL_dist_request_s *r, void *value) {
  if (KVUI_selection_s *c = context_of(r))
    c->candidate.appl_data = value;
}
bool SEL__request_test_type(SEL_dist_request_s *r, const int triple[3], const bool solid_tests[3]) {
  KVUI_selection_s *c = context_of(r);
  return c != nullptr && SEL_test_type(&c->filter, triple, solid_tests) != 0;
}
bool SEL__request_test_sub_object(SEL_dist_request_s *r, int flags, tag_t object, tag_t *out) {
  KVUI_selection_s *c = context_of(r);
  if (c == nullptr) {
    *out = object;
    return false;
  }
  return SEL__smdm_test_candidate(c, object, flags, r->object, r->sub_object_option != 0, out);
}
bool SEL__request_test_nonrm_type(SEL_dist_request_s *r, int type) {
  KVUI_selection_s *c = context_of(r);
  return c != nullptr && SEL_test_nonrm_type(&c->filter, type);
}
std::uint32_t SEL__request_ask_user_bits(SEL_dist_request_s *r, unsigned first, unsigned count) {
  KVUI_selection_s *c = context_of(r);
  // Without a context no user bits are set, so 0 is returned whatever first and count ask for.
  return c != nullptr ? SEL_ask_user_bit_value(c, first, count) : 0;
}

// This single table is handed to every request built in SEL__compute_candidate_distance, and cases
// reach the distance functions through it. C++ requires designated initializers to follow the
// struct's declaration order.
const SEL_dist_services_s services{
    .dist_sq_to_object = SEL__dist_sq_to_object,
    .dist_sq_to_point = SEL_dist_sq_to_point,
    .dist_sq_to_line = SEL_dist_sq_to_line,
    .request_dist_sq_to_point = SEL__request_dist_sq_to_point,
    .request_dist_sq_to_line = SEL__request_dist_sq_to_line,
    .request_dist_sq_to_3d_box = SEL__request_dist_sq_to_3d_box,
    .initialize_selected_object = SEL_initialize_selected_object,
    .ask_view_sequence = SEL__request_ask_view_sequence,
    .ask_view = SEL__request_ask_view,
    .ask_pick_ray = SEL__request_ask_pick_ray,
    .map_to_pick_space = SEL__request_map_to_pick_space,
    .ask_pick_tolerance = SEL__request_ask_pick_tolerance,
    .set_candidate_data = SEL__request_set_candidate_data,
    .test_type = SEL__request_test_type,
    .test_sub_object = SEL__request_test_sub_object,
    .test_nonrm_type = SEL__request_test_nonrm_type,
    .ask_user_bits = SEL__request_ask_user_bits,
};

void note_first(std::atomic<int> &counter, const char *format, int value) {
  // fetch_add returns the count before this call, so the note is written on calls 1 to 10 and is
  // silent from the eleventh on.
  if (counter.fetch_add(1) < NOTES_SHOWN)
    kvui::note_checking(format, value);
}

// The pick-distance method of the displayable-entity class: it measures
// with the services it is handed.
bool displayable_entity_distance(tag_t, SEL_dist_request_s *request) {
  // The measurement goes through the request's services table, so it uses whatever
  // dist_sq_to_object the table holds.
  return request->services->dist_sq_to_object(request);
}

} // namespace

// All callers share the address of the one static table.
const SEL_dist_services_s *SEL_ask_dist_services() { return &services; }

bool SEL__dist_sq_to_bounds_center(SEL__pick_s *pick, double nearest[2], SEL_z_check_s *zc,
                                   double *distance) {
  // The nearest point is the midpoint of object_box (x from entries 0 and 2, y from 1 and 3),
  // shifted by entsel.T. For example, box (0,0,4,2) with zero shift and offset point (2,4) gives
  // nearest (2,1) and distance 0+9=9.
  nearest[0] = (pick->object_box[0] + pick->object_box[2]) / 2 + entsel.T[0];
  nearest[1] = (pick->object_box[1] + pick->object_box[3]) / 2 + entsel.T[1];
  const double dx = nearest[0] - pick->offset_point[0], dy = nearest[1] - pick->offset_point[1];
  *distance = dx * dx + dy * dy;
  const SEL_selected_object_s *c = pick->context != nullptr ? &pick->context->candidate : nullptr;
  // The distance is written even when the depth check fails. With no context the check runs on tag
  // 0.
  return SEL__check_obj_within_z(c != nullptr ? c->eid : 0, static_cast<int>(pick->view), zc);
}

bool SEL__dist_sq_to_object(SEL_dist_request_s *request) {
  if (request == nullptr || request->candidate == nullptr)
    return false;
  // The case is chosen by the candidate's entity type. A type with no case is measured at its
  // bounds centre.
  const SEL__dist_case_fn_t measure = SEL__ask_dist_case(request->candidate->type);
  if (measure != nullptr)
    return measure(request);
  return SEL__dist_sq_to_bounds_center(request->pick, request->nearest, request->z_check,
                                       &request->distance);
}

bool SEL__compute_candidate_distance(SEL__pick_s *pick, SEL_selected_object_s *candidate,
                                     double *distance, double nearest[2]) {
  // Nothing is written to distance or nearest when any argument is null.
  if (pick == nullptr || candidate == nullptr || distance == nullptr || nearest == nullptr)
    return false;
  if (candidate->eid == 0) {
    if (kvui::checking() && null_tag_notes.fetch_add(1) < NOTES_SHOWN)
      kvui::note_checking("candidate->eid is NULL_TAG\n");
    return false;
  }
  // An object that is no longer alive is rejected only in checking mode.
  if (kvui::checking() && !OM_is_object_alive(candidate->eid))
    return false;
  // The depth record names the candidate while it is measured, and no
  // longer once it has been.
  pick->z_check.candidate = candidate;
  // This guard clears the depth record's candidate on every return after this point, including the
  // rejection for bad flags just below.
  struct forget_candidate {
    SEL_z_check_s *zc;
    ~forget_candidate() { zc->candidate = nullptr; }
  } forget{&pick->z_check};
  // Any int_flag bit outside SEL__MEASURABLE_INT_FLAGS rejects the candidate before it is
  // measured.
  if ((candidate->int_flag & ~SEL__MEASURABLE_INT_FLAGS) != 0) {
    if (kvui::checking())
      note_first(garbage_flag_notes, "Garbage int_flag value %d\n", candidate->int_flag);
    return false;
  }
  SEL_dist_request_s request{};
  request.object = candidate->eid;
  request.pick = pick;
  // With a context, cases see the context's candidate rather than the one passed in, while the
  // object measured is still the passed candidate's eid.
  request.candidate = pick->context != nullptr ? &pick->context->candidate : candidate;
  request.pick_point[0] = pick->offset_point[0];
  request.pick_point[1] = pick->offset_point[1];
  request.z_check = &pick->z_check;
  request.sub_object_option = 0;
  request.services = &services;
  request.bounds_test = 1;
  // Every candidate is measured as one no selection container lists.
  request.container = 1;
  // The caller's distance is the starting value. Some cases, such as a solid handled elsewhere,
  // leave it unchanged.
  request.distance = *distance;
  if (!displayable_entity_distance(candidate->eid, &request))
    return false;
  *distance = request.distance;
  nearest[0] = request.nearest[0];
  nearest[1] = request.nearest[1];
  // A case may clear bounds_test to skip the extra test. Without a bounds callback the hit stands,
  // and nearest is returned with entsel.T still included.
  if (request.bounds_test == 0 || pick->bounds_test == nullptr)
    return true;
  nearest[0] -= entsel.T[0];
  nearest[1] -= entsel.T[1];
  // nearest is both input and output of the bounds test, with entsel.T removed before the test.
  return pick->bounds_test(pick, nearest, nearest, pick->bounds_data) != 0;
}
