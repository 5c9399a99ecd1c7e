// Stands in for the user tools until they are built: a user-tool file is accepted when it can be read (tool dialogs are not made).
#include <fstream>

#include <kvui/usrt.h>

int USRT_replace_tool(int, const char *path, bool show, bool *shown) {
  if (path == nullptr)
    return USRT_ERROR_NULL_PATH;
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return USRT_ERROR_UNREADABLE;
  if (shown != nullptr)
    *shown = show;
  return 0;
}
