// Model points from a snap: an associative point of the work part made
// where the user snapped, on the prototype's geometry, so that it follows
// the geometry when that changes.
#include <cmath>

#include "basesvc/errors/error.h"
#include "kvui/graphics/snap/infer_pt_kinds.h"
#include "modeldoc/model/model.h"
#include "modeldoc/geometry/occurrence_placement.h"
#include "modeldoc/model/point_collection.h"
#include <kvui/infer_pt.h>

namespace {

// Turns a stored snap into an associative point in the work part, built on prototype geometry and
// scalar objects. INFER_PT_modl_create_point picks the builder from the snap type. Each builder
// first runs begin(), then asserts the snap type it expects and that the object's prototype lies
// in object_in_part's part. The snapped position is taken into the prototype's space and turned
// into a curve fraction, surface parameters or an extract or centre reference. Every entry point
// returns 0. Success shows only as *point being non-null.
constexpr int DIMENSIONLESS = 0;
constexpr int UPDATE_OPTION = 1;
constexpr int EXTRACT_OPTION = 0;
constexpr int INTERSECTION_OPTION = 0;
constexpr double START = 0, MIDDLE = 0.5;

struct snap_s {
  INFER_PT_snap_type_t type;
  SEL_selected_object_s first, second;
};

snap_s read_snap(const INFER_PT_data_s *snap) {
  // The two selected objects start empty and are filled from the snap.
  snap_s s{INFER_PT_ask_snap_type(snap), {}, {}};
  INFER_PT_ask_snap_objects(snap, &s.first, &s.second);
  return s;
}

// Every object given lies in the part of `object_in_part`.
bool from_same_part(tag_t object_in_part, tag_t first, tag_t second) {
  // A NULL_TAG for either object passes the check, so single-object snaps check only the first.
  const MODEL_tag_t part = PART_ask_part_of_object(object_in_part);
  return (first == NULL_TAG || PART_ask_part_of_object(first) == part) &&
         (second == NULL_TAG || PART_ask_part_of_object(second) == part);
}

// The prototype of an occurrence and the point taken into its space;
// anything else as it stands.
void INFER_PT__ask_proto_and_point(tag_t object, const double point[3], tag_t *proto, double proto_point[3]) {
  *proto = object;
  // With no point given, proto_point becomes all zeros.
  for (int i = 0; i < 3; ++i)
    proto_point[i] = point != nullptr ? point[i] : 0;
  if (object == NULL_TAG || !OCC_is_occurrence(object))
    return;
  *proto = OCC_ask_prototype(object);
  if (point != nullptr)
    OCC_untransform_point(object, point, proto_point);
}

tag_t proto_of(tag_t object) {
  tag_t proto = NULL_TAG;
  double unused[3];
  INFER_PT__ask_proto_and_point(object, nullptr, &proto, unused);
  return proto;
}

tag_t work_part() { return PART_ask_work_part(); }

tag_t make_scalar(double value) {
  MODEL_tag_t scalar = 0;
  JA_SCALAR_COLLECTION_create_scalar(work_part(), value, DIMENSIONLESS, UPDATE_OPTION, &scalar);
  return scalar;
}

// The normalised parameter of the curve's point nearest `point`; false
// (no point made) for no curve or limits that give no fraction: equal or
// not finite.
bool normalised_parameter(tag_t curve, const double point[3], double *fraction) {
  double t = 0, t0 = 0, t1 = 0;
  if (!infer_pt::ask_closest_parameter(curve, point, &t, &t0, &t1))
    return false;
  // Equal limits would divide by zero. For example, t0 = t1 = 5 gives no fraction, so it is noted
  // and no point is made.
  if (!std::isfinite(t) || !std::isfinite(t0) || !std::isfinite(t1) || t1 == t0) {
    ERROR_note("INFER_PT_modl: curve %u has no parameter range (%g to %g): no point made", curve, t0, t1);
    return false;
  }
  *fraction = (t - t0) / (t1 - t0);
  return std::isfinite(*fraction);
}

void point_on_curve_at(tag_t curve, double fraction, tag_t *point) {
  const tag_t scalar = make_scalar(fraction);
  // When the scalar cannot be made, *point keeps whatever it held, which begin() set to NULL_TAG.
  if (scalar != NULL_TAG)
    JA_POINT_COLLECTION_create_point_on_curve(work_part(), curve, scalar, UPDATE_OPTION, point);
}

// The snapped model point in the prototype's space, and the prototype.
bool snapped_on_proto(const INFER_PT_data_s *snap, tag_t object, tag_t *proto, double proto_point[3]) {
  double point[3];
  // Fails when the snap has no rectified position; proto and proto_point are then left unset.
  if (!INFER_PT_ask_rectified_pos(snap, nullptr, point))
    return false;
  INFER_PT__ask_proto_and_point(object, point, proto, proto_point);
  return true;
}

bool begin(const INFER_PT_data_s *snap, tag_t *point) {
  // A null output pointer is never written. A null snap still clears *point before returning
  // false.
  if (point == nullptr)
    return false;
  *point = NULL_TAG;
  // Because the dispatcher and the builders both call begin(), *point is cleared again on each
  // call.
  return snap != nullptr;
}

void check_object(const snap_s &s, tag_t object_in_part) {
  // The first object must exist, and its prototype must lie in object_in_part's part.
  ERROR_check(s.first.eid != NULL_TAG, "snap_object1.eid != NULL_TAG");
  ERROR_check(from_same_part(object_in_part, proto_of(s.first.eid), NULL_TAG),
              "from_same_part ( object_in_part, snap_proto_eid, NULL_TAG )");
}

} // namespace

int INFER_PT_modl_extremity_point(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point) {
  if (!begin(snap, point))
    return 0;
  const snap_s s = read_snap(snap);
  ERROR_check(s.type == INFER_PT_snap_start || s.type == INFER_PT_snap_end,
              "snap_type == INFER_PT_snap_start || snap_type == INFER_PT_snap_end");
  check_object(s, object_in_part);
  tag_t curve = NULL_TAG;
  double at[3], t = 0;
  if (!snapped_on_proto(snap, s.first.eid, &curve, at) || !normalised_parameter(curve, at, &t))
    return 0;
  // The nearer end; halfway is the start.
  point_on_curve_at(curve, std::fabs(1 - t) < std::fabs(t) ? 1 : START, point);
  return 0;
}

int INFER_PT_modl_mid_point(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point) {
  if (!begin(snap, point))
    return 0;
  const snap_s s = read_snap(snap);
  ERROR_check(s.type == INFER_PT_snap_mid, "snap_type == INFER_PT_snap_mid");
  check_object(s, object_in_part);
  // No position is read: the point is always made at parameter 0.5 of the first object's
  // prototype.
  point_on_curve_at(proto_of(s.first.eid), MIDDLE, point);
  return 0;
}

int INFER_PT_modl_extract_point(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point) {
  if (!begin(snap, point))
    return 0;
  const snap_s s = read_snap(snap);
  ERROR_check(s.type == INFER_PT_snap_exist, "snap_type == INFER_PT_snap_exist");
  check_object(s, object_in_part);
  // The extract point refers to the prototype object itself, so it moves with that object.
  JA_POINT_COLLECTION_create_point_extract(work_part(), proto_of(s.first.eid), EXTRACT_OPTION, UPDATE_OPTION, point);
  return 0;
}

int INFER_PT_modl_center_point(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point) {
  if (!begin(snap, point))
    return 0;
  const snap_s s = read_snap(snap);
  ERROR_check(s.type == INFER_PT_snap_center, "snap_type == INFER_PT_snap_center");
  check_object(s, object_in_part);
  JA_POINT_COLLECTION_create_point_edge_center(work_part(), proto_of(s.first.eid), UPDATE_OPTION, point);
  return 0;
}

int INFER_PT_modl_point_on_curve(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point) {
  if (!begin(snap, point))
    return 0;
  const snap_s s = read_snap(snap);
  // Quadrant snaps are rebuilt as plain on-curve points at the parameter nearest the snapped
  // position.
  ERROR_check(s.type == INFER_PT_snap_curve || s.type == INFER_PT_snap_quadrant,
              "snap_type == INFER_PT_snap_curve || snap_type == INFER_PT_snap_quadrant");
  check_object(s, object_in_part);
  tag_t curve = NULL_TAG;
  double at[3], t = 0;
  if (snapped_on_proto(snap, s.first.eid, &curve, at) && normalised_parameter(curve, at, &t))
    point_on_curve_at(curve, t, point);
  return 0;
}

int INFER_PT_modl_intersection_point(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point) {
  if (!begin(snap, point))
    return 0;
  const snap_s s = read_snap(snap);
  ERROR_check(s.type == INFER_PT_snap_intersection || s.type == INFER_PT_snap_intersection_cand,
              "snap_type == INFER_PT_snap_intersection || snap_type == INFER_PT_snap_intersection_cand");
  ERROR_check(s.first.eid != NULL_TAG && s.second.eid != NULL_TAG,
              "snap_object1.eid != NULL_TAG && snap_object2.eid != NULL_TAG");
  tag_t first = NULL_TAG;
  double at[3], t = 0;
  // The snapped position is taken into the first object's prototype space, and that prototype is
  // the first curve.
  if (!snapped_on_proto(snap, s.first.eid, &first, at))
    return 0;
  const tag_t second = proto_of(s.second.eid);
  ERROR_check(from_same_part(object_in_part, first, second),
              "from_same_part ( object_in_part, snap_proto_eid1, snap_proto_eid2 )");
  // A second object with no prototype, or a first curve with no fraction, makes no point.
  if (second == NULL_TAG || !normalised_parameter(first, at, &t))
    return 0;
  // The help point: the first curve's point at the snapped parameter.
  tag_t help = NULL_TAG;
  // The help point is created in the work part as well. It lies on the first curve at the snapped
  // fraction and is handed to the intersection below.
  point_on_curve_at(first, t, &help);
  double help_point[3];
  // The help point's coordinates are needed, so a failure to make it or read it stops here.
  if (help == NULL_TAG || !JA_POINT_ask_coordinates(help, help_point))
    return 0;
  JA_POINT_COLLECTION_create_point_intersect_curve_curve(work_part(), first, second, INTERSECTION_OPTION, help_point,
                                                         UPDATE_OPTION, point);
  return 0;
}

int INFER_PT_modl_point_on_surface(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point) {
  if (!begin(snap, point))
    return 0;
  const snap_s s = read_snap(snap);
  ERROR_check(s.type == INFER_PT_snap_surf, "snap_type == INFER_PT_snap_surf");
  check_object(s, object_in_part);
  std::int32_t unused = 0;
  double uv[2] = {0, 0};
  // The snap data holds the face's normalised u and v, as stored by the solid-face snap test.
  if (!INFER_PT_ask_snap_data(snap, &unused, uv))
    return 0;
  const tag_t u = make_scalar(uv[0]), v = make_scalar(uv[1]);
  // Both scalars must exist; if either fails, no point is made.
  if (u != NULL_TAG && v != NULL_TAG)
    JA_POINT_COLLECTION_create_point_on_surface(work_part(), proto_of(s.first.eid), u, v, UPDATE_OPTION, point);
  return 0;
}

int INFER_PT_modl_origin_point(const INFER_PT_data_s *snap, tag_t, tag_t *point) {
  if (!begin(snap, point))
    return 0;
  ERROR_check(INFER_PT_ask_snap_type(snap) == INFER_PT_snap_origin, "snap_type == INFER_PT_snap_origin");
  // One zero scalar serves as all three coordinates, so the point sits at the work part's origin.
  // object_in_part is not used.
  const tag_t zero = make_scalar(0);
  if (zero != NULL_TAG)
    JA_POINT_COLLECTION_create_point_three_scalars(work_part(), zero, zero, zero, UPDATE_OPTION, point);
  return 0;
}

int INFER_PT_modl_create_point(const INFER_PT_data_s *snap, tag_t object_in_part, tag_t *point) {
  if (!begin(snap, point))
    return 0;
  switch (INFER_PT_ask_snap_type(snap)) {
  case INFER_PT_snap_start:
  case INFER_PT_snap_end: return INFER_PT_modl_extremity_point(snap, object_in_part, point);
  case INFER_PT_snap_mid: return INFER_PT_modl_mid_point(snap, object_in_part, point);
  case INFER_PT_snap_exist: return INFER_PT_modl_extract_point(snap, object_in_part, point);
  case INFER_PT_snap_center: return INFER_PT_modl_center_point(snap, object_in_part, point);
  case INFER_PT_snap_quadrant:
  case INFER_PT_snap_curve: return INFER_PT_modl_point_on_curve(snap, object_in_part, point);
  case INFER_PT_snap_intersection:
  case INFER_PT_snap_intersection_cand: return INFER_PT_modl_intersection_point(snap, object_in_part, point);
  case INFER_PT_snap_surf: return INFER_PT_modl_point_on_surface(snap, object_in_part, point);
  case INFER_PT_snap_origin: return INFER_PT_modl_origin_point(snap, object_in_part, point);
  // Snap types with no builder return 0 with *point left NULL_TAG.
  default: return 0;
  }
}
