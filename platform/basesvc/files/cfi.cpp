// File types by extension and the temporary directory.
#include "basesvc/cfi.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace {

struct extension_s {
  std::string_view extension;
  int type;
};

constexpr extension_s extensions[] = {
    {".prt", CFI_PART_FILE_TYPE},    {".men", CFI_MENU_FILE_TYPE},
    {".tbr", CFI_TOOLBAR_FILE_TYPE}, {".kvm", CFI_MACRO_FILE_TYPE},
    {".txt", CFI_TEXT_FILE_TYPE},    {".mtx", CFI_MTX_TYPE},
    {".rws", CFI_RWS_TYPE},          {".so", CFI_SHARED_LIBRARY_FILE_TYPE},
    {".qlx", CFI_PROGRAM_FILE_TYPE}, {".utd", CFI_USER_TOOL_FILE_TYPE},
};

bool ends_with_ignoring_case(std::string_view text, std::string_view end) {
  if (text.size() < end.size())
    return false;
  text.remove_prefix(text.size() - end.size());
  for (std::size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != end[i])
      return false;
  return true;
}

std::string g_temporary;

} // namespace

int CFI_get_file_type(const char *path) {
  if (path == nullptr)
    return CFI_UNKNOWN_FILE_TYPE;
  for (const extension_s &e : extensions)
    if (ends_with_ignoring_case(path, e.extension))
      return e.type;
  return CFI_UNKNOWN_FILE_TYPE;
}

const char *CFI_ask_type_extension(int type) {
  for (const extension_s &e : extensions)
    if (e.type == type)
      return e.extension.data();
  return nullptr;
}

const char *CFI_ask_temporary_directory() {
  const char *dir = std::getenv("TMPDIR");
  if (dir == nullptr || *dir == '\0')
    dir = "/tmp";
  struct stat info {};
  if (stat(dir, &info) != 0 || !S_ISDIR(info.st_mode))
    return nullptr;
  g_temporary = dir;
  return g_temporary.c_str();
}
