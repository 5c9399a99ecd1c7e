// The legacy routines that read a position from the graphics window: the
// position itself in device coordinates, the view point it makes, and its
// projection onto a plane, snapped to the grid when grid snapping is on.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "kvui/graphics/legacy/gt_common.h"
#include "modeldoc/display/view_placement.h"
#include "numerics/points.h"
#include "numerics/polar.h"
#include "modeldoc/geometry/curves.h"
#include <kvui/git_vocabulary.h>
#include <kvui/gt.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_runtime.h>
#include <kvui/sel.h>
#include <kvui/uipos.h>

namespace {

using namespace kvui::gt;

// The dialog result that position_indicated ends the event loop with; read_cursor tells an
// indicated position from every navigation result by this value alone, so it has to stay apart
// from the results that response_of maps.
constexpr int RESULT_POSITION = 998;

// One reading of the cursor: the context the dialog carries and the
// position it reported.
struct cursor_read_s {
  KVUI_selection_s context{};
  double position[3] = {0, 0, 0};
};

// Called when the cursor reports a single position: it copies the context's point into the read,
// where read_cursor finds it after the dialog has ended, then ends the loop with RESULT_POSITION.
int position_indicated(DLG_cb_data_s *dialog, void *data, KVUI_DIALOG_PICK_CB_s *) {
  auto *read = static_cast<cursor_read_s *>(data);
  std::copy(read->context.point, read->context.point + 3, read->position);
  mtEndEventLoop(dialog, RESULT_POSITION);
  return 0;
}

// The position in device coordinates; the response 5 when one was indicated.
int read_cursor(const C_MSG_PTR *cue, int *flags, double position[3]) {
  const texts_s t = texts_of(cue, flags);
  // The read is handed to the selection context as its callback data, so it has to live until
  // run_dialog returns; the unique_ptr frees it on every return path.
  auto read = std::make_unique<cursor_read_s>();
  SEL_set_defaults(&read->context, GIT_GCB_SINGLE_POSITION, 0, nullptr, position_indicated, read.get());
  std::vector<MT_item_s> items;
  items.push_back(item(MT_EXTENDED_CURSOR, nullptr, &read->context));
  run_options_s options;
  options.back_sensitive = has_flag(flags, FLAG_KEEP_BACK);
  const int result = run_dialog(t, items, options);
  // The selection list is freed whether or not a position was indicated, before the result is
  // looked at.
  SEL_free_list(&read->context.selected_list, true);
  // Back, Cancel, OK and any other ending go through response_of, and position is left as the
  // caller gave it.
  if (result != RESULT_POSITION)
    return response_of(result);
  if (position != nullptr)
    std::copy(read->position, read->position + 3, position);
  return GT_RESPONSE_CHANGED;
}

// The device position in a view's coordinates (its translation removed).
bool view_point_of(const double position[3], int vseq, double point[3]) {
  double scale = 1, x_offset = 0, y_offset = 0;
  // A failed query or a zero scale returns false and leaves point untouched, so the division below
  // never divides by zero; with scale 2, offsets (10, 4) and position (30, 8), the plane point is
  // (10, 2, 0).
  if (!dsp425(vseq, &scale, &x_offset, &y_offset) || scale == 0)
    return false;
  const double plane[3] = {(position[0] - x_offset) / scale, (position[1] - y_offset) / scale, 0};
  map508(vseq, plane, point);
  double t[3] = {0, 0, 0};
  // The view's translation is removed here and added back in on_plane, so the two always have to
  // use the same view.
  DSS_VIEW_ask_translation(DISPLAY_ask_tag_of_vseq(vseq), t);
  for (int i = 0; i < 3; ++i)
    point[i] -= t[i];
  return true;
}

// A point of the work coordinate system's plane moved to the nearest grid
// point; its depth on the plane stays.
void snap_to_grid(double point[3]) {
  const ACOM_s &a = *ACOM_ask_record();
  SKELETON_GRID_params_s grid{};
  SKELETON_GRID_ask_parameters(&grid);
  double relative[3], local[3];
  // The point is taken relative to the work origin and mapped into local coordinates, where the
  // grid lies in the first two axes; local[2], the depth, is never rounded.
  h201(point, a.wcs_origin, relative);
  map11(relative, local);
  // A spacing of zero or less leaves that coordinate as it is, so an unset spacing snaps nothing
  // along that axis.
  auto round_to = [](double value, double spacing) { return spacing > 0 ? aintr(value / spacing) * spacing : value; };
  // A polar grid rounds the radius and the angle; any other type rounds x and y.
  if (grid.type == SKELETON_GRID_POLAR) {
    double polar[3];
    map22(local, polar);
    polar[0] = round_to(polar[0], grid.radial_spacing);
    polar[1] = round_to(polar[1], grid.angular_spacing);
    map23(polar, local);
  } else {
    local[0] = round_to(local[0], grid.x_spacing);
    local[1] = round_to(local[1], grid.y_spacing);
  }
  double back[3];
  map10(a.wcs_matrix, local, back);
  for (int i = 0; i < 3; ++i)
    point[i] = a.wcs_origin[i] + back[i];
}

// The view point projected onto a plane, snapped when grid snapping is on;
// the display projects the view-plane point, the view point with its
// translation.
bool on_plane(int vseq, const double view_point[3], const double origin[3], const double orientation[9],
              double point[3]) {
  double t[3] = {0, 0, 0};
  DSS_VIEW_ask_translation(DISPLAY_ask_tag_of_vseq(vseq), t);
  // Undoes view_point_of's subtraction, because ds4021 projects the view-plane point.
  const double plane[3] = {view_point[0] + t[0], view_point[1] + t[1], view_point[2] + t[2]};
  // When the projection fails, false is returned before any snapping and point keeps what the
  // caller put there.
  if (!ds4021(vseq, plane, origin, orientation, point))
    return false;
  if (SKELETON_GRID_is_snap_on())
    snap_to_grid(point);
  return true;
}

void put(int *response, int value) {
  if (response != nullptr)
    *response = value;
}

// gt133's reading: the position's view becomes the current one.
int read_view_point(const C_MSG_PTR *cue, int *flags, double point[3], int *vseq) {
  double position[3];
  const int answer = read_cursor(cue, flags, position);
  if (answer != GT_RESPONSE_CHANGED)
    return answer;
  // The view under the position becomes the current one, and dsp599 then gives its number.
  UIPOS_set_view_of_sel_point(position);
  const int view = dsp599();
  if (vseq != nullptr)
    *vseq = view;
  double out[3] = {0, 0, 0};
  // The result is not checked: if the view query fails, out stays zero and the caller gets the
  // origin with the response 5.
  view_point_of(position, view, out);
  if (point != nullptr)
    std::copy(out, out + 3, point);
  return answer;
}

int read_on_plane(const C_MSG_PTR *cue, int *flags, int vseq, const double origin[3], const double orientation[9],
                  double point[3]) {
  double position[3];
  const int answer = read_cursor(cue, flags, position);
  if (answer != GT_RESPONSE_CHANGED)
    return answer;
  // A view of zero or less picks the view under the position, as gt135 always asks with 0.
  if (vseq <= 0) {
    UIPOS_set_view_of_sel_point(position);
    vseq = dsp599();
  }
  double view_point[3] = {0, 0, 0}, out[3] = {0, 0, 0};
  // When the view point fails or no plane is given, point receives zeros while the response is
  // still 5.
  if (view_point_of(position, vseq, view_point) && origin != nullptr && orientation != nullptr)
    on_plane(vseq, view_point, origin, orientation, out);
  if (point != nullptr)
    std::copy(out, out + 3, point);
  return answer;
}

} // namespace

void gt129(const C_MSG_PTR *cue, int *flags, int *response, double position[3]) {
  put(response, read_cursor(cue, flags, position));
}

void gt133(const C_MSG_PTR *cue, int *flags, int *response, double point[3]) {
  put(response, read_view_point(cue, flags, point, nullptr));
}

void gt136(const C_MSG_PTR *cue, int *flags, int *response, int *view, double point[3]) {
  put(response, read_view_point(cue, flags, point, view));
}

void gt135(const C_MSG_PTR *cue, int *flags, int *response, double point[3], const double origin[3],
           const double orientation[9]) {
  put(response, read_on_plane(cue, flags, 0, origin, orientation, point));
}

// The plane is the work coordinate system's, its origin and matrix taken from the ACOM record.
void gt134(const C_MSG_PTR *cue, int *flags, int *response, double point[3]) {
  const ACOM_s &a = *ACOM_ask_record();
  gt135(cue, flags, response, point, a.wcs_origin, a.wcs_matrix);
}

// Without grid snapping this is gt133's view point; with it, the point comes from the snapped
// work-plane reading and goes through map02 only when the answer is 5.
void gt131(const C_MSG_PTR *cue, int *flags, int *response, double point[3]) {
  if (!SKELETON_GRID_is_snap_on()) {
    gt133(cue, flags, response, point);
    return;
  }
  double model[3] = {0, 0, 0};
  gt134(cue, flags, response, model);
  if (response != nullptr && *response == GT_RESPONSE_CHANGED && point != nullptr)
    map02(model, point);
}

void gt115(const C_MSG_PTR *cue, int *flags, int *response, double point[3]) { gt131(cue, flags, response, point); }

// With snapping, a view of zero or less lets read_on_plane pick the view under the position;
// without snapping the caller's view goes straight to view_point_of, with no such fallback.
void gt139(const C_MSG_PTR *cue, int *flags, int *view, int *response, double point[3]) {
  const int vseq = view != nullptr ? *view : 0;
  if (SKELETON_GRID_is_snap_on()) {
    const ACOM_s &a = *ACOM_ask_record();
    put(response, read_on_plane(cue, flags, vseq, a.wcs_origin, a.wcs_matrix, point));
    return;
  }
  double position[3];
  const int answer = read_cursor(cue, flags, position);
  if (answer == GT_RESPONSE_CHANGED && point != nullptr) {
    double out[3] = {0, 0, 0};
    view_point_of(position, vseq, out);
    std::copy(out, out + 3, point);
  }
  put(response, answer);
}
