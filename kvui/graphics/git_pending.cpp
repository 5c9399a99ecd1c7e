// Stands for graphics-window interaction until it is built: the reports the
// selection model sends (counted) and the questions it asks.
#include <algorithm>
#include <cstring>

#include "kvui/base/guards.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "modeldoc/display/hilite.h"
#include "modeldoc/model/model.h"
#include <kvui/desc_steps.h>
#include <kvui/git.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_msg.h>
#include <kvui/sel_pscm.h>
#include "kvui/base/test_hooks.h"

namespace {

constexpr int TRACE_BUDGET = 1500;

struct state_s {
  int trace_budget = 0;
};
state_s s;
const kvui::session_registration reg{"graphics selection reports", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

} // namespace

void GIT_report_deselect_all(SEL_list_s *) { git::count_deselect_all(); }
// No selection debug dialog exists yet.
void GIT_DBG__update_selection(KVUI_selection_s *) {}

bool GIT_MDYN_ask_dragging() { return false; }

int GIT_is_hdl_selble(const KVUI_selection_s *, tag_t) { return 0; }

void GIT_start_trace_budget() { s.trace_budget = TRACE_BUDGET; }
int GIT_ask_trace_budget() { return s.trace_budget; }

bool GIT_process_psc_action(int action, const SEL_selected_object_s *object) {
  if (!GIT_ask_psc_actions_enabled())
    return false;
  if (object == nullptr || !DSS_is_display_open())
    return true;
  KVUI_selection_s *c = SEL_ask_git_context(0);
  if (!SEL_is_live_context(c))
    c = SEL_ask_persistent_context();
  if (!SEL_is_live_context(c))
    return true;
  c->candidate = *object;
  c->candidate.tool_data = nullptr;
  SEL_selected_object_s *listed = nullptr;
  const bool on_list = SEL_find_in_list(&c->selected_list, object->eid, &listed);
  if (action == GIT_PSC_DESELECT) {
    if (!on_list)
      return true;
    c->g = DESELECT_SINGLE;
    SEL_remove_object_from_list(&c->selected_list, listed);
    SEL_unhighlight_single(&c->candidate);
  } else {
    if (on_list)
      return true;
    c->g = SELECT_SINGLE;
    SEL_process_add_to_list(c, &c->candidate, true);
  }
  if (c->gesture_cb != nullptr) {
    KVUI_DIALOG_PICK_CB_s pick{KVUI_PICK_REASON_GESTURE, c};
    c->gesture_cb(nullptr, c->appl_data, &pick);
  }
  return true;
}

bool GIT_process_inherit_gesture(KVUI_selection_s *c, int gesture) {
  if (c == nullptr)
    return false;
  c->g = gesture;
  if (c->gesture_cb != nullptr) {
    KVUI_DIALOG_PICK_CB_s pick{KVUI_PICK_REASON_GESTURE, c};
    c->gesture_cb(nullptr, c->appl_data, &pick);
  }
  return true;
}
