// The drag crayon: a temporary trace that follows a drag, one segment per
// drag report, and its erasure (after a quarter of a second when asked,
// on a time-out of the event loop rather than a wait).
#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/display/view_placement.h"
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/uipos.h>

namespace {

constexpr int CRAYON_LABEL = 18;
constexpr int MODEL_SPACE = 3;
constexpr int CRAYON_FONT = 1;
// Delay in milliseconds of the quarter-second erase that GIT_erase_drag_crayon schedules on the
// event loop when asked to wait.
constexpr unsigned ERASE_DELAY_MS = 250;
constexpr int ALL_VIEWS[2] = {-1, -1};

// Holds the handle of a pending delayed erase; nullptr means no erase is scheduled, and at most
// one is ever pending.
struct erase_s {
  EVT_registered_timeout_s *timeout = nullptr;
};
erase_s erase;
// On a session reset a pending timeout is removed before the record is cleared, so erase_due
// cannot fire later for a session that no longer exists.
const kvui::session_registration reg{"drag crayon", [] {
                                       if (erase.timeout != nullptr)
                                         EVT_remove_timeout(erase.timeout);
                                       erase = erase_s{};
                                     }};

// Maps any requested crayon width onto the three drawn widths: 0 stays 0, 1 stays 1, and every
// other value, negative ones included, becomes 2 (for example 5 gives 2).
int crayon_width(int width) { return width == 0 ? 0 : width == 1 ? 1 : 2; }

// A screen position in model space: onto the drag-path plane, or placed in
// the view.
bool to_model(const double screen[3], int view, const double origin[3], const double matrix[9],
              double out[3]) {
  const git::drag_path_plane_s &plane = git::module().drag_path;
  // On a drag-path plane the screen point is projected onto that plane; the found flag is not
  // checked, so this branch always reports success.
  if (plane.kind == GIT_DRAG_PATH_PLANE) {
    int found = 0;
    double model[3];
    UIPOS_project_onto_plane(screen, view, false, origin, matrix, &found, model);
    std::copy(model, model + 3, out);
    return true;
  }
  double view_point[3];
  // Off the plane the point must fall inside the view; when it does not, the caller draws nothing
  // for this report.
  if (!UIPOS_in_view(screen, view, view_point))
    return false;
  MAP_view_to_abs(DISPLAY_ask_tag_of_active_vseq(view), view_point, out);
  return true;
}

void delete_trace() {
  DSS_TEMP_delete_by_label(CRAYON_LABEL, ALL_VIEWS);
  // The segment count goes back to zero together with the drawn trace, so the count traced by
  // GIT_erase_drag_crayon matches what is on screen.
  git::module().crayon_segments = 0;
}

unsigned erase_due(void *) {
  // The timeout has already fired, so the handle is dropped first; a later erase must not try to
  // remove a timeout that no longer exists.
  erase.timeout = nullptr;
  delete_trace();
  return 0;
}

} // namespace

void GIT__process_drag_crayon(KVUI_selection_s *c) {
  if (c == nullptr)
    return;
  git::module_s &m = git::module();
  const int view = m.drag_path_view;
  double matrix[9], origin[3];
  // The plane's matrix and origin are brought into model space once per report, so to_model always
  // works with model-space values.
  if (m.drag_path.space == MODEL_SPACE) {
    std::copy(m.drag_path.matrix, m.drag_path.matrix + 9, matrix);
    std::copy(m.drag_path.origin, m.drag_path.origin + 3, origin);
  } else {
    CONTEXT_adjust_matrix(m.drag_path.space, MODEL_SPACE, m.drag_path.matrix, matrix);
    CONTEXT_adjust_point(m.drag_path.space, MODEL_SPACE, m.drag_path.origin, origin);
  }
  // A drag begins by taking its start point from point; later reports reuse crayon_start, which
  // each segment leaves at its own end.
  if (c->g == KVUI_BEGIN_DRAG) {
    git::trace("GIT_main", "\nprocess_drag_crayon( s=%p ): BEGIN_DRAG.\n", static_cast<void *>(c));
    if (!to_model(c->point, view, origin, matrix, m.crayon_start))
      return;
    m.crayon_segments = 0;
  }
  double end[3];
  // Each report draws one segment from crayon_start to point2; if either point cannot be placed,
  // the report draws nothing and the start stays where it was.
  if (!to_model(c->point2, view, origin, matrix, end))
    return;
  const double points[6] = {m.crayon_start[0], m.crayon_start[1], m.crayon_start[2],
                            end[0],            end[1],            end[2]};
  {
    // The override label, width display and show-through are set only inside this block; the
    // on_exit guards undo them in reverse order once the polyline is drawn.
    DSS_TEMP_set_predefined_override_label(CRAYON_LABEL);
    kvui::on_exit end_label([] { DSS_TEMP_end_override_label(); });
    const bool width_display = DISPLAY_is_width_display();
    DISPLAY_set_width_display(true);
    kvui::on_exit restore_width([width_display] { DISPLAY_set_width_display(width_display); });
    DSS_TEMP_enable_show_through(1);
    kvui::on_exit show_through_off([] { DSS_TEMP_enable_show_through(0); });
    DSS_TEMP_display_polyline(view, 2, points, MODEL_SPACE, c->drag_crayon_color, CRAYON_FONT,
                              crayon_width(c->drag_crayon_width));
  }
  // The end of this segment becomes the start of the next one, so consecutive segments join into
  // one trace.
  std::copy(end, end + 3, m.crayon_start);
  ++m.crayon_segments;
}

void GIT_erase_drag_crayon(KVUI_selection_s *c, bool delay) {
  git::trace("GIT_main", "\nGIT_erase_drag_crayon( s=%p, delay=%s ): seg ct = %d\n",
             static_cast<void *>(c), delay ? "TRUE" : "FALSE", git::module().crayon_segments);
  // Any pending delayed erase is cancelled first, so an immediate erase also stops an earlier
  // delayed one, and two timeouts never run at once.
  if (erase.timeout != nullptr) {
    EVT_remove_timeout(erase.timeout);
    erase.timeout = nullptr;
  }
  if (delay)
    erase.timeout = EVT_add_timeout(erase_due, nullptr, ERASE_DELAY_MS);
  else
    delete_trace();
}
