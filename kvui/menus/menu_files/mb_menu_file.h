// The menu-file reader's machine and the state of one read, shared by the
// handlers of the file's head and blocks and those of button statements.
#pragma once
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "commonkit/state_mach.h"
#include "kvui/menus/configuration/menubar_edits_internal.h"
#include "kvui/menus/menus_internal.h"

namespace kvui::menus::file {

enum state_t : int {
  CREATE_START,
  CREATE_VERSION,
  CREATE,
  CREATE_TITLE,
  EDIT_START,
  EDIT_VERSION,
  EDIT,
  EDIT_TITLE,
  MENU,
  TOP_MENU,
  AFTER,
  BEFORE,
  MODIFY,
  HIDE,
  SHOW,
  MENU_BODY,
  END_MENU,
  BUTTON,
  LABEL,
  BITMAP,
  POPUP_LABEL,
  ACCELERATOR,
  TOGGLE_BUTTON,
  TOGGLE_LABEL,
  TOGGLE_BITMAP,
  TOGGLE_POPUP_LABEL,
  TOGGLE_ACCELERATOR,
  POPUP_LOCATION,
  VALUE,
  SENSITIVITY,
  ACTIONS,
  NO_ACTIONS,
  APP_BUTTON,
  APP_LABEL,
  APP_BITMAP,
  APP_POPUP_LABEL,
  APP_ACCELERATOR,
  APP_SENSITIVITY,
  NO_LIBRARIES,
  LIBRARIES,
  TOP_DIALOG,
  MENU_FILES,
  CASCADE_BUTTON,
  CASCADE_LABEL,
  CASCADE_POPUP_LOCATION,
  SEPARATOR,
  STATE_COUNT
};

// Options and values of the file's lines.
inline constexpr int OPTION_APPEND = 1;
inline constexpr int OPTION_REPLACE = 2;
inline constexpr int OPTION_PRE = 3;
inline constexpr int OPTION_POST = 4;
inline constexpr int VALUE_ON = 1;
inline constexpr int VALUE_OFF = 2;

// What a failed read puts back. Every instance and every shared button
// object the read changes is copied once, before its first change; what
// the read made (instances, objects, user buttons) is dropped. Its cost
// follows what the file changes, not what is loaded.
struct saved_instance_s {
  MB_button_instance_s *instance;
  MB_button_instance_s copy;
};
struct saved_button_s {
  std::size_t position;
  button_obj_s copy; // the attributes with their state and action lists
};
struct saved_accelerators_s {
  std::string text;
  std::vector<MB_button_attributes_s *> entries;
};
struct undo_s {
  std::size_t object_count = 0; // objects at or past it are the read's
  int highest_user = 0;
  std::vector<saved_instance_s> instances;
  std::vector<saved_button_s> buttons;
  // Objects without a button before the read that it gave one (the id of
  // a user button given up earlier, taken again).
  std::vector<std::size_t> blank_buttons;
  std::vector<saved_accelerators_s> accelerators;
  std::unordered_set<const MB_button_instance_s *> known; // saved, or made by the read
  std::unordered_set<std::size_t> known_buttons;
  std::unordered_set<std::string> known_texts;
  // The edited menubar as its EDIT line found it.
  bool has_menubar = false;
  std::size_t instance_count = 0;
  MB_button_instance_s *first = nullptr;
  MB_button_instance_s *orphans = nullptr;
  std::string title;
};

struct build_s {
  int menubar_id = MB_OTHER_MENUBAR;
  int based_on = MB_OTHER_MENUBAR;
  // A menubar without a registration name (id 3) read at start-up takes
  // the name its CREATE statement gives.
  bool name_from_file = false;
  MB_button_instance_s root;             // its children are the top level
  MB_button_instance_s *menu = nullptr;  // the current menu
  MB_button_instance_s *point = nullptr; // the insertion point
  MB_button_instance_s *current = nullptr; // the current button statement's button
  bool modify = false;
  bool skip_statement = false;
  bool skip_block = false;
  int actions_mode = 0;
  int libraries_mode = 0;
  int files_mode = 0;
  MB_menubar_data_s *menubar = nullptr;
  bool created = false;                  // this read made the menubar
  int application = 0;
  bool record_edits = false;
  reader_edits_s edits; // what an edit file showed, hid and created
  bool edit_only = false;
  // Where an edit-only read leaves the top level it made, or null.
  MB__menubar_build_data_s *kept = nullptr;
  bool rebuild_native = false; // the edited menubar's native menus come back after the read
  bool version_read = false;   // the file's VERSION statement was read
  std::vector<std::string> skipped_cascades;
  undo_s undo;
};

const STATE_MACH_machine_s &machine(int start);

// Handlers of button statements and their keyword lines.
int button_statement(STATE_MACH_reader_s *reader, const char *keyword, int state, void *data);
int keyword_line(STATE_MACH_reader_s *reader, const char *keyword, int state, void *data);
int no_actions(STATE_MACH_reader_s *reader, const char *keyword, int state, void *data);
int no_libraries(STATE_MACH_reader_s *reader, const char *keyword, int state, void *data);

// Shared helpers.
void show(STATE_MACH_reader_s *reader, const std::string &message);
bool platform_applies(STATE_MACH_reader_s *reader);
MB_button_instance_s *orphans(build_s &build);
// A new instance of the statement's type in the menubar (0 or MB_ERROR_*).
int MB__new_file_button(build_s &build, char type, const char *name, MB_button_instance_s **instance);
MB_button_instance_s *find_in_menubar(build_s &build, const char *name);
void save_menubar(build_s &build);

// The saves a failed read restores from, taken before each change.
// The instance and its button's attributes with their action lists.
void MB__save_button_state(build_s &build, MB_button_instance_s *instance);
// The index entries of an accelerator text ("Ctrl+O").
void save_accelerator_index(build_s &build, const std::string &text);
// Links and unlinks an instance, the instances whose links or depths that
// changes saved first (0 or the unlink's refusal).
void link_into(build_s &build, MB_button_instance_s *menu, MB_button_instance_s *after,
               MB_button_instance_s *instance);
int unlink_from(build_s &build, MB_button_instance_s *instance);

// A create read over text held in memory (the fuzzing of the reader).
int create_menubar_from_text(const char *name, const char *text, int id, MB_menubar_data_s **menubar);
// An edit read over text, as an application's reads make it.
int edit_menubar_from_text(const char *name, const char *text, int application,
                           MB_menubar_edit_s *edits, bool edit_only);

} // namespace kvui::menus::file
