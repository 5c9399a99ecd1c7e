// The menu files named for each application and the menubar configurations
// made from them, and the cue line naming the current application.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "commonkit/app.h"
#include "kvui/base/reports.h"
#include "kvui/menus/configuration/menubar_edits_internal.h"
#include "kvui/session/apps/app_switch_internal.h"
#include <kvui/evt.h>
#include "kvui/menus/menubar_lifetime.h"
#include "kvui/session/apps/app_registry_internal.h"
#include <kvui/mb.h>
#include <kvui/mb_edits.h>
#include <kvui/mt_boxes.h>
#include <kvui/ui_states.h>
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

// An edit data record the configuration owns.
edit_data_t new_edit_data() {
  edit_data_t edits(new MB_menubar_edit_s);
  MB_init_menubar_edit_data(edits.get());
  return edits;
}

// The file's edits go into the configuration of the menubar they edit.
configuration_s &merge_into_configuration(entry_s &entry, MB_menubar_edit_s &file) {
  for (configuration_s &configuration : entry.configurations)
    if (configuration.edits->menubar_id == file.menubar_id) {
      MB_merge_edit_lists(&file.edits, &configuration.edits->edits);
      file.merged = true;
      return configuration;
    }
  configuration_s &made = entry.configurations.emplace_back();
  made.edits = new_edit_data();
  made.edits->menubar_id = file.menubar_id;
  made.edits->not_app_popup = file.not_app_popup;
  MB_merge_edit_lists(&file.edits, &made.edits->edits);
  file.merged = true;
  return made;
}

// Applications whose top level replaces the main menubar's while they are
// current, and task environments, which do the same.
constexpr int OWN_TOP_LEVEL_IDS[] = {67, 79, 86};
constexpr const char *DISPLAY_DEBUG_MENU_FILE = "kv_debug.men";

bool has_own_top_level_id(int id) {
  return std::find(std::begin(OWN_TOP_LEVEL_IDS), std::end(OWN_TOP_LEVEL_IDS), id) !=
         std::end(OWN_TOP_LEVEL_IDS);
}

bool has_own_top_level(int id, const entry_s &entry) {
  return entry.data.task_environment != 0 || has_own_top_level_id(id);
}

// How a menu file is read: its group of eight files in the high byte, and
// in the low byte whether the read only collects the application's edits
// (the reader takes the low byte as that flag, so the ninth file of an
// ordinary application is read in full).
int menu_file_mode(std::size_t index, bool own_top_level) {
  return static_cast<int>(index / 8) << 8 | (own_top_level ? 1 : 0);
}
bool edit_only(int mode) { return (mode & 0xff) != 0; }

// After a file's edits are merged the menubar's post-load callbacks run;
// the buttons they create are the application's too.
void merge_created_buttons(int id, const MB_menubar_edit_s &edits) {
  MB_store_app_id_for_creation(id, &edits);
  MB_dispatch_post_load_cbs(id);
  entry_s *entry = find_entry(id);
  if (MB_menubar_edit_s *created = MB_recall_app_id_for_creation(id);
      entry != nullptr && created != nullptr && created->edits.count > 0)
    merge_into_configuration(*entry, *created);
}

// The application's file of that path, looked up afresh after a read: the
// read may add files to the application's list (MENU_FILES), replace the
// list, or register applications (APPLICATION_BUTTON), so no reference
// into either table is held across it. The file is normally where it was.
menu_file_s *file_after_read(entry_s &entry, std::size_t index, const std::string &path) {
  if (index < entry.menu_files.size() && entry.menu_files[index].path == path)
    return &entry.menu_files[index];
  const auto file = std::find_if(entry.menu_files.begin(), entry.menu_files.end(),
                                 [&](const menu_file_s &known) { return known.path == path; });
  return file != entry.menu_files.end() ? &*file : nullptr;
}

// Reads the application's menu file at `index`: 0 or the reader's error.
// Files the read names join the list and are read in their turn.
int read_edits(int id, std::size_t index, bool configure = false, int mode = 0,
               MB__menubar_build_data_s *build = nullptr) {
  const entry_s *before = find_entry(id);
  if (before == nullptr || index >= before->menu_files.size())
    return APP_ERROR_BAD_ID;
  const std::string path = before->menu_files[index].path;
  MB_menubar_edit_s edits;
  MB_init_menubar_edit_data(&edits);
  edits.build = build;
  const int result = MB_ask_menu_file_edits(id, false, path.c_str(), &edits, edit_only(mode));
  entry_s *entry = find_entry(id);
  if (result != 0 || entry == nullptr) {
    MB_free_menubar_edit_data(&edits);
    return result;
  }
  if (menu_file_s *file = file_after_read(*entry, index, path); file != nullptr) {
    file->loaded = true;
    file->menubar_id = edits.menubar_id;
  }
  if (configure)
    MB_configure_menubar(id, &edits); // its states travel with the merge
  configuration_s &configuration = merge_into_configuration(*entry, edits);
  configuration.configured = configuration.configured || configure;
  // The post-load callbacks may register applications too.
  merge_created_buttons(id, edits);
  MB_free_menubar_edit_data(&edits);
  return 0;
}

// The application's top level on the main menubar: its record, made (with
// a fresh build record for the first read) on its first load.
MB_root_button_s *root_button_record(int id, entry_s &entry) {
  MB_menubar_data_s *main = MB_ask_main_menubar();
  MB_root_button_s *record = MB__find_root_button(main, id, false);
  if (record != nullptr || main == nullptr)
    return record;
  record = MB__find_root_button(main, id, true);
  entry.build = std::make_unique<MB__menubar_build_data_s>();
  MB_init_menubar_build_data(entry.build.get());
  if (KVUI_is_display_debug())
    APP_add_file_to_application(id, DISPLAY_DEBUG_MENU_FILE);
  return record;
}

void read_all_files(int id, MB_root_button_s *record) {
  const bool own = record != nullptr;
  // By position, the entry looked up at each step: a read may name more
  // files (they are read in their turn) or register applications.
  for (std::size_t i = 0;; ++i) {
    entry_s *entry = find_entry(id);
    if (entry == nullptr || i >= entry->menu_files.size())
      return;
    if (entry->menu_files[i].loaded)
      continue; // a failing file is skipped below; the others still load
    MB__menubar_build_data_s *build = own && i == 0 ? entry->build.get() : nullptr;
    if (read_edits(id, i, false, menu_file_mode(i, own), build) != 0)
      continue;
    if (build != nullptr && build->root != nullptr)
      record->root = build->root;
  }
}

// Puts the application's top level in place of the menubar's (or back).
void exchange_root_button(MB_root_button_s *record, bool application_on_menubar) {
  if (record != nullptr && record->on_menubar != application_on_menubar && record->root != nullptr)
    MB__exchange_root_button(MB_ask_main_menubar(), record);
}

void unconfigure_all(entry_s &entry) {
  for (configuration_s &configuration : entry.configurations)
    if (configuration.auto_configure && configuration.configured) {
      MB_unconfigure_menubar(configuration.edits.get());
      configuration.configured = false;
    }
}

// A freed menubar takes its instances with it: the configurations drop
// their records of it, so no later configure or withdraw reaches them, and
// the files that edited one of the standard menubars are read again into
// the menubar that takes its place.
void forget_menubar(const MB_menubar_data_s *menubar) {
  const int id = MB_ask_menubar_id(menubar);
  for (entry_s &entry : all_entries()) {
    for (configuration_s &configuration : entry.configurations)
      kvui::menus::forget_menubar_edits(configuration.edits->edits, menubar);
    if (id != MB_OTHER_MENUBAR)
      for (menu_file_s &file : entry.menu_files)
        if (file.menubar_id == id)
          file.loaded = false;
  }
}
const kvui::menus::menubar_freed_listener freed_listener{forget_menubar};

void show_menu_file_error(int code, const char *path) {
  const char *decoded = ERROR_decode(code);
  const std::string reason = decoded != nullptr ? decoded : kvui::format("Error number: %d", code);
  const std::string line = kvui::format("Error Loading Menu File: %s", path);
  const char *const lines[] = {reason.c_str(), line.c_str()};
  show_box(ERROR_MB, "Menu File Error", lines, 2);
}

int load_one_file(int id, const char *path, bool managed) {
  entry_s *entry = find_entry(id);
  if (entry == nullptr)
    return APP_ERROR_BAD_ID;
  if (const int added = APP_add_file_to_application(id, path); added != 0) {
    if (managed)
      show_menu_file_error(added, path);
    return added;
  }
  std::string file_path;
  menu_file_path(path, file_path);
  const auto file = std::find_if(entry->menu_files.begin(), entry->menu_files.end(),
                                 [&](const menu_file_s &known) { return known.path == file_path; });
  if (file->loaded)
    return 0;
  // A file loaded while its application is current configures at once.
  const bool configure = managed && APP_ask_current_app_id() == id;
  const int result =
      read_edits(id, static_cast<std::size_t>(file - entry->menu_files.begin()), configure);
  if (result != 0 && managed)
    show_menu_file_error(result, path);
  return result;
}

int apply_buttons(int id, const int *ids, int count, bool configure) {
  entry_s *entry = find_entry(id);
  if (entry == nullptr)
    return APP_ERROR_BAD_ID;
  for (configuration_s &configuration : entry->configurations) {
    if (configuration.auto_configure)
      continue;
    if (configure)
      MB_configure_buttons(id, ids, count, configuration.edits.get());
    else
      MB_unconfigure_buttons(id, ids, count, configuration.edits.get());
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
  // What is configured now is withdrawn first, or it would outlive its
  // records.
  unconfigure_all(*entry);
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
  MB_root_button_s *record = has_own_top_level(id, *entry) ? root_button_record(id, *entry) : nullptr;
  read_all_files(id, record);
  entry = find_entry(id);
  if (entry == nullptr)
    return APP_ERROR_BAD_ID;
  if (record != nullptr) {
    exchange_root_button(record, true);
    entry->build.reset();
    for (menu_file_s &file : entry->menu_files)
      file.loaded = true;
  }
  if (!keep_configuration)
    for (configuration_s &configuration : entry->configurations) {
      if (!configuration.auto_configure) {
        MB_set_non_auto_config_buttons(id, configuration.edits.get());
      } else if (!configuration.configured) {
        MB_configure_menubar(id, configuration.edits.get());
        configuration.configured = true;
      }
    }
  MB_set_manage_top_level(MB__ask_root_button(MB_ask_main_menubar()), true);
  return 0;
}

int APP_unload_all_menu_files(int id, bool keep_configuration, bool unmanage) {
  entry_s *entry = find_entry(id);
  if (entry == nullptr)
    return APP_ERROR_BAD_ID;
  MB_menubar_data_s *main = MB_ask_main_menubar();
  if (has_own_top_level(id, *entry)) {
    // What its files hid or showed on the menubar's own buttons ends with
    // it, as for any application.
    if (!keep_configuration)
      unconfigure_all(*entry);
    // A task environment gives the menubar's top level back too, or the
    // one it brought would outlive it.
    if (MB_root_button_s *record = MB__find_root_button(main, id, false);
        record != nullptr && record->on_menubar) {
      exchange_root_button(record, false);
      MB_set_manage_top_level(MB__ask_root_button(main), true);
    }
    return 0;
  }
  if (!keep_configuration)
    unconfigure_all(*entry);
  if (unmanage)
    MB_set_manage_top_level(MB__ask_root_button(main), false);
  return 0;
}

int APP_load_menu_file(int id, const char *path) {
  return load_one_file(id, path, true);
}

int APP_load_menu_file_unmanaged(int id, const char *path) {
  return load_one_file(id, path, false);
}

void APP_set_current_application_cue() {
  if (in_top_level_loop())
    write_cue();
}
