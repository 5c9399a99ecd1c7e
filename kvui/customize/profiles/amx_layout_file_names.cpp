// The file a "Save Layout" writes: the name offered to the user and the
// rule a typed name follows. The Customize dialog and Customize Toolbars
// save the same layout, so they offer and accept the same names.
#include <kvui/amx_profiles.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "basesvc/memory/sm.h"
#include <kvui/app.h>
#include <kvui/mt.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_file.h>
#include <kvui/ui_te.h>
#include "kvui/customize/profiles/amx_profiles_internal.h"

namespace {

constexpr const char *WORKSPACE_EXTENSION = ".rws";
constexpr const char *PROFILE_EXTENSION = ".mtx";
// A typed name, extension included, may have at most MT_FILE_NAME_SIZE - 1 characters.
constexpr std::size_t LONGEST_FILE_NAME = MT_FILE_NAME_SIZE - 1;
// Menu file names are cut to 63 characters.
constexpr std::size_t LONGEST_MENU_NAME = 63;
constexpr const char *NAME_TOO_LONG = "The file name is longer than %zu characters; the layout is not saved.";

// Task environments whose layout files bear another name.
struct renamed_task_s {
  const char *task;
  const char *file;
};
// Exact task names whose layout file takes the second name; any other task name is used as it is.
constexpr renamed_task_s RENAMED_TASKS[] = {{"KV_TOOLBOX_SKETCH", "kv_sketcher"},
                                            {"KV_ASSY_SEQ_MOT", "kv_sequencing"}};

std::string lower(std::string text) {
  // Characters go through unsigned char so that std::tolower gets a valid value for bytes above
  // 127.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool ends_with(const std::string &text, const char *tail) {
  const std::size_t n = std::strlen(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

std::string task_name() {
  // The returned name is copied before it is freed with SM_free.
  char *task = UI_APP_ask_task_environment_name();
  if (task == nullptr)
    return {};
  std::string name = task;
  SM_free(task);
  for (const renamed_task_s &renamed : RENAMED_TASKS)
    if (name == renamed.task)
      return renamed.file;
  return name;
}

// The current application's menu file without directory or extension.
std::string menu_file_name() {
  const char *menu = APP_ask_current_application_men_file();
  if (menu == nullptr)
    return {};
  std::string base = menu;
  // Both slash kinds end a directory part, and only the last extension is cut, so a/b/main.men
  // gives main. A dot at the start stays, so .men is kept whole.
  if (const auto slash = base.find_last_of("/\\"); slash != std::string::npos)
    base.erase(0, slash + 1);
  if (const auto dot = base.rfind('.'); dot != std::string::npos && dot > 0)
    base.erase(dot);
  return base.substr(0, LONGEST_MENU_NAME);
}

} // namespace

std::string AMX__default_layout_file_name() {
  // Tries the task name, then the menu file name, then the top application, and lowercases the
  // result; the result is empty if none of them is known.
  std::string name = task_name();
  if (name.empty())
    name = menu_file_name();
  if (name.empty())
    if (const char *application = AMX_ask_top_application())
      name = application;
  return lower(name);
}

bool AMX__layout_file_name(const char *typed, std::string *name) {
  if (typed == nullptr || *typed == '\0' || name == nullptr)
    return false;
  std::string out = typed;
  // Extensions are matched case-sensitively: plan gets .rws, plan.mtx stays as it is, and plan.RWS
  // becomes plan.RWS.rws.
  if (!ends_with(out, WORKSPACE_EXTENSION) && !ends_with(out, PROFILE_EXTENSION))
    out += WORKSPACE_EXTENSION;
  // Length is checked after the extension is added. A name that is too long shows an error box,
  // returns false and leaves *name unchanged.
  if (out.size() > LONGEST_FILE_NAME) {
    char line[128];
    std::snprintf(line, sizeof line, NAME_TOO_LONG, LONGEST_FILE_NAME);
    const char *lines[] = {line};
    mtMessage(ERROR_MB, lines, 1);
    return false;
  }
  *name = std::move(out);
  return true;
}
