// "intent" lines as the host's user writes them: the prompt a region rule
// shows, lines the host refuses before the session starts, and the
// examples of a bounded region, a tangent chain and a chain between two
// picks.
#include <gtest/gtest.h>

#include "host_runs.h"
#include "temp_dir.h"

namespace {

TEST(HostIntent, RegionFacesPromptForTheSeedAndOffTakesTheRulesAway) {
  const temp_dir dir;
  const std::string script = "model " + example("solids.kvm") +
                             "\nintent faces region,single kinds faces\nintent off\nintent off\nquit\n";
  host_run_s run = run_host(dir.write("kvui-host-intent.kvs", script).string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(in_order(run.output, {"host: selection intent on", "prompt: Select seed face for region",
                                    "host: selection intent off", "host: selection intent off"}))
      << run.output;
}

TEST(HostIntent, MalformedLinesAreRefusedBeforeTheSessionRuns) {
  const temp_dir dir;
  const struct {
    const char *line, *says;
  } cases[] = {
      {"intent", "intent needs \"off\""},
      {"intent faces", "intent needs \"off\""},
      {"intent faces sideways", "unknown face rule \"sideways\""},
      {"intent curves body-edges,,single", "single commas"},
      {"intent faces single,single", "given twice"},
      {"intent faces single faces body", "given twice"},
      {"intent kinds edges", "intent needs faces or curves"},
      {"intent curves single kinds wires", "unknown kind \"wires\""},
      {"intent off now", "intent needs \"off\""},
  };
  for (const auto &c : cases) {
    host_run_s run = run_host(dir.write("kvui-host-bad-intent.kvs", std::string(c.line) + "\nquit\n").string());
    EXPECT_EQ(run.status, 1) << c.line;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.line << "\n" << run.output;
  }
}

TEST(HostIntent, ExamplesCollectWhatTheirRulesReach) {
  const struct {
    const char *script;
    std::vector<std::string> lines;
  } cases[] = {
      // The region runs from the seed up to the boundary face once the
      // boundary picks end: the first three faces of the strip.
      {"region-faces.kvs",
       {"prompt: Select seed face for region", "status: Select boundary faces for region",
        "host: the further picks end", "host: rules: 1", "host: rule 1: kind 14, members 62 63 61",
        "host: members: 62 63 61"}},
      // The tangent chain stops at the corner where the run turns.
      {"tangent-chain.kvs", {"host: rules: 1", "host: members: 51 52 53"}},
      // Chain Between from More Options: the chain runs from the first pick
      // to the second, not over the whole staircase.
      {"chain-between.kvs",
       {"=== Options ===", "status: Select start curve of connected chain",
        "status: Select end curve of connected chain", "host: rules: 1", "host: members: 42 43 44"}},
  };
  for (const auto &c : cases) {
    host_run_s run = run_host(example(c.script));
    EXPECT_EQ(run.status, 0) << c.script << "\n" << run.output;
    EXPECT_TRUE(in_order(run.output, c.lines)) << c.script << "\n" << run.output;
  }
}

} // namespace
