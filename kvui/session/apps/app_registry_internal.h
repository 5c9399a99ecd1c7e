// The application table shared by the registry's pieces.
#pragma once
#include <string>
#include <vector>

#include <kvui/app.h>

struct MB_menubar_edit_s;

namespace kvui::app {

struct menu_file_s {
  std::string path;
  bool loaded = false;
};

// The menubar edits made from an application's menu files.
struct configuration_s {
  bool auto_configure = false;
  bool configured = false;
  MB_menubar_edit_s *edits = nullptr;
};

struct entry_s {
  APP_application_data_s data{};
  std::vector<APP_library_s> libraries;
  std::vector<menu_file_s> menu_files;
  std::vector<configuration_s> configurations;
};

// The entry of a registered id in 1..APP_LAST_APPLICATION_ID, else null.
entry_s *find_entry(int id);
entry_s *find_current_entry();

// The prior-while-loop callback that keeps the cue line current.
bool cue_prior_while_loop_cb(void *client_data);

// The part context, the undo journal and the task environments.
void add_root_part_change_callback(void (*callback)(bool root_part_exists));
void save_change_flag_for_undo(void *flag, int size);
// The cue of the running task environment (caller frees with SM_free), or
// null.
char *ask_task_environment_cue();

// The menubar's reader of menu files and its configuration: 0 and the
// file's edits (null when it gives none), or an error code.
int read_menu_file_edits(int id, const char *path, MB_menubar_edit_s **edits);
bool configure_menubar(int id, MB_menubar_edit_s *edits);
void unconfigure_menubar(MB_menubar_edit_s *edits);

} // namespace kvui::app
