// The persistent selection's clients hear of the user's Edit commands.
#pragma once
#include <kvui/kvui_export.h>

enum PSCM_notify_reason_e : int {
  PSCM_CLEAR = 1,
  PSCM_CUT = 7,
  PSCM_COPY = 8,
  PSCM_DELETE = 9,
  PSCM_PASTE = 10,
  PSCM_PASTE_SPECIAL = 11,
};

// Sends a user event to the clients that support it; `asker` is the client
// that asks (-1 none), which is not told.
KVUI_EXPORT void PSCM_notify_user_event(PSCM_notify_reason_e event, int asker);

// The selection preferences dialog: shows and applies the user's selection
// preferences.
KVUI_EXPORT void SEL_run_selection_preferences();
