/*
 * Maps journal names to replay functions and replays a file through the function registered under
 * its stem. A replay checks that the path opens as a regular text file, then looks the stem up,
 * then runs the function; each failing step is logged and gets its own return code.
 */
#include "basesvc/files/journal.h"

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"

namespace {

std::map<std::string, JOURNAL_replay_fn_t> g_replays;

} // namespace

void JOURNAL_register_replay(const char *name, JOURNAL_replay_fn_t replay) {
  if (name == nullptr)
    return;
  // A null function removes the name, and registering the same name again replaces the earlier
  // function.
  if (replay == nullptr)
    g_replays.erase(name);
  else
    g_replays[name] = replay;
}

int JOURNAL_replay_file(const char *path) {
  // Only a regular file: a pipe or a device would hold the replay up.
  int fd = -1;
  std::string why;
  if (CFI_open_regular_file(path, CFI_TEXT_SIZE_MAX, &fd, &why) != 0) {
    ERROR_lprintf("Journal: %s\n", why.c_str());
    return JOURNAL_UNREADABLE;
  }
  ::close(fd);
  // For "logs/orders.jnl" the stem, and so the name looked up, is "orders".
  const std::string name = std::filesystem::path(path).stem().string();
  const auto found = g_replays.find(name);
  if (found == g_replays.end()) {
    ERROR_lprintf("Journal: no journal %s in %s\n", name.c_str(), path);
    return JOURNAL_NOT_LOADED;
  }
  if (!found->second(path)) {
    ERROR_lprintf("Journal: %s stopped before its end\n", path);
    return JOURNAL_FAILED;
  }
  return JOURNAL_REPLAYED;
}

void JOURNAL__reset_replays_for_tests() { g_replays.clear(); }
