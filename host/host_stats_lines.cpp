// "stats": the usage statistics the earlier release has counted so far, one
// line per key: uses, total seconds and whether it is being timed now.
#include <string>

#include "headless/headless.h"
#include "host_commands.h"
#include "host_release.h"
#include <kvui/macro_stats.h>

namespace {

void say(const std::string &line) { HL_print("host: " + line); }

#if KVUI_EARLIER_API()
bool print_entry(const MACRO_stats_entry_t &entry, void *data) {
  ++*static_cast<int *>(data);
  say("  \"" + std::string(entry.key) + "\": " + std::to_string(entry.use_count) +
      (entry.use_count == 1 ? " use, " : " uses, ") + std::to_string(entry.total_seconds) + " s" +
      (entry.timing ? ", timing" : ""));
  return true;
}
#endif

void print_stats() {
#if KVUI_EARLIER_API()
  say("usage statistics:");
  int count = 0;
  MACRO_stats_ask_entries(print_entry, &count);
  if (count == 0)
    say("  none counted");
#else
  say("stats: not in the current release");
#endif
}

bool stats_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!arguments.empty()) {
    *error = "stats takes no arguments";
    return false;
  }
  *action = HL_action_s{"stats", print_stats};
  return true;
}

} // namespace

void host_register_stats_commands() { HL_register_script_command("stats", stats_command); }

void host_end_release_session() {
#if KVUI_EARLIER_API()
  MACRO_stats_dump();
#endif
}
