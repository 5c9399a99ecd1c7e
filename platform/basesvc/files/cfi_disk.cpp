// A file's state on disk, as writers check a name before they write.
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "basesvc/files/cfi.h"
#include "basesvc/registry/env.h"

// This returns 0 on success. It returns 1 for a null argument, a size below 1, or when
// ENV_expand_name reports failure.
int CFI_expand_filename(const char *name, char *expanded, int size) {
  if (name == nullptr || expanded == nullptr || size < 1)
    return 1;
  return ENV_expand_name(name, expanded, size) ? 0 : 1;
}

int CFI_ask_file_exist(const char *path) {
  if (path == nullptr || path[0] == '\0')
    return -1;
  struct stat st {};
  if (stat(path, &st) == 0)
    return CFI_FILE_EXISTS;
  // Any stat failure other than ENOENT, such as EACCES on a directory in the path, is reported as
  // -1 and not as a missing file.
  return errno == ENOENT ? CFI_FILE_MISSING : -1;
}

int CFI_ask_file_type(const char *path, int *type) {
  struct stat st {};
  if (path == nullptr || type == nullptr || stat(path, &st) != 0)
    return -1;
  // A directory is typed without looking at its name. A pipe or device returns -1. A regular file
  // is typed by its extension, so an unrecognised extension still returns 0 with
  // CFI_UNKNOWN_FILE_TYPE.
  if (S_ISDIR(st.st_mode)) {
    *type = CFI_DIRECTORY_TYPE;
    return 0;
  }
  if (!S_ISREG(st.st_mode))
    return -1;
  *type = CFI_get_file_type(path);
  return 0;
}

int CFI_ask_directory(const char *path, char *directory, int size) {
  if (path == nullptr || directory == nullptr || size < 2)
    return 1;
  const std::string name(path);
  const std::size_t slash = name.find_last_of('/');
  // Only '/' separates here. "a/b/c" gives "a/b", "c" gives ".", and "/c" gives "/". Since size is
  // at least 2, "." and "/" always fit.
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
  if (name.empty() || dir.size() + 1 > static_cast<std::size_t>(size))
    return 1;
  std::memcpy(directory, dir.c_str(), dir.size() + 1);
  return 0;
}

int CFI_query_file_permissions(const char *path) {
  if (path == nullptr || path[0] == '\0')
    return -1;
  if (access(path, W_OK) == 0)
    return 0;
  // The result is 0 when writable and 1 when refused by permissions or a read-only filesystem. Any
  // other failure, such as a missing file, gives -1.
  return errno == EACCES || errno == EROFS ? 1 : -1;
}
