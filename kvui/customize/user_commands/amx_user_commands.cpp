// User commands: their kinds, their definition in profile and role files,
// and their run. The text is expanded once into the path the command runs
// with; a path that cannot be expanded or is too long runs nothing.
#include <kvui/amx_usrcmd.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "basesvc/files/cfi.h"
#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include "kvui/customize/user_commands/amx_user_commands_internal.h"
#include "kvui/customize/profiles/amx_content_internal.h"

namespace kvui::amx {
namespace {

using namespace kvui::menus;

constexpr std::array<user_command_kind_s, AMX_USRCMD_KIND_COUNT> KINDS{{
    {"Journal File", "*.vb", CFI_JOURNAL_FILE_TYPE, run_journal_command},
    {"User Function", "*.dll", CFI_SHARED_LIBRARY_FILE_TYPE, run_user_function_command},
    {"System Commands", "*.*", CFI_PATTERN_FILE_TYPE, run_system_command_line},
    {"User Tools", "*.utd", CFI_USER_TOOL_FILE_TYPE, run_user_tool_command},
    {"Macros", "*.macro", CFI_MACRO_FILE_TYPE, run_macro_command},
    {"Quiln", "*.qlx", CFI_PROGRAM_FILE_TYPE, run_quiln_command},
}};

// Room for an expansion that is refused for its length rather than cut.
constexpr int EXPANSION_BUFFER = 8192;

constexpr const char *TOO_LONG = "File path (%s) is too long\n";
constexpr const char *NOT_EXPANDED = "File path (%s) cannot be expanded: it names an environment "
                                     "variable that is not set\n";
constexpr const char *NOT_RUN = "USER_COMMAND %s (%s) is not run\n";
constexpr const char *RUNNING = "USER_COMMAND Running %s: %s\n";

// The path of the command text; false, with the reason logged, when there
// is none to run with.
bool expand_path(const char *command, std::string *path) {
  std::vector<char> buffer(EXPANSION_BUFFER);
  if (!ENV_expand_name(command, buffer.data(), EXPANSION_BUFFER)) {
    ERROR_lprintf(NOT_EXPANDED, command);
    return false;
  }
  if (std::strlen(buffer.data()) >= static_cast<std::size_t>(AMX_USRCMD_PATH_MAX)) {
    ERROR_lprintf(TOO_LONG, buffer.data());
    return false;
  }
  *path = buffer.data();
  return true;
}

} // namespace

const user_command_kind_s *user_command_kind(int kind) {
  if (kind < 0 || kind >= AMX_USRCMD_KIND_COUNT)
    return nullptr;
  return &KINDS[static_cast<std::size_t>(kind)];
}

} // namespace kvui::amx

using kvui::amx::user_command_kind;

const char *AMX__user_command_kind_label(int kind) {
  const auto *k = user_command_kind(kind);
  return k != nullptr ? k->label : nullptr;
}

bool AMX__define_user_command(AMX__action_info_s *info, const char *command, const int *kind) {
  if (info == nullptr || info->type != AMX_ACTION_USRCMD)
    return false;
  if (!info->usrcmd)
    info->usrcmd.emplace();
  bool set = false;
  if (command != nullptr && *command != '\0') {
    info->usrcmd->command = command;
    info->usrcmd->marks |= AMX_USRCMD_CHANGED_COMMAND;
    set = true;
  }
  if (kind != nullptr && *kind >= AMX_USRCMD_KIND_NONE && *kind < AMX_USRCMD_KIND_COUNT) {
    info->usrcmd->kind = *kind;
    info->usrcmd->marks |= AMX_USRCMD_CHANGED_KIND;
    set = true;
  }
  if (set)
    info->marks |= AMX_ACTION_CHANGED_PARAMS;
  return set;
}

void AMX__run_user_command(int kind, const char *command) {
  if (command == nullptr || *command == '\0')
    return;
  const auto *k = user_command_kind(kind);
  std::string path;
  if (!kvui::amx::expand_path(command, &path)) {
    ERROR_lprintf(kvui::amx::NOT_RUN, k != nullptr ? k->label : "of no kind", command);
    return;
  }
  if (k == nullptr)
    return;
  ERROR_lprintf(kvui::amx::RUNNING, k->label, command);
  k->run(command, path);
}
