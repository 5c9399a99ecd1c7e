// Following a chain through the display's octree: from the seed's end the
// pick leaves from, over the curves and edges meeting each end (tangent
// ones only when asked), until the end entity, a branch or the seed again.
#include "featmodel/modl/features.h"
#include "featmodel/sc/sorting.h"
#include "sc_internal.h"

#include <cmath>
#include <unordered_set>

#include "modeldoc/display/octree.h"
#include "mxkernel/kernel.h"
#include "mxkernel/topology.h"

namespace {

using point_t = std::array<double, 3>;

// The objects the octree files near a point stand for the curves and edges
// there: a body for its edges near the point.
std::vector<SC_tag_t> near_point(const OCTR_octree_s *octree, const point_t &p, double radius) {
  std::vector<SC_tag_t> out;
  for (OCTR_tag_t t : OCTR_ask_point_neighbors(octree, p.data(), radius)) {
    if (scm::is_curve(t) || scm::is_edge(t)) {
      out.push_back(t);
      continue;
    }
    if (!scm::is_body(t))
      continue;
    double to_model = 1, to_kernel = 1;
    MK_ask_scale_factors(&to_model, &to_kernel);
    const double kp[3] = {p[0] * to_kernel, p[1] * to_kernel, p[2] * to_kernel};
    MK_TOPOL_range_result_s r{};
    if (MK_TOPOL_range_vector(kp, es7010_occ(t), radius * to_kernel, MK_RANGE_TOKEN_NEAREST,
                              MK_RANGE_TOKEN_EDGES_VERTICES, &r) != KI_OK ||
        r.status != MK_RANGE_STATUS_FOUND)
      continue;
    if (r.result_class == MK_RANGE_CLASS_VERTEX) {
      for (MK_tag_t e : MK_VERTEX_ask_edges(r.entities[0]))
        out.push_back(pxlook(e));
    } else {
      out.push_back(pxlook(r.entities[0]));
    }
  }
  return out;
}

} // namespace

int SC_follow_fillet_get_all_wireframes(const OCTR_octree_s *octree, SC_tag_t seed, const double pick_point[3],
                                        SC_tag_t end, bool direction, bool tangent, double chaining_tolerance,
                                        double angle_tolerance, SC_fillet_filter_fn_t filter, void *filter_data,
                                        std::vector<SC_fillet_track_s> *tracks) {
  tracks->clear();
  if (seed == 0)
    return SC_ERR_EMPTY_INPUT;
  if (octree == nullptr || !std::isfinite(chaining_tolerance) || chaining_tolerance < 0 ||
      (tangent && (!std::isfinite(angle_tolerance) || angle_tolerance < 0)))
    return SC_ERR_BAD_VALUE;
  SC_sort_curve_properties_s sp{};
  if (!SC_sort_ask_curve_properties(seed, &sp))
    return SC_ERR_BAD_ENTITY;
  // The seed's end the chain leaves from: the one farther from the pick,
  // or its end when asked for that direction without a pick.
  int leave = direction ? 1 : 0;
  if (pick_point != nullptr && std::isfinite(pick_point[0]) && std::isfinite(pick_point[1]) &&
      std::isfinite(pick_point[2]))
    leave = scm::distance(pick_point, sp.end) >= scm::distance(pick_point, sp.start) ? 1 : 0;
  auto track_of = [](SC_tag_t t) {
    const bool edge = scm::is_edge(t);
    return SC_fillet_track_s{edge ? MOD_UI_ask_ref_of_disp_entity(t) : t, edge, 0};
  };
  tracks->push_back(track_of(seed));
  std::unordered_set<SC_tag_t> taken{seed};
  SC_tag_t at = seed;
  int out_end = leave;
  const double radius = std::max(chaining_tolerance, scm::SLACK);
  while (at != end) {
    SC_sort_curve_properties_s p{};
    SC_sort_ask_curve_properties(at, &p);
    const point_t here = out_end == 1 ? point_t{p.end[0], p.end[1], p.end[2]} : point_t{p.start[0], p.start[1], p.start[2]};
    double arriving[3];
    scm::travel_direction(at, out_end, false, arriving);
    SC_tag_t next = 0;
    int next_out = 0, found = 0;
    bool closes = false;
    for (SC_tag_t c : near_point(octree, here, radius)) {
      if (c == at || c == 0)
        continue;
      SC_sort_curve_properties_s q{};
      if (!SC_sort_ask_curve_properties(c, &q))
        continue;
      int in_end = -1;
      if (scm::distance(q.start, here.data()) <= radius + scm::SLACK)
        in_end = 0;
      else if (scm::distance(q.end, here.data()) <= radius + scm::SLACK)
        in_end = 1;
      if (in_end < 0)
        continue;
      double leaving[3];
      if (tangent && (!scm::travel_direction(c, in_end, true, leaving) ||
                      scm::angle_between(arriving, leaving) > angle_tolerance + scm::SLACK))
        continue;
      if (filter != nullptr && !filter(c, c, here.data(), filter_data))
        continue;
      if (c == seed) {
        closes = true;
        continue;
      }
      if (taken.count(c) != 0)
        continue;
      if (++found == 1) {
        next = c;
        next_out = 1 - in_end;
      }
    }
    if (found != 1 || closes)
      break; // the end of the chain, a branch, or back at the seed
    taken.insert(next);
    tracks->push_back(track_of(next));
    at = next;
    out_end = next_out;
  }
  return 0;
}
