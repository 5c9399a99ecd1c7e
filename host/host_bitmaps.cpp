// The host's bitmaps: "bitmap-path <dir>" makes a directory (beside the
// script when relative) the first bitmap search place, and "bitmap <name>"
// loads a bitmap by name and prints how many bytes it has.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "host_commands.h"
#include "host_release.h"
#include <kvui/kvui_bitmap.h>

namespace {

// Directory of the script, set at registration; "." when the script path has no directory part.
std::filesystem::path g_script_dir = ".";

[[maybe_unused]] void say(const std::string &line) { HL_print("host: " + line); }

bool path_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "bitmap-path needs a directory";
    return false;
  }
  // A relative directory is joined to the script's directory, and an absolute one is kept as
  // given.
  std::filesystem::path path = arguments;
  if (path.is_relative())
    path = g_script_dir / path;
  *action = HL_action_s{"bitmap-path " + arguments, [path, arguments] {
#if KVUI_CURRENT_API()
                          // The variable is overwritten on each run, so only the last
                          // "bitmap-path" takes effect. Only the directory's last component is
                          // printed.
                          setenv(KVUI_BITMAP_PATH_VARIABLE, path.c_str(), 1);
                          say("bitmaps are searched in " + path.filename().string());
#elif KVUI_EARLIER_API()
                          // In the earlier API the line is accepted but only reported as not in
                          // this release.
                          host_say_not_in_release("bitmap-path " + arguments);
#endif
                        }};
  return true;
}

bool bitmap_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "bitmap needs a name";
    return false;
  }
  *action = HL_action_s{"bitmap " + arguments, [arguments] {
#if KVUI_CURRENT_API()
                          int length = 0;
                          unsigned char *bytes = nullptr;
                          // On success, length holds the byte count and bytes the loaded data.
                          if (KVUI_load_high_quality_bitmap(arguments.c_str(), &length, &bytes))
                            say("bitmap " + arguments + ": " + std::to_string(length) + " bytes");
                          else
                            say("bitmap " + arguments + " was not found");
                          // The buffer is released on both branches; it starts as nullptr in case
                          // the load leaves it unset.
                          SM_free(bytes);
#elif KVUI_EARLIER_API()
                          host_say_not_in_release("bitmap " + arguments);
#endif
                        }};
  return true;
}

} // namespace

// Must run before the script is read, so that relative bitmap directories resolve beside it.
void host_register_bitmap_commands(const char *script) {
  g_script_dir = std::filesystem::path(script).parent_path();
  if (g_script_dir.empty())
    g_script_dir = ".";
  HL_register_script_command("bitmap-path", path_command);
  HL_register_script_command("bitmap", bitmap_command);
}
