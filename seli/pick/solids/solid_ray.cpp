// The pick ray of a view, the kernel's ray fire and entity pick with the
// view's bounds, sections and clipping, and the cache of the last edge pick.
#include "seli/pick/sel_pick_internal.h"
#include "seli/pick/solids/solids_internal.h"

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/pick_records.h"
#include "modeldoc/geometry/solid_bodies.h"
#include "modeldoc/display/view_placement.h"
#include "mxkernel/kernel.h"
#include "numerics/mtx.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double LENGTH_TOLERANCE = 1e-10;
constexpr double CACHE_TOLERANCE = 1e-10;
constexpr double EQUAL_DISTANCE = 1e-8;     // edges this close in distance from the ray tie
constexpr double RADIUS_MARGIN = 1e-8;
constexpr double LEAST_RADIUS = 1.0001e-8;
constexpr double DEFAULT_DEPTH = 1e5; // half the view depth where clipping does not bound it

// The last edge pick: what it was asked and what it found.
struct picken_cache_s {
  bool held = false;
  double origin[3];
  double ray[3];
  double radius;
  bool sort;
  // Only the number of targets is compared, not their tags.
  std::size_t targets;
  // The stored MODEL_ask_change_count value ties the hits to a model state, so any model change
  // makes the cache miss.
  unsigned model_change;
  std::vector<SEL__edge_hit_s> hits;
};
// One cache is shared by every caller in the process. SEL__clear_picken_cache empties it.
picken_cache_s g_cache;

// Each coordinate is compared separately within CACHE_TOLERANCE; this is not a Euclidean distance.
bool near(const double a[3], const double b[3]) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(a[i] - b[i]) > CACHE_TOLERANCE)
      return false;
  return true;
}

double distance(const double a[3], const double b[3]) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

} // namespace

namespace solid_pick {

void section_state(SEL__data_t *data, const std::vector<tag_t> &bodies) {
  const std::uint32_t view = static_cast<std::uint32_t>(data->view);
  data->flags = 0;
  const int planes = VIEW_ask_SectionViewActiveBounds(view, data->section);
  // Each active plane sets one section bit, up to three. More active planes still set only three
  // bits.
  for (int i = 0; i < std::min(planes, 3); ++i)
    data->flags |= SEL_SOLID_SECTION_1 << i;
  // SEL_SOLID_TRANSIENT records that some body is exempt from sectioning, so the bounds test asks
  // about each body only then.
  if (data->flags & SEL_SOLID_SECTIONS) {
    for (tag_t body : bodies)
      if (DSS_ATTR_ask_exempt_from_sectioning(body))
        data->flags |= SEL_SOLID_TRANSIENT;
  } else if (DSS_VIEW_ask_front_clip_stat(view) == 1 || DSS_VIEW_ask_back_clip_stat(view) == 1) {
    data->flags |= SEL_SOLID_CLIPPED;
  }
  double box[4] = {0, 0, 0, 0};
  dsp41a(data->view, box);
  // lower and upper hold the view box in x and y and the clip depths in z.
  solid_pick::view_depths(data->view, &data->lower[2], &data->upper[2]);
  data->lower[0] = box[0];
  data->lower[1] = box[1];
  data->upper[0] = box[2];
  data->upper[1] = box[3];
}

void view_rows(int view, double rows[9]) { DSS_VIEW_ask_3x3(static_cast<std::uint32_t>(view), rows); }

void model_to_view(const double rows[9], const double model[3], double out[3]) {
  for (int i = 0; i < 3; ++i)
    out[i] = rows[3 * i] * model[0] + rows[3 * i + 1] * model[1] + rows[3 * i + 2] * model[2];
}

void view_depths(int view, double *lower, double *upper) {
  const std::uint32_t v = static_cast<std::uint32_t>(view);
  *lower = -DEFAULT_DEPTH;
  *upper = DEFAULT_DEPTH;
  // A front clip bounds upper and a back clip bounds lower. Without clipping, each stays at
  // ±DEFAULT_DEPTH.
  if (DSS_VIEW_ask_front_clip_stat(v) == 1)
    *upper = DSS_VIEW_ask_front_clip(v);
  if (DSS_VIEW_ask_back_clip_stat(v) == 1)
    *lower = DSS_VIEW_ask_back_clip(v);
  // This keeps the range non-empty. For example, a front clip at 5 and a back clip at 7 give lower
  // 7 and upper 8.
  if (*upper <= *lower)
    *upper = *lower + 1;
}

double model_radius(const SEL__solid_candidate_s &candidate) { return candidate.radius; }

} // namespace solid_pick

void SEL__setup_selection_ray(int view, const double point[3], double ray[3], double origin[3]) {
  double kernel_to_model = 1, model_to_kernel = 1;
  MK_ask_scale_factors(&kernel_to_model, &model_to_kernel);
  double lower = 0, upper = 0;
  solid_pick::view_depths(view, &lower, &upper);
  // The ray starts in front of the front depth by SEL_RAY_START_DEPTHS view depths. For example,
  // with depths -1e5..1e5, a factor of 1 would give 3e5.
  const double start = upper + (upper - lower) * SEL_RAY_START_DEPTHS;
  double rows[9];
  solid_pick::view_rows(view, rows);
  // A view point at a depth, in model space; under perspective the point
  // is drawn back from the look-to point as the depth's weight says.
  auto to_model = [&](double z, double out[3]) {
    double v[3] = {point[0], point[1], z};
    if (DSS_VIEW_load_entsel(view) && entsel.perspective == 1) {
      // The weight and the look-to point are of pick space: the view point
      // (translation removed) plus the view's translation.
      const double *translation = entsel.T;
      double look[3];
      DSS_VIEW_ask_perspective_look_to_pt(static_cast<std::uint32_t>(view), 0, look);
      // The weight scales x and y toward the look-to point. A deeper z in pick space gives a
      // different weight, so points along the pick converge on the eye.
      const double w = 1 - entsel.f * (z + translation[2]);
      for (int i = 0; i < 2; ++i) {
        const double pick = v[i] + translation[i];
        v[i] = look[i] + (pick - look[i]) * w - translation[i];
      }
    }
    MAP_view_to_abs(static_cast<std::uint32_t>(view), v);
    std::copy(v, v + 3, out);
  };
  // DSS_VIEW_load_entsel overwrites the shared entsel. Saving it here and restoring it below
  // leaves it as the caller had it.
  const entsel_s saved = entsel;
  double a[3];
  to_model(start, a);
  bool made = false;
  // Under perspective, the ray is the unit direction between two view points one unit apart in
  // depth. If that vector cannot be unitized, or there is no perspective, the negated third view
  // row is used.
  if (DSS_VIEW_load_entsel(view) && entsel.perspective == 1) {
    double b[3], d[3];
    to_model(start - 1, b);
    for (int i = 0; i < 3; ++i)
      d[i] = b[i] - a[i];
    made = VEC3_unitize(d, LENGTH_TOLERANCE, ray);
    if (!made && kvui::checking())
      kvui::report(std::source_location::current(), "Invalid selection vector found!");
  }
  entsel = saved;
  if (!made)
    for (int i = 0; i < 3; ++i)
      ray[i] = -rows[6 + i]; // away from the eye
  // Only the origin is scaled into kernel units; the ray is a unit direction.
  for (int i = 0; i < 3; ++i)
    origin[i] = a[i] * model_to_kernel;
}

int SEL__rayfir(const std::vector<std::uint32_t> &targets, const std::vector<std::uint32_t> &transforms,
                int intersections, const double origin[3], const double ray[3], KI_ray_hits_s *hits) {
  // A kernel failure on either firing gives 0 hits.
  if (KI_rayfir(targets, transforms, intersections, origin, ray, hits) != KI_OK)
    return 0;
  // If the forward ray hits nothing, the reverse ray is fired from the same origin, and its hits
  // are returned like forward ones.
  if (hits->count() == 0) {
    const double back[3] = {-ray[0], -ray[1], -ray[2]};
    if (KI_rayfir(targets, transforms, intersections, origin, back, hits) != KI_OK)
      return 0;
    if (kvui::checking())
      kvui::note_checking("%d objs found on reverse ray", hits->count());
  }
  return hits->count();
}

bool SEL__ask_obj_within_bounds(const SEL__data_t *data, tag_t body, const double point[3]) {
  // The kernel answers placed points; only the units change.
  double model[3];
  for (int i = 0; i < 3; ++i)
    model[i] = point[i] * data->kernel_to_model;
  // Points with infinite or NaN coordinates are out of bounds.
  if (!std::isfinite(model[0]) || !std::isfinite(model[1]) || !std::isfinite(model[2]))
    return false;
  double rows[9], v[3];
  solid_pick::view_rows(data->view, rows);
  solid_pick::model_to_view(rows, model, v);
  // With sections active, the result is decided here and the clip test is not made.
  if (data->flags & SEL_SOLID_SECTIONS) {
    // A body exempt from sectioning is in bounds wherever its point lies, but this is asked only
    // when the transient flag was set.
    const bool exempt = (data->flags & SEL_SOLID_TRANSIENT) && body != 0 &&
                        DSS_ATTR_ask_exempt_from_sectioning(body);
    if (exempt)
      return true;
    for (int i = 0; i < 3; ++i) {
      if (!(data->flags & (SEL_SOLID_SECTION_1 << i)))
        continue;
      int inside = 0;
      double value = 0;
      h318(model, data->section[i][0], data->section[i][1], &inside, &value);
      // The point must be reported inside for every active section; the first section reporting
      // outside rejects it.
      if (inside == 0)
        return false;
    }
    return true;
  }
  // Only depth is compared against the clip planes; x and y are not checked against the view box.
  if (data->flags & SEL_SOLID_CLIPPED) {
    const std::uint32_t view = static_cast<std::uint32_t>(data->view);
    if (DSS_VIEW_ask_front_clip_stat(view) == 1 && v[2] > data->upper[2])
      return false;
    if (DSS_VIEW_ask_back_clip_stat(view) == 1 && v[2] < data->lower[2])
      return false;
  }
  return true;
}

void SEL__clear_picken_cache() {
  g_cache.held = false;
  g_cache.hits.clear();
}

// Hits are stable-sorted by distance from the origin within each run whose neighbours' distances
// differ by at most EQUAL_DISTANCE. Runs chain: 0, 6e-9 and 1.2e-8 form one run although the ends
// differ by 1.2e-8.
void SEL__sort_edges_inz(std::vector<SEL__edge_hit_s> *hits) {
  auto run_start = hits->begin();
  while (run_start != hits->end()) {
    auto run_end = run_start + 1;
    while (run_end != hits->end() && std::fabs(run_end->distance - (run_end - 1)->distance) <= EQUAL_DISTANCE)
      ++run_end;
    std::stable_sort(run_start, run_end,
                     [](const SEL__edge_hit_s &a, const SEL__edge_hit_s &b) { return a.along < b.along; });
    run_start = run_end;
  }
}

bool SEL__kernel_entity_object(tag_t body, std::uint32_t entity, tag_t *object) {
  *object = NULL_TAG;
  try {
    // For an occurrence body, the occurrence of the entity is established before the lookup.
    if (OCC_is_part_occurrence(body) || OCC_is_occurrence(body))
      OCC_establish_occurrence(OCC_ask_part_occurrence(body), pxlook(entity));
    *object = OCC_solid_occ_of_mtag_no_checking(body, entity);
  } catch (const ERROR_exception_s &) {
    // Kernel errors are rethrown in checking runs; otherwise they give a null object and false.
    if (kvui::checking())
      throw;
    *object = NULL_TAG;
  }
  return *object != NULL_TAG;
}

int SEL__picken_in_bounds(const SEL__data_t *data, const double origin[3], const double ray[3],
                          double radius, bool sort, std::vector<SEL__edge_hit_s> *hits) {
  hits->clear();
  const unsigned change = MODEL_ask_change_count();
  // The cache answers only when every argument matches within tolerance and the model change count
  // is unchanged.
  if (g_cache.held && g_cache.model_change == change && near(g_cache.origin, origin) &&
      near(g_cache.ray, ray) && std::fabs(g_cache.radius - radius) <= CACHE_TOLERANCE &&
      g_cache.sort == sort && g_cache.targets == data->targets.size()) {
    *hits = g_cache.hits;
    return static_cast<int>(hits->size());
  }
  SEL__clear_picken_cache();
  // The radius is widened by RADIUS_MARGIN and never drops below LEAST_RADIUS, so a radius of 0
  // becomes 1.0001e-8.
  const double r = std::max(radius + RADIUS_MARGIN, LEAST_RADIUS);
  std::vector<KI_pick_hit_s> picked;
  // A failed kernel pick returns 0 with the cache already cleared, so the next call asks the
  // kernel again.
  if (KI_picken(data->targets, data->transforms, origin, ray, r, KI_PICK_EDGES_NEAR_RAY,
                KI_PICK_ALL_WITHIN, &picked) != KI_OK)
    return 0;
  for (const KI_pick_hit_s &p : picked) {
    const int target = p.index - 1;
    // The kernel index is one-based. Hits with no entity, or with a target outside bodies, are
    // skipped.
    if (p.entity == 0 || target < 0 || target >= static_cast<int>(data->bodies.size())) {
      if (kvui::checking())
        kvui::report(std::source_location::current(), "A kernel pick hit without an entity");
      continue;
    }
    const tag_t body = data->bodies[static_cast<std::size_t>(target)];
    tag_t edge = NULL_TAG;
    // If the lookup fails, the edge stays null but the hit is still kept; SEL__edge_selection ends
    // its loop at such a hit.
    SEL__kernel_entity_object(body, p.entity, &edge);
    KI_error_vset_hit_list(1014, 0);
    double nearest[3], gap = 0;
    // A hit whose closest-point query fails is dropped.
    if (KI_clpten(p.entity, data->transforms[static_cast<std::size_t>(target)], p.point, nearest, &gap) != KI_OK)
      continue;
    if (!SEL__ask_obj_within_bounds(data, body, p.point))
      continue;
    // distance is the kernel's distance from the ray and along is the straight distance from the
    // ray origin, both in kernel units. point is converted to model units.
    SEL__edge_hit_s hit{edge, {0, 0, 0}, p.distance, distance(origin, p.point), target};
    for (int i = 0; i < 3; ++i)
      hit.point[i] = p.point[i] * data->kernel_to_model;
    hits->push_back(hit);
  }
  if (hits->size() > 1 && sort)
    SEL__sort_edges_inz(hits);
  // Only a successful pick is stored, and it is stored already sorted when sort was asked.
  g_cache.held = true;
  std::copy(origin, origin + 3, g_cache.origin);
  std::copy(ray, ray + 3, g_cache.ray);
  g_cache.radius = radius;
  g_cache.sort = sort;
  g_cache.targets = data->targets.size();
  g_cache.model_change = change;
  g_cache.hits = *hits;
  return static_cast<int>(hits->size());
}

std::vector<tag_t> SEL__edge_faces(tag_t edge) {
  std::vector<tag_t> faces;
  if (edge == 0)
    return faces;
  const tag_t body = ES_solid_ask_body(edge);
  // Zero faces and faces with no occurrence in the edge's body are left out.
  for (std::uint32_t face : KI_idcoen_sm(pxtag(edge), KI_ADJ_FACES))
    if (face != 0)
      if (const tag_t object = occ_solid_occ_of_mtag(body, face); object != 0)
        faces.push_back(object);
  // More than two faces is reported in checking runs, but all of them are still returned.
  if (faces.size() > 2 && kvui::checking())
    kvui::report(std::source_location::current(), "Too many faces from Mantix!!\n");
  return faces;
}
