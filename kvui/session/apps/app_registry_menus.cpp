// The menu files named for each application and the menubar configurations
// made from them, and the cue line naming the current application.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "basesvc/sm.h"
#include <kvui/evt.h>
#include "kvui/session/apps/app_registry_internal.h"
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/ui_te.h>

namespace kvui::app {
namespace {

constexpr std::string_view kMenuFileType = ".men";

// A path names a menu file by its type; a path without one names the menu
// file of that name. Anything else is not a menu file.
bool menu_file_path(std::string_view path, std::string &file) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view leaf = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (leaf.empty())
    return false;
  const std::size_t dot = leaf.find_last_of('.');
  if (dot == std::string_view::npos) {
    file = std::string(path) + std::string(kMenuFileType);
    return true;
  }
  if (leaf.substr(dot) != kMenuFileType || dot == 0)
    return false;
  file = std::string(path);
  return true;
}

int apply_buttons(int id, const int *ids, int count, bool configure) {
  entry_s *entry = find_entry(id);
  if (entry == nullptr)
    return APP_ERROR_BAD_ID;
  for (configuration_s &configuration : entry->configurations) {
    if (configuration.auto_configure)
      continue;
    if (configure)
      MB_configure_buttons(id, ids, count, configuration.edits);
    else
      MB_unconfigure_buttons(id, ids, count, configuration.edits);
  }
  return 0;
}

void write_cue() {
  const entry_s *entry = find_current_entry();
  if (entry == nullptr)
    return;
  if (UI_APP_is_task_environment()) {
    if (char *cue = ask_task_environment_cue(); cue != nullptr) {
      kvUIupdateMessage(UI_PROMPT_AREA, cue);
      SM_free(cue);
    }
    return;
  }
  if (entry->data.cue != nullptr && *entry->data.cue != '\0')
    kvUIupdateMessage(UI_PROMPT_AREA, entry->data.cue);
}

bool in_top_level_loop() { return EVT_loop_ask_current_context() == EVT_EVENT_TOP_LEVEL; }

bool cue_within_while_loop_cb(void *) {
  if (in_top_level_loop()) {
    EVT_remove_if_event_cb(cue_within_while_loop_cb);
    write_cue();
  }
  return false;
}

} // namespace

bool cue_prior_while_loop_cb(void *) {
  if (in_top_level_loop()) {
    write_cue();
    return false;
  }
  EVT_remove_if_event_cb(cue_within_while_loop_cb);
  EVT_attribute_t attr;
  EVT_init_attributes(cue_within_while_loop_cb, nullptr, EVT_WITHIN_WHILE_LOOP, &attr);
  EVT_add_event_cb(&attr);
  return false;
}

} // namespace kvui::app

using namespace kvui::app;

int APP_add_file_to_application(int id, const char *path) {
  entry_s *entry = find_entry(id);
  if (entry == nullptr)
    return APP_ERROR_BAD_ID;
  if (path == nullptr || std::strlen(path) > APP_MENU_FILE_PATH_MAX)
    return APP_ERROR_BAD_MENU_FILE;
  std::string file;
  if (!menu_file_path(path, file))
    return APP_ERROR_BAD_MENU_FILE;
  std::vector<menu_file_s> &files = entry->menu_files;
  const bool known = std::any_of(files.begin(), files.end(),
                                 [&](const menu_file_s &known) { return known.path == file; });
  if (!known)
    files.push_back(menu_file_s{std::move(file), false});
  return 0;
}

int APP_delete_all_app_files(int id) {
  entry_s *entry = find_entry(id);
  if (entry == nullptr)
    return APP_ERROR_BAD_ID;
  entry->menu_files.clear();
  entry->configurations.clear();
  return 0;
}

int APP_configure_buttons(int id, const int *ids, int count) {
  return apply_buttons(id, ids, count, true);
}

int APP_unconfigure_buttons(int id, const int *ids, int count) {
  return apply_buttons(id, ids, count, false);
}

const char *APP_ask_current_application_men_file() {
  const entry_s *entry = find_current_entry();
  if (entry == nullptr || entry->menu_files.empty())
    return nullptr;
  return entry->menu_files.front().path.c_str();
}

int APP_load_all_menu_files(int id, bool keep_configuration) {
  entry_s *entry = find_entry(id);
  if (entry == nullptr)
    return APP_ERROR_BAD_ID;
  for (menu_file_s &file : entry->menu_files) {
    if (file.loaded)
      continue;
    MB_menubar_edit_s *edits = nullptr;
    if (read_menu_file_edits(id, file.path.c_str(), &edits) != 0)
      continue;
    file.loaded = true;
    if (edits != nullptr)
      entry->configurations.push_back(configuration_s{true, false, edits});
  }
  if (!keep_configuration)
    for (configuration_s &configuration : entry->configurations)
      if (configuration.auto_configure && !configuration.configured)
        configuration.configured = configure_menubar(id, configuration.edits);
  return 0;
}

int APP_unload_all_menu_files(int id, bool keep_configuration, bool) {
  entry_s *entry = find_entry(id);
  if (entry == nullptr)
    return APP_ERROR_BAD_ID;
  if (!keep_configuration)
    for (configuration_s &configuration : entry->configurations)
      if (configuration.auto_configure && configuration.configured) {
        unconfigure_menubar(configuration.edits);
        configuration.configured = false;
      }
  return 0;
}

void APP_set_current_application_cue() {
  if (in_top_level_loop())
    write_cue();
}
