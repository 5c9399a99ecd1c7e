// Processor use counted in the registry, and the control identifier made
// from it.
#include <cstdio>

#include "basesvc/errors/autolog.h"
#include "basesvc/session/clock.h"
#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "kvui/base/session_state.h"
#include <kvui/autolog.h>
#include "kvui/session/reports/reports_internal.h"

namespace {

// write_lines prints the same A%gB%dV%s layout inline, so the two must be changed together.
constexpr const char *CONTROL_ID_FORMAT = "Control ID : A%gB%dV%s";
// A period counts when more processor time than this was used in it.
constexpr double CPU_STEP_SECONDS = 1.0;

struct state_s {
  double last_cpu = 0.0;
};
state_s s;
const kvui::session_registration reg{"session metrics", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

void dump_control_id() {
  char line[128];
  AUTOLOG_ask_control_id(line, sizeof line);
  ERROR_lprintf("%s\n", line);
}

} // namespace

// The terse report writer is registered only when demo mode is nonzero. The returned timeout runs
// AUTOLOG_track_cpu every AUTOLOG_CPU_INTERVAL_MS.
EVT_registered_timeout_s *AUTOLOG_init_ui_module() {
  if (AUTOLOG_demo_on() != 0)
    AUTOLOG_register_report_fn(AUTOLOG_write_terse_report);
  AUTOLOG_register_dump_fn(dump_control_id);
  return EVT_add_timeout(AUTOLOG_track_cpu, nullptr, AUTOLOG_CPU_INTERVAL_MS);
}

// Each tick adds 1 to metric1 when more than a second of processor time has passed since the last
// tick. For example, going from 3.0 s to 4.5 s counts, while going from 3.0 s to 3.8 s does not.
// The interval is returned on every tick.
unsigned AUTOLOG_track_cpu(void *) {
  const double now = CLOCK_cpu();
  if (now - s.last_cpu > CPU_STEP_SECONDS) {
    int metric1 = 1;
    REG_ask_int(AUTOLOG_METRICS_KEY, AUTOLOG_METRIC1, 1, &metric1);
    REG_store_int(AUTOLOG_METRICS_KEY, AUTOLOG_METRIC1, metric1 + 1);
  }
  // last_cpu moves on every tick, so time used across several slow ticks is never added together.
  s.last_cpu = now;
  return AUTOLOG_CPU_INTERVAL_MS;
}

kvui::reports::control_id_s kvui::reports::control_id() {
  int metric1 = 1, metric2 = 0;
  REG_ask_int(AUTOLOG_METRICS_KEY, AUTOLOG_METRIC1, 1, &metric1);
  REG_ask_int(AUTOLOG_METRICS_KEY, AUTOLOG_METRIC2, 0, &metric2);
  // Missing values read as 1 and 0. With metric1 at 13, hours is 13 / 6.0, about 2.1667.
  return {metric1 / 6.0, metric2};
}

// A null buffer or a size below 1 leaves the buffer untouched, and the text is cut to size - 1
// characters.
void AUTOLOG_ask_control_id(char *buffer, int size) {
  if (buffer == nullptr || size <= 0)
    return;
  const auto id = kvui::reports::control_id();
  std::snprintf(buffer, static_cast<std::size_t>(size), CONTROL_ID_FORMAT, id.hours, id.metric2,
                kvui::reports::CONTROL_ID_VERSION);
}
