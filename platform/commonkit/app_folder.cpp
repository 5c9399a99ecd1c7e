// The per-user application folder: "Velk" below the user's data directory
// (XDG_DATA_HOME, else ~/.local/share).
#include "commonkit/dir.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char *FOLDER_NAME = "Velk";

std::string folder;

} // namespace

const char *DIR_ask_velk_application_folder() {
  std::filesystem::path base;
  // XDG_DATA_HOME is used only when it is absolute; a relative value is passed over in favour of
  // HOME.
  if (const char *data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
    base = data;
  else if (const char *home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    base = std::filesystem::path(home) / ".local" / "share";
  else
    return nullptr;
  const std::filesystem::path path = base / FOLDER_NAME;
  std::error_code error;
  // The creation error is ignored and the folder is checked afterwards, so a folder that already
  // exists is accepted.
  std::filesystem::create_directories(path, error);
  if (!std::filesystem::is_directory(path, error))
    return nullptr;
  // The path is kept in static storage, so the returned pointer stays valid until the next call.
  folder = path.string();
  return folder.c_str();
}
