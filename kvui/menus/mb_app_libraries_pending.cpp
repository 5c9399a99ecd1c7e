// Pending: an application's library is loaded, but its start-up entry is
// not called yet (no application library names one here), so an
// application still registers itself from the host. Only a library named
// by an absolute path is loaded: a bare name would be looked up along the
// library search path, where whoever can write a directory early in it
// decides what runs. Each load is logged.
#include <dlfcn.h>
#include <string>
#include <unistd.h>

#include "basesvc/error.h"
#include "basesvc/text_file.h"
#include <kvui/mb.h>

namespace {
// A shared library larger than this is not one.
constexpr std::size_t MB_LIBRARY_SIZE_MAX = std::size_t{1} << 30;
} // namespace

int MB_load_application_library(const char *application, const char *library) {
  const char *for_application = application != nullptr ? application : "";
  if (library == nullptr || library[0] != '/') {
    ERROR_lprintf("Application library %s for %s not loaded: it must be named by an absolute path\n",
                  library != nullptr ? library : "(none)", for_application);
    return MB_ERROR_APPLICATION_LIBRARY;
  }
  ERROR_lprintf("Loading application library %s for %s\n", library, for_application);
  // Only a regular file: loading a pipe or a device would wait for ever.
  int fd = -1;
  std::string why;
  if (CFI_open_regular_file(library, MB_LIBRARY_SIZE_MAX, &fd, &why) != 0) {
    ERROR_lprintf("Application library %s could not be loaded: %s\n", library, why.c_str());
    return MB_ERROR_APPLICATION_LIBRARY;
  }
  // Kept for the session: an application's code stays while it may run.
  void *handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  ::close(fd);
  if (handle == nullptr) {
    ERROR_lprintf("Application library %s could not be loaded: %s\n", library, dlerror());
    return MB_ERROR_APPLICATION_LIBRARY;
  }
  ERROR_lprintf("Application library %s loaded; its start-up entry is not called yet\n", library);
  return 0;
}
