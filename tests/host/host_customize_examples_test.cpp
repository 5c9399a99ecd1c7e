// The Customize examples as a person runs them: the user moves commands
// while customizing, and the next session, with the same profile folder,
// finds the bar as it was left.
#include <gtest/gtest.h>

#include <string>

#include "host_runs.h"
#include "temp_dir.h"

namespace {

// From the examples folder, with `user` as the user's folder.
host_run_s run_customizing(const std::string &script, const temp_dir &user) {
  const std::string dir = user.path().string();
  return run_shell(isolated("cd " + std::string(KVUI_EXAMPLES_DIR) + " && " +
                            host_command(script, "XDG_CONFIG_HOME=" + dir + " KVUI_REGISTRY=" + dir +
                                                     "/registry KVII_USER_PROFILE_DIR=" + dir)));
}

bool shows(const host_run_s &run, const std::string &text) { return run.output.find(text) != std::string::npos; }

// The user moves and renames commands, makes a toolbar for two of the
// three applications and gives Save a key; the next session, with the same
// profile folder, finds all of it, hides an entry through the
// quick-customization menu and deletes the toolbar.
TEST(HostCustomizeExamples, WhatTheUserCustomizedIsFoundInTheNextSession) {
  temp_dir user;
  const std::string host_tools = "host:   Turn\nhost:   Shade\n"
                                 "host:   &Save    Ctrl+S (global), Ctrl+Shift+S (global)\nhost:   Zoom\n";
  const std::string my_tools = "host: bar My Tools: float at 300,200, shown\nhost:   &Open...    Ctrl+O (global)\n";
  const host_run_s first = run_customizing("customize.kvs", user);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(shows(first, "Toolbars\n[x] Host Tools\n")) << first.output;
  EXPECT_TRUE(shows(first, "bar Host Tools: top row 1 column 0, hidden\nhost:   Turn\nhost:   Shade\n"
                           "host:   &Save    Ctrl+S (global)\nhost:   Zoom\n"))
      << "moved, renamed, unchecked in the toolbar tree\n" << first.output;
  EXPECT_TRUE(shows(first, "Applications\n[x] Drafting\n[x] Modeling\n[x] Gateway\n")) << first.output;
  EXPECT_TRUE(shows(first, "Key | Used in | Suppressed by\nCtrl+S | Global {circle_filled_green}\nCtrl+Shift+S | Global")) << first.output;
  EXPECT_TRUE(shows(first, host_tools)) << first.output;
  EXPECT_TRUE(shows(first, my_tools)) << first.output;
  EXPECT_TRUE(shows(first, "host: the part is saved")) << "Ctrl+Shift+S runs Save\n" << first.output;

  const host_run_s again = run_customizing("customize-again.kvs", user);
  ASSERT_EQ(again.status, 0) << again.output;
  const std::size_t modeling = again.output.find("host: entered MODELING");
  const std::size_t gateway = again.output.find("host: entered GATEWAY");
  ASSERT_NE(gateway, std::string::npos) << again.output;
  const std::string kept = again.output.substr(modeling, gateway - modeling);
  EXPECT_NE(kept.find(host_tools), std::string::npos) << kept;
  EXPECT_NE(kept.find(my_tools), std::string::npos) << kept;
  EXPECT_NE(kept.find("host: the part is saved"), std::string::npos) << "the key is kept\n" << kept;
  EXPECT_NE(again.output.find("host: bar My Tools: float at 300,200, hidden", gateway), std::string::npos)
      << "not offered in Gateway\n" << again.output;

  // The quick-customization menu over the bar: a toggle per entry (the
  // user's own greyed), its key, the reset and Customize; Shade is hidden.
  EXPECT_TRUE(shows(again, "quick customization:\n  Host Tools\n    [x] Turn\n    [x] Shade\n"
                           "    ([x] Save    Ctrl+S)\n    [x] Zoom\n    ----\n    Reset Toolbar\n"
                           "  ----\n  Customize...\n"))
      << again.output;
  EXPECT_TRUE(shows(again, "host:   Turn\nhost:   Shade (hidden)\n")) << again.output;

  // Deleted after asking: the last listing of the bars has no My Tools.
  const std::size_t asked = again.output.find("box \"Delete Toolbar\": Are you sure you want to delete the toolbar?");
  ASSERT_NE(asked, std::string::npos) << again.output;
  EXPECT_EQ(again.output.find("bar My Tools", asked), std::string::npos) << again.output;
  // The toolbars' own dialog is on the Tools menu.
  EXPECT_NE(again.output.find("host: chooses Tools > Customize Toolbars...", asked), std::string::npos);
  EXPECT_NE(again.output.find("  Reset All\n", asked), std::string::npos) << again.output;
}

} // namespace
