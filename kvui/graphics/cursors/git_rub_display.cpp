// Draws a context's rubber band (the rectangle of a drag, guide lines to the
// cursor, the client's own picture) and the full-window crosshairs into the
// overlay of the window under the cursor.
#include <cmath>

#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/sel.h>

#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/cursors/csr_override.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/display/display_space.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/model.h"
#include "rendersvc/dss_windows.h"
#include "rendersvc/dvc.h"
#include "winlayer/graphics/ogp.h"

namespace {

// Selection kinds for which pressed modifier keys mark the client's data as modified; a drag never
// does.
constexpr std::uint32_t MODIFIED_MASK = GIT_GCB_SINGLE_SELECTION | GIT_GCB_RESELECT_LAST |
                                        GIT_GCB_CLASS_LIKE_SELECTION | GIT_GCB_SINGLE_DESELECTION;
// The cursor must lie strictly inside the window by more than this margin for the crosshairs to be
// drawn.
constexpr double EDGE_SLACK = 1e-10;
// Each crosshair line stops this many device pixels short of the cursor on either side.
constexpr double CURSOR_GAP_PIXELS = 32;
// wanted() accepts any identifier above 23, which includes every engine identifier from 1000 up,
// or exactly CROSSHAIR_CURSOR.
constexpr int LAST_STANDARD_CURSOR = 23;
constexpr int CROSSHAIR_CURSOR = 2;
constexpr int DEVICE_CORNERS = 0;

struct state_s {
  // Made once on first use; after that it is only updated for the view in question.
  dssSpace_xform_s xform{};
  bool xform_made = false;
};
state_s s;
const kvui::session_registration reg{"rubber band display", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

const char *three_way_text(GIT_3way v) {
  return v == GIT_3WAY_ON ? "On" : v == GIT_3WAY_DEFAULT ? "Default" : "Off";
}

void line(double x1, double y1, double x2, double y2) {
  const double from[3] = {x1, y1, 0}, to[3] = {x2, y2, 0};
  OGP_line(from, to);
}

// Co-check around one drawing, ended on every way out.
template <typename Fn> void bracketed(bool cocheck, const double *position, Fn draw) {
  // The on_exit guard below ends co-checking even when the drawing throws.
  if (!cocheck) {
    draw();
    return;
  }
  OGP_enable_cocheck(position);
  const kvui::on_exit end([] { OGP_disable_cocheck(); });
  draw();
}

// The view the model anchors of a level are shown in.
std::uint32_t display_view(std::uint32_t view) {
  // Tries the active view sequence of the expanded work view, or of the view itself when it is not
  // expanded. It then falls back to the layout's current work view for the cursor window, and
  // finally to the global work view.
  const std::uint32_t expanded = DISPLAY_ask_expanded_work_view(view);
  std::uint32_t shown =
      DISPLAY_ask_tag_of_active_vseq(static_cast<int>(expanded != 0 ? expanded : view));
  if (shown != 0)
    return shown;
  const int layout = DSS_DVC_ask_layout_for_device(DSS_DVC_ask_cursor_window());
  const int work = layout != 0 ? LAYOUT_ask_current_work_view(layout) : 0;
  return static_cast<std::uint32_t>(work != 0 ? work : DSS_VIEW_ask_work_view());
}

// The anchors in screen positions; false when the view cannot show them.
bool screen_anchors(const GIT_rub_level_s &r, double a1[3], double a2[3]) {
  // A level with view 0 already holds screen positions and is copied as is. Otherwise both anchors
  // must go through the transform, and a failure on either hides the guides.
  if (r.view == 0) {
    for (int i = 0; i < 3; ++i) {
      a1[i] = r.anchor1[i];
      a2[i] = r.anchor2[i];
    }
    return true;
  }
  const std::uint32_t view = display_view(r.view);
  if (!s.xform_made)
    s.xform_made = dssSpace_make_xform(view, DSS_SPACE_VDC, DSS_SPACE_MODEL, &s.xform);
  else
    dssSpace_update_xform(&s.xform, view);
  return dssSpace_xform(&s.xform, DSS_SPACE_BACKWARD, r.anchor1, a1) &&
         dssSpace_xform(&s.xform, DSS_SPACE_BACKWARD, r.anchor2, a2);
}

void guide_lines(const GIT_rub_level_s &r, const double c[3]) {
  double a[3], b[3];
  if (!screen_anchors(r, a, b))
    return;
  switch (r.type) {
  case GIT_RUB_TYPE_LINE: line(a[0], a[1], c[0], c[1]); break;
  case GIT_RUB_TYPE_HORIZONTAL: line(a[0], a[1], c[0], a[1]); break;
  case GIT_RUB_TYPE_VERTICAL: line(a[0], a[1], a[0], c[1]); break;
  case GIT_RUB_TYPE_HORIZ_OR_VERT:
    // Picks the axis of the larger movement. Anchor (0,0) with cursor (5,2) gives a horizontal
    // line to (5,0); a tie gives a vertical line.
    if (std::fabs(c[1] - a[1]) < std::fabs(c[0] - a[0]))
      line(a[0], a[1], c[0], a[1]);
    else
      line(a[0], a[1], a[0], c[1]);
    break;
  case GIT_RUB_TYPE_RECTANGLE:
    line(a[0], a[1], a[0], c[1]);
    line(a[0], c[1], c[0], c[1]);
    line(c[0], c[1], c[0], a[1]);
    line(c[0], a[1], a[0], a[1]);
    break;
  case GIT_RUB_TYPE_HORIZ_THEN_VERT:
    line(a[0], a[1], c[0], a[1]);
    line(c[0], a[1], c[0], c[1]);
    break;
  case GIT_RUB_TYPE_VERT_THEN_HORIZ:
    line(a[0], a[1], a[0], c[1]);
    line(a[0], c[1], c[0], c[1]);
    break;
  // Only this type uses the second anchor, drawing a line from each anchor to the cursor.
  case GIT_RUB_TYPE_TWO_ANCHORS:
    line(a[0], a[1], c[0], c[1]);
    line(b[0], b[1], c[0], c[1]);
    break;
  default: break;
  }
}

void rectangle(const double p1[3], const double p2[3]) {
  line(p1[0], p1[1], p2[0], p1[1]);
  line(p2[0], p1[1], p2[0], p2[1]);
  line(p2[0], p2[1], p1[0], p2[1]);
  line(p1[0], p2[1], p1[0], p1[1]);
}

bool dragging(int action) { return action == GIT_A_begin_drag || action == GIT_A_drag; }

// pos1 goes to the data's position and pos2 to its anchor. Shift mode is on only for the duration
// of the call, and only when the level asks for it.
void call_client(KVUI_selection_s *c, GIT_rub_level_s &r, bool cocheck) {
  const GIT__ACTION &a = c->action_info;
  GIT_rub_data_s data{};
  data.first = r.bgn_gs;
  data.begin_drag = a.action == GIT_A_begin_drag;
  data.dragging = dragging(a.action);
  for (int i = 0; i < 3; ++i) {
    data.pos[i] = a.pos1[i];
    data.anchor[i] = a.pos2[i];
  }
  data.modified = !data.dragging && (c->type & MODIFIED_MASK) != 0 && a.modifiers != 0;
  git::trace("GIT_rub", "\nGIT_RUB__display: Calling rub CB\n");
  const bool shift = r.rub_shift;
  if (shift)
    OGP_set_shift(true);
  // A callback that raises leaves the overlay's shift mode off and its
  // co-check ended; the error goes on to the caller.
  const kvui::on_exit shift_off([shift] {
    if (shift)
      OGP_set_shift(false);
  });
  bracketed(cocheck, a.pos1, [&] { r.cb(&data, r.cb_data); });
}

// The window's cursor position in its virtual device coordinates.
bool cursor_vdc(int window, double vdc[3]) {
  int last[2];
  GIT_STATE_ask_last_pos(last);
  // A stored x of zero or less falls back to asking the window for the cursor's position. The
  // device point is then mapped to VDC.
  if (last[0] <= 0 && !git::csr_cursor_position(window, last))
    return false;
  const double device[3] = {static_cast<double>(last[0]), static_cast<double>(last[1]), 0};
  return DSS_DVC_map_device_point(window, DSS_DVC_DEVICE_TO_VDC, device, vdc);
}

bool inside(double v, double lo, double hi) { return v > lo + EDGE_SLACK && v < hi - EDGE_SLACK; }

// The crosshair test of a context without drawing.
bool wanted(const KVUI_selection_s *c) {
  // No crosshairs are drawn while an override is set, when there is no cursor record, or when the
  // module or the context turns them off.
  if (c == nullptr || !git::module().crosshairs || c->kill_crosshairs)
    return false;
  int identifier = 0;
  if (!git::cursor_record_shape(DSS_DVC_ask_cursor_window(), &identifier) ||
      GIT_CSR_ask_override_cursor() != -1)
    return false;
  return identifier > LAST_STANDARD_CURSOR || identifier == CROSSHAIR_CURSOR;
}

} // namespace

void GIT_RUB__display(KVUI_selection_s *c, bool cocheck) {
  if (c == nullptr || c->rub_level < 0 || c->rub_level >= GIT_RUB_LEVELS)
    return;
  GIT_rub_level_s &r = c->rub[c->rub_level];
  const GIT__ACTION &a = c->action_info;
  git::trace("GIT_rub",
             "\n[%d] GIT_RUB__display(sel=%p): CB=%p:: drg_rct=%s; type=%d, actn=%d; "
             "cock=%s,shft=%s\n",
             c->rub_level, static_cast<void *>(c), reinterpret_cast<void *>(r.cb),
             three_way_text(r.dg_rct), r.type, a.action, cocheck ? "True" : "False",
             r.rub_shift ? "True" : "False");
  // A bogus drag draws nothing, yet bgn_gs is still cleared and the primitives are still rendered.
  // The drag rectangle shows when it is forced on, or when it is left at default and the drag is
  // not a dm drag. The guides and the client callback follow, each only when set.
  if (!GIT_STATE_is_bogus_drag()) {
    if (dragging(a.action) &&
        (r.dg_rct == GIT_3WAY_ON || (r.dg_rct == GIT_3WAY_DEFAULT && !git::dm_drag())))
      bracketed(cocheck, a.pos1, [&] { rectangle(a.pos1, a.pos2); });
    if (r.type != GIT_RUB_TYPE_NONE)
      bracketed(cocheck, a.pos1, [&] { guide_lines(r, a.pos1); });
    if (r.cb != nullptr)
      call_client(c, r, cocheck);
  }
  // From here on the client's data reports first as false until the level is armed or reset again.
  r.bgn_gs = false;
  OGP_render_prims();
}

void GIT_RUB__display_crosshairs() {
  // Returns at once when the cursor extension flag is set. The flag is set after drawing, so the
  // crosshairs are not drawn again while it stays set.
  if (OGP_ask_csr_ext())
    return;
  const int window = DSS_DVC_ask_cursor_window();
  double p[3], corners[4];
  if (!cursor_vdc(window, p) || !DSS_DVC_ask_device_coordinates(window, DEVICE_CORNERS, corners))
    return;
  // The corners may come in either order; taking the min and max makes the edges independent of
  // it.
  const double left = std::fmin(corners[0], corners[2]), right = std::fmax(corners[0], corners[2]);
  const double bottom = std::fmin(corners[1], corners[3]), top = std::fmax(corners[1], corners[3]);
  if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) ||
      !std::isfinite(top) || !inside(p[0], left, right) || !inside(p[1], bottom, top))
    return;
  // The gap is mapped to VDC on every call; if the mapping fails, nothing is drawn.
  const double device_gap[3] = {CURSOR_GAP_PIXELS, -CURSOR_GAP_PIXELS, 0};
  double gap[3];
  if (!DSS_DVC_map_device_vector(window, DSS_DVC_DEVICE_TO_VDC, device_gap, gap))
    return;
  // The gap is a size: whichever way the window's y runs, the cursor sits in it.
  gap[0] = std::fabs(gap[0]);
  gap[1] = std::fabs(gap[1]);
  // Four segments run from the window edges toward the cursor, leaving the gap open around it.
  // With the cursor at x 500 and a gap of 32, x 468 to 532 stays undrawn on the horizontal line.
  line(left, p[1], p[0] - gap[0], p[1]);
  line(p[0] + gap[0], p[1], right, p[1]);
  line(p[0], bottom, p[0], p[1] - gap[1]);
  line(p[0], p[1] + gap[1], p[0], top);
  OGP_render_prims();
  OGP_set_csr_ext(1);
}

namespace git {

// The overlay of the window under the cursor and the snap marker drawn
// under temporary label 2.
void delete_overlay() {
  // Besides the label-2 temporary display, the pending overlay primitives are deleted too.
  constexpr int OVERLAY_LABEL = 2;
  constexpr int EVERY_VIEW[2] = {0, -1};
  DSS_TEMP_delete_by_label(OVERLAY_LABEL, EVERY_VIEW);
  OGP_delete_prims();
}

} // namespace git

// Only tests; nothing is drawn.
bool GIT_crosshairs_wanted(const KVUI_selection_s *c) { return wanted(c); }

int GIT_update_cursor_extensions() {
  if (!wanted(git::cursor_context()))
    return 0;
  // Resetting the stored position sends cursor_vdc to the window's cursor position whenever the
  // reset leaves x at zero or less. The return of 1 reports that crosshairs were wanted, whether
  // or not drawing succeeded.
  GIT_STATE_reset_last_pos();
  GIT_RUB__display_crosshairs();
  return 1;
}
