// Which release of the library this host program drives. kvui-host drives
// the current release and kvui-host-earlier the earlier one, from the same
// sources; a line that drives a service only one release has answers in the
// other that the release cannot serve it.
#pragma once
#include <string>

#include <kvui/kvui_export.h>

// The answer of a line the earlier release cannot serve.
inline constexpr const char *HOST_NOT_IN_EARLIER = "not in the earlier release";

// Has the headless windowing layer answer the release this host drives
// (the earlier release reads some tables in its own slot order).
void host_install_release_components();

// What the release does when the session ends (the earlier release writes
// its usage statistics).
void host_end_release_session();

// Prints "host: <line>: not in the earlier release".
void host_say_not_in_release(const std::string &line);
