// A host run with a user folder of its own, so that no run reads the
// user.mtx or registry another run left in the user's real folder.
#pragma once
#include <string>

inline std::string isolated(const std::string &command) {
  return "d=$(mktemp -d) || exit 1; export XDG_CONFIG_HOME=\"$d\"; " + command + "; s=$?; rm -rf \"$d\"; exit $s";
}
