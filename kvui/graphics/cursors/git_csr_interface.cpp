// The windowing layer's answers about the pointer over graphics windows,
// through its "GIT_CSR" table, looked up at first use and kept. Without a
// table every answer is the neutral one.
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/graphics/events/git_engine.h"
#include "rendersvc/dss_windows.h"
#include "winlayer/git_csr_tables.h"
#include <kvui/git.h>

namespace {

struct state_s {
  GIT_CSR_table_s *table = nullptr;
};
state_s s;
const kvui::session_registration reg{"graphics cursor interface", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

GIT_CSR_table_s *table() { return kvui::window_table(s.table, GIT_CSR_TABLE); }
using T = GIT_CSR_table_s;

} // namespace

namespace git {

int cursor_window() { return DSS_DVC_ask_cursor_window(); }
void set_cursor_window(int window) { DSS_DVC_set_cursor_window(window); }

int csr_dbclick_delay() { return kvui::call_slot(table(), &T::ask_dbclick_delay, 0, cursor_window()); }
int csr_queued_events() { return kvui::call_slot(table(), &T::ask_queued_events, 0, cursor_window()); }
bool csr_cursor_inside() { return kvui::call_slot(table(), &T::is_cursor_inside, false); }
bool csr_cursor_position(int window, int position[2]) {
  return kvui::call_slot(table(), &T::ask_cursor_position, false, window, position, 0);
}
int csr_dyn_device_kind() {
  return kvui::call_slot(table(), &T::ask_dyn_device_kind, 0, cursor_window());
}

} // namespace git

bool GIT_is_cursor_inside_gw() { return git::csr_cursor_inside(); }
