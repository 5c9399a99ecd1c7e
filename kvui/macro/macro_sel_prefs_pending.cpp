// Stands for the macro playback record's selection-preferences flag until
// macro playback keeps it: set when the selection preferences are applied,
// read when playback ends and cleared when it starts.
#include "kvui/base/session_state.h"
#include <kvui/macro_settings.h>

namespace {
struct state_s {
  bool changed = false;
  int count = 0;
};
state_s s;
const kvui::session_registration reg{"macro selection preferences flag", [] { s = state_s{}; }};
} // namespace

void DSS_MACRO_set_sel_prefs_flag() {
  s.changed = true;
  ++s.count;
}
bool DSS_MACRO_ask_sel_prefs_flag() { return s.changed; }
void DSS_MACRO_clear_sel_prefs_flag() { s.changed = false; }
int DSS_MACRO__ask_sel_prefs_count() { return s.count; }
