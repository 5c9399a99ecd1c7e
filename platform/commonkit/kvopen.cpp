// The custom directories and pattern walks over a directory's files.
#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <string>
#include <system_error>
#include <vector>

#include "basesvc/registry/env.h"
#include "commonkit/kvopen.h"

namespace fs = std::filesystem;

// Splits the colon-separated custom directory list and calls fn for each entry whose name
// subdirectory exists, returning how many there were. With no list set, it returns 0 and never
// calls fn.
int KVOPEN_process_sub_directory(const char *name, KVOPEN_directory_fn_t fn, void *data) {
  const char *list = ENV_translate_variable(KVOPEN_CUSTOM_DIRS_VARIABLE);
  if (list == nullptr || name == nullptr || fn == nullptr)
    return 0;
  int found = 0;
  std::string rest = list;
  std::size_t start = 0;
  // Loops while start <= size so that a trailing colon yields one last empty entry, which is then
  // skipped; "a::b" gives "a", "" and "b".
  while (start <= rest.size()) {
    std::size_t end = rest.find(':', start);
    if (end == std::string::npos)
      end = rest.size();
    const std::string directory = rest.substr(start, end - start);
    start = end + 1;
    if (directory.empty())
      continue;
    std::error_code error;
    const fs::path sub = fs::path(directory) / name;
    // With the error_code overload, a directory that cannot be checked counts as absent instead of
    // throwing.
    if (fs::is_directory(sub, error)) {
      ++found;
      fn(sub.c_str(), data);
    }
  }
  return found;
}

int KVOPEN_walk_directory(const char *pattern, KVOPEN_directory_fn_t fn, void *data) {
  if (pattern == nullptr || fn == nullptr)
    return 0;
  const fs::path whole(pattern);
  // A bare pattern such as "*.men" is matched in the current directory.
  const fs::path directory = whole.has_parent_path() ? whole.parent_path() : fs::path(".");
  const std::string name_pattern = whole.filename().string();
  std::vector<std::string> matches;
  std::error_code error;
  // Stops quietly at the first iteration error and keeps the matches gathered so far.
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind_error;
    if (!it->is_regular_file(kind_error))
      continue;
    if (fnmatch(name_pattern.c_str(), it->path().filename().c_str(), 0) == 0)
      matches.push_back(it->path().string());
  }
  // Sorted so fn sees the files in a fixed order, whatever order the directory lists them in.
  std::sort(matches.begin(), matches.end());
  for (const std::string &match : matches)
    fn(match.c_str(), data);
  return static_cast<int>(matches.size());
}
