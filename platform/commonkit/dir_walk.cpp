// Walks over the directories of a search path, and the user's folder.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "basesvc/files/cfi.h"
#include "basesvc/registry/env.h"
#include "commonkit/dir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *APPLICATION_FOLDER = "kvui";

// Only a "$NAME" search path is read, and the variable's value is split at ':'. Empty segments are
// dropped, so "a::b:" gives {a, b}.
std::vector<std::string> directories_of(const char *search_path) {
  std::vector<std::string> directories;
  if (search_path == nullptr || search_path[0] != '$')
    return directories;
  const char *value = ENV_translate_variable(search_path + 1);
  if (value == nullptr)
    return directories;
  const std::string list = value;
  std::size_t start = 0;
  // The <= test lets the last segment be read. After a trailing ':' the start moves past the end
  // and the loop stops.
  while (start <= list.size()) {
    std::size_t end = list.find(':', start);
    if (end == std::string::npos)
      end = list.size();
    if (end > start)
      directories.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return directories;
}

// Collects regular files whose CFI type matches, sorted by path. Iteration stops at the first
// directory error.
std::vector<std::string> files_of_type(const std::string &directory, int file_type) {
  std::vector<std::string> files;
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind_error;
    if (it->is_regular_file(kind_error) && CFI_get_file_type(it->path().c_str()) == file_type)
      files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string g_folder;

} // namespace

// The unnamed bool is never read. Directories are visited in search-path order, and those that do
// not exist are skipped. The first callback that returns nonzero stops the walk with 1; a full
// walk answers 0.
int DIR_walk_directory(const char *search_path, int file_type, bool, DIR_callback_fn_t directory_fn,
                       DIR_callback_fn_t file_fn, void *data) {
  for (const std::string &directory : directories_of(search_path)) {
    std::error_code error;
    if (!fs::is_directory(directory, error))
      continue;
    if (directory_fn != nullptr && directory_fn(directory.c_str(), data) != 0)
      return 1;
    // For CFI_DIRECTORY_TYPE, or when no file callback is given, only the directory callback runs.
    if (file_fn == nullptr || file_type == CFI_DIRECTORY_TYPE)
      continue;
    for (const std::string &file : files_of_type(directory, file_type))
      if (file_fn(file.c_str(), data) != 0)
        return 1;
  }
  return 0;
}

const char *DIR_ask_velk_application_folder() {
  std::string base;
  const char *xdg = ENV_translate_variable("XDG_CONFIG_HOME");
  const char *home = ENV_translate_variable("HOME");
  if (xdg != nullptr && xdg[0] == '/')
    base = xdg;
  else if (home != nullptr && home[0] == '/')
    base = std::string(home) + "/.config";
  else
    return nullptr;
  const fs::path folder = fs::path(base) / APPLICATION_FOLDER;
  std::error_code error;
  // create_directories also makes a missing base, such as HOME/.config. Its error is ignored
  // because the is_directory check that follows decides the result.
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error))
    return nullptr;
  g_folder = folder.string();
  return g_folder.c_str();
}
