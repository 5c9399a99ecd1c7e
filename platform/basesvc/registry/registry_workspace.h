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

} // namespace basesvc::reg
#pragma GCC visibility pop
