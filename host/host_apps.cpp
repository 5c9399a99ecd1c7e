// The host's applications: the base application without and with a part,
// modelling and drafting, and a sketch task environment. A script changes
// application ("application <name>"), enters and leaves the task ("task
// <name>", "leave-task"), runs the block move, which fails over the fixture
// and is rolled back ("run move"), and asks where the session is ("where").
#include "host_apps.h"
#include "host_command_model.h"

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>

#include "basesvc/errors/error.h"
#include "datakeep/undo.h"
#include "headless/headless.h"
#include <kvui/app.h>
#include <kvui/mt_boxes.h>
#include <kvui/ui_states.h>
#include <kvui/ui_te.h>

namespace {

constexpr int kSketchTask = 300;
constexpr int kOverlapError = 650001;
constexpr const char *kOverlapText = "The block would overlap the fixture.";
// What the user is told when "leave-task" finds no task to leave.
constexpr const char *kNoTaskText = "Cannot exit task environment because no task is active.";

struct host_application_s {
  int id;
  const char *name;
  const char *title;
  bool task;
};
constexpr host_application_s kApplications[] = {
    {APP_BASE_APPLICATION_WITHOUT_PART_ID, "NOPART", " ", false},
    {APP_BASE_APPLICATION_ID, "GATEWAY", "Gateway", false},
    {APP_MODELING_ID, "MODELING", "Modeling", false},
    {APP_DRAFTING_ID, "DRAFTING", "Drafting", false},
    {kSketchTask, "SKETCH", "Sketch", true},
};

int g_block_x = 10;
std::filesystem::path g_script_dir = ".";
bool g_started = false;

void say(const std::string &line) { HL_print("host: " + line); }

const host_application_s *find_application(const std::string &name) {
  for (const host_application_s &application : kApplications)
    if (name == application.name)
      return &application;
  return nullptr;
}

std::string current_name() {
  APP_application_data_s current{};
  return APP_ask_current_application(&current) ? current.name : "none";
}

void entered() {
  host_start_command_model();
  if (g_started)
    say("entered " + current_name());
}

void register_applications() {
  APP_init_interactive();
  for (const host_application_s &application : kApplications) {
    APP_application_data_s data;
    APP_init_data(&data);
    std::strncpy(data.name, application.name, APP_NAME_LENGTH);
    data.id = application.id;
    data.built_in = 1;
    data.radial_popup = 1;
    data.entry = entered;
    data.loop = reinterpret_cast<void *>(&UI_APP_event_loop);
    if (application.task) {
      data.task_word = reinterpret_cast<void *>(&UI_APP_task_event_loop);
      data.cue = "Sketch: pick a plane";
      APP_register_task_environment(&data);
    } else {
      APP_register_application(&data);
    }
  }
}

// The block move: its change is journaled after the mark it sets, and it
// fails when the block would reach the fixture at x = 40.
void move_block() {
  UNDO_mark_t mark = UNDO_NO_MARK;
  JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, "Move Block", &mark);
  UNDO_save_bytes(&g_block_x, sizeof g_block_x);
  g_block_x += 35;
  say("the block moves to x = " + std::to_string(g_block_x));
  if (g_block_x >= 40)
    ERROR_raise(kOverlapError);
}

void where() {
  const char *status = KVUI_ask_message(UI_STATUS_AREA);
  std::string line = "application " + current_name();
  if (UI_APP_is_task_environment())
    line += ", task " + std::to_string(UI_APP_ask_task_environment_id());
  line += ", block at x = " + std::to_string(g_block_x);
  line += std::string(", status line \"") + (status != nullptr ? status : "") + "\"";
  say(line);
}

bool application_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const host_application_s *application = find_application(arguments);
  if (application == nullptr || application->task) {
    *error = "application needs one of NOPART, GATEWAY, MODELING, DRAFTING";
    return false;
  }
  const int id = application->id;
  const char *title = application->title;
  *action = HL_action_s{"application " + arguments, [id, title] {
                          UI_APP__change_application(id, title, true);
                        }};
  return true;
}

bool task_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const host_application_s *task = find_application(arguments);
  if (task == nullptr || !task->task) {
    *error = "task needs SKETCH";
    return false;
  }
  const int id = task->id;
  *action = HL_action_s{"task " + arguments, [id] {
                          UI_APP_enter_task_environment(0, id, nullptr);
                          say("back in " + current_name());
                        }};
  return true;
}

bool no_arguments(const std::string &arguments, const char *name, std::string *error) {
  if (arguments.empty())
    return true;
  *error = std::string(name) + " takes no arguments";
  return false;
}

bool leave_task_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!no_arguments(arguments, "leave-task", error))
    return false;
  *action = HL_action_s{"leave-task", [] { UI_APP_exit_task_environment(); }};
  return true;
}

bool run_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (arguments != "move") {
    *error = "run needs move";
    return false;
  }
  *action = HL_action_s{"run move", [] {
                          UI_TE_command(0, reinterpret_cast<void *>(&move_block), nullptr);
                        }};
  return true;
}

bool where_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  if (!no_arguments(arguments, "where", error))
    return false;
  *action = HL_action_s{"where", where};
  return true;
}

// "app-menu <application> <file>": the application's menu file, read when
// the application is first entered; its edits last while it is current.
bool app_menu_command(const std::string &arguments, HL_action_s *action, std::string *error) {
  const std::size_t blank = arguments.find(' ');
  const host_application_s *application =
      blank == std::string::npos ? nullptr : find_application(arguments.substr(0, blank));
  if (application == nullptr) {
    *error = "app-menu needs an application and a menu file";
    return false;
  }
  const int id = application->id;
  const std::string name = arguments.substr(blank + 1);
  const std::string path = std::filesystem::absolute(g_script_dir / name).string();
  *action = HL_action_s{"app-menu " + arguments, [id, name, path] {
                          const int result = APP_add_file_to_application(id, path.c_str());
                          say(name + (result == 0 ? " named for the application"
                                                  : " refused (error " + std::to_string(result) + ")"));
                        }};
  return true;
}

bool is_application_change(int code) {
  return code >= APP_CHANGE_ESCAPE && code <= APP_CHANGE_ESCAPE + APP_LAST_APPLICATION_ID;
}

// The windowing layer's own ends of a session: the script is used up, the
// user quit, or idle work never ends. Nothing else the user does ends it.
bool ends_the_session(int code) {
  return code == HL_ERR_SCRIPT_EXHAUSTED || code == HL_ERR_IDLE_WORK_ENDLESS ||
         code == HL_ERR_BAD_SCRIPT || code == HL_ERR_SESSION_QUIT;
}

// An error or escape that came out of the user's last action to the top of
// the session (a click on an item of another kind, leaving a task when none
// is entered): the user is told in the system's words and the session goes
// on with the next action. Only when no action was taken since the session
// last went on does it stop, so that it cannot fail for ever.
bool goes_on_after(const ERROR_exception_s &error, std::size_t pending_before) {
  if (ends_the_session(error.code()) || HL_pending_actions() >= pending_before)
    return false;
  HL_print(std::string("kvui-host: the action failed: ") + error.what());
  return true;
}

} // namespace

void host_register_application_commands(const char *script) {
  g_script_dir = std::filesystem::path(script).parent_path();
  if (g_script_dir.empty())
    g_script_dir = ".";
  HL_register_script_command("app-menu", app_menu_command);
  HL_register_script_command("application", application_command);
  HL_register_script_command("task", task_command);
  HL_register_script_command("leave-task", leave_task_command);
  HL_register_script_command("run", run_command);
  HL_register_script_command("where", where_command);
}

void host_enter_applications() {
  ERROR_register_message(kOverlapError, kOverlapText);
  ERROR_register_message(APP_LEAVE_TASK_ESCAPE, kNoTaskText);
  register_applications();
  UI_APP__change_application(APP_BASE_APPLICATION_WITHOUT_PART_ID, " ", false);
  g_started = true;
  // Each application change ends the command loop with its escape; the
  // host then enters the new application's own loop.
  for (;;) {
    const std::size_t pending = HL_pending_actions();
    try {
      APP_application_data_s current{};
      if (APP_ask_current_application(&current) && current.loop != nullptr)
        reinterpret_cast<APP_loop_fn_t>(current.loop)();
      else
        UI_APP_event_loop();
    } catch (const ERROR_exception_s &error) {
      if (!is_application_change(error.code()) && !goes_on_after(error, pending))
        throw;
    }
  }
}
