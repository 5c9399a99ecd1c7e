// The callbacks that run each kind of action. The client data of a file,
// command or error action is its own registry record.
#pragma once
#include <string>

#include <kvui/mb.h>

namespace kvui::menus {

MB_cb_status_t MB__run_system_command(int id, void *client_data, void *info);
MB_cb_status_t MB__run_qj_library(int id, void *client_data, void *info);
MB_cb_status_t MB__run_program_file(int id, void *client_data, void *info);
MB_cb_status_t MB__run_user_tool_action(int id, void *client_data, void *info);
MB_cb_status_t MB__run_formwright_action(int id, void *client_data, void *info);
MB_cb_status_t MB__run_knowledge_file(int id, void *client_data, void *info);
MB_cb_status_t MB__run_special_action(int id, void *client_data, void *info);
MB_cb_status_t MB__show_definition_error(int id, void *client_data, void *info);
MB_cb_status_t MB__run_legacy_action(int id, void *client_data, void *info);
// Runs the entry of the user-function library at the absolute path for the
// button (the Exit button only outside task environments).
MB_cb_status_t run_library_entry(int id, const std::string &path, const char *entry);

// A legacy button's function and its client data.
struct legacy_s {
  MB_legacy_fn_t function;
  void *client_data;
};

} // namespace kvui::menus
