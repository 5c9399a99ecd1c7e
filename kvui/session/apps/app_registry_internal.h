// The application table shared by the registry's pieces.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kvui/menus/configuration/menubar_edits_internal.h"
#include <kvui/app.h>
#include <kvui/mb.h>
#include <kvui/mb_edits.h>

namespace kvui::app {

struct menu_file_s {
  std::string path;
  bool loaded = false;
  int menubar_id = MB_OTHER_MENUBAR; // the menubar its edits went to
};

struct edit_data_deleter_s {
  void operator()(MB_menubar_edit_s *edits) const {
    MB_free_menubar_edit_data(edits);
    delete edits;
  }
};
using edit_data_t = std::unique_ptr<MB_menubar_edit_s, edit_data_deleter_s>;

// The menubar edits made from an application's menu files, one per edited
// menubar.
struct configuration_s {
  bool auto_configure = true;
  bool configured = false;
  edit_data_t edits;
};

struct entry_s {
  APP_application_data_s data{};
  std::vector<APP_library_s> libraries;
  std::vector<menu_file_s> menu_files;
  std::vector<configuration_s> configurations;
  // While the menu files of an application with a top level of its own
  // are first read: where the first file leaves that top level.
  std::unique_ptr<MB__menubar_build_data_s> build;
};

// The entry of a registered id in 1..APP_LAST_APPLICATION_ID, else null.
entry_s *find_entry(int id);
entry_s *find_current_entry();
std::vector<entry_s> &all_entries();

// The prior-while-loop callback that keeps the cue line current.
bool cue_prior_while_loop_cb(void *client_data);

// The part context, the undo journal and the task environments.
void add_root_part_change_callback(void (*callback)(bool root_part_exists));
void save_change_flag_for_undo(void *flag, int size);
// The cue of the running task environment (caller frees with SM_free), or
// null.
char *ask_task_environment_cue();

} // namespace kvui::app
