// The polygon selection tool (see kvui/git_polygon.h): a pushed context
// takes single positions, the outline grows segment by segment in the
// temporary display, and the closed polygon selects for the client.
#include <cstdlib>
#include <new>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/display/view_placement.h"
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/git_polygon.h>
#include <kvui/git_vocabulary.h>
#include <kvui/sel_ball.h>
#include <kvui/uipos.h>

namespace {

// Step by which grow() enlarges a polygon's point buffer; each new info record created by
// GIT_activate_polygon is given it.
constexpr int GROWTH = 16;
// This is a squared distance, so two points closer together than 1e-10 in absolute coordinates
// count as the same point.
constexpr double SAME_POINT_SQ = 1e-20;
constexpr std::uint32_t POLYGON_CLEAR_FLAGS = 14;
constexpr int POLYGON_CONTEXT_KIND = 0;
constexpr int END_REASON = 1;
constexpr int SPACE_ABSOLUTE = 1;
const int ALL_VIEWS[2] = {0, -1};
constexpr const char *TRACE_TOKEN = "GIT_main";

struct state_s {
  std::vector<std::uint32_t> kept; // outlines of completed polygons still shown
};
state_s s;
// On a session reset the registration empties the kept outline labels, and it supplies a digest of
// that state.
const kvui::session_registration reg{"polygon tool", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Squared Euclidean distance in three dimensions; no square root is taken because the result is
// only compared with SAME_POINT_SQ.
double distance_sq(const double a[3], const double b[3]) {
  double d = 0;
  for (int i = 0; i < 3; ++i)
    d += (a[i] - b[i]) * (a[i] - b[i]);
  return d;
}

// Returns the record to its empty state: a null buffer with zero capacity, so the next grow()
// allocates from scratch through realloc.
void free_points(GIT_polygon_info_s *p) {
  std::free(p->points);
  p->points = nullptr;
  p->count = p->allocated = 0;
}

// While there is room it returns true and changes nothing. Otherwise it enlarges the buffer by the
// record's growth step, for example from 16 slots to 32 when count and allocated are both 16. If
// realloc fails, the old buffer, count and capacity stay as they were and false is returned.
bool grow(GIT_polygon_info_s *p) {
  if (p->count < p->allocated)
    return true;
  const int size = p->allocated + p->growth;
  void *more = std::realloc(p->points, sizeof(GIT_polygon_point_s) * static_cast<std::size_t>(size));
  if (more == nullptr)
    return false;
  p->points = static_cast<GIT_polygon_point_s *>(more);
  p->allocated = size;
  return true;
}

// A single point has no segment, and a group label of zero means no group was ever made, so in
// either case nothing is drawn. Deleting by group label in all views removes every segment at
// once.
void erase_outline(GIT_polygon_info_s *p) {
  if (p->count >= 2 && p->group_label != 0)
    DSS_TEMP_delete_by_group_label(ALL_VIEWS, static_cast<int>(p->group_label), true);
}

// The segment from the point before `at` to it, in the outline's group.
void draw_segment(GIT_polygon_info_s *p, int at) {
  // The first segment creates the group. Each later segment reopens the same group label, so the
  // whole outline shares one group that erase_outline or GIT__erase_polygon_feedback can delete in
  // one call.
  if (p->group_label == 0)
    p->group_label = static_cast<std::uint32_t>(DSS_TEMP_new_group_label());
  else
    DSS_TEMP_reuse_group_label(static_cast<int>(p->group_label));
  // Each segment gets its own label, stored on its end point, so a take-back can delete just the
  // last segment.
  p->points[at].segment = static_cast<std::uint32_t>(DSS_TEMP_new_label());
  // Two points in absolute space: the previous point followed by the point at `at`.
  double line[6];
  for (int i = 0; i < 3; ++i) {
    line[i] = p->points[at - 1].position[i];
    line[3 + i] = p->points[at].position[i];
  }
  DSS_TEMP_display_polyline(static_cast<int>(p->view_tag), 2, line, SPACE_ABSOLUTE, 0, 1, 0);
  // The segment label is closed before the group label, in the reverse of the order they were
  // opened.
  DSS_TEMP_end_label();
  DSS_TEMP_end_group_label();
}

// Keeps the device position for the later selection call, and the absolute position for drawing
// and for the same-point test. If there is no room and grow() fails, it returns false and count is
// unchanged.
bool append(GIT_polygon_info_s *p, const double device[3]) {
  if (!grow(p))
    return false;
  double view_point[3] = {0, 0, 0};
  // The position is mapped from device to the polygon's view, then to absolute coordinates through
  // the view tag captured by start_new.
  UIPOS_in_view(device, p->view, view_point);
  GIT_polygon_point_s &point = p->points[p->count];
  MAP_view_to_abs(p->view_tag, view_point, point.position);
  for (int i = 0; i < 3; ++i)
    point.device[i] = device[i];
  point.segment = 0;
  ++p->count;
  return true;
}

// Fixes the view and its active tag at the first point, so every later point is mapped and drawn
// in that view. Zeroing the group label makes the first segment open a new group.
void start_new(GIT_polygon_info_s *p) {
  p->view = p->polygon_ctx->view;
  p->view_tag = DISPLAY_ask_tag_of_active_vseq(p->view);
  p->group_label = 0;
}

// Always returns 0. Each accepted single position adds a point, and from the second point onward
// it also draws the segment leading to that point.
int polygon_gesture_cb(DLG_cb_data_s *, void *data, KVUI_DIALOG_PICK_CB_s *) {
  auto *p = static_cast<GIT_polygon_info_s *>(data);
  git::trace(TRACE_TOKEN, "\npolygon_gesture_cb(): ...\n");
  // Gestures other than a single position are ignored.
  if (p == nullptr || p->polygon_ctx == nullptr || p->polygon_ctx->g != POSITION_SINGLE)
    return 0;
  KVUI_selection_s *ctx = p->polygon_ctx;
  // The CS modifier is the one GIT_activate_polygon allows on positions; here it means "replace
  // the last point".
  const bool take_back = GIT_ask_gesture_modifier(ctx) == GIT_GMOD_CS;
  // The limit holds new points only: a take-back replaces the last one.
  if (p->count >= GIT_POLYGON_MAX_POINTS && !take_back)
    return 0;
  if (p->count > 0) {
    // If the view's active tag has changed, the stored points belong to the old tag. The outline
    // is erased and the polygon restarts with this position as its first point.
    if (DISPLAY_ask_tag_of_active_vseq(p->view) != p->view_tag) {
      erase_outline(p);
      free_points(p);
    } else if (take_back) {
      if (p->count >= 2)
        DSS_TEMP_delete_by_label(static_cast<int>(p->points[p->count - 1].segment), ALL_VIEWS);
      --p->count;
    }
  }
  if (p->count == 0)
    start_new(p);
  if (!append(p, ctx->point))
    return 0;
  // A lone first point has no segment to draw.
  if (p->count == 1)
    return 0;
  // A point lying on the previous one is dropped again, so no zero-length segment is drawn and
  // repeated clicks do not use up GIT_POLYGON_MAX_POINTS.
  if (distance_sq(p->points[p->count - 1].position, p->points[p->count - 2].position) <= SAME_POINT_SQ) {
    --p->count;
    return 0;
  }
  draw_segment(p, p->count - 1);
  return 0;
}

// Reached with at least three points. If the last point is not on the first, a copy of the first
// is appended and the closing segment drawn. If grow() fails, the polygon goes to selection
// without that closing point.
void complete(GIT_polygon_info_s *p) {
  if (distance_sq(p->points[p->count - 1].position, p->points[0].position) > SAME_POINT_SQ && grow(p)) {
    p->points[p->count] = p->points[0];
    ++p->count;
    draw_segment(p, p->count - 1);
  }
  // Device triples are packed end to end so the selection call can read them as an array of
  // three-element points.
  std::vector<double> device;
  for (int i = 0; i < p->count; ++i)
    device.insert(device.end(), p->points[i].device, p->points[i].device + 3);
  KVUI_selection_s *client = p->client_ctx;
  // The list size before the call shows whether the polygon added any objects.
  const int before = SEL_ask_num_objects_in_list(&client->selected_list);
  if (SEL_process_polygon_selection(client, reinterpret_cast<const double(*)[3]>(device.data()), p->count,
                                    p->view) != 0) {
    // Only a processed selection is recorded as the client's previous and last gesture, and the
    // client is told only when its list grew.
    client->prev_g = client->last_g = client->g;
    if (SEL_ask_num_objects_in_list(&client->selected_list) > before) {
      SEL_set_ball_view(p->view);
      GIT_report_gesture(client);
    }
  }
  // The group label is kept even when nothing was selected, so the outline stays shown until
  // GIT__erase_polygon_feedback runs.
  s.kept.push_back(p->group_label);
}

// Frees the points, runs the done callback, then deletes the record, so p must not be used after
// this returns.
void polygon_destroy_cb(int reason, int kind, void *data) {
  git::trace(TRACE_TOKEN, "\npolygon_destroy_cb( reason = %d )\n", reason);
  auto *p = static_cast<GIT_polygon_info_s *>(data);
  if (p == nullptr)
    return;
  // Only an end with reason END_REASON and kind 2 or 3, on at least three points, selects. Any
  // other end just erases the partial outline.
  if (p->count >= 3 && reason == END_REASON && (kind == 2 || kind == 3))
    complete(p);
  else
    erase_outline(p);
  free_points(p);
  if (p->done_cb != nullptr)
    p->done_cb(p->done_data);
  delete p;
}

} // namespace

// Returns nullptr on a null client, a failed allocation or a failed push. Otherwise the returned
// record belongs to the pushed context and is deleted in polygon_destroy_cb.
GIT_polygon_info_s *GIT_activate_polygon(KVUI_selection_s *client, GIT_polygon_done_cb_t done_cb,
                                         void *done_data) {
  if (client == nullptr) {
    ERROR_check(false, "client_ctx != NULL");
    return nullptr;
  }
  // Outlines of earlier completed polygons are erased before a new polygon starts.
  GIT__erase_polygon_feedback();
  auto *p = new (std::nothrow) GIT_polygon_info_s{client, nullptr, done_cb, done_data, 0, GROWTH, 0, nullptr, 0, 0, 0};
  if (p == nullptr)
    return nullptr;
  // The record is handed to the context as destroy-callback data. If the push fails, the record is
  // deleted here because nothing else holds it.
  p->polygon_ctx = SEL_push_current_selection(POLYGON_CONTEXT_KIND, true, true, polygon_destroy_cb, p, GIT_POLYGON_CUE);
  if (p->polygon_ctx == nullptr) {
    delete p;
    return nullptr;
  }
  git::trace(TRACE_TOKEN, "\n GIT_activate_polygon( ctx=%p ): polygon_ctx=%p", static_cast<void *>(client),
                   static_cast<void *>(p->polygon_ctx));
  KVUI_selection_s *ctx = p->polygon_ctx;
  SEL_stack_set_clear_flags(ctx, POLYGON_CLEAR_FLAGS);
  GIT_debug_string(ctx, "GIT POLYGON");
  GIT_set_appl_data(ctx, p);
  GIT_set_gesture_mask(ctx, GIT_GCB_SINGLE_POSITION);
  GIT_register_gesture_cb(ctx, polygon_gesture_cb);
  // Allows the CS modifier on positions, which polygon_gesture_cb reads as a take-back.
  GIT_set_pos_gmods(ctx, GIT_GMOD_CS);
  return p;
}

// Without keep, the outline and points are cleared before the pop, so if the pop runs
// polygon_destroy_cb it finds no points and neither selects nor erases. With keep, the points are
// still there when the context ends.
void GIT_cancel_polygon(GIT_polygon_info_s *p, bool keep) {
  git::trace(TRACE_TOKEN, "\nGIT_cancel_polygon() - - - - -\n");
  if (p == nullptr)
    return;
  if (!keep) {
    erase_outline(p);
    free_points(p);
  }
  SEL_pop_current_selection(p->polygon_ctx);
}

// Every kept outline is deleted in all views, and shrink_to_fit releases the vector's storage.
void GIT__erase_polygon_feedback() {
  for (std::uint32_t label : s.kept)
    DSS_TEMP_delete_by_group_label(ALL_VIEWS, static_cast<int>(label), true);
  s.kept.clear();
  s.kept.shrink_to_fit();
}

// Returns the number of kept labels; `labels` may be null to ask for the count alone. The pointer
// aims into the module's vector and is valid only until a polygon completes, the feedback is
// erased or the session resets.
int GIT_ask_kept_polygon_outlines(const std::uint32_t **labels) {
  if (labels != nullptr)
    *labels = s.kept.data();
  return static_cast<int>(s.kept.size());
}
