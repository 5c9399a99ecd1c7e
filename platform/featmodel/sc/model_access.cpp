// The model's topology, geometry and features as the rules see them, in
// model tags: the kernel answers adjacency from its indices (a vertex's
// edges, an edge's faces), so that no step passes over a whole body.
#include "sc_internal.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "modeldoc/geometry/curves.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/geometry/solid_bodies.h"
#include "modeldoc/model/model.h"
#include "mxkernel/kernel.h"
#include "mxkernel/topology.h"
#include "sampler/curves.h"

namespace scm {
namespace {

constexpr int LINE_TYPE = 3, ARC_TYPE = 5, CONIC_TYPE = 6, SPLINE_TYPE = 9;
constexpr int CURVE_SAMPLES = 16; // pieces of a curve that is not a straight line
constexpr double RADIANS_TO_DEGREES = 57.29577951308232;

int type_of(SC_tag_t tag, int *subtype) {
  int type = 0;
  RM_ask_entity_type_and_subtype(tag, &type, subtype);
  return type;
}

// A zero tag never matches, and the entity type must be a solid with the wanted subtype.
bool solid_of_subtype(SC_tag_t tag, int want) {
  int subtype = 0;
  return tag != 0 && type_of(tag, &subtype) == RM_SOLID_TYPE && subtype == want;
}

// A tag with no prototype stands for itself.
SC_tag_t prototype(SC_tag_t tag) {
  const SC_tag_t proto = OCC_ask_prototype(tag);
  return proto != 0 ? proto : tag;
}

// Kernel entities that have no model object are dropped, so the result can be shorter than the
// input.
std::vector<SC_tag_t> objects_of(const std::vector<MK_tag_t> &entities) {
  std::vector<SC_tag_t> out;
  out.reserve(entities.size());
  for (MK_tag_t e : entities)
    if (const SC_tag_t object = pxlook(e); object != 0)
      out.push_back(object);
  return out;
}

// The factor that turns kernel coordinates into model units. The other factor is discarded.
double kernel_to_model() {
  double to_model = 1, to_kernel = 1;
  MK_ask_scale_factors(&to_model, &to_kernel);
  return to_model;
}

// The model file's feature lists turned round: a feature's faces and a
// curve's feature, rebuilt when the model changes.
struct feature_index_s {
  bool built = false;
  // The model change count when the index was built. A different count makes features() build it
  // again.
  unsigned change = 0;
  std::unordered_map<SC_tag_t, std::vector<SC_tag_t>> faces_of_feature;
  std::unordered_map<SC_tag_t, SC_tag_t> feature_of_curve;
};
// One index shared by every caller in this file.
feature_index_s g_features;

const feature_index_s &features() {
  const unsigned now = MODEL_ask_change_count();
  if (g_features.built && g_features.change == now)
    return g_features;
  // A rebuild replaces the whole index. References taken earlier then see the new contents, which
  // is why the look-ups below return copies or single tags.
  g_features = feature_index_s{};
  const solids::store_s &store = MODEL_ask_solid_bodies();
  for (const auto &[face, frecs] : store.face_frecs.lists)
    for (SC_tag_t f : frecs)
      g_features.faces_of_feature[f].push_back(face);
  for (const auto &[feature, curves] : store.feature_curves.lists)
    for (SC_tag_t c : curves)
      g_features.feature_of_curve.try_emplace(c, feature);
  g_features.built = true;
  g_features.change = now;
  return g_features;
}

} // namespace

// Faces and edges also need a kernel entity, and bodies need an occurrence, so objects without
// kernel data fail these tests.
bool is_face(SC_tag_t tag) { return solid_of_subtype(tag, FACE_SUBTYPE) && pxtag(tag) != 0; }
bool is_edge(SC_tag_t tag) { return solid_of_subtype(tag, EDGE_SUBTYPE) && pxtag(tag) != 0; }
bool is_body(SC_tag_t tag) { return solid_of_subtype(tag, BODY_SUBTYPE) && es7010_occ(tag) != 0; }

bool is_curve(SC_tag_t tag) {
  int subtype = 0;
  // Zero or dead tags get type 0, which is not a curve type.
  const int type = tag != 0 && OM_is_object_alive(tag) ? type_of(tag, &subtype) : 0;
  return type == LINE_TYPE || type == ARC_TYPE || type == CONIC_TYPE || type == SPLINE_TYPE;
}

bool is_point(SC_tag_t tag) {
  int subtype = 0;
  return tag != 0 && OM_is_object_alive(tag) && type_of(tag, &subtype) == POINT_TYPE;
}

std::vector<SC_tag_t> faces_of_edge(SC_tag_t edge) {
  std::vector<MK_tag_t> faces;
  MK_EDGE_ask_faces(pxtag(edge), &faces);
  return objects_of(faces);
}

std::vector<SC_tag_t> edges_of_face(SC_tag_t face) {
  std::vector<SC_tag_t> edges = objects_of(KI_idcoen(pxtag(face), KI_ADJ_EDGES));
  // An edge met twice in a face (a seam) counts once.
  std::vector<SC_tag_t> once;
  std::unordered_set<SC_tag_t> seen;
  for (SC_tag_t e : edges)
    if (seen.insert(e).second)
      once.push_back(e);
  return once;
}

std::vector<SC_tag_t> faces_of_body(SC_tag_t body) { return objects_of(KI_idcoen(es7010_occ(body), KI_ADJ_FACES)); }
std::vector<SC_tag_t> edges_of_body(SC_tag_t body) { return objects_of(KI_idcoen(es7010_occ(body), KI_ADJ_EDGES)); }

SC_tag_t body_of(SC_tag_t face_or_edge) {
  const MK_tag_t entity = pxtag(face_or_edge);
  // The query is chosen by kernel class. Anything that is not a face is asked as an edge.
  const MK_tag_t body = KI_enbyty(entity) == KI_CLASS_FACE ? MK_FACE_ask_body(entity) : MK_EDGE_ask_body(entity);
  return pxlook(body);
}

bool is_laminar(SC_tag_t edge) {
  int type = 0;
  return MK_EDGE_ask_type(pxtag(edge), &type) == KI_OK && type == MK_EDGE_TYPE_LAMINAR;
}

std::vector<SC_tag_t> edges_at_end(SC_tag_t edge, int end) {
  MK_tag_t vertices[2] = {0, 0};
  if (!PX_edge_ask_vertices(pxtag(edge), vertices))
    return {};
  // Any nonzero end selects the second vertex. If the vertices cannot be read, the result is
  // empty.
  return objects_of(MK_VERTEX_ask_edges(vertices[end != 0 ? 1 : 0]));
}

bool shared_vertex(SC_tag_t a, SC_tag_t b, int *end_of_a, int *end_of_b) {
  MK_tag_t va[2] = {0, 0}, vb[2] = {0, 0};
  if (!PX_edge_ask_vertices(pxtag(a), va) || !PX_edge_ask_vertices(pxtag(b), vb))
    return false;
  // Pairs are tried start-start, start-end, end-start, end-end, and the first match wins. When
  // false is returned, the outputs are left untouched.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      if (va[i] == vb[j]) {
        *end_of_a = i;
        *end_of_b = j;
        return true;
      }
  return false;
}

bool face_normal_at(SC_tag_t face, const double point[3], double normal[3]) {
  // Model coordinates are divided by the kernel-to-model factor. For example, with a factor of
  // 1000 a model point at 2000 becomes 2 in kernel units.
  const double scale = 1 / kernel_to_model();
  const double p[3] = {point[0] * scale, point[1] * scale, point[2] * scale};
  return MK_FACE_ask_normal_at(pxtag(face), p, normal);
}

std::vector<std::array<double, 3>> polyline(SC_tag_t curve) {
  std::vector<std::array<double, 3>> points;
  const SC_tag_t proto = prototype(curve);
  if (is_point(proto)) {
    std::array<double, 3> p{};
    // A point gives two copies of its position, so callers always find a first and last point.
    if (ES_ask_coordinates_of_point(proto, p.data()))
      points.assign(2, p);
    return points;
  }
  if (is_edge(proto)) {
    const MK_tag_t edge = pxtag(proto);
    MK_tag_t v[2] = {0, 0};
    PX_edge_ask_vertices(edge, v);
    std::array<double, 3> a{}, b{};
    KI_idpofv(v[0], a.data());
    KI_idpofv(v[1], b.data());
    const double to_model = kernel_to_model();
    for (int i = 0; i < 3; ++i)
      a[i] *= to_model, b[i] *= to_model;
    // A straight edge returns just its two vertices, in model units. Other edges fall through to
    // sampling.
    if (PX_curve_ask_type(edge) == PX_CURVE_LINE)
      return {a, b};
  }
  EVC_evaluator_s *evaluator = EVC_initialize(proto);
  if (evaluator == nullptr)
    return points;
  double t0 = 0, t1 = 0;
  EVC_ask_curve_limits(evaluator, &t0, &t1);
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(proto, &type, &subtype);
  // Samples are evenly spaced in parameter: 2 points for a line and 17 for anything else. For
  // example, with t0 = 0 and t1 = 1, the fifth sample (i = 4) is at 0.25 when there are 16 pieces.
  const int pieces = type == LINE_TYPE ? 1 : CURVE_SAMPLES;
  for (int i = 0; i <= pieces; ++i) {
    std::array<double, 3> p{};
    EVC_evaluate(evaluator, t0 + (t1 - t0) * i / pieces, p.data());
    points.push_back(p);
  }
  EVC_free(evaluator);
  return points;
}

// Writes into start and end what the evaluator returns beside the point at t0 and at t1. It
// returns false only when no evaluator can be made.
bool end_derivatives(SC_tag_t curve, double start[3], double end[3]) {
  EVC_evaluator_s *evaluator = EVC_initialize(prototype(curve));
  if (evaluator == nullptr)
    return false;
  double t0 = 0, t1 = 0, point[3];
  EVC_ask_curve_limits(evaluator, &t0, &t1);
  EVC_evaluate(evaluator, t0, point, start);
  EVC_evaluate(evaluator, t1, point, end);
  EVC_free(evaluator);
  return true;
}

double distance(const double a[3], const double b[3]) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

bool travel_direction(SC_tag_t curve, int end, bool leaving, double out[3]) {
  SC_sort_curve_properties_s p{};
  if (!SC_sort_ask_curve_properties(curve, &p))
    return false;
  const double *t = end == 0 ? p.start_tangent : p.end_tangent;
  // Stored tangents run with the parameter. Arriving at end 1 or leaving from end 0 keeps the
  // sign, and the other two cases flip it. For example, leaving from end 1 points backwards along
  // the curve.
  const double sign = (end == 1) != leaving ? 1.0 : -1.0;
  for (int i = 0; i < 3; ++i)
    out[i] = sign * t[i];
  return true;
}

double angle_between(const double a[3], const double b[3]) {
  const double na = std::hypot(a[0], a[1], a[2]), nb = std::hypot(b[0], b[1], b[2]);
  // A zero-length or NaN vector gives 180, which fails any angle tolerance below 180.
  if (!(na > 0) || !(nb > 0))
    return 180;
  // The clamp stops rounding just past ±1 from making acos return NaN.
  const double c = std::clamp((a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (na * nb), -1.0, 1.0);
  return std::acos(c) * RADIANS_TO_DEGREES;
}

std::vector<SC_tag_t> faces_of_feature(SC_tag_t feature) {
  const auto &index = features().faces_of_feature;
  const auto at = index.find(feature);
  return at != index.end() ? at->second : std::vector<SC_tag_t>{};
}

SC_tag_t feature_of_curve(SC_tag_t curve) {
  const auto &index = features().feature_of_curve;
  // A curve is looked up by its prototype, so instances find their prototype's feature.
  const auto at = index.find(prototype(curve));
  return at != index.end() ? at->second : 0;
}

// Grows a set breadth first from the seed. Members are kept in discovery order with the seed
// first. Tags that next returns more than once, or that were already seen, are skipped. It stops
// once no member adds anything new.
std::vector<SC_tag_t> grow(SC_tag_t seed, const std::function<void(SC_tag_t, std::vector<SC_tag_t> *)> &next) {
  std::vector<SC_tag_t> members{seed};
  std::unordered_set<SC_tag_t> seen{seed};
  std::vector<SC_tag_t> around;
  // The size is read again on each pass because members grows while it is walked.
  for (std::size_t i = 0; i < members.size(); ++i) {
    around.clear();
    next(members[i], &around);
    for (SC_tag_t t : around)
      if (seen.insert(t).second)
        members.push_back(t);
  }
  return members;
}

} // namespace scm
