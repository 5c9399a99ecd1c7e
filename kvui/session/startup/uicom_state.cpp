#include "kvui/session/startup/uicom_state.h"

#include <kvui/uicom.h>
#include "kvui/base/session_state.h"

namespace kvui::uicom {

state_s &state() {
  static state_s the_state;
  return the_state;
}

void ui_timer_s::start() {
  if (!created) {
    id = CLOCK_create_timer(true);
    created = true;
  } else {
    CLOCK_reset_timer(id);
    if (!running)
      CLOCK_start_timer(id);
  }
  running = true;
}

CLOCK_reading_s ui_timer_s::read(bool stop) {
  CLOCK_reading_s reading = CLOCK_read_timer(id, stop);
  if (stop)
    running = false;
  return reading;
}

void ui_timer_s::reset() { CLOCK_reset_timer(id); }

void ui_timer_s::forget() {
  if (created)
    CLOCK_delete_timer(id);
  *this = ui_timer_s{};
}

} // namespace kvui::uicom

void UICOM__reset_for_tests() {
  using namespace kvui::uicom;
  state_s &s = state();
  // The areas stay with the allocator (other state may still point into
  // them); the session only forgets their identifiers.
  s.stopwatch.forget();
  s.record_timer.forget();
  s.timing.timer.forget();
  s = state_s{};
}

namespace {
const kvui::session_registration session_registration{"UI common state", UICOM__reset_for_tests};
} // namespace
