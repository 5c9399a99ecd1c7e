// The host's menus: "startup" builds the session's menus as start-up does
// (the default menu directory and the site's custom directories are the
// examples' "menus" and "custom" beside the script, unless the environment
// names others); "menubar <file>" reads the main menubar's menu file,
// "popup <file>" the view pop-up's, "menuedit <file>" an application's edit
// file (each looked up beside the script when relative);
// The record of commands used in menus is kept only in KVII_VELK_MRU_DIR: a
// host run without it leaves the user's own folder alone. "showmenu [menu]"
// prints a menu as the user sees it (mnemonic letters marked with "&",
// folded entries behind one "more" line); "menu File > Open" chooses an
// entry as a person would (expanding a folded menu); "state enter|exit <number> [<menubar>]" changes a
// state of the main menubar or of the menubar named. The
// host registers the actions and standard buttons its example menus name.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/session/sys.h"
#include "headless/headless.h"
#include "headless/earlier/headless_mb_tables_earlier.h"
#include "headless/headless_menubars.h"
#include "host_commands.h"
#include "host_intent.h"
#include "host_services.h"
#include "host_customize.h"
#include <kvui/infer_pt.h>
#include <kvui/mb.h>
#include <kvui/sm_ui.h>
#include <kvui/tbr.h>
#include <kvui/usrt.h>

namespace {

std::filesystem::path g_script_dir = ".";

// The host's drawing-sheet command: blocked until the drawing application
// state is entered.
constexpr int ADD_SHEET_BUTTON = 1200;
const int ADD_SHEET_STATES[] = {KVSTATE_NOT, KVSTATE_IN_DRAWING_APP, KVSTATE_NULL_STATE};

void say(const std::string &line) { HL_print("host: " + line); }

MB_cb_status_t say_action(int, void *client_data, void *) {
  say(static_cast<const char *>(client_data));
  return MB_CB_CONTINUE;
}

// The menubar's report commands, as the example menu names them.
template <MB_cb_status_t (*Report)(int, void *, MB_callback_info_t *)>
MB_cb_status_t report(int id, void *client_data, void *) {
  return Report(id, client_data, nullptr);
}

// The toolbar subsystem's own dialog, offered on the Tools menu.
MB_cb_status_t customize_toolbars(int id, void *client_data, void *) {
  return static_cast<MB_cb_status_t>(TBR_customize(id, client_data, nullptr));
}

// A menu entry that runs one of the host's commands.
MB_cb_status_t run_command_action(int, void *client_data, void *) {
  host_run_named_command(static_cast<const char *>(client_data));
  return MB_CB_CONTINUE;
}

MB_cb_status_t fit_menu_view(int, void *, void *) {
  host_fit_menu_view();
  return MB_CB_CONTINUE;
}

MB_cb_status_t add_sheet(int, void *, MB_callback_info_t *) {
  say("a drawing sheet is added");
  return MB_CB_CONTINUE;
}

void start_menus() {
  static bool started = false;
  if (started)
    return;
  started = true;
  MB_init_module();
  static const MB_action_t actions[] = {
      {"host_new", say_action, const_cast<char *>("a new part is made"), {}},
      {"host_open", say_action, const_cast<char *>("the Open dialog would come up"), {}},
      {"host_save", say_action, const_cast<char *>("the part is saved"), {}},
      {"host_fit", fit_menu_view, nullptr, {}},
      {"host_refresh", say_action, const_cast<char *>("the view is refreshed"), {}},
      {"host_measure", say_action, const_cast<char *>("the Measure tool starts"), {}},
      {"host_about", say_action, const_cast<char *>("the About box would come up"), {}},
      {"host_export", say_action, const_cast<char *>("the part is exported"), {}},
      {"host_print", say_action, const_cast<char *>("the part is printed"), {}},
      {"mb_report_tool", report<MB_info_menubar_report_tool>, nullptr, {}},
      {"mb_report_custom_items", report<MB_info_menubar_custom_items>, nullptr, {}},
      {"mb_report_accelerators", report<MB_info_menubar_report_accl>, nullptr, {}},
      {"mb_report_file_usage", report<MB_info_menubar_file_usage>, nullptr, {}},
      {"TBR_customize", customize_toolbars, nullptr, {}},
      {"host_block_settings", run_command_action, const_cast<char *>("settings"), {}},
      {"host_block_finishes", run_command_action, const_cast<char *>("finishes"), {}},
      {nullptr, nullptr, nullptr, {}},
  };
  MB_register_user_actions(actions, 2);
  if (std::getenv("KVII_VELK_MRU_DIR") == nullptr)
    setenv("KVII_NO_VELK_MRU", "1", 0);
  SYS_register_termination_fn(MB_mru_dump);
  MB_standard_buttons_t sheet{};
  sheet.button_id = ADD_SHEET_BUTTON;
  sheet.type = MB_TYPE_BUTTON;
  sheet.name = "KV_DRAWING_ADD_SHEET";
  sheet.source = "host_menus.cpp";
  sheet.required_states = ADD_SHEET_STATES;
  sheet.owning_menubars = 1;
  sheet.callback = add_sheet;
  MB_register_standard_button(&sheet);
  host_register_persistent_buttons();
  host_register_user_tool_buttons();
  host_register_flex_priority_buttons();
  host_register_view_buttons();
  host_register_rotation_point_buttons();
  host_register_view_popup_buttons();
  host_register_intent_buttons();
  host_register_selection_toolbar_buttons();
  host_register_customize_button();
}

std::filesystem::path beside_script(const std::string &name) {
  std::filesystem::path path = name;
  return path.is_relative() ? g_script_dir / path : path;
}

// Sets a variable to a directory beside the script unless it is set.
void default_directory(const char *variable, const char *beside) {
  if (std::getenv(variable) != nullptr)
    return;
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::absolute(g_script_dir / beside, error);
  ::setenv(variable, directory.c_str(), 1);
}

void load(const std::string &kind, const std::filesystem::path &path) {
  start_menus();
#if KVUI_EARLIER_API()
  // Menu files of the earlier release may name user-tool files of the
  // application directories, which start-up would set beside the script.
  default_directory("KVOPEN_CUSTOM_DIRS", "custom");
#endif
  int result = 0;
  if (kind == "menuedit") {
    result = MB_edit_menubar_from_file(path.c_str(), 0, nullptr, false);
  } else {
    const int id = kind == "menubar" ? MB_MAIN_MENUBAR : MB_VIEW_POPUP;
    MB_menubar_data_s *menubar = nullptr;
    result = MB_create_menubar_from_file(path.c_str(), id, MB_OTHER_MENUBAR, 0, nullptr, &menubar);
    if (result == 0) {
      if (id == MB_MAIN_MENUBAR)
        MB_set_main_menubar(menubar);
      MB_build_native_menus(menubar);
      if (id == MB_MAIN_MENUBAR)
        USRT__load_user_tools_menu();
    }
  }
  say(path.filename().string() + (result == 0 ? " read" : " not read (error " + std::to_string(result) + ")"));
}

bool file_command(const std::string &kind, const std::string &arguments, HL_action_s *action,
                  std::string *error) {
  if (arguments.empty()) {
    *error = kind + " needs a menu file";
    return false;
  }
  const std::filesystem::path path = beside_script(arguments);
  *action = HL_action_s{kind + " " + arguments, [kind, path] { load(kind, path); }};
  return true;
}


void start_up() {
  default_directory("KVII_DEFAULT_MENU_DIR", "menus");
  default_directory("KVOPEN_CUSTOM_DIRS", "custom");
  host_user_tools_beside(g_script_dir);
  start_menus();
  try {
    MB_startup();
    // The snap methods' toggles were set before the menus held the snap
    // buttons: the buttons (and the snap toolbar) take them now.
    INFER_PT_set_tb_toggles(INFER_PT_ask_tb_toggles());
    // The user-tools menu goes into the menubar the start-up has built.
    USRT__load_user_tools_menu();
    say("the menus are built");
  } catch (const ERROR_exception_s &error) {
    say(std::string("the menus cannot be built: ") + error.what());
  }
}

bool startup_command(const std::string &, HL_action_s *action, std::string *) {
  *action = HL_action_s{"startup", [] { start_up(); }};
  return true;
}

// The earlier release's main menubar is the one the windowing layer made
// through its "MBMenuBar" table.
std::vector<std::string> menu_lines(const std::string &menu) {
#if KVUI_EARLIER_API()
  if (menu.empty())
    return HL_earlier_menubar_lines(true);
#endif
  return HL_menu_lines(menu, true);
}

bool choose_menu_entry(const std::string &path, std::string *why) {
#if KVUI_EARLIER_API()
  if (path.find(':') == std::string::npos)
    return HL_choose_earlier_menubar_entry(path, why);
#endif
  return HL_choose_menu_entry(path, why);
}

bool show_command(const std::string &arguments, HL_action_s *action, std::string *) {
  *action = HL_action_s{"showmenu " + arguments, [arguments] {
                          say(arguments.empty() ? "the menubar:" : "the menu " + arguments + ":");
                          for (const std::string &line : menu_lines(arguments))
                            say("  " + line);
                        }};
  return true;
}

bool menu_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments.empty()) {
    *error = "menu needs the path of an entry, as in menu File > Open";
    return false;
  }
  *action = HL_action_s{"menu " + arguments, [arguments] {
                          say("chooses " + arguments);
                          std::string why;
                          if (!choose_menu_entry(arguments, &why))
                            say("cannot choose " + arguments + ": " + why);
                        }};
  return true;
}

// "state enter|exit <number> [<menubar>]": the main menubar's states, or
// those of the menubar of that name.
bool state_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  std::istringstream words(arguments);
  std::string verb, number, menubar_name, extra;
  words >> verb >> number >> menubar_name >> extra;
  int state = 0;
  if ((verb != "enter" && verb != "exit") || !host_whole_number(number, &state) || state <= 0 ||
      !extra.empty()) {
    *error = "state needs enter or exit, a state number and perhaps a menubar name";
    return false;
  }
  *action = HL_action_s{"state " + arguments, [verb, state, menubar_name] {
                          MB_menubar_data_s *menubar = menubar_name.empty()
                                                           ? MB_ask_main_menubar()
                                                           : MB_ask_menubar_by_name(menubar_name.c_str());
                          const std::string where = menubar_name.empty() ? "" : " on " + menubar_name;
                          if (menubar == nullptr) {
                            say("state " + std::to_string(state) + ": there is no menubar " + menubar_name);
                            return;
                          }
                          if (verb == "enter")
                            smUIenterState(menubar, state);
                          else
                            smUIexitState(menubar, state);
                          say("state " + std::to_string(state) + (verb == "enter" ? " entered" : " left") +
                              where);
                        }};
  return true;
}

} // namespace

void host_register_menu_commands(const char *script) {
  g_script_dir = std::filesystem::path(script).parent_path();
  if (g_script_dir.empty())
    g_script_dir = ".";
  for (const char *kind : {"menubar", "popup", "menuedit"})
    HL_register_script_command(kind, [kind](const std::string &arguments, HL_action_s *action,
                                            std::string *error) {
      return file_command(kind, arguments, action, error);
    });
  HL_register_script_command("startup", startup_command);
  HL_register_script_command("showmenu", show_command);
  HL_register_script_command("menu", menu_command);
  HL_register_script_command("state", state_command);
}
