// How a fuzzed session ends. The script ends it: used up while the session
// waits for the user, or the user quit. An error that one of the user's
// actions raised is told (as the host tells it) and the session goes on
// with the next action. Any other error that stops the session is a
// finding, as is one that recurs without an action taken.
#pragma once
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/registry/reg.h"
#include "headless/headless.h"
#include "kvui/base/session_state.h"
#include "session_reset.h"

namespace fuzz {

// Takes what an input's session logged, so the input ends holding no more
// than it started with (libFuzzer looks for leaks when an input allocates
// more than it frees). Call at the end of every input.
inline void end_input() { ERROR_take_captured_log(); }

// A folder of this process for the files an input writes, removed when the
// process ends. It lies in memory where the system has a memory file system:
// a file written safely is synced, and a sync to disk per input would cost
// more than the input.
inline const std::filesystem::path &scratch_dir() {
  struct scratch_s {
    std::filesystem::path path;
    ~scratch_s() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const scratch_s made{[] {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path parent =
        std::filesystem::is_directory(memory, error) && access(memory.c_str(), W_OK) == 0
            ? memory
            : std::filesystem::temp_directory_path();
    const std::filesystem::path path = parent / ("kvui-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }()};
  return made.path;
}

// Every input's session starts as a new user's: the user profile folder is
// the process's own and empty, never the machine user's, and nothing one
// input's session saved there reaches the next.
inline void fresh_user_profile() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path made = scratch_dir() / "profile";
    std::filesystem::create_directories(made);
    setenv("KVII_USER_PROFILE_DIR", made.c_str(), 1);
    return made;
  }();
  // Most sessions save nothing there: an empty folder is taken away and
  // made again without reading it (a directory read costs a buffer of tens
  // of kilobytes per input).
  if (rmdir(folder.c_str()) == 0 && mkdir(folder.c_str(), 0700) == 0)
    return;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  for (const auto &entry : std::filesystem::directory_iterator(folder, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

// A session per input costs what the session writes: the registry lives in
// memory and the system log is captured, not written to its file per line.
// Call at the start of every input.
inline void quiet_session() {
  static const bool quiet = (REG__keep_in_memory_for_tests(), ERROR_capture_log_only(true), true);
  (void)quiet;
  ERROR_take_captured_log();
  fresh_user_profile();
}

// One session kept across a target's inputs: `touched` names the modules
// an input may change. Every input starts where a fresh session starts
// (quiet_session, then this); the first input starts the session whole.
inline kvui::kept_session &kept_session(const std::vector<std::string> &touched) {
  static kvui::kept_session session = [&] {
    kvui::kept_session made(kvui_test_platform_modules(), touched);
    quiet_session();
    made.start();
    return made;
  }();
  return session;
}

// Puts the kept session back after an input. A module the input left
// changed is a finding of that input: reported by name, never carried
// into the next input.
inline void put_back(kvui::kept_session &session) {
  const std::string changed = session.put_back();
  if (!changed.empty()) {
    std::fprintf(stderr, "the input left the session module \"%s\" not as a fresh session has it\n",
                 changed.c_str());
    std::abort();
  }
}

// Puts the kept session back however the input ends.
struct put_back_at_end {
  kvui::kept_session &session;
  ~put_back_at_end() { put_back(session); }
};

inline bool script_ended(int code) { return code == HL_ERR_SCRIPT_EXHAUSTED || code == HL_ERR_SESSION_QUIT; }

// Runs `session` (a dialog, the host's command level) again after each
// action that failed, until it returns or the script ends it.
template <typename Session> void run_session(Session session) {
  for (;;) {
    const std::size_t pending = HL_pending_actions();
    try {
      session();
      return;
    } catch (const ERROR_exception_s &error) {
      if (script_ended(error.code()))
        return;
      if (error.code() == HL_ERR_IDLE_WORK_ENDLESS || HL_pending_actions() >= pending)
        __builtin_trap(); // the session stopped on its own
    }
  }
}

} // namespace fuzz
