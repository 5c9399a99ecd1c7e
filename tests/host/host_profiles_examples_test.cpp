// The role examples as a person runs them: a role loaded after the warning
// changes the bars, the session writes user.mtx at its end, and the next
// session finds the bars as they were left.
#include <gtest/gtest.h>

#include "host_runs.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "temp_dir.h"

namespace {

// The examples' profiles folder serves as both the application folder and the startup folder of
// every run.
const std::string FOLDER = std::string(KVUI_EXAMPLES_DIR) + "/profiles";

// Runs a script with the example folder as the system's and `user_dir` as
// the user's.
host_run_s run_with_profiles(const std::string &script, const std::filesystem::path &user_dir) {
  const std::string &folder = FOLDER;
  // Every user-side variable, including XDG_CONFIG_HOME and the registry file, points into
  // user_dir, so two runs that share it also share what the first one left there.
  return run_host(script, "KVOPEN_APPLICATION_DIR=" + folder + " KVOPEN_STARTUP_DIR=" + folder +
                              " KVII_USER_PROFILE_DIR=" + user_dir.string() + " XDG_CONFIG_HOME=" +
                              user_dir.string() + " KVUI_REGISTRY=" + (user_dir / "registry").string());
}

TEST(HostProfileExamples, ARoleLoadedInOneSessionIsFoundBackInTheNextFromTheUsersFile) {
  // A single temporary folder serves both sessions, so the second one reads the user.mtx that the
  // first one wrote.
  temp_dir user;
  const host_run_s first = run_with_profiles(FOLDER + "/roles.kvs", user.path());
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(in_order(first.output, {"host: bar Host Tools: top row 1 column 0, shown\nhost:   Rotate (hidden)\n"
                                 "host:   Zoom In\nhost:   Shade\n",
                                 "host: bar Essentials: float at 300,200, hidden\nhost:   Shade\n",
                                 "box \"Load Role\": This action can overwrite the menu and toolbar customization",
                                 "host: bar Host Tools: left row 0 column 0, shown\nhost:   Turn\n"
                                 "host:   Zoom In (hidden)\nhost:   Shade\n",
                                 "kvui-host: session ended"}));
  // When user.mtx is missing, the test stops here instead of running a second session that would
  // have nothing to read.
  ASSERT_TRUE(std::filesystem::exists(user.path() / "user.mtx"));

  const host_run_s second = run_with_profiles(FOLDER + "/roles-again.kvs", user.path());
  ASSERT_EQ(second.status, 0) << second.output;
  // The second session starts with the left-docked layout showing Turn that the first one left,
  // and resetting MODELING brings back the top-row layout with Rotate hidden.
  EXPECT_TRUE(in_order(second.output, {"host: bar Host Tools: left row 0 column 0, shown\nhost:   Turn\n",
                                  "host: layout of MODELING reset",
                                  "host: bar Host Tools: left row 0 column 0, shown\nhost:   Rotate (hidden)\n"}));
}

TEST(HostProfileExamples, ARoleTheUserDeclinesChangesNothing) {
  temp_dir user;
  const std::filesystem::path script = user.path() / "decline.kvs";
  // Cancel answers the Load Role warning, so the reviewer role never loads.
  std::ofstream(script) << "application MODELING\nrole " << FOLDER
                        << "/roles/reviewer.mtx\nanswer Cancel\nshowbar Host Tools\nquit\n";
  const host_run_s run = run_with_profiles(script.string(), user.path());
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string &output = run.output;
  // Host Tools is still in its top row 1 column 0 layout with Rotate hidden, as it was before the
  // role was asked for.
  EXPECT_TRUE(in_order(output, {"host: bar Host Tools: top row 1 column 0, shown\nhost:   Rotate (hidden)\n"}));
}

} // namespace
