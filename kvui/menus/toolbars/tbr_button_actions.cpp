// What a pressed toolbar button runs. An ACTION text names a file: it is
// resolved once, by its extension and directory part, among the
// directories the toolbar came from (the site's "application" or
// "startup" directories and the application's own, or the directory of a
// toolbar file loaded by hand), and the file found is run as its kind of
// user command. Only an absolute path is ever run: a bare or relative name
// is never handed to a search path or the working directory.
#include <kvui/tbr.h>
#include <kvui/tbr_actions.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "basesvc/files/cfi.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "commonkit/kvopen.h"
#include "kvui/base/reports.h"
#include "kvui/menus/menus_internal.h"
#include "kvui/menus/toolbars/tbr_bars_internal.h"
#include <kvui/amx_usrcmd.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include "kvui/customize/user_commands/amx_user_commands_internal.h"
#include "kvui/menus/toolbars/tbr_internal.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *NOT_FOUND = "Specified Action for this button could not be found";
constexpr const char *NOT_IN_DIRECTORIES = "Could not find file %s in any of the appropriate directories.";
constexpr const char *UNKNOWN_TYPE = "Unknown action type %s.";
constexpr const char *NO_SUPPORTED_TYPE = "Could not find file %s with supported action type.";
constexpr const char *NOT_SUPPORTED = "This action type is not supported.";
constexpr const char *UNKNOWN_SITUATION = "Unknown situation...";
constexpr const char *RESOLVED_LINE = "$$TBR::ACTION: %s runs %s\n";
constexpr const char *NOT_ABSOLUTE_LINE = "$$TBR::ACTION: %s is not run: only a file named by an absolute path runs\n";

// One kind of file a button may run: its action type, the extension it
// is looked for with, the file type the system services give that
// extension, and the user-command kind it runs as.
struct action_kind_s {
  int action_type;
  const char *extension;
  int usrcmd_kind;
};
constexpr action_kind_s USER_FUNCTION{TBR__ACTION_USER_FUNCTION, ".so", AMX_USRCMD_KIND_USER_FUNCTION};
constexpr action_kind_s JOURNAL{TBR__ACTION_JOURNAL, ".vb", AMX_USRCMD_KIND_JOURNAL};
constexpr action_kind_s MACRO{TBR__ACTION_MACRO, ".macro", AMX_USRCMD_KIND_MACRO};
constexpr action_kind_s PROGRAM{TBR__ACTION_PROGRAM, ".qlx", AMX_USRCMD_KIND_QUILN};
constexpr action_kind_s USER_TOOL{TBR__ACTION_USER_TOOL, ".utd", AMX_USRCMD_KIND_USER_TOOL};
// The order in which a text without extension is tried.
constexpr std::array<const action_kind_s *, 5> EVERY_KIND{&USER_FUNCTION, &JOURNAL, &MACRO, &PROGRAM, &USER_TOOL};
// The same for a toolbar loaded by hand, in its file's directory.
constexpr std::array<const action_kind_s *, 5> EVERY_KIND_MANUAL{&USER_FUNCTION, &MACRO, &JOURNAL, &PROGRAM,
                                                                 &USER_TOOL};

// File types of user-function programs besides shared libraries.
constexpr int USER_FUNCTION_FILE_TYPES[] = {CFI_SHARED_LIBRARY_FILE_TYPE, CFI_ARCHIVE_FILE_TYPE, CFI_CLASS_FILE_TYPE};

std::string lower(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

const action_kind_s *kind_of_type(int action_type) {
  for (const action_kind_s *kind : EVERY_KIND)
    if (kind->action_type == action_type)
      return kind;
  return nullptr;
}

// The kind an extension (without its dot) names, or null.
const action_kind_s *kind_of_extension(const std::string &extension) {
  const std::string low = lower(extension);
  if (low == "macro")
    return &MACRO;
  if (low == "vb")
    return &JOURNAL;
  const int type = CFI_get_file_type(("x." + extension).c_str());
  if (type == CFI_PROGRAM_FILE_TYPE)
    return &PROGRAM;
  if (type == CFI_USER_TOOL_FILE_TYPE)
    return &USER_TOOL;
  for (int library_type : USER_FUNCTION_FILE_TYPES)
    if (type == library_type)
      return &USER_FUNCTION;
  return nullptr;
}

void inform(const std::string &text) {
  const char *lines[] = {text.c_str()};
  mtMessage(INFORMATION_MB, lines, 1);
}

std::string existing_file(const fs::path &path) {
  std::error_code error;
  if (!path.is_absolute() || !fs::is_regular_file(path, error))
    return {};
  return path.lexically_normal().string();
}

// The name a kind is looked for by: the text, or the text with the kind's
// extension when it has none.
std::string name_for_kind(const std::string &text, const action_kind_s &kind, bool has_extension) {
  return has_extension ? text : text + kind.extension;
}

struct directories_s {
  std::vector<std::string> list;
};

void collect_absolute(const char *directory, void *data) {
  if (directory != nullptr && fs::path(directory).is_absolute())
    static_cast<directories_s *>(data)->list.emplace_back(directory);
  else if (directory != nullptr)
    ERROR_lprintf("$$TBR::ACTION: the directory %s is passed over: it is not absolute\n", directory);
}

// The directories a toolbar's actions are looked for in, by its origin.
std::vector<std::string> origin_directories(const TBR__item_s *item) {
  directories_s found;
  switch (item->load_kind) {
  case TBR__LOAD_APPLICATION:
    KVOPEN_process_sub_directory(KVOPEN_APPLICATION_SUB_DIRECTORY, collect_absolute, &found);
    break;
  case TBR__LOAD_STARTUP:
    KVOPEN_process_sub_directory(KVOPEN_STARTUP_SUB_DIRECTORY, collect_absolute, &found);
    break;
  case TBR__LOAD_MANUAL:
    if (item->directory != nullptr)
      collect_absolute(item->directory, &found);
    break;
  default:
    break;
  }
  return found.list;
}

// A file of the kind named plainly (no directory part), searched by the
// button's origin; "" when not found.
std::string search_by_origin(const TBR__item_s *item, const std::string &text, const action_kind_s &kind,
                             bool has_extension) {
  const std::string name = name_for_kind(text, kind, has_extension);
  for (const std::string &directory : origin_directories(item))
    if (std::string path = existing_file(fs::path(directory) / name); !path.empty())
      return path;
  if (item->load_kind != TBR__LOAD_APPLICATION)
    return {};
  // The application on top has directories of its own.
  std::string path;
  const int application = kvui::menus::current_application();
  if (MB_find_application_file(application, name.c_str(), -1, &path) && fs::path(path).is_absolute())
    return path;
  if (&kind == &USER_FUNCTION && MB_find_app_shared_library(application, text.c_str(), &path) &&
      fs::path(path).is_absolute())
    return path;
  return {};
}

// A text with a directory part: an absolute one is the file itself; a
// relative one is looked for below the directories of the origin.
std::string file_with_directory(const TBR__item_s *item, const std::string &text) {
  if (fs::path(text).is_absolute())
    return existing_file(text);
  for (const std::string &directory : origin_directories(item))
    if (std::string path = existing_file(fs::path(directory) / text); !path.empty())
      return path;
  return {};
}

bool origin_known(const TBR__item_s *item) {
  if (item->load_kind >= TBR__LOAD_APPLICATION && item->load_kind <= TBR__LOAD_MANUAL)
    return true;
  kvui::report(std::source_location::current(), "%s", UNKNOWN_SITUATION);
  return false;
}

struct resolution_s {
  const action_kind_s *kind = nullptr;
  std::string path;
  std::string message; // shown when nothing is found
};

resolution_s resolve(const TBR__item_s *item, const std::string &text) {
  const std::string file_name = fs::path(text).filename().string();
  const std::size_t dot = file_name.rfind('.');
  const std::string extension = dot != std::string::npos ? file_name.substr(dot + 1) : std::string();
  const bool has_extension = !extension.empty();
  const bool has_directory = file_name.size() < text.size();
  const action_kind_s *kind = has_extension ? kind_of_extension(extension) : nullptr;
  resolution_s out;
  if (has_extension && kind == nullptr) {
    out.message = kvui::format(UNKNOWN_TYPE, text.c_str());
    return out;
  }
  if (has_extension && has_directory) {
    out.kind = kind;
    out.path = file_with_directory(item, text);
    if (out.path.empty())
      out.message = NOT_FOUND;
    return out;
  }
  if (has_directory) {
    for (const action_kind_s *each : EVERY_KIND)
      if (std::string path = file_with_directory(item, text + each->extension); !path.empty())
        return {each, path, {}};
    out.message = kvui::format(NO_SUPPORTED_TYPE, text.c_str());
    return out;
  }
  if (origin_known(item)) {
    const auto &order = item->load_kind == TBR__LOAD_MANUAL ? EVERY_KIND_MANUAL : EVERY_KIND;
    for (const action_kind_s *each : order) {
      if (kind != nullptr && each != kind)
        continue;
      if (std::string path = search_by_origin(item, text, *each, has_extension); !path.empty())
        return {each, path, {}};
    }
  }
  out.message = kvui::format(NOT_IN_DIRECTORIES, text.c_str());
  return out;
}

void keep_text(char *&field, const std::string &text) {
  SM_free(field);
  field = SM_string_copy(text.c_str());
}

// Looks the button's ACTION text up; true when it now names a file.
bool resolve_button(TBR__item_s *item) {
  TBR__button_data_s *button = item->button;
  const std::string text = button->action_text != nullptr ? button->action_text : "";
  const resolution_s found = text.empty() ? resolution_s{nullptr, {}, NOT_FOUND} : resolve(item, text);
  if (found.kind == nullptr || found.path.empty()) {
    if (!found.message.empty())
      inform(found.message);
    return false;
  }
  keep_text(button->action_file, found.path);
  button->action_type = found.kind->action_type;
  ERROR_lprintf(RESOLVED_LINE, text.c_str(), found.path.c_str());
  return true;
}

void run_file(const TBR__button_data_s *button, const action_kind_s &kind) {
  const char *file = button->action_file;
  if (file == nullptr || !fs::path(file).is_absolute()) {
    ERROR_lprintf(NOT_ABSOLUTE_LINE, file != nullptr ? file : "(no file)");
    return;
  }
  AMX__run_user_command(kind.usrcmd_kind, file);
}

} // namespace

void TBR__action_cb(TBR__item_s *item) {
  if (item == nullptr || item->type != TBR__BUTTON_ITEM || item->button == nullptr)
    return;
  TBR__button_data_s *button = item->button;
  if (button->action_type == TBR__ACTION_UNRESOLVED && !resolve_button(item))
    return;
  if (button->action_type == TBR__ACTION_SWITCH) {
    kvui::tbr::run_switch_list(item);
    return;
  }
  if (const action_kind_s *kind = kind_of_type(button->action_type)) {
    run_file(button, *kind);
    return;
  }
  const char *lines[] = {NOT_SUPPORTED};
  mtMessage(ERROR_MB, lines, 1);
}

void TBR__panel_action_cb(TBR__item_s *item) {
  if (item == nullptr || item->type != TBR__BUTTON_ITEM || item->button == nullptr)
    return;
  const TBR__button_data_s *button = item->button;
  if (button->action_cb != nullptr) {
    button->action_cb(button->name, button->client_data);
    return;
  }
  TBR__action_cb(item);
}
