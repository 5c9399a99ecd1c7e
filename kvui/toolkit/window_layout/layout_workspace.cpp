// The site's default registry workspace, built once at start-up from the
// workspace files ("*.rws") of the applications' custom directories and of
// the directory named by KVII_DEFAULT_MENU_DIR, and dumped to the system log.
#include <cstring>
#include <string>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "basesvc/registry/reg_workspace.h"
#include "commonkit/kvopen.h"
#include "kvui/toolkit/window_layout/layui_internal.h"

namespace kvui::layui {
namespace {

constexpr const char *WORKSPACE_PATTERN = "*.rws";
constexpr const char *APPLICATION_DIRECTORY = "application";
constexpr const char *DUMP_HEAD =
    "\n **************************** Default Registry Settings **************************\n";
constexpr const char *DUMP_TAIL =
    "\n *********************************************************************************\n";
constexpr const char *DIRECTORY_TOO_LONG =
    "LAYUI: %s names a directory longer than %d characters; its workspace files are not "
    "loaded\n";

void load_file(const char *file, void *workspace) {
  // The walk's name lives only for the call; the registry gets its own copy.
  const std::string name = file;
  REG_load_workspace(static_cast<REG_workspace_s *>(workspace), name.c_str());
}

void LAYUI__load_directory_workspaces(const char *directory, void *workspace) {
  std::string pattern = directory;
  if (!pattern.empty() && pattern.back() != '/')
    pattern += '/';
  pattern += WORKSPACE_PATTERN;
  KVOPEN_walk_directory(pattern.c_str(), load_file, workspace);
}

// The directory the variable names, or empty when it is unset or does not
// fit the path buffer (which is refused with a log line, never cut).
std::string default_menu_directory() {
  const char *value = ENV_translate_variable(LAYUI_DEFAULT_MENU_DIR_VARIABLE);
  if (value == nullptr || *value == '\0')
    return {};
  if (std::strlen(value) >= static_cast<std::size_t>(LAYUI_PATH_BUFFER_SIZE)) {
    ERROR_lprintf(DIRECTORY_TOO_LONG, LAYUI_DEFAULT_MENU_DIR_VARIABLE, LAYUI_PATH_BUFFER_SIZE - 1);
    return {};
  }
  return value;
}

} // namespace

void LAYUI__create_default_workspace() {
  layout_s &l = layout();
  const std::string menu_directory = default_menu_directory();
  l.default_workspace = REG_create_workspace(LAYUI_DEFAULT_WORKSPACE_NAME, LAYUI_DEFAULT_WORKSPACE_KIND);
  KVOPEN_process_sub_directory(APPLICATION_DIRECTORY, LAYUI__load_directory_workspaces, l.default_workspace);
  if (!menu_directory.empty())
    LAYUI__load_directory_workspaces(menu_directory.c_str(), l.default_workspace);
  ERROR_check(l.default_workspace != nullptr, "default_workspace");
  REG_workspace_s *before = REG_set_current_workspace(l.default_workspace);
  ERROR_lprintf("%s", DUMP_HEAD);
  REG_output_registry(true, nullptr, nullptr);
  ERROR_lprintf("%s", DUMP_TAIL);
  REG_set_current_workspace(before);
}

} // namespace kvui::layui

void *LAYUI_set_current_workspace() {
  kvui::layui::layout_s &l = kvui::layui::layout();
  ERROR_check(l.default_workspace != nullptr, "default_workspace");
  return REG_set_current_workspace(l.default_workspace);
}
