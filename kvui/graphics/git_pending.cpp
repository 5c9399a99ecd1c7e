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

struct state_s {
  GIT_report_counts_s counts{};
  bool psc_actions_enabled = true;
  bool filter_reporting = true;
};
state_s s;
const kvui::session_registration reg{"graphics selection reports", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

} // namespace

// The clients of the persistent selection hear of every change of the
// current list; the persistent list's undo copy follows it.
void GIT_report_object_added(const SEL_selected_object_s *object, bool persistent) {
  ++s.counts.added;
  SEL_selected_object_s copy = *object;
  PSCM_object_added(&copy);
  if (!persistent)
    return;
  ++s.counts.added_persistent;
  SEL_PSCM_add_to_om_psl(object);
}
void GIT_report_object_removed(const SEL_selected_object_s *object, bool persistent) {
  ++s.counts.removed;
  SEL_selected_object_s copy = *object;
  PSCM_object_removed(&copy);
  if (!persistent)
    return;
  ++s.counts.removed_persistent;
  SEL_PSCM_remove_from_om_psl(object);
}
void GIT_report_freed_list() {
  ++s.counts.freed_lists;
  PSCM_freed_list();
}
void GIT_report_deselect_all(SEL_list_s *) { ++s.counts.deselect_alls; }
void GIT_report_filter(const void *) {
  if (s.filter_reporting)
    ++s.counts.filters;
}
int GIT_set_filter_reporting(int on) {
  if (on == 0 || on == 1)
    s.filter_reporting = on == 1;
  return s.filter_reporting ? 1 : 0;
}
void GIT_sel_stack_was_pushed(KVUI_selection_s *context) {
  git::apply_pending_rub(context);
  ++s.counts.pushed;
}
void GIT_sel_stack_was_popped() { ++s.counts.popped; }
void GIT_sel_stack_was_unset() {
  git::forget_pending_rub();
  ++s.counts.unset;
}
void GIT_reset_psc_action_processing() { s.psc_actions_enabled = true; }
bool GIT_ask_psc_actions_enabled() { return s.psc_actions_enabled; }
namespace git {
void set_psc_actions_enabled(bool on) { s.psc_actions_enabled = on; }
} // namespace git
GIT_report_counts_s GIT__ask_report_counts() { return s.counts; }

bool GIT_MDYN_ask_dragging() { return false; }

