// The callbacks that run each kind of action: system commands, user
// function libraries, program and journal files, user tools, dialogs and
// the error actions of faulty buttons.
#include <cstdio>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/menus/actions/mb_command_line.h"
#include "kvui/menus/actions/mb_runners.h"
#include "kvui/menus/menus_internal.h"
#include "quiln/quiln.h"
#include <kvui/macro.h>
#include <kvui/mt_boxes.h>
#include <kvui/mt_init.h>
#include <kvui/qjexit.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>
#include <kvui/usrt.h>

using namespace kvui::menus;

namespace {

constexpr int EXIT_BUTTON = 1106;
constexpr int USER_TOOL_BUTTON = 14337;
constexpr const char *DEFINITION_ERROR = "Menu Button Definition Error";
constexpr const char *REPORT_HINT = "Use Info->Custom Menubar->Report Tool for more information";

const action_s &record(void *client_data) { return *static_cast<const action_s *>(client_data); }

} // namespace

MB_cb_status_t kvui::menus::MB__run_system_command(int, void *client_data, void *) {
  const action_s &action = record(client_data);
  // The line runs as its author wrote it, environment values already in it
  // as quoted words; the log names the command as written.
  return run_command_line(action.text, action.display);
}

namespace {

// The button's name is the library's file specification.
std::string button_name(int id) {
  const char *name = nullptr;
  if (MB_ask_user_button_id_data(id, nullptr, nullptr, &name) ||
      MB_ask_std_button_id_data(id, nullptr, nullptr, &name, nullptr, nullptr))
    return name != nullptr ? name : "";
  return {};
}

} // namespace

MB_cb_status_t kvui::menus::run_library_entry(int id, const std::string &path, const char *entry) {
  const bool exit_button = id == EXIT_BUTTON;
  // Leaving the application from inside a task environment is the task's
  // business: the library is not asked.
  if (exit_button && MT_is_in_task_environment())
    return MB_CB_CONTINUE;
  const std::string file_spec = button_name(id);
  int response = 0;
  int status = QJEXIT_STATUS_FAILED;
  // The library decides on leaving the application: no dialog may come up
  // meanwhile.
  if (exit_button)
    kvUIbeginUserExit(QJEXIT_no_dialogs);
  try {
    // Loaded only by the absolute path resolution found; each load is
    // logged by the user-function runner.
    status = QJEXIT_run_user_function(path.c_str(), file_spec.c_str(), &response, entry,
                                      MT_set_working_indicator);
  } catch (...) {
    if (exit_button)
      kvUIendUserExit(QJEXIT_no_dialogs);
    throw;
  }
  if (exit_button)
    kvUIendUserExit(QJEXIT_no_dialogs);
  return status >= 0 ? MB_CB_CONTINUE : MB_CB_ERROR;
}

MB_cb_status_t kvui::menus::MB__run_qj_library(int id, void *client_data, void *) {
  return run_library_entry(id, record(client_data).text, "qjusr");
}

MB_cb_status_t kvui::menus::MB__run_program_file(int, void *client_data, void *) {
  const std::string &path = record(client_data).text;
  std::string extension = path.size() >= 3 ? path.substr(path.size() - 3) : "";
  for (char &c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".vb")
    return UI_JAM_run_journal(path.c_str()) ? MB_CB_CONTINUE : MB_CB_ERROR;
  kvUIbeginUserExit(QJEXIT_std_dialogs_alt);
  int result = 0;
  try {
    result = QLX_run_quiln_program(path.c_str());
  } catch (...) {
    kvUIendUserExit(QJEXIT_std_dialogs_alt);
    throw;
  }
  kvUIendUserExit(QJEXIT_std_dialogs_alt);
  if (result < 0)
    show_error_box("Quiln error", {MB__error_text(result)});
  else if (result == 1)
    show_error_box("Quiln error", {"Failed to load program."});
  else if (result == 2)
    show_error_box("Quiln error", {"Pre-V10 executable.  Please recompile and relink."});
  return result < 0 || result == 1 || result == 2 ? MB_CB_ERROR : MB_CB_CONTINUE;
}

namespace {

// The menubar of the activated button, by the name its description gives.
MB_menubar_data_s *activated_menubar(void *info) {
  const MB__activated_button_s *activated =
      info != nullptr ? static_cast<const MB_callback_info_t *>(info)->activated : nullptr;
  return activated != nullptr ? MB_ask_menubar_by_name(activated->menubar.c_str()) : nullptr;
}

// The standard button's registration, when its required states hold in the
// menubar.
const registration_s *usable_registration(int id, MB_menubar_data_s *menubar) {
  const registration_s *r = MB__find_std_button_by_id(id);
  if (r == nullptr)
    return nullptr;
  return STATE_evaluate_states(menubar, r->required.empty() ? nullptr : r->required.data()) ? r
                                                                                            : nullptr;
}

} // namespace

MB_cb_status_t kvui::menus::MB__run_user_tool_action(int, void *client_data, void *info) {
  if (usable_registration(USER_TOOL_BUTTON, activated_menubar(info)) == nullptr)
    return MB_CB_WARNING;
  const std::string &path = record(client_data).text;
  // A failure has been shown to the user by the tool table.
  bool syntax_error = false;
  return USRT_replace_tool(USRT_CURRENT_TOOL, path.c_str(), true, &syntax_error) == 0 ? MB_CB_CONTINUE
                                                                                       : MB_CB_ERROR;
}

MB_cb_status_t kvui::menus::MB__run_formwright_action(int, void *client_data, void *) {
  auto *dialog = static_cast<formwright_s *>(client_data);
  const MB_formwright_fn_t routine = formwright_routine();
  if (routine == nullptr) {
    show_error_box(DEFINITION_ERROR, {"Formwright action has no dialog callbacks", REPORT_HINT});
    return MB_CB_ERROR;
  }
  // A dialog that is not a top dialog is user code with standard dialogs;
  // a top dialog runs under the rules of the command it follows.
  const bool bracket = dialog->record.top_dialog == 0;
  if (bracket)
    kvUIbeginUserExit(QJEXIT_std_dialogs);
  int result = 0;
  try {
    result = routine(&dialog->record);
  } catch (...) {
    if (bracket)
      kvUIendUserExit(QJEXIT_std_dialogs);
    throw;
  }
  if (bracket)
    kvUIendUserExit(QJEXIT_std_dialogs);
  return result != 0 ? MB_CB_ERROR : MB_CB_CONTINUE;
}

MB_cb_status_t kvui::menus::MB__run_knowledge_file(int, void *client_data, void *) {
  const MB_knowledge_fn_t routine = knowledge_routine();
  return routine != nullptr && routine(record(client_data).text.c_str()) != 0 ? MB_CB_CONTINUE
                                                                              : MB_CB_ERROR;
}

// Hides the user tool through the standard button that does it, when the
// activated button is available and that button's states hold.
MB_cb_status_t kvui::menus::MB__run_special_action(int id, void *client_data, void *info) {
  const action_s &action = record(client_data);
  const registration_s *r = usable_registration(action.special_button, activated_menubar(info));
  const button_obj_s *activated = MB__get_button_obj_in(activated_menubar(info), id);
  if (r == nullptr || activated == nullptr || activated->availability == 2)
    return MB_CB_WARNING;
  if (r->callback != nullptr)
    r->callback(id, r->client_data, static_cast<MB_callback_info_t *>(info));
  return MB_CB_CONTINUE;
}

MB_cb_status_t kvui::menus::MB__run_legacy_action(int id, void *client_data, void *) {
  const legacy_s &legacy = *static_cast<const legacy_s *>(client_data);
  const MB_button_attributes_s *attributes = MB_ask_button_attributes(MB_ask_main_menubar(), id);
  MB_callback_info_t info{attributes != nullptr && attributes->type == MB_TYPE_TOGGLE &&
                                  (attributes->flags & MB_FLAG_TOGGLE_ON) != 0
                              ? 1
                              : 0,
                          nullptr};
  legacy.function(id, legacy.client_data, &info);
  return MB_CB_CONTINUE;
}

MB_cb_status_t kvui::menus::MB__show_definition_error(int, void *client_data, void *) {
  show_error_box(DEFINITION_ERROR, {record(client_data).text, REPORT_HINT});
  return MB_CB_ERROR;
}
