// The host's macro extension lines: a recorded pause, timer, window resize
// and the host's counter (a custom dialog of the macro) played back as the
// person recorded them.
#include <gtest/gtest.h>

#include <string>

#include "host_runs.h"

namespace {

// Where `text` stands in the output, npos when it does not.
std::size_t macro_ext_at(const host_run_s &run, const std::string &text) { return run.output.find(text); }

TEST(HostMacroExtensions, ThePauseAndTimerExampleReplaysTheCounterAndItsPause) {
  const host_run_s run = run_host(example("macro-pause-timer.kvs"));
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char *line : {"macro: WINDOW RESIZE 1.000000 ", "macro: CUSTOM HEADER 20 \"HostCounter\" 1",
                           "macro: CUSTOM 20 add 2 ! HostCounter", "macro: PAUSE 0",
                           "macro: TIMER START \"counting\" FALSE", "macro: TIMER STOP \"counting\""})
    EXPECT_NE(macro_ext_at(run, line), std::string::npos) << line << "\n" << run.output;
  // Recorded to 5, then played back onto it.
  const std::size_t recorded = macro_ext_at(run, "host: counter total 5");
  const std::size_t paused = macro_ext_at(run, "box \"Macro Playback\": Macro Paused [Resume]");
  const std::size_t played = macro_ext_at(run, "host: counter total 10");
  ASSERT_NE(recorded, std::string::npos) << run.output;
  ASSERT_NE(paused, std::string::npos) << run.output;
  ASSERT_NE(played, std::string::npos) << run.output;
  EXPECT_LT(recorded, paused);
  EXPECT_LT(paused, played);
  EXPECT_LT(macro_ext_at(run, "host: counter total 7"), paused);
}

TEST(HostMacroExtensions, LinesWithNumbersOutOfTheirRangeRejectTheScript) {
  for (const char *line : {"resize graphics 0 700", "resize graphics 900", "counter add 99999999999",
                           "counter add 2x"}) {
    SCOPED_TRACE(line);
    const host_run_s run =
        run_shell(isolated("printf 'startup\\n" + std::string(line) + "\\nquit\\n' > \"$d/s.kvs\"; " +
                           host_command("\"$d/s.kvs\"")));
    EXPECT_NE(run.status, 0) << run.output;
  }
}

} // namespace
