// Screen positions to model points (see kvui/uipos.h).
#include <cmath>

#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "rendersvc/dvc.h"
#include <kvui/uipos.h>

namespace {

// Slack that widens each device rectangle in layout_at, so a position on a border, or a hair
// outside it, still counts as inside.
constexpr double BOUNDS_SLACK = 1e-10;

struct state_s {
  int module_view = 0; // the view the mapping operations made current
};
// module_view is written by mapped_into and UIPOS_in_view_with_snap, and read by snap_view_point
// and UIPOS_ask_module_view. A session reset sets it to 0.
state_s s;
const kvui::session_registration reg{"screen positions", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

struct viewport_s {
  double scale, x_offset, y_offset;
};

// A view's viewport, when it can map a point: its scale is finite and not 0.
bool viewport(int vseq, viewport_s *out) {
  // A failed query, a zero scale or a non-finite value rejects the view, because to_view divides
  // by the scale.
  if (!dsp425(vseq, &out->scale, &out->x_offset, &out->y_offset))
    return false;
  return std::isfinite(out->scale) && out->scale != 0 && std::isfinite(out->x_offset) &&
         std::isfinite(out->y_offset);
}

// The current view is kept in the shared record, not in this file's state. A vseq of 0 is stored
// there too.
void make_current(int vseq) { ACOM_ask_record()->current_view = vseq; }

// The record's work-view-only option picks the work view. Otherwise the smallest containing view
// is sought.
UIPOS_view_filter_opt_t record_filter() {
  return (ACOM_ask_record()->options & ACOM_WORK_VIEW_ONLY) != 0 ? UIPOS_WORK_VIEW
                                                                  : UIPOS_SMALLEST_VIEW;
}

// The layout a position lies in: the current one, or with several active
// the first whose device contains the position.
int layout_at(const double position[2]) {
  const std::vector<int> active = DISPLAY_ask_active_layouts();
  // With no more than one active layout, no containment test is made.
  if (active.size() <= 1)
    return DISPLAY_ask_current_layout_id();
  for (int layout : active) {
    double c[4];
    if (!DSS_DVC_ask_device_coordinates(DSS_LYT_ask_device(layout), 0, c))
      continue;
    // Device corners may come in either order, so min and max build the box.
    const double x_lo = std::fmin(c[0], c[2]), x_hi = std::fmax(c[0], c[2]);
    const double y_lo = std::fmin(c[1], c[3]), y_hi = std::fmax(c[1], c[3]);
    if (position[0] > x_lo - BOUNDS_SLACK && position[0] < x_hi + BOUNDS_SLACK &&
        position[1] > y_lo - BOUNDS_SLACK && position[1] < y_hi + BOUNDS_SLACK)
      return layout;
  }
  // When no active layout's device contains the position, the current layout is used.
  return DISPLAY_ask_current_layout_id();
}

// chosen 0 means no view yet. area is only compared once chosen is set.
struct search_s {
  const double *position;
  int work_view;
  int chosen = 0;
  double area = 0;
};

// Whether a view takes part in the search and contains the position; the
// smaller area wins, the first of equal areas stays.
void consider(search_s &search, int vseq) {
  // The view is skipped if it has no tag, is a drafting member that is not on screen, or is
  // unpickable.
  const std::uint32_t tag = DISPLAY_ask_tag_of_vseq(vseq);
  if (tag == 0 || (VIEW_is_drafting_member(tag) && !DSS_VIEW_is_on_screen(tag)) ||
      VIEW_ask_type(tag) == VIEW_TYPE_UNPICKABLE)
    return;
  viewport_s v{};
  double b[4];
  if (!viewport(vseq, &v) || !dsp42(vseq, b))
    return;
  const double x = search.position[0], y = search.position[1];
  // b holds x-min, x-max, y-min and y-max. The test is inclusive, so a position exactly on an edge
  // is contained.
  if (x < b[0] || x > b[1] || y < b[2] || y > b[3])
    return;
  const double area = (b[1] - b[0]) * (b[3] - b[2]);
  // Strict less-than keeps the earlier of equal areas. For example, areas 4, 2, 2 choose the
  // second view.
  if (search.chosen == 0 || area < search.area) {
    search.chosen = vseq;
    search.area = area;
  }
}

// The view sequence under a position with a filter option; 0 for none.
int find_view(const double position[2], UIPOS_view_filter_opt_t option) {
  // The work-view option ignores the position entirely.
  if (option == UIPOS_WORK_VIEW)
    return DSS_VIEW_ask_work_view();
  // Filter options 2 and 3 find no view, whatever the position: the caller
  // gets 0 and the log the system's standing note for them.
  if (option != UIPOS_SMALLEST_VIEW) {
    kvui::note("Option NOT yet implemented.\n");
    return 0;
  }
  const int layout = layout_at(position);
  const int work = LAYOUT_ask_current_work_view(layout);
  // An expanded work view is returned without any search.
  if (DISPLAY_ask_work_view_expanded_in_layout(layout))
    return work;
  const int global_work = DSS_VIEW_ask_work_vseq();
  search_s search{position, global_work};
  bool has_global_work = false;
  struct visit_s {
    search_s *search;
    bool *has_global_work;
  } visit{&search, &has_global_work};
  // The global work view is left out of the walk and considered after it. Any other view of equal
  // area therefore beats it. It is considered at all only if the layout's walk met it.
  DISPLAY_for_all_views_in_layout(
      layout,
      [](int vseq, void *data) {
        auto *v = static_cast<visit_s *>(data);
        if (vseq == v->search->work_view)
          *v->has_global_work = true;
        else
          consider(*v->search, vseq);
        return false;
      },
      &visit);
  if (has_global_work)
    consider(search, global_work);
  // When no view contains the position, the layout's current work view is returned.
  return search.chosen != 0 ? search.chosen : work;
}

bool to_view(const double position[2], int vseq, bool keep_translation, double out[3]) {
  viewport_s v{};
  if (position == nullptr || out == nullptr || !viewport(vseq, &v))
    return false;
  // This inverts device = plane × scale + offset, the mapping used by UIPOS_view_to_vdc. For
  // example, scale 2, x offset 10 and position x 14 give plane x 2. The depth is 0.
  const double plane[3] = {(position[0] - v.x_offset) * (1 / v.scale),
                           (position[1] - v.y_offset) * (1 / v.scale), 0};
  map508(vseq, plane, out);
  if (keep_translation)
    return true;
  // Without keep_translation, the view's translation is subtracted. UIPOS_view_to_vdc and
  // snap_view_point add it back.
  double t[3] = {0, 0, 0};
  DSS_VIEW_ask_translation(DISPLAY_ask_tag_of_vseq(vseq), t);
  for (int i = 0; i < 3; ++i)
    out[i] -= t[i];
  return true;
}

bool mapped_into(const double position[2], int vseq, bool keep_translation, double out[3]) {
  // vseq becomes current and the module view even if the mapping then fails.
  make_current(vseq);
  s.module_view = vseq;
  return to_view(position, vseq, keep_translation, out);
}

// The view point snapped to the grid of the work coordinate system in the
// module's view; its depth stays.
void snap_view_point(double point[3]) {
  const ACOM_s &a = *ACOM_ask_record();
  double plane[3], model[3], snapped[3], view[3];
  double t[3] = {0, 0, 0};
  // point is translation-free, as to_view returns it without keep_translation. The translation is
  // added back before the point is mapped into the work plane.
  DSS_VIEW_ask_translation(DISPLAY_ask_tag_of_vseq(s.module_view), t);
  for (int i = 0; i < 3; ++i)
    plane[i] = point[i] + t[i];
  // A point that cannot be taken onto the plane is left unsnapped.
  if (!ds4021(s.module_view, plane, a.wcs_origin, a.wcs_matrix, model))
    return;
  WCS_snap_to_grid_point(model, snapped);
  MAP_model_to_view(s.module_view, snapped, view);
  // Only x and y are replaced. The depth of the unsnapped point stays.
  point[0] = view[0];
  point[1] = view[1];
}

} // namespace

std::uint32_t UIPOS_ask_view_of_sel_point(const double position[2],
                                          UIPOS_view_filter_opt_t option) {
  // A null position gives the tag of no view, without any search.
  if (position == nullptr)
    return 0;
  const int vseq = find_view(position, option);
  return DISPLAY_ask_tag_of_vseq(vseq);
}

void UIPOS_set_view_of_sel_point(const double position[2]) {
  // A null position makes view 0 current.
  make_current(position != nullptr ? find_view(position, record_filter()) : 0);
}

int UIPOS_ask_view(const double position[2]) {
  const int vseq = position != nullptr ? find_view(position, record_filter()) : 0;
  make_current(vseq);
  return vseq;
}

bool UIPOS_in_view(const double position[2], int vseq, double view_point[3]) {
  return mapped_into(position, vseq, false, view_point);
}

bool UIPOS_in_view_with_translation(const double position[2], int vseq, double view_point[3]) {
  return mapped_into(position, vseq, true, view_point);
}

bool UIPOS_in_current_view(const double position[2], int *vseq, double view_point[3]) {
  // The found view, possibly 0, is reported through vseq even if the mapping fails.
  const int found = UIPOS_ask_view(position);
  if (vseq != nullptr)
    *vseq = found;
  return mapped_into(position, found, false, view_point);
}

bool UIPOS_in_current_view_with_tran(const double position[2], int *vseq, double view_point[3]) {
  const int found = UIPOS_ask_view(position);
  if (vseq != nullptr)
    *vseq = found;
  return mapped_into(position, found, true, view_point);
}

bool UIPOS_in_current_view_with_snap(const double position[2], int *vseq, double view_point[3]) {
  // Snapping follows only a successful mapping with grid snap on. Either way the result is true.
  if (!UIPOS_in_current_view(position, vseq, view_point))
    return false;
  if (SKELETON_GRID_is_snap_on())
    snap_view_point(view_point);
  return true;
}

bool UIPOS_in_view_with_snap(const double position[2], int vseq, double view_point[3]) {
  // The view under the position becomes current, but the given vseq is both the module view and
  // the view mapped. to_view is called directly, so vseq is not made current.
  UIPOS_ask_view(position);
  s.module_view = vseq;
  if (!to_view(position, vseq, false, view_point) || !SKELETON_GRID_is_snap_on())
    return false;
  snap_view_point(view_point);
  return true;
}

bool UIPOS_view_to_vdc(const double view_point[3], int vseq, double position[2]) {
  viewport_s v{};
  if (view_point == nullptr || position == nullptr || !viewport(vseq, &v))
    return false;
  double t[3] = {0, 0, 0};
  DSS_VIEW_ask_translation(DISPLAY_ask_tag_of_vseq(vseq), t);
  // The translation is added back here, the reverse of the subtraction in to_view.
  const double with[3] = {view_point[0] + t[0], view_point[1] + t[1], view_point[2] + t[2]};
  double plane[3];
  map504(vseq, with, plane);
  // Forward viewport mapping: device = plane × scale + offset.
  position[0] = plane[0] * v.scale + v.x_offset;
  position[1] = plane[1] * v.scale + v.y_offset;
  return true;
}

bool UIPOS_project_onto_plane(const double position[2], int vseq, bool snap,
                              const double origin[3], const double orientation[9], int *out_vseq,
                              double model_point[3]) {
  if (position == nullptr || origin == nullptr || orientation == nullptr ||
      model_point == nullptr)
    return false;
  // The view under the position is always found, made current and reported. A given vseq then
  // replaces it both as the current view and as the view mapped.
  const int found = find_view(position, record_filter());
  make_current(found);
  if (out_vseq != nullptr)
    *out_vseq = found;
  int use = found;
  if (vseq != UIPOS_VIEW_UNDER_POSITION) {
    use = vseq;
    make_current(vseq);
  }
  double plane[3];
  // The translation is kept, so the plane point goes straight to ds4021 with the given origin and
  // orientation.
  if (!to_view(position, use, true, plane))
    return false;
  if (!ds4021(use, plane, origin, orientation, model_point))
    return false;
  if (!snap || !SKELETON_GRID_is_snap_on())
    return false;
  double snapped[3];
  WCS_snap_to_grid_point(model_point, snapped);
  for (int i = 0; i < 3; ++i)
    model_point[i] = snapped[i];
  return true;
}

bool UIPOS_project_onto_wcs_plane(const double position[2], int vseq, bool snap, int *out_vseq,
                                  double model_point[3]) {
  // The work coordinate system's origin and matrix come from the shared record.
  const ACOM_s &a = *ACOM_ask_record();
  return UIPOS_project_onto_plane(position, vseq, snap, a.wcs_origin, a.wcs_matrix, out_vseq,
                                  model_point);
}

bool UIPOS_in_wcs_plane_with_snap(const double position[2], int *out_vseq,
                                  double model_point[3]) {
  return UIPOS_project_onto_wcs_plane(position, UIPOS_VIEW_UNDER_POSITION, true, out_vseq,
                                      model_point);
}

bool UIPOS_in_wcs_plane(const double position[2], int vseq, double model_point[3]) {
  // The found view is received here and then discarded.
  int found = 0;
  return UIPOS_project_onto_wcs_plane(position, vseq, false, &found, model_point);
}

bool UIPOS_in_plane_with_snap(const double position[2], const double origin[3],
                              const double orientation[9], double model_point[3]) {
  int found = 0;
  return UIPOS_project_onto_plane(position, UIPOS_VIEW_UNDER_POSITION, true, origin, orientation,
                                  &found, model_point);
}

int UIPOS_ask_module_view() { return s.module_view; }
