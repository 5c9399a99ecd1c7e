// User tools: tool dialogs read from user-tool files.
#pragma once
#include <kvui/kvui_export.h>

// Marks that a state changed, so that user-tool dialogs re-evaluate their
// sensitivity.
KVUI_EXPORT void USRT_notify_change_state();
// The user tools' layout of the per-user registry: read at start-up, written at exit.
KVUI_EXPORT void USRT_read_registry();
KVUI_EXPORT void USRT_write_registry();

// Loads a user-tool file into the tool number (shown when asked): 0, or an
// error code (USRT_ERROR_NULL_PATH for a null path).
inline constexpr int USRT_ERROR_NULL_PATH = 1150007;
inline constexpr int USRT_ERROR_UNREADABLE = 1150001;
KVUI_EXPORT int USRT_replace_tool(int tool, const char *path, bool show, bool *shown);

// Shows the user-tools error box for an error code, the file's path and a
// text (empty for none).
KVUI_EXPORT void USRT_report_error(int code, const char *path, const char *text);
// Runs a Quiln program file; a failure is shown under "Quiln program file
// error". Answers whether it ran.
KVUI_EXPORT bool USRT_run_quiln_program(const char *path);
// Runs the entry "qjusr" of a user-function library, loaded only by an
// absolute path (each load logged); a failure is shown under "User
// Function program file error". Answers whether it ran.
KVUI_EXPORT bool USRT_run_user_function(const char *path);
