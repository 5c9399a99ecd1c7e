// Brings up the headless windowing layer, adds a time-out on the event loop
// and lets the clock pass: the time-out fires once, and nothing is reported
// missing in the system log.
#include <cstdio>

#include <basesvc/errors/error.h>
#include <headless/headless.h>
#include <kvui/evt.h>

namespace {
int fired = 0;
unsigned on_timeout(void *) {
  ++fired;
  return 0;
}
} // namespace

int main() {
  HL_install();
  ERROR_capture_log(true);
  EVT_add_timeout(on_timeout, nullptr, 10);
  HL_queue_wait(20);
  HL_run_pending();
  const std::string log = ERROR_take_captured_log();
  std::printf("fired %d\n%s", fired, log.c_str());
  return fired == 1 && log.find("not registered") == std::string::npos ? 0 : 1;
}
