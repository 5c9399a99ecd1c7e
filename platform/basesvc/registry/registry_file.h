// Where the registry file is, reading it, and replacing it atomically.
#pragma once
#include <string>

#include "registry_tree.h"

#pragma GCC visibility push(hidden)
namespace basesvc::reg {

// KVUI_REGISTRY, else kvui/registry.reg in the user's configuration
// directory; empty (with a log line) when there is neither.
std::string resolve_file();
// The same path, or empty, without a word in the system log (the log asks
// it while it opens, to keep from writing into the registry).
std::string resolve_file_quietly();

// Reads the file into `root` (empty on entry). A missing file (or folder) is an empty
// registry. Only a regular file is read (never waiting on a pipe or device),
// and never the system log. A corrupt file is reported, kept aside under a
// new name and read as empty. Every such trouble is told on standard error
// as well as in the system log. Answers whether the file may be written over later: false when it
// could not be read or set aside, so that nothing in it is lost.
bool read_file(const std::string &path, Key &root);

// Replaces the file by `text`: a new file beside it, synced, then renamed over
// it; a link is written through to the file it names. False, with a log line, when that fails; the old file is then unchanged.
bool replace_file(const std::string &path, const std::string &text);

} // namespace basesvc::reg
#pragma GCC visibility pop
