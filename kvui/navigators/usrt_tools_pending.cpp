// Stands in for the user tools until they are built: a user-tool file is accepted when it can be read (tool dialogs are not made).
#include <string>
#include <unistd.h>

#include "basesvc/error.h"
#include "basesvc/text_file.h"

#include <kvui/usrt.h>

int USRT_replace_tool(int, const char *path, bool show, bool *shown) {
  if (path == nullptr)
    return USRT_ERROR_NULL_PATH;
  // A tool file that is a pipe or a device would hold the session up.
  int fd = -1;
  std::string why;
  if (CFI_open_regular_file(path, CFI_TEXT_SIZE_MAX, &fd, &why) != 0) {
    ERROR_lprintf("%s\n", why.c_str());
    return USRT_ERROR_UNREADABLE;
  }
  ::close(fd);
  if (shown != nullptr)
    *shown = show;
  return 0;
}
