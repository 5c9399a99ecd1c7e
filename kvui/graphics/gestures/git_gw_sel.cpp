// The work under the cursor of a selection or preselection gesture: the
// snap points worth offering, the candidate search, what selection intent
// makes of the first candidate, and what the user then sees (superhighlight,
// cursor tip); then the gesture turned into its report, and the status-line
// text of a preselection.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/infer_pt.h>
#include <kvui/infer_pt_pick.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel.h>
#include <kvui/sel_intent.h>
#include <kvui/sel_ball.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_msg.h>
#include <kvui/sel_ui.h>
#include <kvui/uipos.h>

#include "basesvc/memory/sm.h"
#include "bootstate/state_mgr.h"
#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/display/view_placement.h"
#include "modeldoc/model/entity_types.h"
#include "seli/model/lists/sel_list_walk.h"

namespace {

// Chaining made the default for picks on the selection toolbar.
bool toolbar_chaining() { return STATE_MGR_is_state_on(SEL_ask_toolbar_state_obj(), SEL_IN_CHAINING); }

// Delay in milliseconds passed to MT_display_status_area_timer for the preselection status text.
constexpr int PRESEL_STATUS_DELAY_MS = 50;
// Option bit that snap() adds for drag gestures; collect_snaps tests it on the first kept snap
// point to keep only exact snaps.
constexpr std::uint32_t SNAP_DRAG_OPTION = 0x40;
constexpr std::uint32_t PRESEL_SELECT_MASK = 0xbc;
constexpr std::uint32_t SEL2_OCCLUDED_SNAPS = 0x40000000;
constexpr std::uint32_t SEL2_POSITION_SELECT = 0x8000000;
// Double-click and drag bits that candidate_count clears from the context type for its trial
// search.
constexpr std::uint32_t COUNT_CLEARED_BITS = GIT_GCB_DBCLICK | GIT_GCB_OBJECT_DRAG |
                                             GIT_GCB_HANDLE_DRAG;
// A candidate whose squared distance is below this counts as an exact hit on the object in
// weed_snaps.
constexpr double EXACT_HIT = 1e-10;
constexpr int CUE_KIND_PRESELECTION = 2;
constexpr int SNAP_KIND_INTERSECTION = 8;
constexpr int FACET_BODY_TYPE = 139;
constexpr int DATUM_TYPE = 31;
// Snap types that kept_kind always keeps; type SNAP_KIND_KEEP_FLAG is kept only when its options
// carry SNAP_KEEP_FLAG.
constexpr int SNAP_KEPT_KINDS[] = {11, 13, 14};
constexpr int SNAP_KIND_KEEP_FLAG = 6;
constexpr std::uint32_t SNAP_KEEP_FLAG = 0x1;
constexpr std::uint32_t OBJECT_KEEPS_SNAPS = 0x1000;
constexpr std::uint32_t OBJECT_KEEPS_OWN_SNAPS = 0x10;
constexpr int SHADED_STYLE_WITHOUT_DEPTH = 5;
constexpr double SNAP_DEPTH_ALLOWANCE = 0.025;
constexpr int OVERLAY_LABEL = 2;
constexpr int STANDARD_SNAP_MARKER = 59;
constexpr int NO_MARKER = 0;
constexpr int SNAP_MARKER_SIZE = 3;

// snapping is true only while collect_snaps runs inside snap(); git::snapping() reads it. The
// registration resets it and gives a digest of it for the session.
struct state_s {
  bool snapping = false;
};
state_s s;
const kvui::session_registration reg{"candidate work", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// Tests gesture bits against the context's type mask; true when any of the given bits is set.
bool has(const KVUI_selection_s *c, std::uint32_t bits) { return (c->type & bits) != 0; }

// Class 0 and the neutral class are always allowed; any other class must share a bit with the
// gesture's modifiers. For example, class 4 with modifiers 6 is allowed, but class 4 with
// modifiers 2 is not.
bool allowed(int cls, std::uint32_t gmods) {
  return cls == 0 || cls == GIT_ask_neutral_gmod() || (gmods & static_cast<std::uint32_t>(cls)) != 0;
}

bool is_preselection_gesture(int u) {
  return u == GIT_U_PRE_SEL_ND || u == GIT_U_PRE_SEL_CH || u == GIT_U_PRE_SEL_RL ||
         u == GIT_U_PRE_SEL_DD || u == GIT_U_PRE_SEL_ED;
}

// Relies on the snap gesture codes running without a gap from KVUI_SNAP_PRE_POSITION to
// KVUI_SNAP_END_DRAG.
bool snap_gesture(int g) {
  return g >= KVUI_SNAP_PRE_POSITION && g <= KVUI_SNAP_END_DRAG;
}

// The preselection and drag kinds of reported gestures: they never become
// the previous gesture and keep the candidate list for what follows.
bool presel_or_drag_kind(int g) {
  switch (g) {
  case KVUI_PRE_POSITION:
  case KVUI_PRE_SELECT:
  case KVUI_PRE_RESEL:
  case KVUI_PRE_UNSEL:
  case KVUI_DRAG_PRESEL:
  case KVUI_DRAG_PRE_RESEL:
  case KVUI_DRAG_PRE_UNSEL:
  case KVUI_PRE_DESEL:
  case KVUI_SNAP_PRE_POSITION:
  case KVUI_SNAP_DRAG_POSITION: return true;
  default: return false;
  }
}

// Drops both the superhighlight and the preselected tag, so the next preselection starts from
// nothing.
void forget_preselection(KVUI_selection_s *c) {
  SEL_clear_superhilite();
  c->presel.eid = NULL_TAG;
}

// The WCS hooks are optional: without a highlight hook this does nothing, and without a
// preselected hook the WCS never counts as prehighlighted.
void wcs_prehighlight(bool on) {
  if (const auto highlight = git::module().wcs.highlight)
    highlight(on);
}

bool wcs_prehighlighted() {
  const auto preselected = git::module().wcs.preselected;
  return preselected != nullptr && preselected();
}

// ---- Snap points ----

bool exact(const INFER_PT_data_s *p) { return p->exact_snap; }

// A snap type in SNAP_KEPT_KINDS is always kept; type SNAP_KIND_KEEP_FLAG is kept only with option
// bit SNAP_KEEP_FLAG set.
bool kept_kind(const INFER_PT_data_s *p) {
  for (const int kind : SNAP_KEPT_KINDS)
    if (p->snap_type == kind)
      return true;
  return p->snap_type == SNAP_KIND_KEEP_FLAG && (p->options & SNAP_KEEP_FLAG) != 0;
}

// The selection flags of a candidate of the pick (none for an object the
// search did not find).
bool object_flag(KVUI_selection_s *c, tag_t tag, std::uint32_t flag) {
  // A tag that is not in the candidate list counts as having no flags.
  SEL_selected_object_s *listed = nullptr;
  return tag != NULL_TAG && SEL_find_in_list(&c->q_cand_list, tag, &listed) &&
         (static_cast<std::uint32_t>(listed->flags) & flag) != 0;
}

// For an intersection snap both objects are checked; for any other snap only object1 is.
bool on_type(const INFER_PT_data_s *p, int type) {
  const bool pair = p->snap_type == SNAP_KIND_INTERSECTION;
  return SEL_ask_entity_type(p->object1.eid) == type ||
         (pair && SEL_ask_entity_type(p->object2.eid) == type);
}

bool object_has(KVUI_selection_s *c, const INFER_PT_data_s *p, std::uint32_t flag) {
  const bool pair = p->snap_type == SNAP_KIND_INTERSECTION;
  return object_flag(c, p->object1.eid, flag) || (pair && object_flag(c, p->object2.eid, flag));
}

// drop returns true for each snap point that must go.
template <typename Drop> void remove_snaps(KVUI_selection_s *c, Drop drop) {
  git::drop_snaps(c, drop);
}

// Snap records for each snap candidate, rectified and offered to the client.
void collect_snaps(KVUI_selection_s *c, std::int32_t methods, std::int32_t options) {
  SEL_list_s candidates;
  SEL_initialize_selection_list(&candidates);
  // The on_exit guards free the candidate list and the query on every return path.
  kvui::on_exit free_candidates([&] { SEL_free_list(&candidates, false); });
  INFER_PT_data_s *query = INFER_PT_create_data();
  kvui::on_exit free_query([&] { INFER_PT_free_data(query); });
  INFER_PT_set_methods_mask(query, methods);
  INFER_PT_set_options(query, options);
  {
    // The WCS test is suppressed only while the snap search runs, and restored afterwards.
    kvui::restore_on_exit<bool> suppress(git::module().wcs_test_suppressed, true);
    GIT_SEL__process_snap(c, query, &candidates);
  }
  // Two-point and drag actions measure from the second point; all others measure from the first.
  const bool second = c->action == GIT_A_two_pt || c->action == GIT_A_drag ||
                      c->action == GIT_A_drag_pb || GIT_is_drag_pos_gesture(c);
  const double *at = second ? c->point2 : c->point;
  const bool occluded_ok = (c->sel_options & SEL2_OCCLUDED_SNAPS) != 0 ||
                           SELFP_TEST_ask_allow_occluded_snaps();
  SEL_selected_object_s *o = nullptr;
  // The next candidate is fetched before this one is handled, because it is passed to
  // INFER_PT_set_snap_objects as the partner of this one; a null next ends the walk.
  for (bool more = SEL_find_head_of_list(&candidates, &o); more && o != nullptr;) {
    SEL_selected_object_s *next = o;
    if (!SEL_find_next_in_list(&candidates, &next))
      next = nullptr;
    // Occluded candidates are skipped unless the context's option bit or the test switch allows
    // occluded snaps.
    if (!occluded_ok && SEL_is_object_occluded(o)) {
      o = next;
      continue;
    }
    INFER_PT_data_s *record = INFER_PT_create_data();
    INFER_PT_set_methods_mask(record, methods);
    INFER_PT_set_options(record, options);
    const double cursor[3] = {at[0], at[1], 0};
    INFER_PT_set_vdc_pos(record, cursor, DISPLAY_ask_tag_of_vseq(o->view));
    INFER_PT_set_snap_objects(record, o, next);
    record->snap_vseq = o->view; // where the candidate was picked, whatever rectifies it
    // The context view follows the candidate so that a rectify callback sees the view the object
    // was picked in.
    c->view = o->view;
    // A client rectify callback replaces the default rectification and may replace the record
    // through the pointer; on failure the record is freed and the candidate gives no snap.
    const bool rectified = c->snap_rectify_cb != nullptr ? c->snap_rectify_cb(c, &record)
                                                         : INFER_PT_rectify_pos(&record);
    if (!rectified) {
      INFER_PT_free_data(record);
    } else {
      // Each point of the rectified chain is offered on its own.
      for (INFER_PT_data_s *point = record; point != nullptr;) {
        // Each point is cut from the chain before it is kept or freed, so a kept point never
        // carries the rest of the chain with it.
        INFER_PT_data_s *rest = point->next;
        point->next = nullptr;
        // Without a client filter every point is kept; a point the filter rejects is freed at
        // once.
        if (c->snap_candidate_cb == nullptr || c->snap_candidate_cb(c, point)) {
          git::keep_snap(c, point);
        } else {
          INFER_PT_free_data(point);
        }
        point = rest;
      }
    }
    o = next;
  }
  const int kept = git::snap_count();
  if (kept == 0)
    return;
  const bool drag_first = (git::snap_point(0)->options & SNAP_DRAG_OPTION) != 0;
  bool any_exact = false;
  for (int i = 0; i < kept; ++i)
    any_exact = any_exact || exact(git::snap_point(i));
  // When the first kept point is a drag snap, or several points are kept and at least one is
  // exact, only the exact ones stay. For example, with three kept points of which one is exact,
  // one remains; a single non-exact point stays.
  if (drag_first || (kept > 1 && any_exact))
    remove_snaps(c, [](const INFER_PT_data_s *p) { return !exact(p); });
}

// Runs the snap search when the gesture and the context ask for one.
void snap(KVUI_selection_s *c, int cls) {
  // Pick snapping needs the snap bit, a non-drag preselection or single select, and an allowed
  // position class; drag snapping needs the drag-snap bit and a drag preselection.
  const int u = c->user_gesture;
  const bool pick_snap = has(c, GIT_GCB_SNAP) && (u == GIT_U_PRE_SEL_ND || u == GIT_U_SEL_SNGL) &&
                         allowed(cls, c->pos_gmods);
  const bool drag_snap = has(c, GIT_GCB_DRAG_SNAP) && (u == GIT_U_PRE_SEL_DD || u == GIT_U_PRE_SEL_ED);
  // Chaining on the selection toolbar turns snapping off altogether.
  if (toolbar_chaining() || !(pick_snap || drag_snap))
    return;
  // Only methods that are toggled on, visible and sensitive are searched. For example, toggles
  // 0b111 with visible 0b101 and sensitive 0b011 give 0b001.
  const std::int32_t methods = INFER_PT_ask_tb_toggles() & static_cast<std::int32_t>(c->snap_tb_vis_mask &
                                                                                    c->snap_tb_sens_mask);
  std::int32_t options = static_cast<std::int32_t>(c->default_infer_pt_options);
  INFER_PT_data_s *params = INFER_PT_create_data();
  INFER_PT_set_methods_mask(params, methods);
  INFER_PT_set_options(params, options);
  // Only the options are read back from the callback; any change it makes to the methods mask is
  // not used.
  if (c->snap_params_cb != nullptr)
    c->snap_params_cb(c, params);
  options = INFER_PT_ask_options(params);
  INFER_PT_free_data(params);
  // Drag gestures mark their options so that collect_snaps keeps only exact snaps when the first
  // point is such a drag snap.
  if (GIT_is_begin_drag_gesture(c) || GIT_is_drag_pos_gesture(c) || GIT_is_end_drag_gesture(c))
    options |= SNAP_DRAG_OPTION;
  // The flag is set for the duration of the collection and restored on exit, even on an early
  // return.
  kvui::restore_on_exit<bool> snapping(s.snapping, true);
  collect_snaps(c, methods, options);
}

// How near the eye a model point lies in a view (larger is nearer).
double depth_in_view(int view, const double model[3]) {
  double in_view[3] = {0, 0, 0};
  MAP_model_to_view(view, model, in_view);
  return in_view[2];
}

// Snap points hidden behind an exact hit on a solid go: what lies farther
// from the eye than the hit (less a small allowance) cannot be what the
// user points at.
void cut_snaps_behind(KVUI_selection_s *c, const SEL_selected_object_s *hit) {
  const int view = hit->view;
  // Nothing is cut when there are no snap points, or when the view's rendering style is
  // SHADED_STYLE_WITHOUT_DEPTH.
  if (git::snap_count() == 0 ||
      VIEW_ask_rendering_style(DISPLAY_ask_tag_of_vseq(view)) == SHADED_STYLE_WITHOUT_DEPTH)
    return;
  const double scale = DSS_VIEW_ask_scale(DISPLAY_ask_tag_of_vseq(view));
  // The allowance scales with the view: with ACOM_ask_MEC() at 0.01 and a scale of 0.5, it is 0.01
  // * 0.025 / 0.5 = 0.0005. A scale of zero or less gives no allowance.
  const double allowance = scale > 0 ? ACOM_ask_MEC() * SNAP_DEPTH_ALLOWANCE / scale : 0;
  // Snap points whose depth is below this limit lie behind the hit and are removed.
  const double limit = depth_in_view(view, hit->abspoint) - allowance;
  remove_snaps(c, [&](const INFER_PT_data_s *p) { return depth_in_view(view, p->snap_point) < limit; });
}

// Weeds the snap points against the candidates the search found.
void weed_snaps(KVUI_selection_s *c) {
  // Positions are wanted for single-position gestures, or for single selection when the
  // position-select option bit is set.
  const bool position_wanted =
      has(c, GIT_GCB_SINGLE_POSITION) ||
      (has(c, GIT_GCB_SINGLE_SELECTION) && (c->sel_options & SEL2_POSITION_SELECT) != 0);
  // The nearer of the exact hits on a solid body and on a facet body.
  const SEL_selected_object_s *hit = nullptr;
  // Among exact hits on solid bodies of subtype 0 or 2, or on facet bodies, the one with the
  // largest depth, that is the nearest, wins.
  double hit_depth = 0;
  for (SEL__list_walk_s walk(&c->q_cand_list); SEL_selected_object_s *o = walk.next();)
    if (o->distanceSquared < EXACT_HIT &&
        ((o->type == RM_SOLID_TYPE && (o->subtype == 0 || o->subtype == 2)) ||
         o->type == FACET_BODY_TYPE)) {
      const double depth = depth_in_view(o->view, o->abspoint);
      if (hit == nullptr || depth > hit_depth) {
        hit = o;
        hit_depth = depth;
      }
    }
  const bool exact_hit = hit != nullptr;
  const SEL_selected_object_s *first = git::candidate_at(c, 0);
  const bool first_keeps =
      first != nullptr && (static_cast<std::uint32_t>(first->flags) & OBJECT_KEEPS_SNAPS) != 0;
  // When nothing asks to keep everything, only kept kinds, snaps on datums and snaps on objects
  // flagged OBJECT_KEEPS_SNAPS survive the first pass.
  const bool keep_all = position_wanted || exact_hit || first_keeps;
  remove_snaps(c, [&](const INFER_PT_data_s *p) {
    if (kept_kind(p) || on_type(p, DATUM_TYPE) || object_has(c, p, OBJECT_KEEPS_SNAPS))
      return false;
    return !keep_all;
  });
  // Points hidden behind the exact hit go only after the first pass, which may already have
  // emptied the set.
  if (exact_hit)
    cut_snaps_behind(c, hit);
  // A snap point on an object that is itself a candidate stays only when it
  // says more than the object does.
  remove_snaps(c, [&](const INFER_PT_data_s *p) {
    SEL_selected_object_s *listed = nullptr;
    // A snap point whose first object is not among the candidates is left alone.
    if (!SEL_find_in_list(&c->q_cand_list, p->object1.eid, &listed))
      return false;
    return !(exact(p) && (kept_kind(p) || on_type(p, DATUM_TYPE) ||
                          object_has(c, p, OBJECT_KEEPS_OWN_SNAPS)));
  });
}

// What selection intent makes of the first candidate; false when it
// forbids the report.
bool apply_first(KVUI_selection_s *c) {
  SEL_selected_object_s *first = git::candidate_at(c, 0);
  if (first == nullptr)
    return true;
  // Only single select and single deselect consult selection intent; any other gesture keeps
  // UI_SC_DONT_CARE and falls through to the plain select or deselect.
  int answer = UI_SC_DONT_CARE;
  if (c->g == KVUI_SELECT_SINGLE)
    answer = UI_SC_process_selection(c, first);
  else if (c->g == KVUI_DESELECT_SINGLE)
    answer = UI_SC_process_deselection(c, first);
  // Selection intent can veto the report; the candidate is then neither selected nor deselected
  // here.
  if (answer == UI_SC_DONT_REPORT)
    return false;
  // When intent asks for the report itself, the client dialog sees the first candidate, and the
  // selected state is left to intent.
  if (answer == UI_SC_REPORT) {
    if (c->appl_dialog_proc != nullptr)
      c->appl_dialog_proc(c, first);
    return true;
  }
  // Otherwise deselect gestures deselect the first candidate and all other gestures select it.
  if (c->g == KVUI_PRE_DESEL || c->g == KVUI_DESELECT_SINGLE)
    GIT_SEL__deselect_candidate(c, 0);
  else
    GIT_SEL__select_candidate(c, 0);
  return true;
}

bool searched_gesture(KVUI_selection_s *c, int cls) {
  // Decides whether the gesture runs the candidate search at all; preselections without a select
  // or drag bit, and any gesture not listed, skip it.
  switch (c->user_gesture) {
  case GIT_U_SEL_SNGL:
    // A single select searches when selection bits are set under an allowed selection class, or
    // when it is a single position under an allowed position class.
    return ((c->type & GIT_GCB_SELECT_BITS) != 0 && allowed(cls, c->sel_gmods)) ||
           (c->g == KVUI_POSITION_SINGLE && allowed(cls, c->pos_gmods));
  case GIT_U_DRAG_RLS: return c->g == KVUI_SELECT_RECTANGLE;
  case GIT_U_DESEL_SNGL:
  case GIT_U_DESEL_RECT:
  case GIT_U_RESEL_LAST:
  case GIT_U_CHAIN:
  case GIT_U_CHAIN_WC:
  case GIT_U_PRE_DESEL:
  case GIT_U_PRE_SEL_RL:
  case GIT_U_PRE_SEL_CH:
  case GIT_U_PRE_SEL_BD:
  case GIT_U_PSC_SEL:
  case GIT_U_PSC_DESEL: return true;
  case GIT_U_PRE_SEL_ND:
    // A non-drag preselection searches for selection under the selection class, or for handle and
    // object drags under the drag class.
    return (allowed(cls, c->sel_gmods) && (c->type & PRESEL_SELECT_MASK) != 0) ||
           (allowed(cls, c->drag_gmods) && has(c, GIT_GCB_HANDLE_DRAG | GIT_GCB_OBJECT_DRAG));
  case GIT_U_PRE_SEL_DD:
  case GIT_U_PRE_SEL_ED: return has(c, GIT_GCB_DRAG_TO_OBJECT);
  default: return false;
  }
}

// The candidate search and what follows from its first candidate; whether
// the search succeeded, with *report false when selection intent forbids
// the report.
bool search(KVUI_selection_s *c, int cls, bool *report) {
  // Once a snap preselection ends with no snap data, its superhighlight and preselected tag are
  // dropped before the new search.
  if (is_preselection_gesture(c->user_gesture) && c->snap_data_ptr == nullptr &&
      snap_gesture(c->last_g))
    forget_preselection(c);
  std::uint32_t flags = 0;
  bool found = GIT_SEL__process_selection(c, &flags);
  if (found && c->q_cand_list.num_objs == 0) {
    // A search that succeeds with no candidates is retried once under the matching select gesture,
    // so there is something to preselect or select.
    if (c->user_gesture == GIT_U_PRE_DESEL &&
        ((allowed(cls, c->sel_gmods) && (c->type & PRESEL_SELECT_MASK) != 0) ||
         (allowed(cls, c->drag_gmods) && has(c, GIT_GCB_HANDLE_DRAG | GIT_GCB_OBJECT_DRAG)))) {
      // Nothing selected to take back here: an ordinary preselection.
      c->user_gesture = GIT_U_PRE_SEL_ND;
      c->g = KVUI_PRE_SELECT;
      found = GIT_SEL__process_selection(c, &flags);
    } else if (c->user_gesture == GIT_U_DESEL_SNGL && allowed(cls, c->sel_gmods) &&
               has(c, GIT_GCB_SINGLE_SELECTION)) {
      // A single deselect with nothing to take back becomes a single select when single selection
      // is allowed.
      c->user_gesture = GIT_U_SEL_SNGL;
      c->g = KVUI_SELECT_SINGLE;
      found = GIT_SEL__process_selection(c, &flags);
    }
  }
  // Snap data is dropped when the flags are exactly GIT_SEL_DRAG_ONLY_REFUSED or have bit 0 set; a
  // drag-only object taken as a position keeps only exact snaps.
  if (flags == GIT_SEL_DRAG_ONLY_REFUSED || (flags & 1) != 0)
    git::clear_snap_data(c);
  else if ((flags & GIT_SEL_DRAG_ONLY_AS_POSITION) != 0)
    remove_snaps(c, [](const INFER_PT_data_s *p) { return !exact(p); });
  if (!found)
    return false;

  SEL_selected_object_s *first = git::candidate_at(c, 0);
  const int u = c->user_gesture;
  // A handle under the cursor is selected or deselected at once and shown without superhighlight;
  // any other gesture returns without acting on it.
  if (first != nullptr && DISP_OBJ_is_handle(first->eid)) {
    if (u == GIT_U_SEL_SNGL || u == GIT_U_PRE_SEL_ND || u == GIT_U_PRE_SEL_BD ||
        u == GIT_U_PRE_SEL_DD || u == GIT_U_PRE_SEL_ED)
      GIT_SEL__select_candidate(c, 0);
    else if (u == GIT_U_DESEL_SNGL || u == GIT_U_PRE_DESEL)
      GIT_SEL__deselect_candidate(c, 0);
    else
      return true;
    SEL_clear_superhilite();
    // Drag-only and double-click-only handles, and rubber-band flags of 2, drop the snap data so
    // the handle wins over any snap point.
    if (SEL_is_drag_only_object(first) || SEL_is_dbclick_only_object(first) || c->rub_flags == 2)
      git::clear_snap_data(c);
    return true;
  }
  if (first == nullptr)
    return true;
  // Only these gestures weigh snap points against the first candidate; the chain and box
  // preselections select it directly.
  switch (u) {
  case GIT_U_SEL_SNGL:
  case GIT_U_DESEL_SNGL:
  case GIT_U_PRE_SEL_ND:
  case GIT_U_PRE_DESEL:
  case GIT_U_PRE_SEL_DD:
  case GIT_U_PRE_SEL_ED:
    // The count is checked again after weeding, since weeding can remove every snap point.
    if (c->snap_cand_count > 0)
      weed_snaps(c);
    if (c->snap_cand_count > 0) {
      // Snap points that remain win over the object, so the object's prehighlight is taken back
      // and its preselected tag cleared.
      if (u == GIT_U_PRE_SEL_ND || u == GIT_U_PRE_SEL_DD || u == GIT_U_PRE_SEL_ED) {
        SEL_clear_superhilite();
        UI_SC_process_prehighlight(c, &c->presel, false);
        c->presel.eid = NULL_TAG;
      }
    } else {
      // With no snap points left, the object path runs and selection intent decides whether to
      // report.
      git::clear_snap_data(c);
      if (c->last_g == KVUI_SNAP_PRE_POSITION || c->last_g == KVUI_SNAP_DRAG_POSITION)
        SEL_clear_superhilite();
      *report = apply_first(c);
    }
    break;
  case GIT_U_PRE_SEL_CH:
  case GIT_U_PRE_SEL_BD: GIT_SEL__select_candidate(c, 0); break;
  default: break;
  }
  return true;
}

} // namespace

namespace git {

bool snapping() { return s.snapping; }

void draw_snap_marker(const INFER_PT_data_s *p) {
  // A marker type of -1 means the standard snap marker; NO_MARKER draws nothing, and leaves the
  // old overlay in place.
  const int kind = p->marker_type == -1 ? STANDARD_SNAP_MARKER : p->marker_type;
  if (kind == NO_MARKER)
    return;
  // The previous overlay is deleted first, so only one snap marker shows at a time.
  delete_overlay();
  double at[3] = {0, 0, 0};
  MAP_model_to_view(INFER_PT_ask_snap_vseq(p), p->snap_point, at);
  // The marker is drawn under the overlay label with show-through on, and both are reset straight
  // after drawing.
  DSS_TEMP_set_predefined_override_label(OVERLAY_LABEL);
  DSS_TEMP_enable_show_through(1);
  DSS_TEMP_display_markers(INFER_PT_ask_snap_vseq(p), 1, at, kind, DSS_HILT_ask_pre_sel_color(), SNAP_MARKER_SIZE);
  DSS_TEMP_enable_show_through(0);
  DSS_TEMP_end_override_label();
}

bool wcs_tested(const KVUI_selection_s *c) {
  // The WCS is considered only without a gesture modifier and outside toolbar chaining.
  return c->gesture_modifier == 0 && !toolbar_chaining();
}

bool wcs_takes_preselection(KVUI_selection_s *c, bool on_wcs) {
  // Off the WCS its prehighlight is turned off and the WCS does not take the preselection.
  if (!on_wcs) {
    wcs_prehighlight(false);
    return false;
  }
  // An object under the cursor is preselected before the WCS.
  if (c->presel.eid != NULL_TAG)
    return false;
  // Only the first entry onto the WCS clears feedback and candidates; later calls while it is
  // prehighlighted just return true.
  if (!wcs_prehighlighted()) {
    SEL_clear_superhilite();
    GIT_set_cursor_tip(c, 0);
    delete_overlay();
    SEL_free_candidate_list(c);
    wcs_prehighlight(true);
  }
  return true;
}

bool do_gw_sel(KVUI_selection_s *c) {
  // Snap data, candidates and the WCS pick state start empty for every gesture.
  clear_snap_data(c);
  SEL_free_candidate_list(c);
  GIT__set_wcs_pick_state(GIT_WCS_PICK_NONE);
  const int u = c->user_gesture;
  const bool confirming = c->action == GIT_A_confirm_pt || c->action == GIT_A_confirm_pt_pb;
  bool wcs_preselect = false, wcs_select = false;
  if (wcs_tested(c)) {
    // A plain preselection tests the WCS for preselection; a single select that is not
    // programmatic and not a position, or a confirming preselection, tests it for selection.
    if (u == GIT_U_PRE_SEL_ND && !confirming)
      wcs_preselect = is_cursor_on_wcs(c);
    else if ((u == GIT_U_SEL_SNGL && c->action != GIT_A_prog && c->g != KVUI_POSITION_SINGLE) ||
             (u == GIT_U_PRE_SEL_ND && confirming))
      wcs_select = is_cursor_on_wcs(c);
  }
  // Drag preselections take their class from the action's modifiers instead of the gesture
  // modifier.
  int cls = c->gesture_modifier;
  if (u == GIT_U_PRE_SEL_DD || u == GIT_U_PRE_SEL_ED)
    cls = GIT_ask_code_gmod_class(c->action_info.modifiers);
  // The neutral class turns off menubar activation and skips the snap search.
  if (cls != 0 && cls == GIT_ask_neutral_gmod())
    GIT_set_menubar_activation(false);
  else
    snap(c, cls);

  bool report = true, found = false;
  if (searched_gesture(c, cls)) {
    found = search(c, cls, &report);
    // A real object picked by a select beats the WCS; a handle beats both WCS selection and WCS
    // preselection.
    const bool real_object = c->candidate.eid != NULL_TAG && found;
    if (real_object && (u == GIT_U_SEL_SNGL || (u == GIT_U_PRE_SEL_ND && confirming)))
      wcs_select = false;
    if (found && DISP_OBJ_is_handle(c->candidate.eid))
      wcs_select = wcs_preselect = false;
  }

  // With no snap point, the WCS paths apply; with one, the snap is shown unless a handle is
  // preselected.
  if (c->snap_data_ptr == nullptr) {
    if (!wcs_preselect) {
      // A WCS pick that has not been handle-checked starts a pending double click and reports
      // nothing.
      if (wcs_select && !c->hdl_checked) {
        // The pick is the work coordinate system itself: a double click
        // runs its command.
        c->dbclick_pending = true;
        c->dbclick_cand_set = false;
        c->dbclick_tag = NULL_TAG;
        // While a macro plays, the double click is marked pending but its state is not begun.
        if (!macro_playing())
          GIT_STATE__begin_dbclick(c);
        return false;
      }
      wcs_prehighlight(false);
    } else if (wcs_takes_preselection(c, true)) {
      return false;
    }
  } else if (!DISP_OBJ_is_handle(c->presel.eid)) {
    // The gesture's view becomes the snap point's view; only non-drag and drag-to-object
    // preselections show the superhighlight, tip and marker.
    c->view = INFER_PT_ask_snap_vseq(c->snap_data_ptr);
    if (u == GIT_U_PRE_SEL_ND || u == GIT_U_PRE_SEL_DD) {
      wcs_prehighlight(false);
      SEL_selected_object_s objects[2];
      SEL_initialize_selected_object(&objects[0], c->snap_data_ptr->object1.eid, 0, 0);
      SEL_initialize_selected_object(&objects[1], c->snap_data_ptr->object2.eid, 0, 0);
      // An intersection snap superhighlights both of its objects; any other snap highlights only
      // object1.
      SEL_set_only_superhilite(c->snap_data_ptr->snap_type == SNAP_KIND_INTERSECTION ? 2 : 1, objects);
      const INFER_PT_data_s *p = c->snap_data_ptr;
      GIT_set_cursor_tip(c, p->cursor_tip != -1
                                ? p->cursor_tip
                                : GIT_TIP_ask_snap_tip(static_cast<INFER_PT_snap_type_t>(p->snap_type)));
      git::draw_snap_marker(p);
    }
  }
  // Reports only when selection intent allowed it and there was either a candidate or a snap
  // point.
  return report && (found || c->snap_data_ptr != nullptr);
}

int process_selection(KVUI_selection_s *c) {
  const int g0 = c->g;
  // A pre-position refreshes the cached status message first.
  if (g0 == KVUI_PRE_POSITION)
    KVUI_replace_cached_status_message();
  // Reselection and snap preselection gestures keep their cursor tip and overlay; every other
  // gesture clears both.
  if (g0 != KVUI_PRE_RESEL && g0 != KVUI_DRAG_PRE_RESEL && g0 != KVUI_SNAP_PRE_POSITION &&
      g0 != KVUI_SNAP_DRAG_POSITION) {
    GIT_set_cursor_tip(c, 0);
    delete_overlay();
  }
  // last_g keeps the gesture as it came in, before the notify bits below may turn it into a
  // position.
  c->snap_presel = g0 == KVUI_SNAP_PRE_POSITION || g0 == KVUI_SNAP_DRAG_POSITION;
  c->last_g = g0;
  // Without the notify bit, preselections become plain positions. For example, KVUI_PRE_SELECT
  // without GIT_GCB_PRESEL_NOTIFY is reported as KVUI_PRE_POSITION.
  if (!has(c, GIT_GCB_PRESEL_NOTIFY) &&
      (g0 == KVUI_PRE_SELECT || g0 == KVUI_PRE_RESEL || g0 == KVUI_PRE_UNSEL ||
       g0 == KVUI_SNAP_PRE_POSITION))
    c->g = KVUI_PRE_POSITION;
  if (!has(c, GIT_GCB_DRAG_PRESEL_NOTIFY) &&
      (g0 == KVUI_DRAG_PRESEL || g0 == KVUI_DRAG_PRE_RESEL || g0 == KVUI_DRAG_PRE_UNSEL ||
       g0 == KVUI_SNAP_DRAG_POSITION))
    c->g = KVUI_DRAG_POSITION;
  const int g = c->g;
  const bool chain_like = c->user_gesture == GIT_U_PRE_SEL_CH || c->user_gesture == GIT_U_PRE_SEL_RL;
  // Gestures the client did not ask for, and preselections during chain or rubber-band gestures,
  // are not reported and return 0.
  if ((g == KVUI_PRE_POSITION && !has(c, GIT_GCB_PRESEL_NOTIFY | GIT_GCB_PRE_POSITION_NOTIFY)) ||
      (g == KVUI_PRE_DESEL && !has(c, GIT_GCB_PRE_DESELECT_NOTIFY)) ||
      ((g == KVUI_PRE_SELECT || g == KVUI_PRE_POSITION) && chain_like)) {
    if (!presel_or_drag_kind(g))
      SEL_free_candidate_list(c);
    return 0;
  }
  // Preselection, drag and drag-position gestures never become the previous gesture.
  if (!presel_or_drag_kind(g) && g != KVUI_DRAG_POSITION)
    c->prev_g = g;
  // A missing object view falls back to the work view.
  if (c->objView <= 0)
    c->objView = DSS_VIEW_ask_work_view();
  if ((g == KVUI_SELECT_SINGLE || g == KVUI_RESELECT_SINGLE) && c->action != GIT_A_prog) {
    // The client reads the pick in the object's view; the screen position
    // stays in point2.
    c->point2[0] = c->point[0];
    c->point2[1] = c->point[1];
    c->last_sel_view = c->objView;
    double in_view[3] = {0, 0, 0};
    if (UIPOS_in_view(c->point2, c->objView, in_view))
      std::copy(in_view, in_view + 3, c->point);
  }
  // The numeric record remembers the view of the last position or selection for later use.
  ACOM_s *numerics = ACOM_ask_record();
  if (g == KVUI_POSITION_SINGLE) {
    numerics->last_position_view = c->view;
    numerics->last_selection_view = c->view;
  } else if (g == KVUI_SELECT_SINGLE || g == KVUI_RESELECT_SINGLE || g == KVUI_SELECT_CHAIN ||
             g == KVUI_COMPLETE_CHAIN) {
    numerics->last_selection_view = c->objView;
  }
  int answer = 0;
  const int window = c->device;
  // Select-like gestures set the ball view to the object's view before the client report runs.
  if (c->gesture_cb != nullptr) {
    if (g == KVUI_SELECT_SINGLE || g == KVUI_RESELECT_SINGLE || g == KVUI_PRE_SELECT ||
        g == KVUI_PRE_RESEL || g == KVUI_DRAG_PRESEL || g == KVUI_DRAG_PRE_RESEL)
      SEL_set_ball_view(c->objView);
    answer = GIT_report_gesture(c);
  } else {
    // Without a callback the answer is 1 only for a gesture with no rectangle, class or chain bits
    // on a context that is not the persistent one.
    answer = !has(c, GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION |
                         GIT_GCB_CHAIN_SELECTION) &&
             c != SEL_ask_persistent_context();
  }
  // The report may replace the window's context, so later steps act only if this context is still
  // current.
  const bool still = SEL_ask_git_context(window) == c;
  // A single select that the persistent context did not handle makes the last selected object the
  // double-click candidate, unless one is already set.
  if (answer == 0 && still && c == SEL_ask_persistent_context() && g == KVUI_SELECT_SINGLE &&
      c->action != GIT_A_prog && c->selected_list.num_objs > 0 && !c->dbclick_cand_set) {
    SEL_selected_object_s *last = nullptr;
    if (SEL_find_tail_of_list(&c->selected_list, &last))
      GIT_set_dbclick_candidate(c, last->eid);
  }
  if (still && (g == KVUI_SELECT_SINGLE || g == KVUI_RESELECT_SINGLE ||
                g == KVUI_DESELECT_SINGLE || g == KVUI_SELECT_RECTANGLE ||
                g == KVUI_DESELECT_RECTANGLE || g == KVUI_SNAP_POSITION))
    git::arm_selection_guard();
  // Status text is shown before the candidate list is freed, while the preselected object is still
  // known.
  output_presel_status_info(c);
  if (!presel_or_drag_kind(g))
    SEL_free_candidate_list(c);
  return answer;
}

void output_presel_status_info(KVUI_selection_s *c) {
  // The status describes the preselected object, or the snap's first object when a snap point
  // stands on something other than a handle.
  const bool own_object = c->snap_data_ptr == nullptr || DISP_OBJ_is_handle(c->presel.eid);
  SEL_selected_object_s object = c->presel;
  object.tool_data = nullptr;
  if (!own_object)
    SEL_initialize_selected_object(&object, c->snap_data_ptr->object1.eid, 0, 0);
  const int g = c->g;
  // No status while a selection guard is pending, nor for a deselection preselection with no
  // object.
  if (git::selection_guard_pending() || (g == KVUI_PRE_DESEL && object.eid == NULL_TAG))
    return;
  const bool shown_kind = g == KVUI_PRE_SELECT || g == KVUI_PRE_RESEL || g == KVUI_DRAG_PRESEL ||
                          g == KVUI_DRAG_PRE_RESEL || g == KVUI_PRE_DESEL ||
                          g == KVUI_SNAP_PRE_POSITION || g == KVUI_SNAP_DRAG_POSITION ||
                          ((g == KVUI_BEGIN_DRAG || g == KVUI_END_DRAG) && object.eid != NULL_TAG);
  if (!shown_kind)
    return;
  char *text = nullptr;
  bool own = true;
  // A snap gesture shows the snap type's cue and the object message joined by a dash; a missing
  // part becomes empty.
  if (g == KVUI_SNAP_PRE_POSITION || g == KVUI_SNAP_DRAG_POSITION) {
    const char *cue = INFER_PT_ask_cue_for_type(c->snap_data_ptr != nullptr ? c->snap_data_ptr->snap_type
                                                                            : 0);
    char *message = object.eid != NULL_TAG ? SEL_create_presel_msg(&object, 0, false, nullptr)
                                           : nullptr;
    text = SM_sprintf("%s - %s", cue != nullptr ? cue : "", message != nullptr ? message : "");
    SM_free(message);
  } else if (char *cue = nullptr; UI_SC_get_selection_cue(c, &object, CUE_KIND_PRESELECTION, &cue, &own) &&
                                  cue != nullptr) {
    // Selection intent's cue comes first; own tells whether the text must be freed here.
    text = cue;
  } else if (c->selection_cue_cb != nullptr) {
    // A client cue is not freed here, unless the default message has to take its place.
    own = false;
    const char *given = c->selection_cue_cb(c, &object, CUE_KIND_PRESELECTION, &own);
    text = const_cast<char *>(given);
    if (text == nullptr) {
      text = SEL_create_presel_msg(&object, 0, false, nullptr);
      own = true;
    }
  } else {
    // Without intent or client cues, the default preselection message is used and freed after
    // display.
    text = SEL_create_presel_msg(&object, 0, false, nullptr);
    own = true;
  }
  if (text == nullptr)
    return;
  MT_display_status_area_timer(text, PRESEL_STATUS_DELAY_MS, 0, false);
  // Only text this function owns is freed after it is handed to the status area.
  if (own)
    SM_free(text);
}

// Counts what a confirming preselection would find right now: the guards swap in that gesture,
// clear the double-click and drag bits, and restore all four on return.
int candidate_count(KVUI_selection_s *c) {
  kvui::restore_on_exit<std::int32_t> action(c->action, GIT_A_confirm_pt);
  kvui::restore_on_exit<std::int32_t> gesture(c->user_gesture, GIT_U_PRE_SEL_ND);
  kvui::restore_on_exit<std::int32_t> g(c->g, KVUI_PRE_SELECT);
  kvui::restore_on_exit<std::uint32_t> mask(c->type, c->type & ~COUNT_CLEARED_BITS);
  const bool worked = do_gw_sel(c);
  // The trial run leaves no preselection feedback behind.
  SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_ALL);
  if (!worked)
    return -1;
  // Snap points and object candidates count alike; for example, 2 snap points and 3 candidates
  // give 5, and a failed search gives -1.
  return c->snap_cand_count + c->q_cand_list.num_objs;
}

} // namespace git
