// The per-user application folder and the two-button warning box.
#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "basesvc/env.h"
#include "commonkit/dir.h"
#include "commonkit/stub.h"
#include <kvui/mt_boxes.h>

namespace {

constexpr const char *FOLDER_NAME = "velk";
// Owner-only access for the folder made here.
constexpr mode_t FOLDER_MODE = 0700;

std::string g_folder;

// True when the path already is a directory, is made now, or mkdir reports EEXIST. An existing
// path that is not a directory fails.
bool make_directory(const std::string &path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0)
    return S_ISDIR(info.st_mode);
  return ::mkdir(path.c_str(), FOLDER_MODE) == 0 || errno == EEXIST;
}

} // namespace

const char *DIR_ask_velk_application_folder() {
  std::string base;
  // XDG_CONFIG_HOME must be absolute and is used as it stands, without being created. Only
  // HOME/.config is made when it is missing.
  if (const char *config = ENV_translate_variable("XDG_CONFIG_HOME"); config && config[0] == '/') {
    base = config;
  } else if (const char *home = ENV_translate_variable("HOME"); home && home[0] == '/') {
    base = std::string(home) + "/.config";
    if (!make_directory(base))
      return nullptr;
  } else {
    return nullptr;
  }
  const std::string folder = base + "/" + FOLDER_NAME;
  if (!make_directory(folder))
    return nullptr;
  // Kept in static storage so the returned pointer stays valid until the next call.
  g_folder = folder;
  return g_folder.c_str();
}

// The same box as in boxes.cpp, except that it answers the DIR_WARNING_* values; with no box
// registered it answers DIR_WARNING_NO.
int mtWarningDialog(const char *title, const char *text, const char *yes_label, const char *no_label) {
  const STUB_mtWarningDialog_fn_t box = STUB_ask_mtWarningDialog_fp();
  if (box == nullptr)
    return DIR_WARNING_NO;
  MT_BUTTONS_t buttons{};
  buttons.present[0] = 1;
  buttons.label[0] = yes_label != nullptr ? yes_label : "&Yes";
  buttons.response[0] = DIR_WARNING_YES;
  buttons.present[1] = 1;
  buttons.label[1] = no_label != nullptr ? no_label : "&No";
  buttons.response[1] = DIR_WARNING_NO;
  const char *lines[] = {text != nullptr ? text : ""};
  return box(title != nullptr ? title : "", lines, 1, true, &buttons);
}
