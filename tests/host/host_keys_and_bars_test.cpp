// The keys-and-bars example as a person runs it: keys follow the
// application they were bound in, a docked toolbar is found back, and the
// pop-up over the bars hides it.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <string>
#include <vector>

namespace {

TEST(HostKeysAndBars, KeysFollowTheirApplicationAndTheToolbarKeepsItsPlacePerApplication) {
  const auto [status, output] = run_host(example("keys-and-bars.kvs"));
  ASSERT_EQ(status, 0) << output;
  const std::vector<std::string> lines = {
      "host: entered MODELING",
      "host: the view zooms in",
      "host: entered DRAFTING",
      "host: the view rotates",
      "host: the model is shaded",
      "host: bar Host Tools: left row 0 column 0, shown",
      "host: entered MODELING",
      "host: the view zooms in",
      "the key F6 runs nothing",
      "host: bar Host Tools: top row 0 column 0, shown",
      "host:   Zoom    Ctrl+Shift+F5 (application)",
      "host: entered DRAFTING",
      "host: bar Host Tools: left row 0 column 0, shown",
      "host: bar Host Tools: left row 0 column 0, hidden",
  };
  EXPECT_TRUE(in_order(output, lines));
}

// A key is one a keyboard has: a line binding a modifier alone, a "+" or a
// function key past F24 rejects the script before it runs, with its line.
TEST(HostKeysAndBars, ABindOfAKeyNoKeyboardHasRejectsTheScript) {
  for (const char *key : {"Ctrl+", "+", "Ctrl+Alt+Shift+F99", "Shift+F0", "Alt+Num"}) {
    const std::string script = std::string("echo first\nbind ") + key + " HOST_ZOOM global\nquit\n";
    const auto [status, output] =
        run_shell(isolated("printf '%s' '" + script + "' > \"$d/keys.kvs\"; " + host_command("\"$d/keys.kvs\"")));
    EXPECT_EQ(status, 1) << key << "\n" << output;
    EXPECT_NE(output.find("line 2: bind: " + std::string(key) + " names no key of a keyboard"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("first\n"), std::string::npos) << "the script ran: " << output;
  }
}

} // namespace
