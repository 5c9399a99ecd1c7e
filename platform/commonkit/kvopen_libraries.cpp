// Finding files and shared libraries in the site's directories, and
// loading a library and running its entry. Code runs only from an absolute
// path in a directory the site names; every load is logged.
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "basesvc/files/cfi.h"
#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/files/text_file.h"
#include "commonkit/kvopen.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *NATIVE_EXTENSION = "so";
// Handed out by KVOPEN_get_loadable_module_extensions; unlike NATIVE_EXTENSION, these entries
// carry the leading dot.
constexpr const char *const MODULE_EXTENSIONS[] = {".so"};
// A shared library larger than this is not one.
constexpr std::size_t LIBRARY_SIZE_MAX = std::size_t{1} << 30;

// stat follows symbolic links, so a link to a regular file counts. A failing stat reads as no
// file.
bool is_regular_file(const std::string &path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ends_with(const std::string &text, const std::string &end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Search state for look_in_application_directory; an empty found means no directory has matched
// yet.
struct library_search_s {
  std::string name;
  std::string found;
};

// Callback for KVOPEN_process_sub_directory. The first directory that matches wins and later calls
// return at once. In each directory it tries the bare name, then the name plus ".so", passing type
// -1 so no type extension is added.
void look_in_application_directory(const char *directory, void *data) {
  auto &search = *static_cast<library_search_s *>(data);
  if (!search.found.empty())
    return;
  // A relative directory is logged and skipped, so libraries are found only under absolute paths.
  if (directory == nullptr || directory[0] != '/') {
    ERROR_lprintf("%s Application directory %s passed over: it is not an absolute path\n",
                  KVOPEN_LOAD_FAILED_TAG, directory != nullptr ? directory : "(none)");
    return;
  }
  std::string path;
  if (KVOPEN_find_file_in_dir(directory, search.name.c_str(), -1, &path) ||
      KVOPEN_find_file_in_dir(directory, (search.name + "." + NATIVE_EXTENSION).c_str(), -1, &path))
    search.found = path;
}

} // namespace

// A plain name has no directory part: it is not empty, not "." or "..", and has no slash of either
// kind. This keeps a joined name inside its directory.
bool KVOPEN_is_plain_name(const char *name) {
  if (name == nullptr || name[0] == '\0')
    return false;
  const std::string text = name;
  return text != "." && text != ".." && text.find('/') == std::string::npos &&
         text.find('\\') == std::string::npos;
}

int KVOPEN_get_loadable_module_extensions(const char *const **extensions) {
  if (extensions != nullptr)
    *extensions = MODULE_EXTENSIONS;
  return static_cast<int>(std::size(MODULE_EXTENSIONS));
}

const char *KVOPEN_get_native_shared_library_ext() { return NATIVE_EXTENSION; }

// An empty side yields the other unchanged: ("", "lib") gives "lib", and ("/a", "lib") gives
// "/a/lib". A null sub with an empty base gives "".
std::string KVOPEN_merge_sub_directory(const char *base, const char *sub) {
  if (base == nullptr || base[0] == '\0')
    return sub != nullptr ? sub : "";
  if (sub == nullptr || sub[0] == '\0')
    return base;
  return (fs::path(base) / sub).string();
}

// Tries directory/name first. If that is not a regular file, it appends the extension of type,
// unless type is negative, has no extension, or name already ends with it. path is cleared first,
// so it is empty on every false return.
bool KVOPEN_find_file_in_dir(const char *directory, const char *name, int type, std::string *path) {
  if (path != nullptr)
    path->clear();
  if (directory == nullptr || !KVOPEN_is_plain_name(name))
    return false;
  std::string candidate = KVOPEN_merge_sub_directory(directory, name);
  if (!is_regular_file(candidate)) {
    const char *extension = type >= 0 ? CFI_ask_type_extension(type) : nullptr;
    if (extension == nullptr || ends_with(name, extension))
      return false;
    candidate += extension;
    if (!is_regular_file(candidate))
      return false;
  }
  if (path != nullptr)
    *path = candidate;
  return true;
}

namespace {

struct file_search_s {
  const char *name;
  int type;
  std::string found;
};

void look_in_directory(const char *directory, void *data) {
  auto &search = *static_cast<file_search_s *>(data);
  std::string path;
  if (search.found.empty() && KVOPEN_find_file_in_dir(directory, search.name, search.type, &path))
    search.found = path;
}

} // namespace

// Looks in the sub directory of each custom directory in list order and keeps the first match.
bool KVOPEN_find_file(const char *sub, const char *name, int type, std::string *path) {
  if (path != nullptr)
    path->clear();
  if (sub == nullptr || !KVOPEN_is_plain_name(name))
    return false;
  file_search_s search{name, type, {}};
  KVOPEN_process_sub_directory(sub, look_in_directory, &search);
  if (search.found.empty())
    return false;
  if (path != nullptr)
    *path = search.found;
  return true;
}

// Only a plain name is searched, and only in the application subdirectories of the custom
// directories.
bool KVOPEN_find_shared_library(const char *name, std::string *path) {
  if (path != nullptr)
    path->clear();
  if (!KVOPEN_is_plain_name(name))
    return false;
  library_search_s search{name, {}};
  KVOPEN_process_sub_directory(KVOPEN_APPLICATION_SUB_DIRECTORY, look_in_application_directory,
                               &search);
  if (search.found.empty())
    return false;
  if (path != nullptr)
    *path = search.found;
  return true;
}

bool KVOPEN_load_library(const char *path, const char *entry) {
  const char *shown = path != nullptr ? path : "(none)";
  auto fail = [shown](const std::string &why) {
    ERROR_lprintf("%s Library load failed: %s\n    %s\n", KVOPEN_LOAD_FAILED_TAG, shown, why.c_str());
    return false;
  };
  if (path == nullptr || path[0] != '/')
    return fail("a library is loaded only by its absolute path");
  if (entry == nullptr || entry[0] == '\0')
    return fail("no entry to run");
  // Only a regular file: loading a pipe or a device would wait for ever.
  int fd = -1;
  std::string why;
  // Checks that the path is a regular file no larger than LIBRARY_SIZE_MAX before dlopen touches
  // it. The reason for any refusal is logged through fail.
  if (CFI_open_regular_file(path, LIBRARY_SIZE_MAX, &fd, &why) != 0)
    return fail(why);
  // Kept for the session: the library's code may run while it lasts.
  void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  ::close(fd);
  if (handle == nullptr) {
    const char *error = dlerror();
    return fail(error != nullptr ? error : "the library does not load");
  }
  // dlsym answers null when the library has no such symbol.
  auto function = reinterpret_cast<KVOPEN_entry_fn_t>(dlsym(handle, entry));
  if (function == nullptr)
    return fail(std::string("the library has no entry ") + entry);
  ERROR_lprintf("%s Loaded library: %s\n", KVOPEN_LOADED_LIBRARY_TAG, path);
  int response = 0;
  // true means the entry ran.
  function(path, &response);
  return true;
}
