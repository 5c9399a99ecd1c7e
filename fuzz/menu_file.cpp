// The menu-file reader over arbitrary text, read as an edit of an existing
// main menubar, as an application's edit-only read that makes a top level
// of its own, as the create file of the view pop-up, and as an
// application's menu file read when the application is entered (where an
// application button may name more files, or applications the session
// has not registered): it must answer, never crash or hang, and a read it refuses
// must leave the menubars exactly as they were.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kvui/menus/configuration/menubar_edits_internal.h"
#include "kvui/menus/menu_files/mb_menu_file.h"
#include "kvui/menus/menus_internal.h"
#include "menubar_session.h"
#include "session_runs.h"
#include <kvui/app.h>
#include <kvui/mb.h>
#include <kvui/mb_edits.h>

namespace {

constexpr const char *BASE = R"(VERSION 139
CREATE KV_GATEWAY_MAIN_MENUBAR
TITLE Base
TOP_MENU
  CASCADE_BUTTON F_FILE
  LABEL &File
  CASCADE_BUTTON F_HELP
  LABEL &Help
END_OF_TOP_MENU
MENU F_FILE
  BUTTON F_NEW
  LABEL &New
  ACTIONS f_action
  BUTTON F_OPEN
  LABEL &Open
  ACTIONS f_action
  SEPARATOR
  BUTTON F_SAVE
  ACTIONS f_action
END_OF_MENU
)";

// Everything a read may change, as text.
void describe(const MB_button_instance_s *first, std::string *out) {
  for (const MB_button_instance_s *i = first; i != nullptr; i = i->next) {
    const MB_button_attributes_s *a = i->attributes;
    int index = 0;
    const char *name = nullptr;
    *out += std::string(a->action_name) + "/" + a->type + "/" + i->label + "/" +
            std::to_string(a->flags) + "/" + std::to_string(i->suppressed) + ":";
    while (MB_ask_pre_action_name(a, &index, &name))
      *out += std::string(name) + ",";
    *out += "[";
    describe(i->first_child, out);
    *out += "]";
  }
}

std::string snapshot() {
  std::string out = std::to_string(MB_ask_num_menubars()) + " " +
                    std::to_string(MB__ask_last_user_button_id()) + " ";
  if (MB_menubar_data_s *main = MB_ask_menubar_by_name(MB_MAIN_MENUBAR_NAME))
    describe(main->first, &out);
  return out;
}

// Where the application's menu files are written: a folder of this
// process, which is also the default menu folder, so that the names a file
// gives (the input itself as "app.men" and "more.men") are found.
const std::filesystem::path &menu_dir() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path made = fuzz::scratch_dir() / "menus";
    std::filesystem::create_directories(made);
    setenv("KVII_DEFAULT_MENU_DIR", made.c_str(), 1);
    // A user-tool file a menu file may name, found only in the application
    // directories (the earlier release looks there).
    const std::filesystem::path custom = fuzz::scratch_dir() / "custom";
    std::filesystem::create_directories(custom / "application");
    std::ofstream(custom / "application" / "fuzz_tool.utd") << "";
    setenv("KVOPEN_CUSTOM_DIRS", custom.c_str(), 1);
    return made;
  }();
  return dir;
}

constexpr const char *APP_FILE = "app.men";
constexpr const char *MORE_FILE = "more.men";

APP_application_data_s application(int id, const char *name) {
  APP_application_data_s data;
  APP_init_data(&data);
  std::snprintf(data.name, sizeof data.name, "%s", name);
  data.id = id;
  data.built_in = 1;
  return data;
}

// A session with the base menubar. Inputs that the reader refuses change
// nothing, so the session carries on to the next input; one that changed the
// session is followed by a fresh one.
void start_session() {
  fuzz::start_menubar_session(BASE);
  for (const APP_application_data_s &data :
       {application(APP_MODELING_ID, "MODELING"), application(APP_DRAFTING_ID, "DRAFTING")})
    if (APP_register_application(&data) < 0)
      __builtin_trap();
}

// The input as the application's menu file and as one more file it may
// name: read on entry, withdrawn on leaving, forgotten afterwards.
void read_as_application_file(const std::string &text) {
  for (const char *name : {APP_FILE, MORE_FILE})
    std::ofstream(menu_dir() / name, std::ios::binary | std::ios::trunc) << text;
  if (APP_add_file_to_application(APP_MODELING_ID, (menu_dir() / APP_FILE).c_str()) != 0)
    __builtin_trap();
  if (APP_load_all_menu_files(APP_MODELING_ID, false) != 0 ||
      APP_unload_all_menu_files(APP_MODELING_ID, false, false) != 0 ||
      APP_delete_all_app_files(APP_MODELING_ID) != 0)
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::quiet_session();
  static bool fresh = false;
  static int inputs = 0;
  if (!fresh || ++inputs % 1000 == 0)
    start_session();
  fresh = true;
  // The reader refuses a zero byte; text stops at the first one.
  const std::string text(reinterpret_cast<const char *>(data), size);

  const std::string before = snapshot();
  if (MB_edit_menubar_from_text("fuzz.men", text.c_str(), 0) == 0)
    fresh = false;
  else if (snapshot() != before)
    __builtin_trap(); // a refused edit changed something

  // An application's first read collects its edits and its own top level;
  // the menubar's top level stays as it was and the kept one hangs under
  // no menu.
  const std::string before_own = snapshot();
  MB_menubar_data_s *main = MB_ask_menubar_by_name(MB_MAIN_MENUBAR_NAME);
  const MB_button_instance_s *top_level = MB_ask_first_instance(main);
  MB__menubar_build_data_s build;
  MB_init_menubar_build_data(&build);
  MB_menubar_edit_s edits;
  MB_init_menubar_edit_data(&edits);
  edits.build = &build;
  if (kvui::menus::file::edit_menubar_from_text("own.men", text.c_str(), 300, &edits, true) == 0) {
    fresh = false;
    if (MB_ask_first_instance(main) != top_level)
      __builtin_trap(); // the read replaced the menubar's top level
    for (const MB_button_instance_s *top = build.root; top != nullptr; top = top->next)
      if (MB_ask_instance_parent(top) != nullptr)
        __builtin_trap(); // the kept top level points into the finished read
  } else if (build.root != nullptr || edits.edits.count != 0 || snapshot() != before_own) {
    __builtin_trap(); // a refused read handed something on or changed something
  }
  MB_free_menubar_edit_data(&edits);

  const std::string after_edit = snapshot();
  MB_menubar_data_s *popup = nullptr;
  if (kvui::menus::file::create_menubar_from_text("fuzz.men", text.c_str(), MB_VIEW_POPUP, &popup) == 0)
    fresh = false;
  else if (popup != nullptr || snapshot() != after_edit)
    __builtin_trap(); // a refused create left a menubar or changed another

  const std::string before_application = snapshot();
  read_as_application_file(text);
  if (snapshot() != before_application)
    fresh = false;
  return 0;
}
