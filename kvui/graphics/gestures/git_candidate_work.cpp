// The candidate work of a gesture on the gesture road: the pick engine
// runs the search for the selection gesture and applies its first
// candidate; at a confirmation point an ambiguous pick asks the user.
#include <cstdint>

#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_intent.h>
#include <kvui/infer_pt.h>
#include <kvui/infer_pt_pick.h>
#include <kvui/mt_boxes.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_ui.h>

#include "kvui/base/guards.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/gestures/git_selection_internal.h"
#include "modeldoc/model/model.h"

namespace {

constexpr std::uint32_t OPTION_POSITION_SELECT = 0x8000000;

// Runs the search for gesture `g` and applies the first candidate with
// `apply`; false when nothing was found.
template <typename Apply> bool search_and_apply(KVUI_selection_s *c, int g, Apply apply) {
  c->g = g;
  std::uint32_t flags = 0;
  if (!GIT_SEL__process_selection(c, &flags) || c->g != g || git::candidate_at(c, 0) == nullptr)
    return false;
  return apply(c);
}

// The selection gesture a confirmation point makes of the user gesture.
int confirmed_gesture(const KVUI_selection_s *c) {
  switch (c->user_gesture) {
  case GIT_U_PRE_SEL_RL: return KVUI_RESELECT_SINGLE;
  case GIT_U_PRE_SEL_CH: return KVUI_SELECT_CHAIN;
  case GIT_U_PRE_DESEL: return KVUI_DESELECT_SINGLE;
  default:
    return (c->type & GIT_GCB_CHAIN_SELECTION) != 0 ? KVUI_SELECT_CHAIN : KVUI_SELECT_SINGLE;
  }
}

} // namespace

namespace git {

bool select_candidate(KVUI_selection_s *c) {
  return search_and_apply(c, KVUI_SELECT_SINGLE, [](KVUI_selection_s *x) {
    const bool done = GIT_SEL__select_candidate(x, 0);
    if (done)
      x->last_sel_view = x->view;
    return done;
  });
}

bool deselect_candidate(KVUI_selection_s *c) {
  return search_and_apply(c, KVUI_DESELECT_SINGLE,
                          [](KVUI_selection_s *x) { return GIT_SEL__deselect_candidate(x, 0); });
}

bool rectangle(KVUI_selection_s *c, bool select) {
  c->g = select ? KVUI_SELECT_RECTANGLE : KVUI_DESELECT_RECTANGLE;
  std::uint32_t flags = 0;
  return GIT_SEL__process_selection(c, &flags);
}

// The object under the cursor becomes the preselection; over empty space
// the preselection goes. The gesture stays the caller's.
bool preselect(KVUI_selection_s *c) {
  kvui::restore_on_exit<std::int32_t> gesture(c->g);
  const bool found = search_and_apply(c, KVUI_PRE_SELECT, [](KVUI_selection_s *x) {
    x->g = KVUI_PRE_SELECT;
    return GIT_SEL__select_candidate(x, 0);
  });
  if (!found) {
    c->presel.eid = NULL_TAG;
    SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
  }
  return found;
}

bool ambiguous(KVUI_selection_s *c) { return has_viable_conf_list(c); }

bool confirm_point(KVUI_selection_s *c) {
  SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_ALL);
  c->presel.eid = NULL_TAG;
  const bool deselecting = c->user_gesture == GIT_U_PRE_DESEL;
  c->g = deselecting ? KVUI_PRE_DESEL : KVUI_PRE_SELECT;
  if (!do_gw_sel(c))
    return false;
  SEL_selected_object_s *first = candidate_at(c, 0);
  if (first == nullptr && c->snap_cand_count == 0) {
    // Nothing under the point: a position where the client takes one.
    if ((c->type & GIT_GCB_SINGLE_POSITION) == 0 && (c->sel_options & OPTION_POSITION_SELECT) == 0)
      return false;
    c->g = KVUI_POSITION_SINGLE;
    return true;
  }
  int index = 0;
  return confirm_candidates(c, &index);
}

bool confirm_candidates(KVUI_selection_s *c, int *index) {
  *index = 0;
  SEL_selected_object_s *first = candidate_at(c, 0);
  if (has_viable_conf_list(c)) {
    if (c->action == GIT_A_confirm_pt_pb)
      SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_ALL);
    c->presel.eid = NULL_TAG;
    if (!do_on_site_confirmation(c, nullptr, true, index)) {
      SEL_free_candidate_list(c);
      clear_snap_data(c);
      return false;
    }
    if (*index < 0) {
      // A snap point was chosen: the client hears of the position.
      c->g = KVUI_SNAP_POSITION;
      c->view = INFER_PT_ask_snap_vseq(c->snap_data_ptr);
      return true;
    }
  } else if (first != nullptr && SEL_is_dbclick_only_object(first)) {
    GIT_set_dbclick_candidate(c, first->eid);
    KVUI_replace_cached_status_message();
    return false;
  }
  c->g = confirmed_gesture(c);
  SEL_set_last_object(c);
  SEL_selected_object_s *chosen = candidate_at(c, 0);
  if (chosen == nullptr)
    return false;
  const bool deselect = c->g == KVUI_DESELECT_SINGLE;
  const int answer = deselect ? UI_SC_process_deselection(c, chosen) : UI_SC_process_selection(c, chosen);
  if (answer == UI_SC_DONT_REPORT) {
    SEL_free_candidate_list(c);
    clear_snap_data(c);
    return false;
  }
  if (answer == UI_SC_REPORT) {
    if (!deselect && c->appl_dialog_proc != nullptr)
      c->appl_dialog_proc(c, chosen);
    return true;
  }
  if (c->g == KVUI_SELECT_CHAIN) {
    std::uint32_t flags = 0;
    return GIT_SEL__process_selection(c, &flags) || true;
  }
  const bool done = deselect ? GIT_SEL__deselect_candidate(c, 0) : GIT_SEL__select_candidate(c, 0);
  if (!done) {
    KVUI_replace_cached_status_message();
    return false;
  }
  return true;
}

} // namespace git
