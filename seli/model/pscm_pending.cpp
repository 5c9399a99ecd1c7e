// The persistent selection's client manager is not built yet: no client
// exists to hear an Edit command or a change of the persistent list, so
// each event is only logged or counted.
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"
#include <kvui/sel_pscm.h>

namespace {
PSCM_notice_counts_s s{};
const kvui::session_registration reg{"persistent selection clients pending",
                                     [] { s = PSCM_notice_counts_s{}; }};
} // namespace

void PSCM_notify_user_event(PSCM_notify_reason_e event, int asker) {
  kvui::note("Persistent selection: user event %d (asked by %d) has no clients", event, asker);
}

void PSCM_persistent_selection_list_retained() { ++s.retained; }
void PSCM_persistent_selection_list_cleared() { ++s.cleared; }
void PSCM_reset_selection_filter() { ++s.filter_resets; }
PSCM_notice_counts_s PSCM__ask_notice_counts() { return s; }
