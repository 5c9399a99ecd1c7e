// Views by sequence number for the earlier release (see modelcore/views.h).
#include "modelcore/views.h"
#include "modelcore/blanking.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "modeldoc/display/view_fit.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_params.h"
#include "modeldoc/display/view_table.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"
#include "numerics/mtx.h"

namespace {

// A relative tolerance: DSS_FIT_update_view_params compares scale changes against it, and
// EQ_ask_number_tolerance returns it.
constexpr double NUMBER_TOLERANCE = 1e-9;
// The largest deviation h751_ allows in each row dot product.
constexpr double MATRIX_TOLERANCE = 1e-6;
// The option that MC_VIEW__reset_for_tests clears.
constexpr int MC_VIEW_REPAIR_DELAY_OPTION = 15;
// The meanings gt084_ takes from the integer part of its value.
constexpr int SCALE_OWN = 0, SCALE_ZOOM = 1, SCALE_FULL = 2;

// One per view sequence number. It holds the remembered state, the zoom and full scales, the
// perspective vector and the counters the MC_VIEW_ask_* functions read back.
struct record_s {
  DSSV2_saved_state_s remembered{};
  // The view's scale divided by full_scale, as computed at the last DSSV2__update_zoom_scale. It
  // is not recomputed when the view's scale changes.
  double zoom_scale = 1;
  double full_scale = 1;
  double perspective[3] = {0, 0, 0};
  int frames = 0;
  int orientation_changes = 0;
  int invalidations = 0;
  int rotations_told = 0;
  int update_types = 0;
  int updates = 0;
  // Scale, x offset and y offset as dsp425 last wrote them. They are valid only once `mapped` is
  // set.
  double mapping[3] = {0, 0, 0};
  bool mapped = false;
  int mapping_updates = 0;
  int name_updates = 0;
};

struct state_s {
  std::map<int, record_s> views;
  // Nesting depth of dsp091_/dsp092_ brackets. It never goes below 0.
  int change_depth = 0;
};
state_s s;

// Copies the frame, then asks the display for the clipping and the perspective flag, and clears
// `rotated`. The perspective vector is not touched here; record() copies it in.
void take_state(int vsn, const MC_VIEW_frame_s &f, DSSV2_saved_state_s *out) {
  std::copy(f.orientation, f.orientation + 9, out->orientation);
  std::copy(f.translation, f.translation + 3, out->translation);
  out->scale = f.scale;
  MC_VIEW_ask_xy_clipping(vsn, out->xy_clipping);
  out->perspective_flag = DSS_VIEW_ask_perspective(static_cast<std::uint32_t>(vsn)) ? 1 : 0;
  out->rotated = 0;
}

// The record of a view the display shows, started on first use.
record_s *record(int vsn) {
  // Every call asks the display first. A view it no longer shows loses its record, so that view's
  // counters and scales start afresh if it comes back.
  MC_VIEW_frame_s f{};
  if (!MC_VIEW_ask_frame(vsn, &f)) {
    s.views.erase(vsn);
    return nullptr;
  }
  const auto [at, fresh] = s.views.try_emplace(vsn);
  // A fresh record remembers the view as it is now, takes its current scale as the full scale and
  // so starts at zoom 1.
  if (fresh) {
    take_state(vsn, f, &at->second.remembered);
    at->second.full_scale = f.scale;
    at->second.zoom_scale = 1;
  }
  // Copied on every call, so a saved state that is read always carries the latest vector set.
  std::copy(at->second.perspective, at->second.perspective + 3, at->second.remembered.perspective);
  return &at->second;
}

// The display gives its bounds as low x, low y, high x, high y; they are split into two corner
// points here.
bool bounds(int vsn, double low[2], double high[2]) {
  double b[4];
  if (!DSS_VIEW_ask_bounds(vsn, b))
    return false;
  low[0] = b[0];
  low[1] = b[1];
  high[0] = b[2];
  high[1] = b[3];
  return true;
}

} // namespace

bool MC_VIEW_ask_frame(int vsn, MC_VIEW_frame_s *frame) {
  const auto view = static_cast<std::uint32_t>(vsn);
  // Fails for a null frame or a vsn below 1. Orientation and scale come from the motion query and
  // the translation from a second query, so a failed translation can leave the frame partly
  // written.
  return frame != nullptr && vsn >= 1 && DSS_VIEW_ask_motion(vsn, nullptr, frame->orientation, &frame->scale) &&
         DSS_VIEW_ask_translation(view, frame->translation);
}

bool MC_VIEW_set_orientation_translation(int vsn, const double orientation[9], const double translation[3]) {
  MC_VIEW_frame_s before{};
  // The view's record holds its state from before its first change.
  if (orientation == nullptr || translation == nullptr || record(vsn) == nullptr || !MC_VIEW_ask_frame(vsn, &before))
    return false;
  // The orientation goes first. If the translation is then refused, the earlier orientation and
  // translation are both put back, so the view does not keep the new orientation alone.
  if (!DSS_VIEW__set_orientation(vsn, orientation))
    return false;
  if (!DSS_VIEW__set_translation(vsn, translation)) {
    DSS_VIEW__set_orientation(vsn, before.orientation);
    DSS_VIEW__set_translation(vsn, before.translation);
    return false;
  }
  return true;
}

bool MC_VIEW_ask_xy_clipping(int vsn, double clipping[4]) {
  double low[2], high[2];
  if (clipping == nullptr || !bounds(vsn, low, high))
    return false;
  // Reorders the bounds into x min, x max, y min, y max.
  clipping[0] = low[0];
  clipping[1] = high[0];
  clipping[2] = low[1];
  clipping[3] = high[1];
  return true;
}

bool DSS_VIEW_can_apply_dynamics(std::uint32_t view, int vsn) {
  // Both the display's own dynamics check and a match between vsn and the view's tag are required.
  return DSS_VIEW_can_apply_dynamics(view) && DISPLAY_ask_tag_of_vseq(vsn) == view;
}

bool DSSV2__get_saved_state(int vsn, DSSV2_saved_state_s *state) {
  // Asking starts the record, so the first ask remembers the view as it stands at that moment.
  const record_s *r = record(vsn);
  if (r == nullptr || state == nullptr)
    return false;
  *state = r->remembered;
  return true;
}

void DSSV2__set_rotated_flag(int vsn, int flag) {
  if (record_s *r = record(vsn))
    r->remembered.rotated = flag;
}

void DSSV2__remember_state(int vsn) {
  record_s *r = record(vsn);
  MC_VIEW_frame_s f{};
  if (r == nullptr || !MC_VIEW_ask_frame(vsn, &f))
    return;
  // Also brings the zoom up to date against the full scale, which is left unchanged. For example,
  // with full scale 2 and current scale 3 the zoom becomes 1.5.
  take_state(vsn, f, &r->remembered);
  DSSV2__update_zoom_scale(vsn);
}

double DSSV2_ask_saved_zoom_scale(int vsn) {
  const record_s *r = record(vsn);
  // The zoom as last stored; 0 for a view the display does not show.
  return r != nullptr ? r->zoom_scale : 0;
}

double DSSV2_ask_saved_full_scale(int vsn) {
  const record_s *r = record(vsn);
  return r != nullptr ? r->full_scale : 0;
}

void DSSV2__update_zoom_scale(int vsn) {
  record_s *r = record(vsn);
  MC_VIEW_frame_s f{};
  if (r == nullptr || !MC_VIEW_ask_frame(vsn, &f))
    return;
  // A full scale that cannot divide leaves the zoom scale as it was.
  if (r->full_scale != 0 && std::isfinite(r->full_scale))
    r->zoom_scale = f.scale / r->full_scale;
}

void DSSV2__set_saved_full_scale(int vsn, double scale) {
  // Taken without checks. A 0 or non-finite full scale makes later zoom updates keep the old zoom,
  // and makes gt084_ answer 0 for meaning 1.
  if (record_s *r = record(vsn))
    r->full_scale = scale;
}

void MC_VIEW_set_perspective_vector(int vsn, const double vector[3]) {
  if (record_s *r = record(vsn); r != nullptr && vector != nullptr)
    std::copy(vector, vector + 3, r->perspective);
}

void dsp091_() { ++s.change_depth; }
void dsp092_() {
  // An unmatched end bracket is ignored rather than driving the depth negative.
  if (s.change_depth > 0)
    --s.change_depth;
}
int MC_VIEW_ask_change_depth() { return s.change_depth; }

void dsp408_(int vsn, double scale) {
  // The request is clamped before the finiteness test. So 1e300 becomes DSS_VIEW_SCALE_MOST, while
  // a NaN passes through the clamp and is then rejected.
  const double shown = std::clamp(scale, DSS_VIEW_SCALE_LEAST, DSS_VIEW_SCALE_MOST);
  if (std::isfinite(shown) && record(vsn) != nullptr)
    DSS_VIEW__set_scale(vsn, shown);
}

// Only counts the change; the view itself is not touched.
void dsp471_(int vsn) {
  if (record_s *r = record(vsn))
    ++r->orientation_changes;
}

bool DSS_FIT_update_view_bounds(int vsn, const double box[6], MC_VIEW_fit_s *result, int fill, int margin) {
  MC_VIEW_frame_s f{};
  double low[2], high[2];
  if (box == nullptr || result == nullptr || !MC_VIEW_ask_frame(vsn, &f) || !bounds(vsn, low, high))
    return false;
  // With t = -R C, negating t gives C in view coordinates. Only its depth is used, so the fitted
  // view keeps its current depth.
  double centre_view[3];
  for (int i = 0; i < 3; ++i)
    centre_view[i] = -f.translation[i];
  const double mid[3] = {(box[0] + box[1]) / 2, (box[2] + box[3]) / 2, centre_view[2]};
  // `fill` 1 uses the whole bounds; any other value uses 90 percent of them. The margin is clamped
  // to between 0 and 99 percent.
  const double kept = fill == 1 ? 1.0 : 0.9;
  const double room = kept * (1.0 - std::clamp(margin, 0, 99) / 100.0);
  const double width = std::fabs(box[1] - box[0]), height = std::fabs(box[3] - box[2]);
  // Example: bounds 20 by 10, a 4 by 4 box, fill 1 and margin 0 give sx 5 and sy 2.5, so the scale
  // is 2.5. With fill 0 and margin 20, room is 0.72, giving sx 3.6 and sy 1.8. A box of zero width
  // and height gets DSS_VIEW_SCALE_MOST.
  const double sx = width > 0 ? room * (high[0] - low[0]) / width : INFINITY;
  const double sy = height > 0 ? room * (high[1] - low[1]) / height : INFINITY;
  const double wanted = std::min(sx, sy);
  result->scale = std::clamp(std::isfinite(wanted) ? wanted : DSS_VIEW_SCALE_MOST, DSS_VIEW_SCALE_LEAST,
                             DSS_VIEW_SCALE_MOST);
  // Translating by minus the box centre places that centre at the view's origin. The box's z
  // values are not read.
  for (int i = 0; i < 3; ++i)
    result->translation[i] = -mid[i];
  return true;
}

void dsp496_(int vsn, const double box[6]) {
  MC_VIEW_fit_s fit{};
  MC_VIEW_frame_s f{};
  // Fits with the whole bounds and no margin. The orientation is kept, and the scale is applied
  // only when the translation was accepted.
  if (!DSS_FIT_update_view_bounds(vsn, box, &fit, 1, 0) || !MC_VIEW_ask_frame(vsn, &f))
    return;
  if (MC_VIEW_set_orientation_translation(vsn, f.orientation, fit.translation))
    DSS_VIEW__set_scale(vsn, fit.scale);
}

void gt660_(const int *vsn) {
  if (vsn == nullptr)
    return;
  // A negative number is counted against the view of its magnitude; a null pointer is ignored.
  if (record_s *r = record(std::abs(*vsn)))
    ++r->frames;
}

double gt084_(const int *vsn, const double *value) {
  MC_VIEW_frame_s f{};
  if (vsn == nullptr || !MC_VIEW_ask_frame(*vsn, &f))
    return 0;
  // The value is truncated: 1.7 means 1. A null value, or any meaning other than 1 or 2, gives the
  // view's own scale.
  const int meaning = value != nullptr ? static_cast<int>(*value) : SCALE_OWN;
  const double full = DSSV2_ask_saved_full_scale(*vsn);
  if (meaning == SCALE_FULL)
    return full;
  // The zoom is computed from the current scale, unlike DSSV2_ask_saved_zoom_scale, which answers
  // the stored one.
  if (meaning == SCALE_ZOOM)
    return full != 0 && std::isfinite(full) ? f.scale / full : 0;
  return f.scale;
}

int MC_VIEW_ask_frames_drawn(int vsn) {
  // The asks never start a record, so a view never recorded answers 0.
  const auto found = s.views.find(vsn);
  return found != s.views.end() ? found->second.frames : 0;
}
int MC_VIEW_ask_orientation_changes(int vsn) {
  const auto found = s.views.find(vsn);
  return found != s.views.end() ? found->second.orientation_changes : 0;
}

bool DSS_FIT_update_view_params(int vsn, int percent) {
  MC_VIEW_frame_s f{};
  if (!MC_VIEW_ask_frame(vsn, &f))
    return false;
  double low[2], high[2];
  if (!JA_VIEW_ask_shown_box(vsn, low, high))
    return false;
  // The shown box has depth 0 to 0; the fit does not read the box's z values.
  double box[6] = {low[0], high[0], low[1], high[1], 0, 0};
  MC_VIEW_fit_s fit{};
  if (!DSS_FIT_update_view_bounds(vsn, box, &fit, 1, percent) ||
      !MC_VIEW_set_orientation_translation(vsn, f.orientation, fit.translation))
    return false;
  // Setting the scale and the full scale to the same fit before updating brings the zoom to 1.
  DSS_VIEW__set_scale(vsn, fit.scale);
  DSSV2__set_saved_full_scale(vsn, fit.scale);
  DSSV2__update_zoom_scale(vsn);
  // A relative test. With an old scale of 2 and a fit of 2.0000000001, the difference of 1e-10 is
  // under 2e-9, so the update type is 0.
  MC_VIEW__set_update_types(vsn, std::fabs(fit.scale - f.scale) > NUMBER_TOLERANCE * f.scale ? 1 : 0);
  return true;
}

void base_Display_AnimateView(std::uint32_t view, int, const MC_VIEW_goal_s *goal, int) {
  const int vsn = static_cast<int>(view);
  MC_VIEW_frame_s from{};
  if (goal == nullptr || !MC_VIEW_ask_frame(vsn, &from))
    return;
  double to_orientation[9], to_translation[3];
  // Parts of the goal left null are taken from the current frame.
  std::copy(goal->orientation != nullptr ? goal->orientation : from.orientation,
            (goal->orientation != nullptr ? goal->orientation : from.orientation) + 9, to_orientation);
  const double *t = goal->fit != nullptr ? goal->fit->translation : from.translation;
  std::copy(t, t + 3, to_translation);
  const double to_scale = goal->fit != nullptr ? goal->fit->scale : from.scale;
  for (int step = 1; step <= MC_VIEW_ANIMATION_STEPS; ++step) {
    // k runs 1/8, 2/8, up to 1. Each step sets the frame and the scale, then counts one frame
    // drawn.
    const double k = static_cast<double>(step) / MC_VIEW_ANIMATION_STEPS;
    MTX3_s m{};
    double tr[3];
    if (step == MC_VIEW_ANIMATION_STEPS) {
      std::copy(to_orientation, to_orientation + 9, m.m);
      std::copy(to_translation, to_translation + 3, tr);
    } else {
      // The blended matrix is re-orthonormalised. If that fails, the step jumps to the goal
      // orientation.
      for (int i = 0; i < 9; ++i)
        m.m[i] = from.orientation[i] + k * (to_orientation[i] - from.orientation[i]);
      if (!MTX3_ortho_normalize(&m))
        std::copy(to_orientation, to_orientation + 9, m.m);
      for (int i = 0; i < 3; ++i)
        tr[i] = from.translation[i] + k * (to_translation[i] - from.translation[i]);
    }
    // The scale moves geometrically: from 1 to 4, step 4 (k 0.5) gives 2. If either scale is not
    // positive, the goal scale is used at once.
    const double scale = step == MC_VIEW_ANIMATION_STEPS || !(from.scale > 0) || !(to_scale > 0)
                             ? to_scale
                             : from.scale * std::pow(to_scale / from.scale, k);
    MC_VIEW_set_orientation_translation(vsn, m.m, tr);
    dsp408_(vsn, scale);
    gt660_(&vsn);
  }
}

double EQ_ask_number_tolerance() { return NUMBER_TOLERANCE; }

// Rodrigues' rotation in rows; the axis must already be unit length. For example, pi/2 about z
// gives the rows (0,-1,0), (1,0,0), (0,0,1).
void MTX3_rot_about_axis(double angle, const double axis[3], double out[9]) {
  const double c = std::cos(angle), sn = std::sin(angle), k = 1 - c;
  const double x = axis[0], y = axis[1], z = axis[2];
  const double m[9] = {c + x * x * k,     x * y * k - z * sn, x * z * k + y * sn,
                       y * x * k + z * sn, c + y * y * k,     y * z * k - x * sn,
                       z * x * k - y * sn, z * y * k + x * sn, c + z * z * k};
  std::copy(m, m + 9, out);
}

bool MTX3_is_equal(const double a[9], const double b[9], double tolerance) {
  for (int i = 0; i < 9; ++i)
    if (!(std::fabs(a[i] - b[i]) <= tolerance))
      return false;
  return true;
}

// A mirror such as diag(1,1,-1) passes the orthonormal rows test but has determinant -1, so it is
// rejected.
bool h751_(const double m[9]) {
  for (int i = 0; i < 9; ++i)
    if (!std::isfinite(m[i]))
      return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double dot = m[3 * i] * m[3 * j] + m[3 * i + 1] * m[3 * j + 1] + m[3 * i + 2] * m[3 * j + 2];
      if (std::fabs(dot - (i == j ? 1.0 : 0.0)) > MATRIX_TOLERANCE)
        return false;
    }
  const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                     m[2] * (m[3] * m[7] - m[4] * m[6]);
  return det > 0;
}

void DSS_invalidate_xform_instance(int vsn) {
  if (record_s *r = record(vsn))
    ++r->invalidations;
}
int MC_VIEW_ask_invalidations(int vsn) {
  const auto found = s.views.find(vsn);
  return found != s.views.end() ? found->second.invalidations : 0;
}

namespace {
// Only code 108 is counted and answered with 1; any other code answers 0. The before and after
// matrices are not read.
int root_operation(int code, std::uint32_t view, const double *, const double *) {
  if (code != DISPLAY_ROOT_VIEW_ROTATED)
    return 0;
  if (record_s *r = record(static_cast<int>(view)))
    ++r->rotations_told;
  return 1;
}
// Static, so the pointer DISPLAY_ask_module_root returns stays valid.
const DISPLAY_module_root_s ROOT{root_operation};
} // namespace

const DISPLAY_module_root_s *DISPLAY_ask_module_root() { return &ROOT; }
int MC_VIEW_ask_rotations_told(int vsn) {
  const auto found = s.views.find(vsn);
  return found != s.views.end() ? found->second.rotations_told : 0;
}

void DSSV2_expand_view(int vsn, int expand) {
  // Every active layout whose current work view is vsn is changed. If there is none, nothing
  // happens.
  for (int layout : DISPLAY_ask_active_layouts())
    if (LAYOUT_ask_current_work_view(layout) == vsn)
      DISPLAY__set_work_view_expanded(layout, expand != 0);
}

void DSSV2_ask_expanded_view_data(std::uint32_t, int, double *value, int, int vsn) {
  // The factor comes from the display by sequence number; the view tag argument is not read.
  if (value != nullptr)
    *value = DSS_view_GetExpFactor(vsn);
}

int DSS_UPDATE_ask_update_types(std::uint32_t, int vsn, int) {
  const auto found = s.views.find(vsn);
  return found != s.views.end() ? found->second.update_types : 0;
}
void MC_VIEW__set_update_types(int vsn, int types) {
  if (record_s *r = record(vsn))
    r->update_types = types;
}

void DSS_UPDATE_update_with_mode(int vsn, int) {
  if (record_s *r = record(vsn))
    ++r->updates;
}
int MC_VIEW_ask_updates(int vsn) {
  const auto found = s.views.find(vsn);
  return found != s.views.end() ? found->second.updates : 0;
}

void DSS_VIEW_update_vdc_gsc_mappings(std::uint32_t view) {
  const int vsn = static_cast<int>(view);
  record_s *r = record(vsn);
  // dsp425 writes straight into the record. On failure the count does not move and `mapped` keeps
  // its old value.
  if (r == nullptr || !dsp425(vsn, &r->mapping[0], &r->mapping[1], &r->mapping[2]))
    return;
  r->mapped = true;
  ++r->mapping_updates;
}
bool MC_VIEW_ask_vdc_gsc_mapping(int vsn, double mapping[3]) {
  const auto found = s.views.find(vsn);
  if (mapping == nullptr || found == s.views.end() || !found->second.mapped)
    return false;
  std::copy(found->second.mapping, found->second.mapping + 3, mapping);
  return true;
}
int MC_VIEW_ask_mapping_updates(int vsn) {
  const auto found = s.views.find(vsn);
  return found != s.views.end() ? found->second.mapping_updates : 0;
}

void DSS_VPORT_update_name(std::uint32_t view) {
  if (record_s *r = record(static_cast<int>(view)))
    ++r->name_updates;
}
int MC_VIEW_ask_viewport_name_updates(int vsn) {
  const auto found = s.views.find(vsn);
  return found != s.views.end() ? found->second.name_updates : 0;
}

// Both numbers must be at least 1. Membership is tested by comparing vsn, as a view tag, with each
// view of the drawing.
int es6232_(const int *drawing_vsn, const int *vsn) {
  if (drawing_vsn == nullptr || vsn == nullptr || *drawing_vsn < 1 || *vsn < 1)
    return 0;
  for (const std::uint32_t member : DWG_ask_views_of_drawing(static_cast<std::uint32_t>(*drawing_vsn)))
    if (member == static_cast<std::uint32_t>(*vsn))
      return 1;
  return 0;
}

void MDPCOM_set_MDVSEQ(int vsn) {
  // Both fields of the common block are set together, so the view tag always follows the sequence
  // number.
  mdpcom_.vsn = vsn;
  mdpcom_.view = static_cast<std::int32_t>(DISPLAY_ask_tag_of_vseq(vsn));
}

void MC_VIEW__reset_for_tests() {
  // Besides clearing every record and the bracket depth, the option is cleared and the repair mode
  // returns to its default of 1.
  s = state_s{};
  VISOPT__clear_int_option(MC_VIEW_REPAIR_DELAY_OPTION);
  DISPLAY__set_wfe_repair_mode(DISPLAY_WFE_REPAIR_WIREFRAME);
}
