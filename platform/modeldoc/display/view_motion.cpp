// Views that move (see view_motion.h). Every move changes the view's
// orientation, scale and pan alone, checks the result and tells the model
// that the view moved; the model brings the view's boxes up to date when
// they are next read.
#include "modeldoc/display/view_motion.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "geometry/geometry_internal.h"
#include "modeldoc/display/display_space.h"
#include "modeldoc/display/display_undo.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"

namespace {

// Zoom factors for JA_VIEW_zoom's indices 0 to 3 and for the base_Display scale steps.
constexpr double HALF = 0.5, DOUBLE = 2, REDUCE = 0.9, INCREASE = 1.1;
// Widths and heights at or below this count as zero.
constexpr double LEAST_EXTENT = 1e-12;

// Saved states of views, for the undo journal's entries.
std::vector<MODEL_view_geometry_s> &saved_states() {
  // Undo entries hold indices into this vector. It is only appended to until
  // DSS_VIEW__reset_saved_states clears it, so an index stays tied to the same state until then.
  static std::vector<MODEL_view_geometry_s> saved;
  return saved;
}

// `g` points at the model's editable geometry, so writes through it change the view itself.
// `centre` is the midpoint of the bounds.
struct view_ref_s {
  int vseq = 0;
  MODEL_view_geometry_s *g = nullptr;
  double centre[2] = {0, 0}; // of the view's bounds, device units
};

// Views numbered 0 or less have no geometry. The call fails when there is no geometry or no
// bounds. For example, bounds (0,0,800,600) give the centre (400,300).
bool ref_of(std::uint32_t view, view_ref_s *r) {
  r->vseq = static_cast<int>(view);
  r->g = r->vseq > 0 ? MODEL__edit_view_geometry(r->vseq) : nullptr;
  double b[4];
  if (r->g == nullptr || !DSS_VIEW_ask_bounds(r->vseq, b))
    return false;
  r->centre[0] = (b[0] + b[2]) / 2;
  r->centre[1] = (b[1] + b[3]) / 2;
  return true;
}

// Multiplies by the matrix as given, taking model coordinates to view coordinates.
void turn(const double (*m)[3], const double in[3], double out[3]) {
  for (int i = 0; i < 3; ++i)
    out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
}
// Multiplies by the transpose; it undoes turn only when the matrix is orthonormal.
void turn_back(const double (*m)[3], const double in[3], double out[3]) {
  for (int i = 0; i < 3; ++i)
    out[i] = m[0][i] * in[0] + m[1][i] * in[1] + m[2][i] * in[2];
}

// A zero scale is read as 1, so dividing by the scale never divides by zero.
double safe_scale(const MODEL_view_geometry_s &g) { return g.scale != 0 ? g.scale : 1; }

// The model point shown at the centre of the view's bounds.
void centre_of(const view_ref_s &r, double c[3]) {
  // Inverts device = scale * view + pan for x and y, and takes the view's depth as z.
  const double s = safe_scale(*r.g);
  const double v[3] = {(r.centre[0] - r.g->pan[0]) / s, (r.centre[1] - r.g->pan[1]) / s, r.g->depth};
  turn_back(r.g->rotation, v, c);
}

// Makes the model point `c` the one shown at the centre of the bounds.
void put_centre(const view_ref_s &r, const double c[3]) {
  // Solves for the pan that puts `c` at the bounds centre, using the raw scale rather than
  // safe_scale.
  double v[3];
  turn(r.g->rotation, c, v);
  r.g->pan[0] = r.centre[0] - r.g->scale * v[0];
  r.g->pan[1] = r.centre[1] - r.g->scale * v[1];
  r.g->depth = v[2];
}

bool usable(const MODEL_view_geometry_s &g) {
  // Written as a negated range test, so a NaN scale fails. The rotation is checked only for finite
  // values, not for orthonormality.
  if (!(g.scale >= DSS_VIEW_SCALE_LEAST && g.scale <= DSS_VIEW_SCALE_MOST))
    return false;
  for (const double x : {g.pan[0], g.pan[1], g.depth})
    if (!std::isfinite(x))
      return false;
  for (const auto &row : g.rotation)
    for (const double x : row)
      if (!std::isfinite(x))
        return false;
  return true;
}

// Keeps a changed view when it can be shown, else puts it back as it was.
int settle(const view_ref_s &r, const MODEL_view_geometry_s &before) {
  // On failure, the view is restored in full and the model is not told. On success, the model
  // receives the state from before the change.
  if (!usable(*r.g)) {
    *r.g = before;
    return JA_VIEW_ERR_SCALE;
  }
  MODEL__view_moved(r.vseq, before);
  return 0;
}

// How each view stood before the moves that were not journalled since its
// last journalled change: a journalled change that ends such moves (the
// final view of a motion sequence) is undone back to there.
std::map<int, MODEL_view_geometry_s> &moved_from() {
  // Keyed by view number, so each view has at most one pending state.
  static std::map<int, MODEL_view_geometry_s> before;
  return before;
}

// try_emplace keeps the first state, so a run of unjournalled moves remembers where the run began,
// not the latest step.
void note_unjournalled(const view_ref_s &r) { moved_from().try_emplace(r.vseq, *r.g); }

// Must run before the view is changed, because it saves the current state. With from_before_moves
// and a pending run, it saves the state from before that run instead. For example, two
// concatenations followed by a journalled set_motion make undo return to the state before the
// first concatenation.
void journal(const view_ref_s &r, bool from_before_moves = false) {
  const auto moved = moved_from().find(r.vseq);
  saved_states().push_back(from_before_moves && moved != moved_from().end() ? moved->second : *r.g);
  // The pending run ends whether or not its state was the one saved.
  if (moved != moved_from().end())
    moved_from().erase(moved);
  DSS_UNDO_entry_s entry{DSS_UNDO_VIEW_CHANGED, {static_cast<std::uint32_t>(r.vseq),
                                                 static_cast<std::uint32_t>(saved_states().size() - 1), 0, 0},
                         false};
  DSS_UNDO_add_entry(&entry);
}

// A new scale keeping the device point `fixed` still.
int scale_about_device_point(const view_ref_s &r, double scale, const double fixed[2]) {
  // The factor is measured against safe_scale, so a zero scale counts as 1.
  const double factor = scale / safe_scale(*r.g);
  if (!std::isfinite(factor) || !(factor > 0))
    return JA_VIEW_ERR_SCALE;
  const MODEL_view_geometry_s before = *r.g;
  r.g->scale = scale;
  for (int i = 0; i < 2; ++i)
    r.g->pan[i] = fixed[i] - factor * (fixed[i] - r.g->pan[i]);
  return settle(r, before);
}

// Scale by `factor` keeping the device point `fixed` still.
int zoom_about_device_point(const view_ref_s &r, double factor, const double fixed[2]) {
  // Checks the factor before the product is formed, so a NaN or negative factor never reaches the
  // scale.
  if (!std::isfinite(factor) || !(factor > 0))
    return JA_VIEW_ERR_SCALE;
  return scale_about_device_point(r, r.g->scale * factor, fixed);
}

// `point` is in view coordinates. It becomes the device point scale * point + pan, which then
// stays still while the zoom happens.
int zoom_about_view_point(std::uint32_t view, double factor, const double point[3], bool journalled) {
  view_ref_s r;
  if (!ref_of(view, &r) || point == nullptr)
    return JA_VIEW_ERR_NO_VIEW;
  const double fixed[2] = {r.g->scale * point[0] + r.g->pan[0], r.g->scale * point[1] + r.g->pan[1]};
  if (!std::isfinite(fixed[0]) || !std::isfinite(fixed[1]))
    return JA_VIEW_ERR_SCALE;
  if (journalled)
    journal(r);
  return zoom_about_device_point(r, factor, fixed);
}

// The view keeps the device point at the middle of its bounds still.
int zoom_about_centre(std::uint32_t view, double factor, bool journalled) {
  view_ref_s r;
  if (!ref_of(view, &r))
    return JA_VIEW_ERR_NO_VIEW;
  if (journalled)
    journal(r);
  return zoom_about_device_point(r, factor, r.centre);
}

// The bounds array holds low x, low y, high x, high y.
bool view_bounds(int vseq, double low[2], double high[2]) {
  double b[4];
  if (!DSS_VIEW_ask_bounds(vseq, b))
    return false;
  low[0] = b[0];
  low[1] = b[1];
  high[0] = b[2];
  high[1] = b[3];
  return true;
}

// The layout that shows the view expanded, 0 when none does.
int expanding_layout(std::uint32_t view) {
  // Returns the first active layout, in list order, that shows this view as its expanded work
  // view.
  for (int layout : DISPLAY_ask_active_layouts())
    if (DISPLAY_ask_work_view_expanded_in_layout(layout) &&
        LAYOUT_ask_current_work_view(layout) == static_cast<int>(view))
      return layout;
  return 0;
}

struct union_s {
  // The plus and minus 1e300 start values are replaced by any member's bounds. If no member has
  // bounds, low stays above high.
  double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
};

} // namespace

// ---- Spaces ---------------------------------------------------------------------------

bool dssSpace_point_to_point(int vseq, int from, const double in[3], int to, double out[3]) {
  // Converts through view coordinates in two stages. Model and view differ by the rotation. Device
  // x and y are scale * view + pan, and device z is (view z - depth) * scale. For example, scale
  // 2, pan (100,50) and depth 0 take view (10,5,0) to device (120,60,0). An unknown space returns
  // false without writing `out`, and `out` is written only at the end, so it may be the same array
  // as `in`.
  view_ref_s r;
  if (in == nullptr || out == nullptr || !ref_of(static_cast<std::uint32_t>(vseq), &r))
    return false;
  const double s = safe_scale(*r.g);
  double v[3]; // view coordinates
  switch (from) {
  case DSS_SPACE_MODEL_POINT:
    turn(r.g->rotation, in, v);
    break;
  case DSS_SPACE_DEVICE:
    v[0] = (in[0] - r.g->pan[0]) / s;
    v[1] = (in[1] - r.g->pan[1]) / s;
    v[2] = r.g->depth + in[2] / s;
    break;
  case DSS_SPACE_VIEW_COORDS:
    std::copy(in, in + 3, v);
    break;
  default:
    return false;
  }
  double result[3];
  switch (to) {
  case DSS_SPACE_MODEL_POINT:
    turn_back(r.g->rotation, v, result);
    break;
  case DSS_SPACE_DEVICE:
    result[0] = v[0] * s + r.g->pan[0];
    result[1] = v[1] * s + r.g->pan[1];
    result[2] = (v[2] - r.g->depth) * s;
    break;
  case DSS_SPACE_VIEW_COORDS:
    std::copy(v, v + 3, result);
    break;
  default:
    return false;
  }
  std::copy(result, result + 3, out);
  return true;
}

bool dssSpace_Bounds_Center(int vseq, int space, double out[3]) {
  view_ref_s r;
  if (out == nullptr || !ref_of(static_cast<std::uint32_t>(vseq), &r))
    return false;
  // The device point at the bounds centre, taken at device depth 0.
  const double centre[3] = {r.centre[0], r.centre[1], 0};
  return dssSpace_point_to_point(vseq, DSS_SPACE_DEVICE, centre, space, out);
}

// `which` 1 asks for the expanded room; any other value gives the view's own bounds.
bool dssSpace_Vdc_Bounds(int vseq, int which, double low[2], double high[2]) {
  if (low == nullptr || high == nullptr || !view_bounds(vseq, low, high))
    return false;
  const int layout = which == 1 ? expanding_layout(static_cast<std::uint32_t>(vseq)) : 0;
  if (layout == 0)
    return true;
  // Expanded, the view takes the room of every view of its layout.
  union_s u;
  DISPLAY_for_all_views_in_layout(
      layout,
      [](int member, void *data) {
        auto *all = static_cast<union_s *>(data);
        double lo[2], hi[2];
        if (view_bounds(member, lo, hi))
          for (int i = 0; i < 2; ++i) {
            all->low[i] = std::min(all->low[i], lo[i]);
            all->high[i] = std::max(all->high[i], hi[i]);
          }
        return false;
      },
      &u);
  // When no member gave usable bounds, the view's own bounds stay in place and the call still
  // returns true.
  if (u.low[0] < u.high[0] && u.low[1] < u.high[1]) {
    std::copy(u.low, u.low + 2, low);
    std::copy(u.high, u.high + 2, high);
  }
  return true;
}

// The unnamed int is ignored.
bool DSS_BNDS_ask_vp_center(int vseq, int, double out[3]) {
  return dssSpace_Bounds_Center(vseq, DSS_SPACE_DEVICE, out);
}

// ---- What a view is ---------------------------------------------------------------------

double DSS_get_view_scale(int vseq) {
  // Gives 0 for view numbers of 0 or less and for views without geometry.
  const MODEL_view_geometry_s *g = vseq > 0 ? MODEL__view_geometry_of(vseq) : nullptr;
  return g != nullptr ? g->scale : 0;
}

// The ratio of expanded width to own width. For example, own bounds 400 wide in a layout whose
// views span 1200 give 3. The result is 1 when either set of bounds is missing or the own width is
// near zero.
double DSS_view_GetExpFactor(int vseq) {
  double low[2], high[2], elow[2], ehigh[2];
  if (!dssSpace_Vdc_Bounds(vseq, 0, low, high) || !dssSpace_Vdc_Bounds(vseq, 1, elow, ehigh))
    return 1;
  const double own = high[0] - low[0];
  return own > LEAST_EXTENT ? (ehigh[0] - elow[0]) / own : 1;
}

bool DISPLAY_is_view_expanded(std::uint32_t view) { return view != 0 && expanding_layout(view) != 0; }

// Only drafting members are searched. Each view of each active layout that has a drawing has its
// drawing's views checked for `view`, and the first match is returned.
std::uint32_t DMV_ask_drawing_of_view(std::uint32_t view) {
  if (view == 0 || !VIEW_is_drafting_member(view))
    return 0;
  struct search_s {
    std::uint32_t member, drawing;
  } search{view, 0};
  for (int layout : DISPLAY_ask_active_layouts()) {
    DISPLAY_for_all_views_in_layout(
        layout,
        [](int candidate, void *data) {
          auto *s = static_cast<search_s *>(data);
          const auto drawing = DWG_ask_drawing_of_view(static_cast<std::uint32_t>(candidate));
          if (drawing == 0)
            return false;
          for (const std::uint32_t member : DWG_ask_views_of_drawing(drawing))
            if (member == s->member) {
              s->drawing = drawing;
              // Stops at the first match; after each layout, the outer loop reads the drawing from
              // `search`.
              return true;
            }
          return false;
        },
        &search);
    if (search.drawing != 0)
      return search.drawing;
  }
  return 0;
}

bool DSS_VIEW_is_unexpanded_member_view(std::uint32_t view) {
  return DMV_ask_drawing_of_view(view) != 0 && !DISPLAY_is_view_expanded(view);
}

// A view can be rotated only when it is active, is not a drawing view, and is either not a
// drafting member or shown expanded.
bool DSS_VIEW_can_be_rotated(std::uint32_t view) {
  if (!DSS_VIEW_can_apply_dynamics(view) || VIEW_ask_type(view) == VIEW_TYPE_DRAWING)
    return false;
  return !VIEW_is_drafting_member(view) || DISPLAY_is_view_expanded(view);
}

bool DSS_VIEW_can_apply_dynamics(std::uint32_t view) {
  return view != 0 && DSS_VIEW_is_active(static_cast<int>(view));
}

// The static is refreshed on every call, so the pointer stays the same but its value changes with
// the next call.
int *base_Display_GetSeqNum() {
  static int current = 0;
  current = DSS_VIEW_ask_work_vseq();
  return &current;
}

// Each output is optional. `centre` receives the model point at the bounds centre, and `matrix`
// receives the rotation's rows.
bool DSS_VIEW_ask_motion(int vseq, double centre[3], double matrix[9], double *scale) {
  view_ref_s r;
  if (!ref_of(static_cast<std::uint32_t>(vseq), &r))
    return false;
  if (centre != nullptr)
    centre_of(r, centre);
  if (matrix != nullptr)
    std::copy(&r.g->rotation[0][0], &r.g->rotation[0][0] + 9, matrix);
  if (scale != nullptr)
    *scale = r.g->scale;
  return true;
}

// The view's translation t = -R C, C the model point shown at the centre of
// its bounds: R C is where the centre lies in the view's coordinates.
bool DSS_VIEW_ask_translation(std::uint32_t view, double translation[3]) {
  view_ref_s r;
  if (translation == nullptr || !DSS_VIEW_is_active(static_cast<int>(view)) || !ref_of(view, &r))
    return false;
  const double s = safe_scale(*r.g);
  // Adding 0.0 turns a negative zero into positive zero.
  translation[0] = -(r.centre[0] - r.g->pan[0]) / s + 0.0;
  translation[1] = -(r.centre[1] - r.g->pan[1]) / s + 0.0;
  translation[2] = -r.g->depth + 0.0;
  return true;
}

// The inverse of DSS_VIEW_ask_translation: the pan becomes centre + scale * t and the depth
// becomes -t[2]. This uses the raw scale.
bool DSS_VIEW__set_translation(int vseq, const double translation[3]) {
  view_ref_s r;
  if (translation == nullptr || !DSS_VIEW_is_active(vseq) || !ref_of(static_cast<std::uint32_t>(vseq), &r))
    return false;
  const MODEL_view_geometry_s before = *r.g;
  r.g->pan[0] = r.centre[0] + r.g->scale * translation[0];
  r.g->pan[1] = r.centre[1] + r.g->scale * translation[1];
  r.g->depth = -translation[2];
  return settle(r, before) == 0;
}

// ---- View operations ------------------------------------------------------------------

int JA_VIEW_zoom_about_point(std::uint32_t view, double factor, const double point[3], const double *) {
  // The last argument is ignored. This form is journalled, while the JAX form below is not.
  return zoom_about_view_point(view, factor, point, true);
}

int JAX_VIEW_zoom_about_point(std::uint32_t view, double factor, const double point[3], const double *) {
  return zoom_about_view_point(view, factor, point, false);
}

namespace {

// The rectangle of two corners (view coordinates) fills the view; the
// earlier release's plain zoom brings a scale outside the display's range
// to its nearest bound, the journalled one refuses it.
int zoom_to_rectangle(std::uint32_t view, const double corner1[3], const double corner2[3], bool journalled) {
  view_ref_s r;
  double low[2], high[2];
  if (!ref_of(view, &r) || corner1 == nullptr || corner2 == nullptr || !view_bounds(r.vseq, low, high))
    return JA_VIEW_ERR_NO_VIEW;
  // Absolute differences make the order of the corners irrelevant.
  const double w = std::fabs(corner2[0] - corner1[0]), h = std::fabs(corner2[1] - corner1[1]);
  if (!(w > LEAST_EXTENT) || !(h > LEAST_EXTENT) || !std::isfinite(w) || !std::isfinite(h))
    return JA_VIEW_ERR_EMPTY;
  // The smaller of the two ratios makes the whole rectangle fit. For example, bounds 800 by 600
  // and a rectangle 100 by 50 give min(8, 12) = 8.
  double scale = std::min((high[0] - low[0]) / w, (high[1] - low[1]) / h);
  if (!journalled && std::isfinite(scale))
    scale = std::clamp(scale, DSS_VIEW_SCALE_LEAST, DSS_VIEW_SCALE_MOST);
  const MODEL_view_geometry_s before = *r.g;
  if (journalled)
    journal(r);
  r.g->scale = scale;
  for (int i = 0; i < 2; ++i)
    r.g->pan[i] = r.centre[i] - scale * (corner1[i] + corner2[i]) / 2;
  return settle(r, before);
}

} // namespace

int JA_VIEW_zoom_by_rectangle(std::uint32_t view, const double corner1[3], const double corner2[3]) {
  return zoom_to_rectangle(view, corner1, corner2, true);
}

// An index into FACTORS, not a factor itself: 0 halves, 1 doubles, 2 reduces and 3 increases the
// scale.
int JA_VIEW_zoom(std::uint32_t view, int factor) {
  constexpr double FACTORS[] = {HALF, DOUBLE, REDUCE, INCREASE};
  if (factor < 0 || factor >= static_cast<int>(std::size(FACTORS)))
    return JA_VIEW_ERR_SCALE;
  return zoom_about_centre(view, FACTORS[factor], true);
}

int JA_VIEW_set_scale(std::uint32_t view, double scale) {
  view_ref_s r;
  if (!ref_of(view, &r))
    return JA_VIEW_ERR_NO_VIEW;
  // The range check comes before journalling, so a refused scale adds no undo entry.
  if (!(scale >= DSS_VIEW_SCALE_LEAST && scale <= DSS_VIEW_SCALE_MOST))
    return JA_VIEW_ERR_SCALE;
  journal(r);
  return scale_about_device_point(r, scale, r.centre);
}

namespace {

// The steps of a combined move, each on the view as the step before left
// it; the caller settles the view once.
void turn_about(const view_ref_s &r, const double rotation[9], const double about[3]) {
  // Reads the nine values as three rows.
  const double(*q)[3] = reinterpret_cast<const double(*)[3]>(rotation);
  double c[3], x[3];
  centre_of(r, c);
  if (about != nullptr)
    std::copy(about, about + 3, x);
  else
    std::copy(c, c + 3, x);
  // R' = R Q; the centre turns about x: c' = x + Q^T (c - x).
  double turned[3][3];
  // R' = R Q.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      turned[i][j] = r.g->rotation[i][0] * q[0][j] + r.g->rotation[i][1] * q[1][j] + r.g->rotation[i][2] * q[2][j];
  const double d[3] = {c[0] - x[0], c[1] - x[1], c[2] - x[2]};
  double back[3], moved[3];
  // turn_back with q gives Q^T (c - x).
  turn_back(q, d, back);
  for (int i = 0; i < 3; ++i)
    moved[i] = x[i] + back[i];
  // The rotation must change before put_centre, because put_centre maps the centre through the new
  // rotation.
  std::copy(&turned[0][0], &turned[0][0] + 9, &r.g->rotation[0][0]);
  put_centre(r, moved);
}

// The translation is in model coordinates and moves the model point at the centre of the bounds.
void shift_centre(const view_ref_s &r, const double translation[3]) {
  double c[3];
  centre_of(r, c);
  for (int i = 0; i < 3; ++i)
    c[i] += translation[i];
  put_centre(r, c);
}

// A scale factor about the centre of the view's bounds; false for a factor
// that is not a positive number.
bool scale_about_centre(const view_ref_s &r, double factor) {
  // There is no range check here; settle in the caller refuses a scale outside the display's
  // range.
  if (!std::isfinite(factor) || !(factor > 0))
    return false;
  r.g->scale *= factor;
  for (int i = 0; i < 2; ++i)
    r.g->pan[i] = r.centre[i] - factor * (r.centre[i] - r.g->pan[i]);
  return true;
}

// Despite the name, checks `n` values.
bool finite3(const double *v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i]))
      return false;
  return true;
}

// Translation, then scale, then rotation, as one change of the view.
int concatenate(std::uint32_t view, const double *translation, const double *scale, const double *rotation,
                const double *about) {
  // Each step works on the view as the step before left it. note_unjournalled runs before any
  // change, so a run of moves remembers the state before its first move. A refused scale factor
  // restores the view here without going through settle.
  view_ref_s r;
  if (!ref_of(view, &r))
    return JA_VIEW_ERR_NO_VIEW;
  if ((translation != nullptr && !finite3(translation, 3)) || (rotation != nullptr && !finite3(rotation, 9)) ||
      (about != nullptr && !finite3(about, 3)))
    return JA_VIEW_ERR_SCALE;
  const MODEL_view_geometry_s before = *r.g;
  note_unjournalled(r);
  if (translation != nullptr)
    shift_centre(r, translation);
  if (scale != nullptr && !scale_about_centre(r, *scale)) {
    *r.g = before;
    return JA_VIEW_ERR_SCALE;
  }
  if (rotation != nullptr)
    turn_about(r, rotation, about);
  return settle(r, before);
}

} // namespace

// Each JAX_VIEW_concatenate form rejects a null required array with the no-view code and leaves
// out the steps it does not take.
int JAX_VIEW_concatenate_rotation(std::uint32_t view, const double rotation[9], const double about[3]) {
  if (rotation == nullptr)
    return JA_VIEW_ERR_NO_VIEW;
  return concatenate(view, nullptr, nullptr, rotation, about);
}

int JAX_VIEW_concatenate_translation(std::uint32_t view, const double translation[3]) {
  if (translation == nullptr)
    return JA_VIEW_ERR_NO_VIEW;
  return concatenate(view, translation, nullptr, nullptr, nullptr);
}

int JAX_VIEW_concatenate_translation_rotation(std::uint32_t view, const double translation[3],
                                              const double rotation[9], const double about[3]) {
  if (translation == nullptr || rotation == nullptr)
    return JA_VIEW_ERR_NO_VIEW;
  return concatenate(view, translation, nullptr, rotation, about);
}

int JAX_VIEW_concatenate_translation_scale(std::uint32_t view, const double translation[3], double scale) {
  if (translation == nullptr)
    return JA_VIEW_ERR_NO_VIEW;
  return concatenate(view, translation, &scale, nullptr, nullptr);
}

int JAX_VIEW_concatenate_translation_scale_rotation(std::uint32_t view, const double translation[3],
                                                    double scale, const double rotation[9],
                                                    const double about[3]) {
  if (translation == nullptr || rotation == nullptr)
    return JA_VIEW_ERR_NO_VIEW;
  return concatenate(view, translation, &scale, rotation, about);
}

int JAX_VIEW_concatenate_scale(std::uint32_t view, double scale) {
  return concatenate(view, nullptr, &scale, nullptr, nullptr);
}

int JAX_VIEW_concatenate_scale_rotation(std::uint32_t view, double scale, const double rotation[9],
                                        const double about[3]) {
  if (rotation == nullptr)
    return JA_VIEW_ERR_NO_VIEW;
  return concatenate(view, nullptr, &scale, rotation, about);
}

namespace {

// The view takes an orientation (rows), the model point at its centre and
// a scale; refused unless the orientation is orthonormal.
int set_motion(std::uint32_t view, const double matrix[9], const double centre[3], double scale,
               bool journalled) {
  view_ref_s r;
  if (!ref_of(view, &r) || matrix == nullptr || centre == nullptr)
    return JA_VIEW_ERR_NO_VIEW;
  // The scale range is checked here, before the orthonormal test and before journalling.
  if (!finite3(matrix, 9) || !finite3(centre, 3) || !(scale >= DSS_VIEW_SCALE_LEAST && scale <= DSS_VIEW_SCALE_MOST))
    return JA_VIEW_ERR_SCALE;
  constexpr double ORTHONORMAL_TOLERANCE = 1e-6;
  // Each pair of rows must have a dot product within tolerance of 1 for a row with itself and 0
  // otherwise. For example, the row (1, 0, 0.001) with itself gives 1.000001, which differs by
  // exactly 1e-6 and passes.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double dot = 0;
      for (int k = 0; k < 3; ++k)
        dot += matrix[3 * i + k] * matrix[3 * j + k];
      if (std::fabs(dot - (i == j ? 1 : 0)) > ORTHONORMAL_TOLERANCE)
        return JA_VIEW_ERR_SCALE;
    }
  const MODEL_view_geometry_s before = *r.g;
  // Saves the state from before any unjournalled moves, so one undo takes back the whole motion
  // sequence.
  if (journalled)
    journal(r, true);
  // Rotation and scale are set before put_centre, which uses both.
  std::copy(matrix, matrix + 9, &r.g->rotation[0][0]);
  r.g->scale = scale;
  put_centre(r, centre);
  return settle(r, before);
}

// The view as its record in the model file gave it.
int back_to_saved(std::uint32_t view, bool journalled) {
  // Returns the no-view code when the view or its saved record is missing, and restores scale,
  // rotation, pan and depth from that record.
  view_ref_s r;
  const MODEL_view_geometry_s *saved = MODEL__saved_view_geometry_of(static_cast<int>(view));
  if (!ref_of(view, &r) || saved == nullptr)
    return JA_VIEW_ERR_NO_VIEW;
  const MODEL_view_geometry_s before = *r.g;
  if (journalled)
    journal(r);
  r.g->scale = saved->scale;
  std::copy(&saved->rotation[0][0], &saved->rotation[0][0] + 9, &r.g->rotation[0][0]);
  std::copy(saved->pan, saved->pan + 2, r.g->pan);
  r.g->depth = saved->depth;
  return settle(r, before);
}

} // namespace

int JA_VIEW_set_rotation_translation_scale(std::uint32_t view, const double matrix[9],
                                           const double translation[3], double scale) {
  return set_motion(view, matrix, translation, scale, true);
}

int JA_VIEW_restore(std::uint32_t view) { return back_to_saved(view, true); }

// Unjournalled, and reports only success or failure.
bool DSS_restore_view(int vseq) { return back_to_saved(static_cast<std::uint32_t>(vseq), false) == 0; }

double DSS_DVC_ask_max_zoom_scale() { return DSS_DVC_MAX_ZOOM_SCALE; }

// The first argument is ignored, and `view` is written only on success.
int JAX_VIEW_COLLECTION_get_work_view(std::uint32_t, std::uint32_t *view) {
  const int work = DSS_VIEW_ask_work_vseq();
  if (view == nullptr || work <= 0 || MODEL__view_geometry_of(work) == nullptr)
    return JA_VIEW_ERR_NO_VIEW;
  *view = static_cast<std::uint32_t>(work);
  return 0;
}

// ---- The display's own moves ----------------------------------------------------------

bool DSS_VIEW__turn_in_view(int vseq, const double turn_rows[9]) {
  // `turn_rows` is a turn in view terms. It is rewritten in model terms and applied through
  // JAX_VIEW_concatenate_rotation about the view's centre, so it is unjournalled and is noted as a
  // pending move.
  view_ref_s r;
  if (turn_rows == nullptr || !ref_of(static_cast<std::uint32_t>(vseq), &r))
    return false;
  // In model terms the turn is Q = R^T Z R about the view's centre.
  const double(*z)[3] = reinterpret_cast<const double(*)[3]>(turn_rows);
  const auto &rot = r.g->rotation;
  double q[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
          sum += rot[a][i] * z[a][b] * rot[b][j];
      q[3 * i + j] = sum;
    }
  return JAX_VIEW_concatenate_rotation(static_cast<std::uint32_t>(vseq), q, nullptr) == 0;
}

// Unjournalled, so no undo entry is added.
bool DSS_VIEW__zoom_about_centre(int vseq, double factor) {
  return zoom_about_centre(static_cast<std::uint32_t>(vseq), factor, false) == 0;
}

// A device-unit pan that is neither journalled nor noted in moved_from.
bool DSS_VIEW__pan_device(int vseq, double dx, double dy) {
  view_ref_s r;
  if (!ref_of(static_cast<std::uint32_t>(vseq), &r))
    return false;
  const MODEL_view_geometry_s before = *r.g;
  r.g->pan[0] += dx;
  r.g->pan[1] += dy;
  return settle(r, before) == 0;
}

// Keeps the model point at the centre while the orientation changes. The matrix is not checked for
// orthonormality, only by settle for finite values.
bool DSS_VIEW__set_orientation(int vseq, const double matrix[9]) {
  view_ref_s r;
  if (matrix == nullptr || !ref_of(static_cast<std::uint32_t>(vseq), &r))
    return false;
  const MODEL_view_geometry_s before = *r.g;
  double c[3];
  centre_of(r, c);
  std::copy(matrix, matrix + 9, &r.g->rotation[0][0]);
  put_centre(r, c);
  return settle(r, before) == 0;
}

// The scale range is left to settle.
bool DSS_VIEW__set_scale(int vseq, double scale) {
  view_ref_s r;
  if (!ref_of(static_cast<std::uint32_t>(vseq), &r) || !(scale > 0))
    return false;
  return scale_about_device_point(r, scale, r.centre) == 0;
}

// Undo entries made earlier hold indices outside the emptied vector until new states are pushed.
void DSS_VIEW__reset_saved_states() {
  saved_states().clear();
  saved_states().shrink_to_fit();
  moved_from().clear();
}

// An index outside the saved states or a missing view does nothing, and a view that settle refuses
// is silently put back.
void DSS_VIEW__take_back_change(int vseq, std::uint32_t saved) {
  view_ref_s r;
  if (saved >= saved_states().size() || !ref_of(static_cast<std::uint32_t>(vseq), &r))
    return;
  const MODEL_view_geometry_s before = *r.g;
  // Only the view's motion comes back: what else the view is may have
  // changed through other roads since.
  const MODEL_view_geometry_s &was = saved_states()[saved];
  r.g->scale = was.scale;
  std::copy(&was.rotation[0][0], &was.rotation[0][0] + 9, &r.g->rotation[0][0]);
  std::copy(was.pan, was.pan + 2, r.g->pan);
  r.g->depth = was.depth;
  settle(r, before);
}

// ---- The earlier release's display ----------------------------------------------------

int DSS_scale_view(int vseq, int mode, double value) {
  // DSS_SCALE_RELATIVE multiplies the current scale, and any other mode sets `value` as the scale.
  // The result is clamped into the display's range rather than refused.
  view_ref_s r;
  if (!ref_of(static_cast<std::uint32_t>(vseq), &r))
    return JA_VIEW_ERR_NO_VIEW;
  if (!std::isfinite(value) || !(value > 0))
    return JA_VIEW_ERR_SCALE;
  const double wanted = mode == DSS_SCALE_RELATIVE ? r.g->scale * value : value;
  return scale_about_device_point(r, std::clamp(wanted, DSS_VIEW_SCALE_LEAST, DSS_VIEW_SCALE_MOST), r.centre);
}

namespace {

// True only when the scale call succeeds and the scale actually changes. For example, doubling at
// DSS_VIEW_SCALE_MOST is clamped back to the same scale and returns false.
bool scale_step(double factor) {
  const int vseq = DSS_VIEW_ask_work_vseq();
  const double before = DSS_get_view_scale(vseq);
  return DSS_scale_view(vseq, DSS_SCALE_RELATIVE, factor) == 0 && DSS_get_view_scale(vseq) != before;
}

} // namespace

// Each step acts on the work view about the centre of its bounds.
bool base_Display_HalfScale() { return scale_step(HALF); }
bool base_Display_DoubleScale() { return scale_step(DOUBLE); }
bool base_Display_ReduceScale() { return scale_step(REDUCE); }
bool base_Display_IncreaseScale() { return scale_step(INCREASE); }
