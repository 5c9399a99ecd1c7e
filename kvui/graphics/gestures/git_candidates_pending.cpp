// Stands for the candidate work of a pick and the confirmation of an
// ambiguous one until they are built: the candidate work runs the
// selection model's search for the gesture and selects, deselects or
// preselects its first candidate; the confirmation arms its timer and takes
// the first candidate.
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_hilite.h>

#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "modeldoc/hilite.h"
#include "modeldoc/model.h"

namespace {

constexpr int MAX_CONF_DELAY = 100;
constexpr double CONF_DELAY_STEP = 11.363636363636363;
constexpr unsigned SHORTEST_CONF_MS = 125, NO_DELAY_CONF_MS = 5;

struct state_s {
  EVT_registered_timeout_s *conf_timer = nullptr;
};
state_s s;
const kvui::session_registration reg{"graphics candidate work", [] { s = state_s{}; }};

bool first_candidate(KVUI_selection_s *c, int method, SEL_selected_object_s **first) {
  SEL_list_s *candidates = nullptr;
  return SEL_process_find_candidates(method, c, &candidates) &&
         SEL_find_head_of_list(candidates, first);
}

unsigned conf_timeout(void *) {
  s.conf_timer = nullptr;
  GIT_STATE_begin_conf_zone();
  GIT_CSR_update_cursor(true);
  return 0;
}

} // namespace

namespace git {

bool select_candidate(KVUI_selection_s *c) {
  SEL_selected_object_s *first = nullptr;
  if (!first_candidate(c, SEL_FIND_CANDS_SINGLE_SELECTION, &first))
    return false;
  GIT_process_selected_object(c, first);
  SEL_selected_object_s *listed = nullptr;
  if (SEL_find_in_list(&c->selected_list, c->candidate.eid, &listed))
    return false;
  SEL_set_selected_object_as_single(&c->candidate, c->view, false);
  SEL_process_add_to_list(c, &c->candidate, true);
  c->last_sel_view = c->view;
  return true;
}

bool deselect_candidate(KVUI_selection_s *c) {
  SEL_selected_object_s *first = nullptr;
  SEL_selected_object_s *listed = nullptr;
  if (!first_candidate(c, SEL_FIND_CANDS_SINGLE_DESELECTION, &first) ||
      !SEL_find_in_list(&c->selected_list, first->eid, &listed))
    return false;
  SEL_selected_object_s copy = *listed;
  copy.tool_data = nullptr;
  SEL_remove_object_from_list(&c->selected_list, listed);
  SEL_add_to_deselected_list(c, &copy);
  DSS_HILT_highlight(copy.eid, false);
  return true;
}

bool rectangle(KVUI_selection_s *c, bool select) {
  SEL_list_s *candidates = nullptr;
  return SEL_process_find_candidates(
      select ? SEL_FIND_CANDS_RECTANGLE_SELECTION : SEL_FIND_CANDS_RECTANGLE_DESELECTION, c,
      &candidates);
}

// The object under the cursor becomes the preselection, superhighlighted
// with preselection highlighting on; over empty space the preselection goes.
bool preselect(KVUI_selection_s *c) {
  kvui::restore_on_exit<std::int32_t> gesture(c->g, KVUI_SELECT_SINGLE);
  SEL_selected_object_s *first = nullptr;
  if (!first_candidate(c, SEL_FIND_CANDS_SINGLE_SELECTION, &first)) {
    c->presel.eid = NULL_TAG;
    SEL_clear_presel_feedback(SEL_CLEAR_PRESEL_IMMEDIATE);
    return false;
  }
  c->presel = *first;
  c->presel.tool_data = nullptr;
  if (SEL_ask_preselection_mode())
    SEL_set_only_superhilite(1, &c->presel);
  return true;
}

// The candidates under the cursor, kept for a confirmation; true when
// there are more than the context selects at once.
bool ambiguous(KVUI_selection_s *c) {
  SEL_list_s *candidates = nullptr;
  kvui::restore_on_exit<std::int32_t> gesture(c->g, KVUI_SELECT_SINGLE);
  if (!SEL_process_find_candidates(SEL_FIND_CANDS_SINGLE_SELECTION, c, &candidates))
    return false;
  const int threshold = c->user_gesture == GIT_U_PRE_DESEL ? 1 : c->num_to_select;
  return SEL_ask_num_objects_in_list(candidates) > threshold;
}

void start_conf_timer(KVUI_selection_s *c) {
  if (!SEL_ask_confirmation(c))
    return;
  if (c->action_info.action == GIT_A_cod_timeout) {
    GIT_STATE_begin_conf_zone();
    GIT_CSR_update_cursor(true);
    return;
  }
  int delay = GIT_ask_confirmation_delay();
  delay = delay < 0 ? 0 : delay > MAX_CONF_DELAY ? MAX_CONF_DELAY : delay;
  const unsigned ms = delay == 0 ? NO_DELAY_CONF_MS
                                 : static_cast<unsigned>((delay - 1) * CONF_DELAY_STEP) +
                                       SHORTEST_CONF_MS;
  if (s.conf_timer != nullptr)
    EVT_remove_timeout(s.conf_timer);
  s.conf_timer = EVT_add_timeout(conf_timeout, c, ms);
}

void kill_conf_timer() {
  if (s.conf_timer != nullptr)
    EVT_remove_timeout(s.conf_timer);
  s.conf_timer = nullptr;
}

} // namespace git
