// What a client asks while its gesture is reported: which gesture it is,
// the object being dragged, the double-click candidate, and whether an
// object may be dragged.
#include "kvui/base/reports.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "kvui/graphics/git_internal.h"
#include "modeldoc/model/model.h"
#include <kvui/git.h>
#include <kvui/macro.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_pick.h>

namespace {

constexpr const char *DBCLICK_TOKEN = "GIT GS DBCLICK";

bool confirm_action(int action) { return action == GIT_A_confirm_pt || action == GIT_A_confirm_pt_pb; }
bool dragging_action(int action) { return action == GIT_A_begin_drag || action == GIT_A_drag; }
// True when the context's type has any of the given bits.
bool has(const KVUI_selection_s *c, std::uint32_t bits) { return (c->type & bits) != 0; }
bool dm_drag() { return GIT_ask_dm_drag(); }
bool has_drag_object(const KVUI_selection_s *c) { return c->drag_obj.eid != NULL_TAG; }

// The drag object may be asked for: a drag begins or goes on, or ends.
bool while_dragging(const KVUI_selection_s *c) {
  // PRE_SEL_ED and DRAG_RLS count as well, so the drag object can still be asked for while the
  // drag ends.
  return dragging_action(c->action) || c->user_gesture == GIT_U_PRE_SEL_ED ||
         c->user_gesture == GIT_U_DRAG_RLS;
}

// Used only for trace text.
const char *drag_phase(int g) {
  return g == KVUI_BEGIN_DRAG ? "BEGIN_DRAG" : g == KVUI_END_DRAG ? "END_DRAG" : "dragging";
}

bool is_persistent(const KVUI_selection_s *c) { return c == SEL_ask_persistent_context(); }

// A context takes a double-click candidate: it asks for double clicks or
// it is the persistent context.
void take_candidate(KVUI_selection_s *c, std::uint32_t tag) {
  // The candidate is set only for a context that asks for double clicks or for the persistent
  // context. The double-click state starts only outside macro playback.
  if (!has(c, GIT_GCB_DBCLICK) && !is_persistent(c))
    return;
  c->dbclick_tag = tag;
  c->dbclick_cand_set = true;
  if (!MACRO_isPlayback())
    GIT_STATE__begin_dbclick(c);
}

} // namespace

// ---- Gesture predicates ----

bool GIT_is_presel_gesture(const KVUI_selection_s *c) {
  // Relies on every preselection gesture code lying between PRE_SEL_ND and PRE_SEL_ED;
  // confirmations of a point are excluded.
  return c != nullptr && c->user_gesture >= GIT_U_PRE_SEL_ND &&
         c->user_gesture <= GIT_U_PRE_SEL_ED && !confirm_action(c->action);
}

bool GIT_is_deselect_gesture(const KVUI_selection_s *c) {
  return c != nullptr && (c->user_gesture == GIT_U_PRE_DESEL ||
                          c->user_gesture == GIT_U_DESEL_SNGL ||
                          c->user_gesture == GIT_U_DESEL_RECT);
}

bool GIT_is_chain_gesture(const KVUI_selection_s *c) {
  return c != nullptr && (c->user_gesture == GIT_U_PRE_SEL_CH || c->user_gesture == GIT_U_CHAIN ||
                          c->user_gesture == GIT_U_CHAIN_WC ||
                          c->user_gesture == GIT_U_COMPLETE_CHN);
}

bool GIT_is_begin_drag_gesture(const KVUI_selection_s *c) {
  // Begin-drag and drag-position gestures count only while drag is on.
  return c != nullptr && dm_drag() &&
         (c->user_gesture == GIT_U_PRE_SEL_BD ||
          (c->user_gesture == GIT_U_PRE_POS && c->action == GIT_A_begin_drag));
}

bool GIT_is_drag_pos_gesture(const KVUI_selection_s *c) {
  return c != nullptr && dm_drag() &&
         (c->user_gesture == GIT_U_PRE_SEL_DD ||
          (c->user_gesture == GIT_U_PRE_POS &&
           (c->action == GIT_A_drag || c->action == GIT_A_drag_pb)));
}

// PRE_SEL_ED is an end of drag even when drag is off. A release counts only with drag on, and
// either a detached drag or a handle drag that has a drag object.
bool GIT_is_end_drag_gesture(const KVUI_selection_s *c) {
  if (c == nullptr)
    return false;
  if (c->user_gesture == GIT_U_PRE_SEL_ED)
    return true;
  return c->user_gesture == GIT_U_DRAG_RLS && dm_drag() &&
         (has(c, GIT_GCB_DETACHED_DRAG) || (has(c, GIT_GCB_HANDLE_DRAG) && has_drag_object(c)));
}

bool GIT_is_rectangle_sel_gesture(const KVUI_selection_s *c) {
  // The same release is a rectangle selection only when drag is off, so a release is never both an
  // end of drag and a rectangle selection.
  return c != nullptr && c->user_gesture == GIT_U_DRAG_RLS && !dm_drag() &&
         has(c, GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION);
}

bool GIT_is_confirm_gesture(const KVUI_selection_s *c) {
  return c != nullptr && confirm_action(c->action);
}
bool GIT_is_inherit_gesture(const KVUI_selection_s *c) {
  return c != nullptr && c->user_gesture == GIT_U_INHERIT;
}
bool GIT_is_name_gesture(const KVUI_selection_s *c) {
  return c != nullptr && c->user_gesture == GIT_U_NAME_SEL;
}
bool GIT_is_presel_conf_gesture(const KVUI_selection_s *c) {
  return c != nullptr && GIT_is_qp_active() && c->g == KVUI_PRE_SELECT;
}

bool GIT_is_gesture_in_progress(const KVUI_selection_s *c) {
  // A null context is reported in checking mode but still yields false.
  if (c == nullptr && kvui::checking())
    kvui::report(std::source_location::current(), "sel != NULL");
  return c != nullptr && c->gesture_in_progress;
}

bool GIT_is_chain_possible(KVUI_selection_s *c) {
  // With no context given, the current selection context is used.
  if (c == nullptr)
    c = SEL_ask_current_selection_context();
  if (c == nullptr)
    return false;
  // A chain needs a last gesture that was a single select or reselect, a non-empty list, the chain
  // or class-like bit, and a last selection view.
  if ((c->prev_g != KVUI_SELECT_SINGLE && c->prev_g != KVUI_RESELECT_SINGLE) ||
      SEL_ask_num_objects_in_list(&c->selected_list) == 0 ||
      !has(c, GIT_GCB_CHAIN_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION) || c->last_sel_view == 0)
    return false;
  SEL_selected_object_s *tail = nullptr;
  if (!SEL_find_tail_of_list(&c->selected_list, &tail))
    return false;
  // The tail decides: with edge-like curves only curve chains are looked for, otherwise any kind.
  return SEL_ask_chain_kind(tail,
                            SEL_ask_chain_edge_like_curve(c) ? SEL_CHAIN_TYPE_CURVES : SEL_CHAIN_TYPE_ANY,
                            false) != SEL_CHAIN_KIND_NONE;
}

// ---- Drag object ----

bool GIT_ask_drag_object(const KVUI_selection_s *c, SEL_selected_object_s *out) {
  if (c != nullptr && while_dragging(c) && has_drag_object(c)) {
    git::trace("GIT_main", "%s %s", drag_phase(c->g), c->debug_name ? c->debug_name : "");
    if (out != nullptr)
      *out = c->drag_obj;
    return true;
  }
  // On false only the eid of *out is set to NULL_TAG; its other fields are left as they were.
  if (out != nullptr)
    out->eid = NULL_TAG;
  return false;
}

std::uint32_t GIT_ask_drag_handle(const KVUI_selection_s *c) {
  if (c == nullptr || !while_dragging(c) || !has_drag_object(c))
    return NULL_TAG;
  // Only a drag object that is a handle is returned.
  return DISP_OBJ_is_handle(c->drag_obj.eid) ? c->drag_obj.eid : NULL_TAG;
}

void GIT_select_drag_object(KVUI_selection_s *c, bool highlight) {
  if (c == nullptr || !has_drag_object(c))
    return;
  // Removing the object first keeps it from appearing twice when it is added again.
  SEL_find_and_remove_from_list(&c->selected_list, c->drag_obj.eid);
  SEL_add_to_list(&c->selected_list, &c->drag_obj);
  if (highlight)
    SEL_highlight_single(&c->drag_obj);
}

void GIT_deselect_drag_object(KVUI_selection_s *c) {
  if (c == nullptr || !has_drag_object(c))
    return;
  SEL_unhighlight_single(&c->drag_obj);
  SEL_find_and_remove_from_list(&c->selected_list, c->drag_obj.eid);
}

void GIT_kill_drag_gesture(KVUI_selection_s *c) {
  // Acts only during a begin-drag that has a preselected object: it ends the drag zone, clears the
  // preselection feedback at once and forgets the preselection.
  if (c == nullptr || c->g != KVUI_BEGIN_DRAG || c->presel.eid == NULL_TAG)
    return;
  GIT_STATE_end_drag_zone();
  SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
  c->presel.eid = NULL_TAG;
}

// ---- Double click ----

std::uint32_t GIT_ask_dbclick_tag(const KVUI_selection_s *c) {
  // The tag is given only while the gesture is a double click.
  return c != nullptr && c->g == KVUI_DBCLICK ? c->dbclick_tag : NULL_TAG;
}

bool GIT_ask_dbclick_candidate(const KVUI_selection_s *c, std::uint32_t *tag) {
  // The output is set to NULL_TAG first, so every false return leaves it there.
  if (tag != nullptr)
    *tag = NULL_TAG;
  if (c == nullptr) {
    git::trace(DBCLICK_TOKEN, "GIT_ask_dbclick_candidate: Returning FALSE because s is NULL");
    return false;
  }
  if (!has(c, GIT_GCB_DBCLICK)) {
    git::trace(DBCLICK_TOKEN,
               "GIT_ask_dbclick_candidate: Returning FALSE because GIT_GCB_DBCLICK is 0");
    return false;
  }
  if (!c->dbclick_cand_set) {
    git::trace(DBCLICK_TOKEN,
               "GIT_ask_dbclick_candidate: Returning FALSE because dbclick_cand_set is FALSE");
    return false;
  }
  git::trace(DBCLICK_TOKEN, "GIT_ask_dbclick_candidate: returining %u", c->dbclick_tag);
  if (tag != nullptr)
    *tag = c->dbclick_tag;
  return true;
}

bool GIT_is_dbclick_candidate(const KVUI_selection_s *c, std::uint32_t tag) {
  // Needs a filter and the double-click bit, and only a single select or a preselection gesture
  // may offer a candidate; the filter decides the rest.
  if (c == nullptr || c->dbclick_filter_cb == nullptr || !has(c, GIT_GCB_DBCLICK))
    return false;
  if (c->user_gesture != GIT_U_SEL_SNGL && c->user_gesture != GIT_U_PRE_SEL_ND)
    return false;
  return c->dbclick_filter_cb(const_cast<KVUI_selection_s *>(c), tag);
}

void GIT_set_dbclick_candidate(KVUI_selection_s *c, std::uint32_t tag) {
  if (c == nullptr)
    return;
  // The test uses the gesture of the context for c's device, which can be a different context from
  // c.
  const KVUI_selection_s *w = SEL_ask_git_context(c->device);
  if (w == nullptr)
    return;
  // Accepted gestures are a real single click (not by name and not programmatic), a snap or
  // unspecified gesture, or a confirmed preselection.
  const bool single = w->g == KVUI_SELECT_SINGLE && w->user_gesture != GIT_U_NAME_SEL &&
                      w->action != GIT_A_prog;
  const bool snap_or_none = w->g == KVUI_SNAP_POSITION || w->g == KVUI_UNSPECIFIED;
  const bool confirmed_presel = w->user_gesture == GIT_U_PRE_SEL_ND &&
                                w->action == GIT_A_confirm_pt;
  if (single || snap_or_none || confirmed_presel)
    take_candidate(c, tag);
}

void GIT_offer_dbclick_candidate(KVUI_selection_s *c, std::uint32_t tag) {
  // Unlike GIT_set_dbclick_candidate, this checks no gesture.
  if (c != nullptr)
    take_candidate(c, tag);
}

void GIT_request_canceled_dbclick(KVUI_selection_s *c) {
  // The request is noted only while a candidate is set.
  if (c != nullptr && has(c, GIT_GCB_DBCLICK) && c->dbclick_cand_set)
    c->request_canceled_dbclick = true;
}

// ---- Object-level tests ----

bool GIT_is_object_dragable(const KVUI_selection_s *c, std::uint32_t tag) {
  if (c == nullptr || tag == NULL_TAG || c->drag_filter_cb == nullptr)
    return false;
  // A handle needs the handle-drag bit; any other object needs the object-drag bit.
  const std::uint32_t bit = DISP_OBJ_is_handle(tag) ? GIT_GCB_HANDLE_DRAG : GIT_GCB_OBJECT_DRAG;
  if (!has(c, bit))
    return false;
  if (c->user_gesture != GIT_U_SEL_SNGL && c->user_gesture != GIT_U_PRE_SEL_ND &&
      c->user_gesture != GIT_U_PRE_SEL_BD)
    return false;
  int type = 0, subtype = 0;
  SEL_ask_entity_type_and_subtype(tag, &type, &subtype);
  SEL_selected_object_s record{};
  // A fresh record is built from the tag's type and subtype, and the filter may write a cursor
  // hint into the context.
  SEL_initialize_selected_object(&record, tag, type, subtype);
  auto *context = const_cast<KVUI_selection_s *>(c);
  return c->drag_filter_cb(&record, context, c->drag_filter_data, &context->presel_csr_hint);
}

void GIT__set_wcs_pick_state(int state) { git::module().wcs_pick_state = state; }
void GIT__suppress_wcs_test(bool suppressed) { git::module().wcs_test_suppressed = suppressed; }

bool GIT_check_wcs_interference(const KVUI_selection_s *, std::uint32_t tag, int *) {
  const git::module_s &m = git::module();
  // False for a null tag, a handle, a suppressed test or no pick state; otherwise true only when
  // the pick state is PRECEDES.
  if (tag == NULL_TAG || DISP_OBJ_is_handle(tag) || m.wcs_test_suppressed ||
      m.wcs_pick_state == GIT_WCS_PICK_NONE)
    return false;
  return m.wcs_pick_state == GIT_WCS_PICK_PRECEDES;
}
