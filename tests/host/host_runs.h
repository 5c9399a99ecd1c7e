// Runs of kvui-host as a person makes them, for the host's tests: each run
// has a user folder of its own, so that no run reads the user.mtx or
// registry another run left in the user's real folder. The same folder is
// the run's temporary folder, so that what the host leaves there for the
// person to read (its scratch folder, its system log) goes with it.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "temp_dir.h"

struct host_run_s {
  int status = -1; // the exit status, -1 when the run did not exit
  std::string output;
};

// `command` run in a fresh, empty configuration and temporary folder
// removed afterwards. The leak check at the end of each run is off (options
// given in ASAN_OPTIONS still win): it was a fifth of a short run's
// processor time, and the test programs, which run the same library code
// in-process, keep theirs.
inline std::string isolated(const std::string &command) {
  return "d=$(mktemp -d) || exit 1; export XDG_CONFIG_HOME=\"$d\" TMPDIR=\"$d\" "
         "ASAN_OPTIONS=\"detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}\"; " +
         command + "; s=$?; rm -rf \"$d\"; exit $s";
}

// The host on `arguments` with its errors on its output; `environment`
// holds assignments put before the program. A run that would hang is ended
// after 60 s.
inline std::string host_command(const std::string &arguments, const std::string &environment = "") {
  return environment + " timeout 60 " + KVUI_HOST_PROGRAM + " " + arguments + " 2>&1";
}

inline host_run_s run_shell(const std::string &command) {
  host_run_s run;
  FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return run;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
    run.output += buffer.data();
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline host_run_s run_host(const std::string &arguments, const std::string &environment = "") {
  return run_shell(isolated(host_command(arguments, environment)));
}

inline std::string example(const std::string &name) {
  return std::string(KVUI_EXAMPLES_DIR) + "/" + name;
}

// Whether `lines` appear in `output` in this order; names the first missing.
inline testing::AssertionResult in_order(const std::string &output, const std::vector<std::string> &lines) {
  std::size_t at = 0;
  for (const std::string &line : lines) {
    const std::size_t found = output.find(line, at);
    if (found == std::string::npos)
      return testing::AssertionFailure() << "missing (in order): " << line << "\n" << output;
    at = found + line.size();
  }
  return testing::AssertionSuccess();
}

// A run of a script written on the spot, in a folder of its own.
inline host_run_s run_host_script(const std::string &text, const std::string &environment = "") {
  temp_dir dir;
  return run_host(dir.write("script.kvs", text).string(), environment);
}
