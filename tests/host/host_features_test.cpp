// The features example as a person runs it: features collected in Select
// Features, and a curve that is also a feature taken over by an operation.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The model's fourth line puts instance set 201 in its own member list next to its master 200, so
// the load fails. The host must then name that line and the model's path, still run the rest of
// the script, answer features with an empty list and end the session.
TEST(HostFeatures, ABadFeatureLineIsRefusedWithItsFileAndLine) {
  const auto dir = std::filesystem::temp_directory_path();
  // The process id in both names keeps two runs of this test at the same time from writing the
  // same temporary files.
  const auto model = dir / ("kvui-bad-features-" + std::to_string(getpid()) + ".kvm");
  const auto script = dir / ("kvui-bad-features-" + std::to_string(getpid()) + ".kvs");
  FILE *f = std::fopen(model.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("part 1\nobject 200 type=205\nobject 201 type=205\niset 201 master=200 201\n", f);
  std::fclose(f);
  f = std::fopen(script.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(("model " + model.string() + "\ncommand features\npress Cancel\nquit\n").c_str(), f);
  std::fclose(f);
  const std::string output = run_host(script.string()).output;
  // The files are removed right after the run and before any check, so no check's result can leave
  // them in the temporary folder.
  std::filesystem::remove(model);
  std::filesystem::remove(script);
  EXPECT_NE(output.find("host: the model was not loaded: line 4: instance set 201 cannot hold itself or its master (" +
                        model.string() + ")"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("host: features answered -3 with features (0):"), std::string::npos) << output;
  EXPECT_NE(output.find("session ended"), std::string::npos) << output;
}

TEST(HostFeatures, TheExampleCollectsFeaturesAndTakesOverASelectedCurveAsItsFeature) {
  // The expected lines follow the script's steps: the 64-object model loads, Select Features lists
  // Extrude(200) and Hole(201), curve 90 is selected, and inherit-features takes that one curve
  // over as Guide(205).
  const auto [status, output] = run_host(example("features.kvs"));
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(in_order(output, {"host: model features.kvm loaded with 64 objects", "=== Select Features ===",
                                "host: features answered -2 with features (2): Extrude(200), Hole(201)",
                                "host: selected (1): 90 guide_curve",
                                "host: inherit-features took 1 (1): Guide(205)", "session ended"}));
}

} // namespace
