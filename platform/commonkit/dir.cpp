// Walks over the directories of a search path and the files of one kind in
// them, and the per-user application folder.
#include "commonkit/dir.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "basesvc/env.h"
#include "basesvc/error.h"
#include "basesvc/fm.h"

namespace fs = std::filesystem;

namespace {

// Longest search path a walk expands.
constexpr int EXPANDED_SEARCH_PATH_MAX = 8192;
constexpr const char *APPLICATION_FOLDER = "kvui";

std::vector<std::string> directories_of(const char *search_path) {
  std::vector<std::string> directories;
  std::string expanded(EXPANDED_SEARCH_PATH_MAX, '\0');
  if (search_path == nullptr ||
      !ENV_expand_name(search_path, expanded.data(), EXPANDED_SEARCH_PATH_MAX))
    return directories;
  expanded.resize(expanded.find('\0'));
  std::size_t start = 0;
  while (start <= expanded.size()) {
    std::size_t end = expanded.find(':', start);
    if (end == std::string::npos)
      end = expanded.size();
    std::string directory = expanded.substr(start, end - start);
    start = end + 1;
    std::error_code error;
    if (!directory.empty() && fs::is_directory(directory, error))
      directories.push_back(std::move(directory));
  }
  return directories;
}

bool of_type(const fs::path &file, int type) {
  std::string extension = file.extension().string();
  if (extension.empty())
    return false;
  return FTR_ask_type_of_extension(extension.c_str() + 1) == type;
}

// The regular files of the type in the directory, in name order.
std::vector<std::string> files_of(const std::string &directory, int type) {
  std::vector<std::string> files;
  std::error_code error;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind_error;
    if (it->is_regular_file(kind_error) && of_type(it->path(), type))
      files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string g_application_folder;

} // namespace

int DIR_walk_directory(const char *search_path, int type, bool, DIR_walk_fn_t directory_fn,
                       DIR_walk_fn_t file_fn, void *data) {
  int calls = 0;
  for (const std::string &directory : directories_of(search_path)) {
    if (type == DIR_WALK_DIRECTORIES) {
      if (directory_fn == nullptr)
        break;
      ++calls;
      if (directory_fn(directory.c_str(), data) != 0)
        break;
      continue;
    }
    if (file_fn == nullptr)
      break;
    for (const std::string &file : files_of(directory, type)) {
      ++calls;
      if (file_fn(file.c_str(), data) != 0)
        return calls;
    }
  }
  return calls;
}

const char *DIR_ask_velk_application_folder() {
  const char *config = ENV_translate_variable("XDG_CONFIG_HOME");
  fs::path base;
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else {
    const char *home = ENV_translate_variable("HOME");
    if (home == nullptr || home[0] != '/')
      return nullptr;
    base = fs::path(home) / ".config";
  }
  const fs::path folder = base / APPLICATION_FOLDER;
  std::error_code error;
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, error))
    return nullptr;
  g_application_folder = folder.string();
  return g_application_folder.c_str();
}
