// The main window's title while a tool-path file is active: whether one is,
// its name without the directory, and putting the tool-path state back.
#include <kvui/ui_title.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "machining/toolpath.h"

bool cui_clsfActiveCheck() { return CLSF_ask_state() == CLSF_STATE_ACTIVE; }

void cui_get_clsf_name(char *name, int size) {
  if (name == nullptr || size <= 0)
    return;
  name[0] = '\0';
  if (!cui_clsfActiveCheck())
    return;
  std::string_view path = CLSF_ask_active_file();
  if (const auto separator = path.find_last_of("/\\"); separator != std::string_view::npos)
    path.remove_prefix(separator + 1);
  const std::size_t length = std::min(path.size(), static_cast<std::size_t>(size) - 1);
  std::memcpy(name, path.data(), length);
  name[length] = '\0';
}

void cui_clsf_reset() { CLSF_reset(); }
