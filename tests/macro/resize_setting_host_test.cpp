// A person switches "Resize during Playback" on in one session and finds it
// on in the next: the setting goes to the registry when the session ends.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "temp_dir.h"
#include "tests/host/host_runs.h"

namespace {

std::string file_text(const std::filesystem::path &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(MacroResizeSettingHost, TheToggleIsKeptFromOneSessionToTheNext) {
  const temp_dir dir;
  const auto script = dir.write("resize.kvs", "startup\n"
                                              "application MODELING\n"
                                              "menu Tools > Macro > Resize during Playback\n"
                                              "quit\n");
  const auto registry = dir.path() / "registry";
  const auto session = [&](const std::string &log) {
    return run_host(std::string("--examples ") + KVUI_EXAMPLES_DIR + " " + script.string(),
                    "KVII_DEFAULT_MENU_DIR=" + std::string(KVUI_EXAMPLES_DIR) + "/menus KVUI_REGISTRY=" +
                        registry.string() +
                        " KVUI_SYSLOG=" + (dir.path() / log).string());
  };

  const host_run_s first = session("first.log");
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_NE(file_text(dir.path() / "first.log").find("Macros resize flag is OFF"),
            std::string::npos);
  EXPECT_NE(file_text(registry).find("\"Playback Resize\"=int:1"), std::string::npos)
      << file_text(registry);

  // The next session starts with it on; choosing it again switches it off.
  const host_run_s second = session("second.log");
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_NE(file_text(dir.path() / "second.log").find("Macros resize flag is ON"),
            std::string::npos);
  EXPECT_NE(file_text(registry).find("\"Playback Resize\"=int:0"), std::string::npos)
      << file_text(registry);
}

} // namespace
