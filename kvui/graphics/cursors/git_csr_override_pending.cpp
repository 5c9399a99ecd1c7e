// Stands for the cursor's override until the cursor feedback is built: a
// shape forced on the cursor window until it is ended, told to the
// windowing layer at once; no cursor is chosen from the selection state.
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "rendersvc/dss_windows.h"
#include "winlayer/git_csr_tables.h"
#include "kvui/graphics/cursors/csr_override.h"
#include <kvui/git.h>

namespace {

constexpr int NO_OVERRIDE = -1;
constexpr int SYSTEM_CURSOR = 0;
constexpr int MAX_CURSOR_VALUE = 23;
constexpr const char *RANGE = "type >= GIT_CSR_no_override && type < GIT_CSR_max_cursor_value";

struct state_s {
  GIT_CSR_table_s *table = nullptr;
  int override_shape = NO_OVERRIDE;
};
state_s s;
const kvui::session_registration reg{"graphics cursor override", [] { s = state_s{}; }};

} // namespace

void GIT_CSR_set_override_cursor(int type) {
  if (type < NO_OVERRIDE || type >= MAX_CURSOR_VALUE) {
    if (kvui::checking())
      ERROR_assertion_failed(__FILE__, __LINE__, RANGE);
    return;
  }
  s.override_shape = type;
  const int shown = type == NO_OVERRIDE ? SYSTEM_CURSOR : type;
  kvui::call_slot_void(kvui::window_table(s.table, GIT_CSR_TABLE), &GIT_CSR_table_s::set_cursor,
                       DSS_DVC_ask_cursor_window(), shown, false, 0);
}

int GIT_CSR_ask_override_cursor() { return s.override_shape; }
