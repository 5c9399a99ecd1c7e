// The layer between the gesture road and the selection model: the
// selection gesture of a context becomes a candidate search, and the
// candidate the search or the user's confirmation names is preselected,
// selected or deselected.
#include <cstdint>

#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_pick.h>
#include <kvui/sel_ball.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_msg.h>
#include <kvui/sel_pscm.h>

#include "kvui/base/guards.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "seli/model/lists/sel_list_walk.h"
#include "seli/model/sel_internal.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

// These are bits tested in the context's options_mask. OPTION_DESELECTING is added only while
// client_deselect runs.
constexpr std::uint32_t OPTION_POSITION_WHEN_NOTHING = 0x08000000;
constexpr std::uint32_t OPTION_RESELECT_WITH_POSITIONS = 0x200000;
constexpr std::uint32_t OPTION_KEEP_DESELECTED_HILITE = 0x4000;
constexpr std::uint32_t OPTION_DESELECTING = 0x400;
constexpr std::uint32_t OPTION_KEEP_GROUP_MEMBERS = 0x1000;
constexpr std::int16_t FEATURE_TYPE = 205;

bool confirming(const KVUI_selection_s *c) {
  return c->action_info.action == GIT_A_confirm_pt || c->action_info.action == GIT_A_confirm_pt_pb;
}

// Pre-deselection and pre-unselection are not counted here, so they get the handling of real
// gestures wherever this test decides.
bool is_preselection(int g) { return g == KVUI_PRE_POSITION || g == KVUI_PRE_SELECT || g == KVUI_PRE_RESEL; }

// Drops the preselection: the superhighlight is cleared, the presel tag is nulled and the client's
// unprehighlight callback is told.
void drop_preselection(KVUI_selection_s *c) {
  SEL_clear_superhilite();
  c->presel.eid = NULL_TAG;
  if (c->unprehighlight_cb != nullptr)
    c->unprehighlight_cb(c, 0);
}

// Preselection highlight, unless a confirmation point's or drag's
// preselection comes outside a quick pick.
bool show_preselection(const KVUI_selection_s *c) {
  // For a confirmation point or these drag gestures, the highlight is shown only while a quick
  // pick is active.
  if (confirming(c) || c->user_gesture == GIT_U_PRE_SEL_BD || c->user_gesture == GIT_U_PRE_SEL_ED)
    return GIT_is_qp_active();
  return true;
}

// Makes `object` the candidate and applies the gesture to it; the
// application's answer when it refuses.
int process_candidate_for_single(KVUI_selection_s *c, SEL_selected_object_s *object) {
  // The earlier preselection is remembered so that preselecting the same object again becomes a
  // reselection instead of clearing and redrawing its highlight.
  const tag_t before = c->presel.eid;
  c->presel.eid = NULL_TAG;
  GIT_process_selected_object(c, object);
  // Only real gestures ask the application. An answer other than OK returns before the
  // preselection or the selected list changes.
  if (!is_preselection(c->g) && c->appl_dialog_proc != nullptr) {
    const int answer = c->appl_dialog_proc(c, &c->candidate);
    if (answer != GIT_STATUS_OK)
      return answer;
  }
  if (c->g == KVUI_PRE_SELECT) {
    c->presel = c->candidate;
    c->presel.tool_data = nullptr;
    // When the previous preselection was empty, there is no old highlight to clear.
    if (c->presel.eid == before) {
      c->g = KVUI_PRE_RESEL;
    } else if (before != NULL_TAG) {
      SEL_clear_superhilite();
      if (c->unprehighlight_cb != nullptr)
        c->unprehighlight_cb(c, 0);
    }
    if (SEL_ask_presel_hiliting(c) && show_preselection(c))
      SEL_set_only_superhilite(1, &c->presel);
    SEL__display_arc_center(c);
    return GIT_STATUS_OK;
  }
  // Chain selections and preselections never add here. A handle is always added; another object is
  // added only when there are no snap candidates and it is not double-click only.
  if (c->g != KVUI_SELECT_CHAIN && !is_preselection(c->g) &&
      (DISP_OBJ_is_handle(c->candidate.eid) ||
       (c->snap_cand_count == 0 && (c->candidate.int_flag & SEL_OBJ_DBCLICK_ONLY) == 0)))
    SEL_process_add_to_list(c, &c->candidate, true);
  return GIT_STATUS_OK;
}

// Takes a deselected object off the selected list, with its highlight
// unless the context keeps it.
void take_off(KVUI_selection_s *c, SEL_selected_object_s *listed) {
  // The copy is taken before removal, and every later step uses only the copy.
  SEL_selected_object_s copy = *listed;
  copy.tool_data = nullptr;
  SEL_remove_object_from_list(&c->selected_list, listed);
  // The highlight stays when the context's keep-highlight bit is set or the object is
  // non-selectable.
  if ((c->options_mask & OPTION_KEEP_DESELECTED_HILITE) == 0 && !SEL_is_obj_non_selectable(copy.eid))
    SEL_unhighlight_single(&copy);
  SEL_add_to_deselected_list(c, &copy);
}

// A member of a group that lost one of its objects leaves the selected
// list too; a client that hears of gestures also hears of it.
bool deselect_member(MODEL_tag_t member, void *data) {
  // Always returns false. The member's highlight is not touched, and it goes on the deselected
  // list only when a gesture callback is set.
  auto *c = static_cast<KVUI_selection_s *>(data);
  SEL_selected_object_s *listed = nullptr;
  if (SEL_find_in_list(&c->selected_list, member, &listed)) {
    if (c->gesture_cb != nullptr) {
      SEL_selected_object_s copy = *listed;
      copy.tool_data = nullptr;
      SEL_add_to_deselected_list(c, &copy);
    }
    SEL_remove_object_from_list(&c->selected_list, listed);
  }
  return false;
}

bool deselect_group_members(MODEL_tag_t group, void *data) {
  ES_loop_over_group(group, deselect_member, data);
  return false;
}

// A deselected model object takes the members of its groups with it (and,
// being a group itself, its own members), unless the context keeps them.
void deselect_groups_of(KVUI_selection_s *c, const SEL_selected_object_s &object) {
  // Nothing is done when the keep-members bit is set, for the feature type, or for an object
  // SEL_is_rm_object rejects.
  if ((c->options_mask & OPTION_KEEP_GROUP_MEMBERS) != 0 || object.type == FEATURE_TYPE ||
      !SEL_is_rm_object(object.eid))
    return;
  const tag_t tag = object.eid;
  // The object's own members go first, then the members of every group that owns it.
  deselect_group_members(tag, c);
  GROUP_loop_over_owning_groups(tag, deselect_group_members, c);
}

// The first object of `list` that is selected (else its first object)
// comes off the selected list; a pre-deselection only preselects it.
bool GIT_SEL__deselect_from_list(KVUI_selection_s *c, SEL_list_s *list, tag_t before) {
  SEL_selected_object_s *object = nullptr;
  // An empty list gives false, with no candidate set.
  if (!SEL_find_head_of_list(list, &object))
    return false;
  // Looks for the first entry of `list` that is on the selected list. If none is, `object` stays
  // the list's head.
  for (SEL_selected_object_s *cursor = object; cursor != nullptr;) {
    SEL_selected_object_s *listed = nullptr;
    if (SEL_find_in_list(&c->selected_list, cursor->eid, &listed)) {
      object = cursor;
      break;
    }
    if (!SEL_find_next_in_list(list, &cursor))
      break;
  }
  GIT_process_selected_object(c, object);
  const bool pre = c->g == KVUI_PRE_DESEL;
  // The search is told whether this is a real deselection (true) or a pre-deselection (false); a
  // failed search ends with false.
  if (!SEL__find_current_or_parent_in_list(c, !pre))
    return false;
  if (pre) {
    c->presel = c->candidate;
    c->presel.tool_data = nullptr;
    // Preselecting the same object again keeps its existing highlight untouched.
    if (c->presel.eid != before) {
      SEL_clear_superhilite();
      if (c->unprehighlight_cb != nullptr)
        c->unprehighlight_cb(c, 0);
      // The highlight is drawn only when pre-deselection highlighting is on, and during a
      // confirmation point only while a quick pick is active.
      if (SEL_ask_pre_desel_hiliting(c) && (!confirming(c) || GIT_is_qp_active()))
        SEL_set_only_superhilite(1, &c->presel);
    }
    return true;
  }
  if (!SEL_is_obj_non_selectable(c->candidate.eid))
    SEL_unhighlight_single(&c->candidate);
  SEL_add_to_deselected_list(c, &c->candidate);
  deselect_groups_of(c, c->candidate);
  // The application hears of the deselection with a null object.
  if (c->appl_dialog_proc != nullptr)
    c->appl_dialog_proc(c, nullptr);
  return true;
}

int GIT_SEL__find_deselect_candidates(KVUI_selection_s *c) {
  const tag_t before = c->presel.eid;
  c->presel.eid = NULL_TAG;
  SEL_list_s *list = nullptr;
  // Success needs both a search that succeeds and at least one candidate. Otherwise the old
  // preselection's highlight is dropped.
  if (SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_DESELECTION, c, &list) &&
      SEL_ask_num_objects_in_list(&c->q_cand_list) > 0)
    return GIT_STATUS_OK;
  if (before != NULL_TAG) {
    SEL_clear_superhilite();
    if (c->unprehighlight_cb != nullptr)
      c->unprehighlight_cb(c, 0);
  }
  return GIT_STATUS_NO_DESELECT;
}

// An object that is both drag only and double-click only does not count as drag only here.
bool drag_only(const SEL_selected_object_s *o) {
  return SEL_is_drag_only_object(o) && !SEL_is_dbclick_only_object(o);
}

// The candidates under the point of a single selection; the status.
int process_single_selection(KVUI_selection_s *c, std::uint32_t *flags) {
  // The drag gestures search at point2. The guard puts point back when the search scope ends.
  const bool at_drag = c->user_gesture == GIT_U_PRE_SEL_DD || c->user_gesture == GIT_U_PRE_SEL_ED;
  double saved[3] = {c->point[0], c->point[1], c->point[2]};
  if (at_drag)
    for (int i = 0; i < 3; ++i)
      c->point[i] = c->point2[i];
  SEL_list_s *list = nullptr;
  {
    kvui::on_exit restore([&] {
      if (at_drag)
        for (int i = 0; i < 3; ++i)
          c->point[i] = saved[i];
    });
    SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_SELECTION, c, &list);
  }
  SEL_selected_object_s *first = git::candidate_at(c, 0);
  bool dbclick_set = false;
  // In the persistent context, a single click on something already selected makes that object the
  // double-click candidate.
  if (c == SEL_ask_persistent_context() && c->user_gesture == GIT_U_SEL_SNGL) {
    // A click on what is already selected makes it the double-click
    // candidate, whatever the search put first.
    GIT_SEL_find_request_s request{c, &c->selected_list, GIT_U_SEL_SNGL, true, {}};
    if (c->selected_list.num_objs > 0 && GIT_SEL__find_cand_from_list(&request)) {
      GIT_set_dbclick_candidate(c, request.object.eid);
      dbclick_set = true;
    }
  }
  // A double-click-only first candidate leaves the candidate list, so the next one becomes first.
  // For example, candidates [D, A] with D double-click only leave A first.
  if (first != nullptr && c == SEL_ask_persistent_context() &&
      (c->user_gesture == GIT_U_SEL_SNGL || c->user_gesture == GIT_U_PRE_SEL_ND) &&
      SEL_is_dbclick_only_object(first) && !SEL_is_drag_only_object(first)) {
    if (!dbclick_set && c->user_gesture == GIT_U_SEL_SNGL)
      GIT_set_dbclick_candidate(c, first->eid);
    SEL_remove_object_from_list(&c->q_cand_list, first);
    first = git::candidate_at(c, 0);
  }
  if (first != nullptr) {
    const int action = c->action_info.action;
    // A drag-only first candidate is kept only during motion or the start of a drag.
    if (!drag_only(first) || action == GIT_A_motion || action == GIT_A_motion_pb ||
        action == GIT_A_begin_drag)
      return GIT_STATUS_OK;
    SEL_free_candidate_list(c);
    GIT_SEL__clear_current_pick(c);
    // Otherwise the candidates are dropped, and the gesture either becomes a single position (with
    // its flag set) or is refused.
    if ((c->options_mask & OPTION_POSITION_WHEN_NOTHING) != 0 ||
        (c->type & GIT_GCB_SINGLE_POSITION) != 0) {
      *flags |= GIT_SEL_DRAG_ONLY_AS_POSITION;
      c->g = KVUI_POSITION_SINGLE;
      return GIT_STATUS_OK;
    }
    *flags |= GIT_SEL_DRAG_ONLY_REFUSED;
    return GIT_STATUS_NO_OBJECT;
  }
  GIT_SEL__clear_current_pick(c);
  // With nothing under the point, preselect and pre-unselect always turn into a pre-position.
  // Other gestures become a single position only when the option or type allows it.
  if ((c->options_mask & OPTION_POSITION_WHEN_NOTHING) != 0 ||
      (c->type & GIT_GCB_SINGLE_POSITION) != 0 || c->g == KVUI_PRE_SELECT || c->g == KVUI_PRE_UNSEL) {
    c->g = c->g == KVUI_PRE_SELECT || c->g == KVUI_PRE_UNSEL ? KVUI_PRE_POSITION
                                                             : KVUI_POSITION_SINGLE;
    return GIT_STATUS_OK;
  }
  return GIT_STATUS_NO_OBJECT;
}

int GIT_SEL__reselect(KVUI_selection_s *c) {
  SEL_selected_object_s *last = nullptr;
  const bool reselecting = c->g == KVUI_RESELECT_SINGLE ||
                           (c->g == KVUI_PRE_SELECT && c->user_gesture == GIT_U_PRE_SEL_RL);
  // Reselecting needs the previous gesture to have been a single select or reselect, and a
  // selected list that is not empty.
  if (!reselecting || (c->prev_g != KVUI_SELECT_SINGLE && c->prev_g != KVUI_RESELECT_SINGLE) ||
      !SEL_find_tail_of_list(&c->selected_list, &last))
    return GIT_STATUS_NO_RESELECT;
  std::uint32_t flags = 0;
  // The gesture is saved because process_single_selection may rewrite c->g, for example to a
  // single position.
  const int g = c->g;
  if (process_single_selection(c, &flags) == GIT_STATUS_OK && git::candidate_at(c, 0) != nullptr) {
    c->g = g;
    process_candidate_for_single(c, git::candidate_at(c, 0));
    // After the new candidate is processed, the tail of the selected list is taken off and the
    // last object is set again.
    if (c->g == KVUI_RESELECT_SINGLE && SEL_find_tail_of_list(&c->selected_list, &last)) {
      take_off(c, last);
      SEL_set_last_object(c);
    }
    return GIT_STATUS_OK;
  }
  GIT_SEL__clear_current_pick(c);
  // Under a preselect gesture, finding nothing still succeeds as a pre-position. Any other gesture
  // gets its value back and is refused.
  if (g == KVUI_PRE_SELECT) {
    c->g = KVUI_PRE_POSITION;
    return GIT_STATUS_OK;
  }
  c->g = g;
  return GIT_STATUS_NO_RESELECT;
}

// The context's candidate as a persistent-selection client offers it, or
// the object the selection model names instead; false when refused.
bool psc_candidate(KVUI_selection_s *c, SEL_selected_object_s *out) {
  tag_t named = c->candidate.eid;
  // `named` starts as the candidate. The client's test may replace it with another object.
  if (c->candidate.eid == NULL_TAG || !SEL_test_psc_candidate(c->candidate.eid, c, &named))
    return false;
  *out = c->candidate;
  out->tool_data = nullptr;
  // When another object is named, the output is rebuilt for that tag with its own type and
  // subtype.
  if (named != NULL_TAG && named != c->candidate.eid) {
    int type = 0, subtype = 0;
    SEL_ask_entity_type_and_subtype(named, &type, &subtype);
    SEL_initialize_selected_object(out, named, type, subtype);
  }
  return true;
}

int client_select(KVUI_selection_s *c) {
  SEL_selected_object_s object;
  if (!psc_candidate(c, &object)) {
    // A refused candidate is cleared, so no stale candidate stays on the context.
    c->candidate.eid = NULL_TAG;
    return GIT_STATUS_NO_OBJECT;
  }
  // An application that refuses the object is passed on, never reported
  // as a selection.
  return process_candidate_for_single(c, &object);
}

int client_deselect(KVUI_selection_s *c) {
  const tag_t before = c->presel.eid;
  // Both the deselecting bit and the only-on-list setting are temporary; the guards restore them
  // on every return.
  kvui::restore_on_exit<std::uint32_t> options(c->options_mask,
                                               c->options_mask | OPTION_DESELECTING);
  const bool only_on_list = SEL_ask_only_on_list(c);
  kvui::on_exit restore_list_option([&] { SEL_set_only_on_list(c, only_on_list); });
  SEL_set_only_on_list(c, true);
  c->presel.eid = NULL_TAG;
  SEL_selected_object_s object;
  bool found = false;
  if (psc_candidate(c, &object)) {
    SEL_list_s own;
    SEL_initialize_selection_list(&own);
    kvui::on_exit free_own([&] { SEL_free_list(&own, false); });
    SEL_add_to_list(&own, &object);
    // The private list holds only the client's object and is freed when its scope ends.
    found = GIT_SEL__deselect_from_list(c, &own, NULL_TAG);
  }
  if (found)
    return GIT_STATUS_OK;
  // When nothing was deselected, any previous preselection's highlight is dropped.
  if (before != NULL_TAG) {
    SEL_clear_superhilite();
    if (c->unprehighlight_cb != nullptr)
      c->unprehighlight_cb(c, 0);
  }
  return GIT_STATUS_NO_DESELECT;
}

} // namespace

namespace git {

SEL_selected_object_s *candidate_at(KVUI_selection_s *c, int index) {
  // A null context gives null.
  return c != nullptr ? SEL__record_at(&c->q_cand_list, index) : nullptr;
}

} // namespace git

void GIT_process_selected_object(KVUI_selection_s *c, const SEL_selected_object_s *object) {
  if (c == nullptr || object == nullptr)
    return;
  c->candidate = *object;
  c->candidate.tool_data = nullptr;
  c->objView = object->view;
  // Every type except the feature type is replaced by its scope-adjusted tag.
  if (object->type != FEATURE_TYPE) {
    tag_t adjusted = object->eid;
    SEL_adjust_for_scope(object->eid, &adjusted);
    c->candidate.eid = adjusted;
  }
  SEL_set_ball_view(c->objView);
  // Only a single selection records its view as the last selection view.
  if (c->g == KVUI_SELECT_SINGLE)
    ACOM_ask_record()->last_selection_view = c->objView;
}

void GIT_SEL__clear_current_pick(KVUI_selection_s *c) {
  c->candidate.eid = NULL_TAG;
  c->candidate.type = 0;
  // Clears only the centre flag, keeping the candidate's other flags.
  c->candidate.int_flag &= static_cast<std::uint16_t>(~SEL_OBJ_AT_CENTRE);
  SEL_set_ball_view(-1);
  ACOM_s *numerics = ACOM_ask_record();
  // With no pick, the last selection view falls back to the current view.
  numerics->last_selection_view = numerics->current_view;
  if (c->presel.eid != NULL_TAG) {
    drop_preselection(c);
    // Dropping a preselection turns a preselect gesture into a pre-unselect.
    if (c->g == KVUI_PRE_SELECT)
      c->g = KVUI_PRE_UNSEL;
  }
}

bool GIT_SEL__select_candidate(KVUI_selection_s *c, int index) {
  SEL_selected_object_s *object = git::candidate_at(c, index);
  if (object == nullptr)
    return false;
  // The chosen object is copied before processing, which may change the candidate list. `previous`
  // is the count that status info compares against.
  SEL_selected_object_s chosen = *object;
  chosen.tool_data = nullptr;
  const int previous = SEL_ask_num_objects_in_list(&c->selected_list);
  // In a reselection, the tail of the selected list comes off only after the candidate is
  // accepted. A refusal prints the status message and leaves the list as it was.
  if (c->g == KVUI_RESELECT_SINGLE) {
    SEL_selected_object_s *last = nullptr;
    const int status = process_candidate_for_single(c, &chosen);
    if (status == GIT_STATUS_OK && SEL_find_tail_of_list(&c->selected_list, &last)) {
      take_off(c, last);
      SEL_set_last_object(c);
      SEL_output_status_info(c, previous);
    } else if (status != GIT_STATUS_OK) {
      SEL_output_status_message(status);
    }
    return status == GIT_STATUS_OK;
  }
  const int status = process_candidate_for_single(c, &chosen);
  if (status != GIT_STATUS_OK)
    SEL_output_status_message(status);
  else if (!is_preselection(c->g))
    SEL_output_status_info(c, previous);
  return status == GIT_STATUS_OK;
}

bool GIT_SEL__deselect_candidate(KVUI_selection_s *c, int index) {
  SEL_selected_object_s *object = git::candidate_at(c, index);
  if (object == nullptr)
    return false;
  SEL_list_s own;
  // The candidate is deselected through a one-entry list, with the current preselection passed as
  // the earlier one. The list is freed without freeing its objects.
  SEL_initialize_selection_list(&own);
  SEL_add_to_list(&own, object);
  const int previous = SEL_ask_num_objects_in_list(&c->selected_list);
  const bool done = GIT_SEL__deselect_from_list(c, &own, c->presel.eid);
  SEL_free_list(&own, false);
  if (!done) {
    SEL_output_status_message(GIT_STATUS_NO_DESELECT);
  } else if (c->g == KVUI_DESELECT_SINGLE) {
    c->prev_g = KVUI_DESELECT_SINGLE;
    SEL_output_status_info(c, previous);
  }
  return done;
}

// Always returns true, even when the object was not on the selected list.
bool GIT_SEL__deselect_object(KVUI_selection_s *c, SEL_selected_object_s *object) {
  GIT_process_selected_object(c, object);
  SEL_selected_object_s *listed = nullptr;
  if (SEL_find_in_list(&c->selected_list, c->candidate.eid, &listed))
    take_off(c, listed);
  deselect_groups_of(c, c->candidate);
  if (c->appl_dialog_proc != nullptr)
    c->appl_dialog_proc(c, nullptr);
  return true;
}

bool GIT_SEL__process_selection(KVUI_selection_s *c, std::uint32_t *flags) {
  std::uint32_t unused = 0;
  // Callers may pass null for `flags`; a local then takes the bits. The bits are cleared on each
  // call.
  if (flags == nullptr)
    flags = &unused;
  *flags = 0;
  // The depth of both points is zeroed before any search.
  c->point[2] = c->point2[2] = 0;
  if ((c->type & GIT_GCB_CHAIN_SELECTION) != 0 && c->g == KVUI_SELECT_SINGLE)
    c->g = KVUI_SELECT_CHAIN;
  // A chain continued by a confirmation point is not a new chain, so its candidate list survives
  // the free below.
  const bool new_chain = c->g == KVUI_SELECT_CHAIN && !confirming(c);
  // Preselect and pre-deselect leave the last object unchanged.
  if (c->g != KVUI_PRE_SELECT && c->g != KVUI_PRE_DESEL)
    SEL_set_last_object(c);
  if (!(c->g == KVUI_SELECT_CHAIN && !new_chain))
    SEL_free_candidate_list(c);
  bool message = true, info = true;
  int status = GIT_STATUS_NO_OBJECT;
  const int previous = SEL_ask_num_objects_in_list(&c->selected_list);
  switch (c->g) {
  case KVUI_POSITION_SINGLE:
    c->view = git::view_at(c->device, c->point);
    if (c->appl_dialog_proc == nullptr) {
      SEL_output_status_info(c, previous);
      return true;
    }
    status = c->appl_dialog_proc(c, nullptr);
    break;
  case KVUI_SELECT_SINGLE:
    status = process_single_selection(c, flags);
    // Status info is printed only when a candidate was actually found.
    info = status == GIT_STATUS_OK && c->candidate.eid != NULL_TAG;
    break;
  case KVUI_RESELECT_SINGLE:
    // A position-taking context without the reselect bit passes the reselection to the
    // application, with no message or status info.
    if ((c->type & GIT_GCB_SINGLE_POSITION) != 0 &&
        (c->options_mask & OPTION_RESELECT_WITH_POSITIONS) == 0) {
      if (c->appl_dialog_proc == nullptr)
        return true;
      status = c->appl_dialog_proc(c, nullptr);
      message = info = false;
    } else {
      status = GIT_SEL__reselect(c);
    }
    break;
  case KVUI_DESELECT_SINGLE:
    status = GIT_SEL__find_deselect_candidates(c);
    info = false;
    break;
  case KVUI_SELECT_RECTANGLE:
  case KVUI_DESELECT_RECTANGLE: {
    SEL_list_s *list = nullptr;
    status = SEL_process_find_candidates(c->g == KVUI_SELECT_RECTANGLE
                                             ? SEL_FIND_CANDS_RECTANGLE_SELECTION
                                             : SEL_FIND_CANDS_RECTANGLE_DESELECTION,
                                         c, &list)
                 ? GIT_STATUS_OK
                 : GIT_STATUS_NO_OBJECT;
    break;
  }
  case KVUI_SELECT_CHAIN:
  case KVUI_COMPLETE_CHAIN: status = SEL_process_chain_selection(c, new_chain); break;
  case KVUI_PRE_SELECT:
    message = info = false;
    status = c->user_gesture == GIT_U_PRE_SEL_RL ? GIT_SEL__reselect(c) : process_single_selection(c, flags);
    break;
  case KVUI_ANT_SELECT_MSG: status = client_select(c); break;
  case KVUI_ANT_DESEL_MSG: status = client_deselect(c); break;
  case KVUI_PRE_DESEL: {
    message = info = false;
    status = GIT_SEL__find_deselect_candidates(c);
    // A pre-deselection that finds nothing still counts as success, so no failure message is
    // printed.
    if (status == GIT_STATUS_NO_DESELECT)
      status = GIT_STATUS_OK;
    break;
  }
  // A rectangle position records its view and then, like any unlisted gesture, prints status info
  // and succeeds.
  case KVUI_POSITION_RECTANGLE: c->view = git::view_at(c->device, c->point); [[fallthrough]];
  default: SEL_output_status_info(c, previous); return true;
  }
  const bool ok = status == GIT_STATUS_OK;
  if (ok && info)
    SEL_output_status_info(c, previous);
  else if (!ok && message && c->g != KVUI_ANT_SELECT_MSG && c->g != KVUI_ANT_DESEL_MSG)
    SEL_output_status_message(status);
  // The application hears of the end of a chain, or that none started.
  if (c->appl_dialog_proc != nullptr && (c->type & GIT_GCB_CHAIN_SELECTION) != 0 &&
      ((ok && c->g == KVUI_SELECT_CHAIN) || status == GIT_STATUS_NO_CHAINING ||
       status == GIT_STATUS_NO_CHAIN))
    c->appl_dialog_proc(c, nullptr);
  return ok;
}
