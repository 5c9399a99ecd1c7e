// The selection preferences dialog is not built yet: asking for it is logged
// and changes no preference.
#include "kvui/base/reports.h"
#include <kvui/sel_pscm.h>

void SEL_run_selection_preferences() {
  kvui::note("Selection preferences: the dialog is not available");
}
