// The files and shared libraries of an application: each application has
// a directory below the base directory named after it in lower case, and
// its libraries may also stand in the site's "application" directories.
// Code is loaded only from an absolute path in one of those directories,
// by a plain name; every load and every failure is logged.
#include <cctype>
#include <string>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "commonkit/app.h"
#include "commonkit/kvopen.h"
#include "kvui/menus/menus_internal.h"
#include <kvui/app.h>
#include <kvui/mb.h>

namespace {

constexpr const char *BASE_DIR_VARIABLE = "KVII_BASE_DIR";
constexpr const char *DEFAULT_MENU_DIR_VARIABLE = "KVII_DEFAULT_MENU_DIR";
constexpr const char *STARTUP_ENTRY = "qjsta";

// Each character goes through unsigned char before std::tolower, because passing a negative char
// value is undefined; an application named Modeling, for example, gives the directory modeling.
std::string lower(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A directory the site names by a variable: only an absolute one is used.
std::string absolute_directory(const char *variable) {
  // An unset or empty variable yields an empty string, which each caller treats as having no such
  // directory.
  const char *value = ENV_translate_variable(variable);
  if (value == nullptr || value[0] == '\0')
    return {};
  // A relative value is logged and refused, so the result is either empty or starts with a slash.
  if (value[0] != '/') {
    ERROR_lprintf("MB_LIBRARY_LOAD_FAILED %s=%s is not used: it is not an absolute directory\n",
                  variable, value);
    return {};
  }
  return value;
}

// Id 0, an id the application registry does not know, and an application with an empty name each
// yield an empty string, which makes the callers fail.
std::string application_directory_name(int application) {
  APP_application_data_s data{};
  if (application == 0 || !APP_ask_application_by_id(application, &data) || data.name[0] == '\0')
    return {};
  return lower(data.name);
}

// Looks in base/sub for the library under its own name first, and only then with the platform's
// shared-library extension added. For a library foo and an extension so, the second try is foo.so.
// True means one of the two lookups found it.
bool MB__find_library_in(const std::string &library, const std::string &base, const std::string &sub,
                     std::string *path) {
  const std::string directory = KVOPEN_merge_sub_directory(base.c_str(), sub.c_str());
  if (KVOPEN_find_file_in_dir(directory.c_str(), library.c_str(), -1, path))
    return true;
  const std::string native = library + "." + KVOPEN_get_native_shared_library_ext();
  return KVOPEN_find_file_in_dir(directory.c_str(), native.c_str(), -1, path);
}

// Callers may pass a null path; clearing it first means an early false return leaves a given path
// empty.
void clear(std::string *path) {
  if (path != nullptr)
    path->clear();
}

} // namespace

bool MB_find_application_file(int application, const char *name, int type, std::string *path) {
  clear(path);
  const std::string base = absolute_directory(BASE_DIR_VARIABLE);
  const std::string directory = application_directory_name(application);
  // The name is checked only after both directory lookups, so a relative base variable is still
  // logged even when name is null.
  if (base.empty() || directory.empty() || name == nullptr)
    return false;
  // The file is searched in base/<lowercased application name>, with the caller's name and type
  // passed through unchanged.
  const std::string merged = KVOPEN_merge_sub_directory(base.c_str(), directory.c_str());
  return KVOPEN_find_file_in_dir(merged.c_str(), name, type, path);
}

bool MB_find_default_file(const char *sub_directory, const char *name, int type, std::string *path) {
  clear(path);
  // The current application's own directory wins; the site default directory with sub_directory
  // appended is tried only when that search fails.
  if (MB_find_application_file(kvui::menus::current_application(), name, type, path))
    return true;
  const std::string defaults = absolute_directory(DEFAULT_MENU_DIR_VARIABLE);
  if (defaults.empty())
    return false;
  const std::string directory = KVOPEN_merge_sub_directory(defaults.c_str(), sub_directory);
  return KVOPEN_find_file_in_dir(directory.c_str(), name, type, path);
}

bool MB_find_app_shared_library(int application, const char *name, std::string *path) {
  clear(path);
  const std::string base = absolute_directory(BASE_DIR_VARIABLE);
  const std::string directory = application_directory_name(application);
  // A name that KVOPEN_is_plain_name rejects is refused before any directory is searched.
  if (base.empty() || directory.empty() || !KVOPEN_is_plain_name(name))
    return false;
  return MB__find_library_in(name, base, directory, path);
}

int MB_load_application_library(const char *application_name, const char *library) {
  // shown is used only in the log messages, so a null library is reported as (none).
  const char *shown = library != nullptr ? library : "(none)";
  if (!KVOPEN_is_plain_name(library)) {
    ERROR_lprintf("MB_LIBRARY_LOAD_FAILED Could not find library: %s\n    a library is named "
                  "without a directory\n",
                  shown);
    return MB_ERROR_APPLICATION_LIBRARY;
  }
  std::string path;
  // The general shared-library search comes first. The application's directory below the base is
  // tried only when that search fails and an application name is given; that name must itself be
  // plain, and it is lowercased to match the directory naming.
  if (!KVOPEN_find_shared_library(library, &path) && application_name != nullptr) {
    const std::string base = absolute_directory(BASE_DIR_VARIABLE);
    if (!base.empty() && KVOPEN_is_plain_name(application_name))
      MB__find_library_in(library, base, lower(application_name), &path);
  }
  // An empty path here means both searches failed.
  if (path.empty()) {
    ERROR_lprintf("MB_LIBRARY_LOAD_FAILED Could not find library: %s\n", shown);
    return MB_ERROR_APPLICATION_LIBRARY;
  }
  // The load names STARTUP_ENTRY as its entry; a failure here returns the same error code as a
  // missing library, with the resolved path in the log.
  if (!KVOPEN_load_library(path.c_str(), STARTUP_ENTRY)) {
    ERROR_lprintf("MB_LIBRARY_LOAD_FAILED Load failed for library: %s\n", path.c_str());
    return MB_ERROR_APPLICATION_LIBRARY;
  }
  ERROR_lprintf("MB_LOADED_LIBRARY Successfully loaded library: %s\n", path.c_str());
  // Zero means loaded; each failure above returns MB_ERROR_APPLICATION_LIBRARY.
  return 0;
}
