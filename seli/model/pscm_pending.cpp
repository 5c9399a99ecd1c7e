// The persistent selection and its clients are not built yet: no client
// exists to hear an Edit command, so each event is only logged.
#include "kvui/base/reports.h"
#include <kvui/sel_pscm.h>

void PSCM_notify_user_event(PSCM_notify_reason_e event, int asker) {
  kvui::note("Persistent selection: user event %d (asked by %d) has no clients", event, asker);
}
