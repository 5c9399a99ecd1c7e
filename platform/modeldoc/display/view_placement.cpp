// The screen placement of the model's views, their layouts, the shared
// mathematics record and the grid (see view_placement.h).
#include <algorithm>
#include <cmath>
#include <map>
#include <array>
#include <limits>

#include "winlayer/window_sys.h"

#include "geometry/geometry_internal.h"
#include "modeldoc/display/display_layout.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/display/temp_display.h"

namespace {

// Answers where each view lies on the screen, which layouts show which views, the shared
// mathematics record and the grid, all from one state_s reached through st(). A view's answers
// come from the model file unless an override made by a DSS_VIEW__set_ function replaces them, and
// overrides are made only for views that are active at the time. Points go from model to view
// through the orientation R, then from view to screen through the translation, then through the
// scale and offsets from dsp425; the inverse mappings undo these steps in reverse order. Layout 1
// is the model's layout: its empty view list stands for all views, and it is hidden while there is
// no display root.
constexpr int MODEL_LAYOUT = 1;
// Device given to a new layout, and answered for any layout that has no entry.
constexpr int START_DEVICE = 1;
// Below this size, the dot product of the view direction and the plane normal counts as zero in
// ds4021, so no intersection is sought.
constexpr double PARALLEL = 1e-12;

// What a host or test changed of a view; the rest comes from the model.
struct view_override_s {
  // Each has_ or _set flag says whether the fields after it replace the model file's answer. A
  // fresh entry has all of them false and on_screen true, so making one through any setter leaves
  // the other answers as they were.
  bool has_viewport = false;
  double scale = 1, x_offset = 0, y_offset = 0;
  bool has_bounds = false;
  double bounds[4] = {};
  bool kind_set = false; // type and membership set here, else the model file's
  int type = 0;
  bool drafting_member = false;
  bool on_screen = true;
  // Polygon of x, y points. DSS_VIEW__set_clip_boundary leaves it empty when given fewer than
  // three points, and an empty polygon turns clipping off.
  std::vector<std::array<double, 2>> clip; // clipping boundary, empty for none
  std::vector<std::uint32_t> boundary_curves;
};

// A layout as DISPLAY__define_layout gives it, or as the layout setters make it on first write
// with these defaults.
struct layout_s {
  int device = START_DEVICE;
  std::vector<int> views; // empty for the model's layout: all its views
  int work_view = 0;      // 0 for the model's layout: the model's work view
  bool expanded = false;
};

// All of this file's state. It starts with the model's layout defined, and VIEW_PLACEMENT__reset
// returns it to this form.
struct state_s {
  std::map<int, view_override_s> views;
  std::map<int, layout_s> layouts{{MODEL_LAYOUT, layout_s{}}};
  ACOM_s acom{0, 0, {0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, 0, ACOM_TABNOTE_PICK_LENGTH};
  bool grid_snap = false;
  double grid_spacing = 1;
  bool grid_polar = false;
  double grid_radial = 1;
  double grid_angular = 15;
  // Counts the calls of DSS_PRIM_ask_boundary_prim that found a clipping polygon;
  // DSS_PRIM__ask_boundary_count reads it.
  int boundaries_handed_out = 0;
};

// Function-local static, built on first use.
state_s &st() {
  static state_s the_state;
  return the_state;
}

// The model file's bounds of a view: xmin, ymin, xmax, ymax.
bool model_bounds(int vseq, double out[4]) { return DSS_VIEW_ask_bounds(vseq, out); }

// Null when no override was ever made for the view, so callers fall back to the model file.
const view_override_s *override_of(int vseq) {
  const auto found = st().views.find(vseq);
  return found == st().views.end() ? nullptr : &found->second;
}

// Finds the view's override or creates it. Inactive views get none, so their setters return false.
view_override_s *editable(int vseq) {
  if (!DSS_VIEW_is_active(vseq))
    return nullptr;
  return &st().views[vseq];
}

// Null for an undefined layout. It is also null for the model's layout while there is no display
// root, even though that layout's entry stays in the map, so every layout query that goes through
// here treats a hidden model layout like an undefined one.
const layout_s *layout_of(int layout) {
  if (layout == MODEL_LAYOUT && !DISPLAY_has_display_root())
    return nullptr;
  const auto found = st().layouts.find(layout);
  return found == st().layouts.end() ? nullptr : &found->second;
}

// An explicit list is returned as it stands. An empty one is expanded to every view the model
// visits; the visitor returns false to keep going.
std::vector<int> views_of(const layout_s &l) {
  if (!l.views.empty())
    return l.views;
  std::vector<int> all;
  DSS_VIEW_loop_over_views(
      [](int view, void *data) {
        static_cast<std::vector<int> *>(data)->push_back(view);
        return false;
      },
      &all);
  return all;
}

} // namespace

// Gives the scale and screen offsets at which a view is drawn. These come from an override's
// viewport when one is set, and otherwise from the view's own scale and the centre of its model
// bounds. It fails only when the model has no bounds for the view, and any output may be null. For
// bounds (0, 0, 10, 4) without an override, the offsets are 5 and 2.
bool dsp425(int vseq, double *scale, double *x_offset, double *y_offset) {
  double b[4];
  if (!model_bounds(vseq, b))
    return false;
  const view_override_s *o = override_of(vseq);
  const bool own = o != nullptr && o->has_viewport;
  // The display draws a view at its scale (its objects' boxes are model
  // lengths times it), so a view point reaches the screen at that scale.
  if (scale != nullptr)
    *scale = own ? o->scale : DSS_VIEW_ask_scale(static_cast<std::uint32_t>(vseq));
  // View coordinates with the translation are 0 at the model point shown
  // at the centre of the view's bounds, so the view plane's origin lies
  // there on the screen however the view moved.
  if (x_offset != nullptr)
    *x_offset = own ? o->x_offset : (b[0] + b[2]) / 2;
  if (y_offset != nullptr)
    *y_offset = own ? o->y_offset : (b[1] + b[3]) / 2;
  return true;
}

// Screen bounds come out in the order x from, x to, y from, y to, the same order
// DSS_VIEW__set_screen_bounds stores. The model's xmin, ymin, xmax, ymax are reordered to match,
// so (0, 0, 10, 4) comes out as 0, 10, 0, 4. It fails on a null output or on a view without model
// bounds, even when an override has bounds.
bool dsp42(int vseq, double bounds[4]) {
  double b[4];
  if (bounds == nullptr || !model_bounds(vseq, b))
    return false;
  const view_override_s *o = override_of(vseq);
  if (o != nullptr && o->has_bounds) {
    std::copy(o->bounds, o->bounds + 4, bounds);
    return true;
  }
  bounds[0] = b[0];
  bounds[1] = b[2];
  bounds[2] = b[1];
  bounds[3] = b[3];
  return true;
}

// View-plane and view coordinates coincide here, so both mappings copy the point and ignore the
// view.
void map508(int, const double plane[3], double view[3]) { std::copy(plane, plane + 3, view); }
void map504(int, const double view[3], double plane[3]) { std::copy(view, view + 3, plane); }

// A view's tag is its sequence number itself, for positive active views only; every other input
// gives 0.
std::uint32_t DISPLAY_ask_tag_of_vseq(int vseq) {
  return vseq > 0 && DSS_VIEW_is_active(vseq) ? static_cast<std::uint32_t>(vseq) : 0;
}
std::uint32_t DISPLAY_ask_tag_of_active_vseq(int vseq) { return DISPLAY_ask_tag_of_vseq(vseq); }

int DSS_VIEW_ask_work_vseq() { return DSS_VIEW_ask_work_view(); }

// Gives the device of the first active layout, in ascending layout number, whose views include
// this one. A view in no active layout gets the model layout's device. layout_of cannot be null
// here, because the active list holds only layouts it finds.
int DSS_VIEW_ask_window_for_view(std::uint32_t view) {
  for (int layout : DISPLAY_ask_active_layouts()) {
    const std::vector<int> views = views_of(*layout_of(layout));
    if (std::find(views.begin(), views.end(), static_cast<int>(view)) != views.end())
      return DSS_LYT_ask_device(layout);
  }
  return DSS_LYT_ask_device(MODEL_LAYOUT);
}

namespace {
// The model file's kind of a view (a model view when it gives none).
int file_kind(std::uint32_t view) {
  // Inactive views and views without geometry read as model views.
  const MODEL_view_geometry_s *g = DSS_VIEW_is_active(static_cast<int>(view))
                                       ? MODEL__view_geometry_of(static_cast<int>(view))
                                       : nullptr;
  return g != nullptr ? g->drafting_kind : MODEL_VIEW_MODEL;
}
} // namespace

// An override's type wins. Otherwise only a drawing in the model file has a type,
// VIEW_TYPE_DRAWING, and every other kind gives 0.
int VIEW_ask_type(std::uint32_t view) {
  const view_override_s *o = override_of(static_cast<int>(view));
  if (o != nullptr && o->kind_set)
    return o->type;
  return file_kind(view) == MODEL_VIEW_DRAWING ? VIEW_TYPE_DRAWING : 0;
}
// Without an override, every kind other than a model view or a drawing counts as a drafting
// member, section and breakline views among them.
bool VIEW_is_drafting_member(std::uint32_t view) {
  const view_override_s *o = override_of(static_cast<int>(view));
  if (o != nullptr && o->kind_set)
    return o->drafting_member;
  const int kind = file_kind(view);
  return kind != MODEL_VIEW_MODEL && kind != MODEL_VIEW_DRAWING;
}
// Needs both conditions: membership may come from an override, but the section kind always comes
// from the model file.
bool SX_is_sxview(std::uint32_t view) {
  return VIEW_is_drafting_member(view) && file_kind(view) == MODEL_VIEW_SECTION;
}
bool SX_has_breakline(std::uint32_t view) {
  return VIEW_is_drafting_member(view) && file_kind(view) == MODEL_VIEW_BREAKLINE;
}
// Only an override with on_screen false hides a view.
bool DSS_VIEW_is_on_screen(std::uint32_t view) {
  const view_override_s *o = override_of(static_cast<int>(view));
  return o == nullptr || o->on_screen;
}

namespace {

// The view's orientation (rows); the identity for a view without one.
void orientation_of(int vseq, double r[9]) {
  // Gives the rotation's rows laid out one after another. For a view without geometry, i % 4 == 0
  // picks indices 0, 4 and 8, the diagonal of the identity.
  const MODEL_view_geometry_s *g = MODEL__view_geometry_of(vseq);
  for (int i = 0; i < 9; ++i)
    r[i] = g != nullptr ? g->rotation[i / 3][i % 3] : (i % 4 == 0 ? 1 : 0);
}

} // namespace

// A view shows the model point X at R X + t; without the translation the
// view's coordinates are R X, which the orientation's transpose turns back.
void MAP_model_to_view(int vseq, const double model[3], double view[3]) {
  // view[i] is row i of R dotted with the model point. The result is built in out first, so the
  // input and output may be the same array.
  double r[9];
  orientation_of(vseq, r);
  double out[3];
  for (int i = 0; i < 3; ++i)
    out[i] = r[3 * i] * model[0] + r[3 * i + 1] * model[1] + r[3 * i + 2] * model[2];
  std::copy(out, out + 3, view);
}

// The transpose of MAP_model_to_view: column i of R dotted with the view point. This gives the
// model point back when the orientation is orthonormal, and out again lets abs and view be the
// same array.
void MAP_view_to_abs(unsigned view_tag, const double view[3], double abs[3]) {
  double r[9];
  orientation_of(static_cast<int>(view_tag), r);
  double out[3];
  for (int i = 0; i < 3; ++i)
    out[i] = r[i] * view[0] + r[3 + i] * view[1] + r[6 + i] * view[2];
  std::copy(out, out + 3, abs);
}

// Undoes MAP_abs_to_vdc. The screen point is (view + t) · scale + offset, so view = (screen −
// offset) / scale − t, and the depth is set to −t[2], on the view plane. With scale 2, x offset 5
// and t[0] = 1, screen x 9 gives (9 − 5) / 2 − 1 = 1. It fails on null points, on missing bounds
// or translation, and on a zero scale.
bool MAP_vdc_to_view(int vseq, const double vdc[3], double view[3]) {
  double scale = 0, x_offset = 0, y_offset = 0;
  double t[3] = {0, 0, 0};
  if (vdc == nullptr || view == nullptr || !dsp425(vseq, &scale, &x_offset, &y_offset) || !(scale != 0) ||
      !DSS_VIEW_ask_translation(static_cast<std::uint32_t>(vseq), t))
    return false;
  view[0] = (vdc[0] - x_offset) / scale - t[0];
  view[1] = (vdc[1] - y_offset) / scale - t[1];
  view[2] = -t[2];
  return true;
}

// Takes a model point to the screen: rotate into view coordinates, add the translation, then apply
// the scale and offset. The screen depth is always 0.
bool MAP_abs_to_vdc(int vseq, const double model[3], double vdc[3]) {
  double scale = 0, x_offset = 0, y_offset = 0;
  double t[3] = {0, 0, 0};
  if (model == nullptr || vdc == nullptr || !dsp425(vseq, &scale, &x_offset, &y_offset) ||
      !DSS_VIEW_ask_translation(static_cast<std::uint32_t>(vseq), t))
    return false;
  double view[3];
  MAP_model_to_view(vseq, model, view);
  vdc[0] = (view[0] + t[0]) * scale + x_offset;
  vdc[1] = (view[1] + t[1]) * scale + y_offset;
  vdc[2] = 0;
  return true;
}

void WCS_ask_origin(double origin[3]) {
  const ACOM_s &a = st().acom;
  std::copy(a.wcs_origin, a.wcs_origin + 3, origin);
}

// Lists layouts in ascending number, skipping the model's layout while it is hidden.
std::vector<int> DISPLAY_ask_active_layouts() {
  std::vector<int> active;
  for (const auto &[id, layout] : st().layouts)
    if (layout_of(id) != nullptr)
      active.push_back(id);
  return active;
}

// Only the model's layout is ever current; the answer is DISPLAY_NO_LAYOUT while there is no
// display root.
int DISPLAY_ask_current_layout_id() {
  return layout_of(MODEL_LAYOUT) != nullptr ? MODEL_LAYOUT : DISPLAY_NO_LAYOUT;
}

// Reads the map directly, so a hidden model layout still answers its device.
int DSS_LYT_ask_device(int layout) {
  const auto found = st().layouts.find(layout);
  return found == st().layouts.end() ? START_DEVICE : found->second.device;
}

// Gives 0 for an undefined or hidden layout. A layout without its own work view, the model's
// layout among them, gives the model's work view.
int LAYOUT_ask_current_work_view(int layout) {
  const layout_s *l = layout_of(layout);
  if (l == nullptr)
    return 0;
  return l->work_view != 0 ? l->work_view : DSS_VIEW_ask_work_view();
}

bool DISPLAY_ask_work_view_expanded_in_layout(int layout) {
  const layout_s *l = layout_of(layout);
  return l != nullptr && l->expanded;
}

// Visits views until fn returns true. For the model's layout, the visitor is handed straight to
// the model's own loop.
void DISPLAY_for_all_views_in_layout(int layout, DISPLAY_view_visitor_t fn, void *data) {
  const layout_s *l = layout_of(layout);
  if (l == nullptr || fn == nullptr)
    return;
  if (l->views.empty()) {
    DSS_VIEW_loop_over_views(fn, data); // the model's layout: all its views
    return;
  }
  const std::vector<int> views = l->views; // a visitor may change the layout
  for (int view : views)
    if (fn(view, data))
      return;
}

// The record lives inside the state, so the pointer stays valid across VIEW_PLACEMENT__reset,
// which only overwrites its values.
ACOM_s *ACOM_ask_record() { return &st().acom; }

// Finds the model point shown at a view-plane point that lies on the plane through origin whose
// normal is the third row of matrix. It fails when the view has no translation, or when the view
// direction runs parallel to that plane.
bool ds4021(int vseq, const double plane_point[3], const double origin[3], const double matrix[9],
            double model[3]) {
  double t[3] = {0, 0, 0}, r[9];
  if (!DSS_VIEW_ask_translation(static_cast<std::uint32_t>(vseq), t))
    return false;
  orientation_of(vseq, r);
  // The model points the view shows at the view-plane point form a line
  // along the view's third row through R^T (p - t).
  const double v[3] = {plane_point[0] - t[0], plane_point[1] - t[1], -t[2]};
  double base[3];
  MAP_view_to_abs(static_cast<unsigned>(vseq), v, base);
  // d is the view's third row, its depth direction in model space; n is the plane's normal.
  const double *d = r + 6, *n = matrix + 6;
  const double along = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
  if (std::fabs(along) < PARALLEL)
    return false;
  // k moves base along d onto the plane: k = (origin − base) · n / (d · n). With d = n = (0, 0,
  // 1), base (1, 2, 3) and an origin at z 10, k is 7 and the point is (1, 2, 10).
  const double k = ((origin[0] - base[0]) * n[0] + (origin[1] - base[1]) * n[1] + (origin[2] - base[2]) * n[2]) / along;
  for (int i = 0; i < 3; ++i)
    model[i] = base[i] + k * d[i];
  return true;
}

bool SKELETON_GRID_is_snap_on() { return st().grid_snap; }

// The rows of wcs_matrix serve as the frame's axes. The point is moved into that frame, its x and
// y are rounded to the nearest multiple of the rectangular spacing (halves go away from zero), its
// depth is set to 0, and it is mapped back through the transpose. With the identity frame and
// spacing 1, (2.4, −1.6, 5) becomes (2, −2, 0).
void WCS_snap_to_grid_point(const double point[3], double snapped[3]) {
  const ACOM_s &a = st().acom;
  const double spacing = st().grid_spacing;
  double local[3];
  for (int r = 0; r < 3; ++r) {
    local[r] = 0;
    for (int k = 0; k < 3; ++k)
      local[r] += a.wcs_matrix[r * 3 + k] * (point[k] - a.wcs_origin[k]);
  }
  local[0] = std::round(local[0] / spacing) * spacing;
  local[1] = std::round(local[1] / spacing) * spacing;
  local[2] = 0;
  for (int k = 0; k < 3; ++k) {
    snapped[k] = a.wcs_origin[k];
    for (int r = 0; r < 3; ++r)
      snapped[k] += a.wcs_matrix[r * 3 + k] * local[r];
  }
}

// Fixes the scale and offsets that dsp425 answers; returns false for an inactive view.
bool DSS_VIEW__set_viewport(int vseq, double scale, double x_offset, double y_offset) {
  view_override_s *o = editable(vseq);
  if (o == nullptr)
    return false;
  o->has_viewport = true;
  o->scale = scale;
  o->x_offset = x_offset;
  o->y_offset = y_offset;
  return true;
}

// Stored in the order given, which is the order dsp42 returns.
bool DSS_VIEW__set_screen_bounds(int vseq, double x_from, double x_to, double y_from, double y_to) {
  view_override_s *o = editable(vseq);
  if (o == nullptr)
    return false;
  o->has_bounds = true;
  o->bounds[0] = x_from;
  o->bounds[1] = x_to;
  o->bounds[2] = y_from;
  o->bounds[3] = y_to;
  return true;
}

// From here on, the type, membership and on-screen answers come only from these values and no
// longer from the model file.
bool DSS_VIEW__set_kind(int vseq, int type, bool drafting_member, bool on_screen) {
  view_override_s *o = editable(vseq);
  if (o == nullptr)
    return false;
  o->kind_set = true;
  o->type = type;
  o->drafting_member = drafting_member;
  o->on_screen = on_screen;
  return true;
}

// Creates the layout with default values when it is not yet defined.
void DISPLAY__set_work_view_expanded(int layout, bool expanded) {
  st().layouts[layout].expanded = expanded;
}

// Replaces any earlier definition and clears expanded. An empty views list makes the layout show
// all views.
void DISPLAY__define_layout(int layout, int device, const std::vector<int> &views, int work_view) {
  st().layouts[layout] = layout_s{device, views, work_view, false};
}

void DISPLAY__set_layout_device(int layout, int device) { st().layouts[layout].device = device; }

// The view must be among the layout's views, which means any view for an empty list; a hidden or
// undefined layout refuses. The write goes through the map because layout_of gives read-only
// access.
bool DISPLAY__set_layout_work_view(int layout, int view) {
  const layout_s *l = layout_of(layout);
  if (l == nullptr)
    return false;
  const std::vector<int> views = views_of(*l);
  if (std::find(views.begin(), views.end(), view) == views.end())
    return false;
  st().layouts[layout].work_view = view;
  return true;
}

// Switches to the rectangular grid and always sets snap. A spacing that is not positive and finite
// leaves the old spacing in place.
void SKELETON_GRID__set(bool snap_on, double spacing) {
  st().grid_snap = snap_on;
  st().grid_polar = false;
  if (spacing > 0 && std::isfinite(spacing))
    st().grid_spacing = spacing;
}

// Switches to the polar grid. Each spacing is kept only when it is positive and finite, as in
// SKELETON_GRID__set.
void SKELETON_GRID__set_polar(bool snap_on, double radial_spacing, double angular_spacing) {
  st().grid_snap = snap_on;
  st().grid_polar = true;
  if (radial_spacing > 0 && std::isfinite(radial_spacing))
    st().grid_radial = radial_spacing;
  if (angular_spacing > 0 && std::isfinite(angular_spacing))
    st().grid_angular = angular_spacing;
}

void SKELETON_GRID_ask_parameters(SKELETON_GRID_params_s *params) {
  if (params == nullptr)
    return;
  // The one rectangular spacing fills both rectangular fields, and the polar values are reported
  // whichever grid kind is on.
  const state_s &s = st();
  *params = SKELETON_GRID_params_s{s.grid_polar ? SKELETON_GRID_POLAR : SKELETON_GRID_RECTANGULAR, s.grid_spacing,
                                   s.grid_spacing, s.grid_radial, s.grid_angular};
}

int dsp599() { return st().acom.current_view; }
// Ignores zero, negative and inactive views, keeping the current view as it was.
void dsp598(int vseq) {
  if (vseq > 0 && DSS_VIEW_is_active(vseq))
    st().acom.current_view = vseq;
}

// Maps into the work view.
void map02(const double model[3], double view[3]) { MAP_model_to_view(DSS_VIEW_ask_work_vseq(), model, view); }

// Drops every override, layout change and grid setting, and restores the initial record and the
// model's layout.
void VIEW_PLACEMENT__reset() { st() = state_s{}; }

// ---- View boxes, lengths on the screen and clipping ---------------------------------

double DSS_ask_screen_inches_per_pixel() {
  // Inches per pixel along the screen's diagonal: diagonal inches over diagonal pixels. A 16 by 9
  // inch screen of 1600 by 900 pixels gives √(337 / 3 370 000) = 0.01. The result is 0 when the
  // screen cannot be asked or reports no pixels. The pixel squares are formed in double, so large
  // counts do not overflow int.
  WINDOW_SYS_screen_dimensions_s screen{};
  if (!WINDOW_SYS_ask_screen_dimensions(WINDOW_SYS_FIRST_SCREEN, &screen) ||
      screen.width_pixels <= 0 || screen.height_pixels <= 0)
    return 0;
  const double w = screen.width_inches, h = screen.height_inches;
  const double px = static_cast<double>(screen.width_pixels) * screen.width_pixels +
                    static_cast<double>(screen.height_pixels) * screen.height_pixels;
  return std::sqrt((w * w + h * h) / px);
}

// The model's own bounds of an active view, ignoring any override.
bool dsp41a(int vseq, double box[4]) { return DSS_VIEW_is_active(vseq) && DSS_VIEW_ask_bounds(vseq, box); }

// Gives how much a viewport override stretches the drawn boxes: a viewport scale of 4 over a drawn
// scale of 2 gives 2. A view without a viewport gives 1 unless its drawn scale is 0, and a view
// without bounds gives 0.
double DSS_VIEW_ask_vdc_to_screen_scale(int vseq) {
  double scale = 0;
  if (!dsp425(vseq, &scale, nullptr, nullptr))
    return 0;
  // The boxes are drawn at the view's own scale already; only a viewport
  // set apart from it stretches them on the screen.
  const double drawn = DSS_VIEW_ask_scale(static_cast<std::uint32_t>(vseq));
  return drawn != 0 ? std::fabs(scale / drawn) : std::fabs(scale);
}

// Clipping needs an override holding a polygon of at least three points, and an active view.
bool VIEW_do_clipping(int vseq) {
  const view_override_s *o = override_of(vseq);
  return o != nullptr && !o->clip.empty() && DSS_VIEW_is_active(vseq);
}

// Hands out the clipping polygon. bounds come as xmin, ymin, xmax, ymax, which is not dsp42's
// order; at most max points are copied, each with depth 0. The full count is returned, so a count
// above max shows the copy was cut short. It returns 0 without clipping, and every call that finds
// a polygon adds one to the count, even with null outputs.
int DSS_PRIM_ask_boundary_prim(int vseq, double bounds[4], double (*points)[3], int max) {
  if (!VIEW_do_clipping(vseq))
    return 0;
  const auto &clip = override_of(vseq)->clip;
  ++st().boundaries_handed_out;
  if (bounds != nullptr) {
    bounds[0] = bounds[1] = std::numeric_limits<double>::infinity();
    bounds[2] = bounds[3] = -std::numeric_limits<double>::infinity();
    for (const auto &p : clip) {
      bounds[0] = std::min(bounds[0], p[0]);
      bounds[1] = std::min(bounds[1], p[1]);
      bounds[2] = std::max(bounds[2], p[0]);
      bounds[3] = std::max(bounds[3], p[1]);
    }
  }
  const int count = static_cast<int>(clip.size());
  for (int i = 0; points != nullptr && i < count && i < max; ++i) {
    points[i][0] = clip[static_cast<std::size_t>(i)][0];
    points[i][1] = clip[static_cast<std::size_t>(i)][1];
    points[i][2] = 0;
  }
  return count;
}

bool DSS_CLIP_point_within_bounds(const double bounds[4], const double (*points)[3], int count,
                                  const double point[2]) {
  // Even-odd test of a point against the polygon from DSS_PRIM_ask_boundary_prim, whose bounds
  // order it expects. The box test rejects far points before the edge loop. Fewer than three
  // points, or any null input, counts as outside.
  if (bounds == nullptr || points == nullptr || point == nullptr || count < 3)
    return false;
  const double x = point[0], y = point[1];
  if (x < bounds[0] || x > bounds[2] || y < bounds[1] || y > bounds[3])
    return false;
  // Crossings of a ray towards +x with the polygon's edges.
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const double xi = points[i][0], yi = points[i][1], xj = points[j][0], yj = points[j][1];
    // The strict comparisons on y skip horizontal edges, so yj − yi is never 0 in the division.
    // The x test counts an edge only where it crosses the ray to the right of the point.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
      inside = !inside;
  }
  return inside;
}

int DSS_PRIM__ask_boundary_count() { return st().boundaries_handed_out; }

std::uint32_t DWG_ask_drawing_of_view(std::uint32_t view) {
  // A drawing is its own view: the tag comes back only for an active view typed as a drawing.
  return VIEW_ask_type(view) == VIEW_TYPE_DRAWING && DSS_VIEW_is_active(static_cast<int>(view)) ? view : 0;
}

std::uint32_t DWG_ask_drawing_view(std::uint32_t drawing) { return DWG_ask_drawing_of_view(drawing); }

// sizes[0] is the height (ymax − ymin) and sizes[1] the width. It does not check that the tag is a
// drawing, only that it is nonzero and has model bounds.
bool ds4050(std::uint32_t drawing, double sizes[2]) {
  double bounds[4];
  if (drawing == 0 || sizes == nullptr || !model_bounds(static_cast<int>(drawing), bounds))
    return false;
  sizes[0] = bounds[3] - bounds[1];
  sizes[1] = bounds[2] - bounds[0];
  return true;
}

// Lists the drafting members beside the drawing in the first active layout that contains it, in
// that layout's order. The list is empty for a tag that is not an active drawing, and for a
// drawing in no active layout.
std::vector<std::uint32_t> DWG_ask_views_of_drawing(std::uint32_t drawing) {
  std::vector<std::uint32_t> members;
  if (DWG_ask_drawing_of_view(drawing) != drawing || drawing == 0)
    return members;
  for (int layout : DISPLAY_ask_active_layouts()) {
    const std::vector<int> views = views_of(*layout_of(layout));
    if (std::find(views.begin(), views.end(), static_cast<int>(drawing)) == views.end())
      continue;
    for (int view : views)
      if (view != static_cast<int>(drawing) && VIEW_is_drafting_member(static_cast<std::uint32_t>(view)))
        members.push_back(static_cast<std::uint32_t>(view));
    break;
  }
  return members;
}

std::vector<std::uint32_t> VIEW_ask_boundary_segments(std::uint32_t view, bool) {
  const view_override_s *o = override_of(static_cast<int>(view));
  // The boolean is not read; curves come back only while the view clips.
  return o != nullptr && VIEW_do_clipping(static_cast<int>(view)) ? o->boundary_curves
                                                                   : std::vector<std::uint32_t>{};
}

// The curves are stored even while the view has no clip polygon, but VIEW_ask_boundary_segments
// answers them only once it has one.
bool DSS_VIEW__set_boundary_segments(int vseq, const std::vector<std::uint32_t> &curves) {
  view_override_s *o = editable(vseq);
  if (o == nullptr)
    return false;
  o->boundary_curves = curves;
  return true;
}

bool DSS_VIEW__set_clip_boundary(int vseq, const double (*points)[2], int count) {
  view_override_s *o = editable(vseq);
  if (o == nullptr)
    return false;
  // Always clears the old polygon. Null points or fewer than three leave it empty, which turns
  // clipping off, and the call still succeeds; only x and y are kept.
  o->clip.clear();
  for (int i = 0; points != nullptr && count >= 3 && i < count; ++i)
    o->clip.push_back({points[i][0], points[i][1]});
  return true;
}
