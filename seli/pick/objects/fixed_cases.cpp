// The dispatcher's cases of patterns (drawn by their points, name and text
// point, or measured at their bounds centre by subtype) and of solid bodies,
// which the solid picking measures elsewhere.
#include <algorithm>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/patterns.h"
#include "modeldoc/model/pick_records.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/entity_types.h"
#include "seli/pick/objects/dist_dispatch.h"
#include "seli/pick/objects/lod_pick.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

constexpr int PATTERN_TYPE = 10;
constexpr int SOLID_EDGE = 3;

bool bounds_centre(SEL_dist_request_s *r) {
  return SEL__dist_sq_to_bounds_center(r->pick, r->nearest, r->z_check, &r->distance);
}

// The nearest of the points a pattern is drawn with, in pick space.
struct nearest_point_s {
  SEL_dist_request_s *request;
  double distance = -1; // none yet
  double model[3] = {0, 0, 0};

  void compete(const double point[3]) {
    double p[1][3] = {{point[0], point[1], point[2]}};
    MTX4_s m{};
    if (SEL__request_ask_transform(request, &m))
      SEL_transform_pos(&m, 1, p);
    double q[3];
    b705(p[0], q);
    const double dx = q[0] - request->pick_point[0], dy = q[1] - request->pick_point[1];
    const double d = dx * dx + dy * dy;
    if (!(d >= 0) || (distance >= 0 && d >= distance)) // NaN never wins
      return;
    distance = d;
    request->nearest[0] = q[0];
    request->nearest[1] = q[1];
    std::copy(p[0], p[0] + 3, model);
  }
};

// Where the pattern's name is drawn in the pick view, when it is.
bool name_location(tag_t pattern, double location[3]) {
  if (!DSS_NAME_is_display_enabled())
    return false;
  bool used = false;
  if (DSS_NAME_is_display_in_work_view() && DSS_VIEW_ask_work_vseq() == static_cast<int>(entsel.view)) {
    ES_read_att_display_location(pattern, location, &used);
    return used;
  }
  int vseq = 0;
  if (!ES_read_att_display_view(pattern, &vseq))
    return false;
  bool given = false;
  ES_read_att_display_location(pattern, location, &given);
  return given && DISPLAY_ask_tag_of_active_vseq(vseq) == SEL__pick_view_data().vseq;
}

// A pattern of subtype 0 is drawn by its name, its text point and the points
// of its pattern part placed where the pattern stands.
bool measure_pattern_points(SEL_dist_request_s *r) {
  const char *part = ES_read_pattern_part_name(r->object);
  const int count = part != nullptr ? pat120(part) : 0;
  nearest_point_s best{r};
  double location[3];
  const bool named = name_location(r->object, location);
  if (named)
    best.compete(location);
  int flags = 0;
  es1012(r->object, &flags);
  double text[3];
  if (((flags & PATTERN_TEXT_SHOWN) != 0 || (!named && count == 0)) &&
      ATP_ask_atp(r->object, SEL__pick_view_data().view, 1, text))
    best.compete(text);
  if (count > 0) {
    double origin[3] = {0, 0, 0}, rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, scale = 1, placement[16];
    es1018(r->object, origin);
    es1016(r->object, rows, &scale);
    pat013(origin, rows, scale, placement);
    for (int i = 1; i <= count; ++i) {
      double point[3], placed[3];
      if (!pat121(part, i, point))
        continue;
      h956(placement, point, placed);
      best.compete(placed);
    }
  }
  if (best.distance < 0)
    return false;
  r->distance = best.distance;
  return SEL__check_abs_point_depth(r->z_check, best.model);
}

// Subtype 0 is a pattern drawn by its points; subtype 1 is measured at its
// bounds centre; no other subtype is a hit.
bool SEL__dist_sq_to_pattern(SEL_dist_request_s *r) {
  if (r->candidate->subtype == 0)
    return measure_pattern_points(r);
  if (r->candidate->subtype == 1)
    return bounds_centre(r);
  return false;
}

bool measure_solid(SEL_dist_request_s *r) {
  if (r->candidate->subtype == SOLID_EDGE) {
    bool hit = false;
    {
      SEL__zcheck_flags_guard no_depth(r->z_check, 0);
      hit = bounds_centre(r);
    }
    if (hit) {
      const double l = DSS_ask_length_in_view(entsel.view, SEL_POINT_TOLERANCE);
      r->distance = r->distance - l * l > 0 ? r->distance - l * l : 0;
      r->candidate->int_flag |= SEL__WAS_SELECTED_AT_CENTER;
    }
    return hit;
  }
  // A body drawn as its box is picked on the box.
  if (r->candidate->subtype == 0 && SEL__lod_applies(r->pick->vseq, r->object))
    return SEL__lod_dist_sq(r->pick, r->z_check, &r->distance, r->nearest);
  if (kvui::checking())
    kvui::note_checking("Solid should be processed elsewhere");
  return true; // the request's distance stays as it came
}

const SEL__dist_case_registrar patterns{{PATTERN_TYPE}, SEL__dist_sq_to_pattern};
const SEL__dist_case_registrar solids{{RM_SOLID_TYPE}, measure_solid};

} // namespace
