// What the registry asks of the workspaces.
#pragma once
#include <string>
#include <vector>

#include "registry_tree.h"

#pragma GCC visibility push(hidden)
namespace basesvc::reg {

// The value of the current workspace at the key `parts`, or null (also when
// no workspace is current). Answers a copy: the workspace may change.
bool current_workspace_value(const std::vector<std::string> &parts, const char *value, Data *out);
// Adds to `names` the names of the current workspace's subkeys (or values)
// of the key `parts` that are not there yet (compared without case).
void add_current_workspace_names(const std::vector<std::string> &parts, bool subkeys,
                                 std::vector<std::string> *names);
// Whether the current workspace (when there is one) has the key `parts`.
bool current_workspace_has_key(const std::vector<std::string> &parts);
// The parts of a key as callers write it ("@@@" for the release); false,
// with the reason, for a key that is not one.
bool full_key_parts(const char *key, std::vector<std::string> *parts, std::string *why);

} // namespace basesvc::reg
#pragma GCC visibility pop
