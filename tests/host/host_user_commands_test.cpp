// The user-commands example as a person runs it: a new user command is set
// in the Button Action dialog and pressed, the layout is saved as a
// registry workspace file, and a site that ships that file in its menu
// directory sees the saved layout at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host_runs.h"
#include "temp_dir.h"

namespace {

TEST(HostUserCommands, AUserCommandIsSetAndRunAndTheSavedLayoutIsReadBackAtTheNextStart) {
  const temp_dir dir;
  const std::string d = dir.path().string();
  // Each run has a user folder of its own: the second finds the layout
  // only in the exported file.
  std::filesystem::create_directories(dir.path() / "user1");
  std::filesystem::create_directories(dir.path() / "user2");
  const host_run_s first =
      run_host(example("user-commands.kvs"), "TMPDIR=" + d + " XDG_CONFIG_HOME=" + d + "/user1 KVII_USER_PROFILE_DIR=" +
                                                  d + "/user1 KVUI_REGISTRY=" + d + "/first.reg KVUI_SYSLOG=" + d +
                                                  "/first.log");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(in_order(first.output, {
                              "host: a new user command stands at the end of HostTools: USRCMD_",
                              "host:   User Command",
                              "=== Button Action ===",
                              "The user command ran in ",
                              "Type = System Commands",
                              "= echo The user command ran in $HOME",
                              "Type = Macros",
                              "host: the layout of MODELING is in " + d + "/kvui-user-commands.rws",
                              "host: the layout is not written to " + d + "/kvui-user-commands.txt",
                          }));
  std::ifstream in(dir.path() / "first.log");
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(log.find("MB_SYSTEM_COMMAND Running system command: echo The user command ran in $HOME"),
            std::string::npos);
  EXPECT_NE(log.find("USER_COMMAND Macros ($KVUI_NO_SUCH_DIRECTORY/demo.macro) is not run"), std::string::npos);

  const std::string script = dir.write("again.kvs", "application MODELING\nshowbar Host Tools\nquit\n").string();
  const host_run_s second =
      run_host(script, "KVII_DEFAULT_MENU_DIR=" + d + " XDG_CONFIG_HOME=" + d + "/user2 KVII_USER_PROFILE_DIR=" + d +
                           "/user2 KVUI_REGISTRY=" + d + "/second.reg KVUI_SYSLOG=" + d + "/second.log");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_TRUE(in_order(second.output, {"host: bar Host Tools: left row 0 column 0, shown"}));
}

// A role hands its user commands to the user: loaded, its buttons run
// them, and its toolbar goes out with the exported layout.
TEST(HostUserCommands, ARolesUserCommandsRunFromItsToolbarAndItsLayoutIsExported) {
  const temp_dir dir;
  const std::string d = dir.path().string();
  const std::string folder = std::string(KVUI_EXAMPLES_DIR) + "/profiles";
  const auto [status, output] =
      run_host(folder + "/commands.kvs", "TMPDIR=" + d + " KVOPEN_APPLICATION_DIR=" + folder + " KVOPEN_STARTUP_DIR=" +
                                             folder + " KVII_USER_PROFILE_DIR=" + d + " XDG_CONFIG_HOME=" + d +
                                             " KVUI_REGISTRY=" + d + "/registry KVUI_SYSLOG=" + d + "/log");
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(in_order(output, {
                              "host: bar Site Commands:",
                              "host:   Greeting\nhost:   Where\nhost:   Demo\n",
                              "Hello from the Site Commands role\n",
                              "The site folder is " + folder + "\n",
                              "=== Button Action ===\n  Type = System Commands",
                              "= echo The site folder is $KVOPEN_APPLICATION_DIR",
                              "host: the layout of MODELING is in " + d + "/site-commands.rws",
                          }));
  std::ifstream in(dir.path() / "log");
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(log.find("File path ($KVUI_SITE_MACRO_DIR/demo.macro) cannot be expanded"), std::string::npos) << log;
  std::ifstream exported(dir.path() / "site-commands.rws");
  const std::string text((std::istreambuf_iterator<char>(exported)), {});
  EXPECT_NE(text.find("\"Show\"=string:\"SITE_GREETING,SITE_WHERE,SITE_DEMO\""), std::string::npos) << text;
}

} // namespace
