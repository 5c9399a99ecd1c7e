// The dialog runner: plays a series of menu commands one after another, as
// if the user pressed each menu button in turn, with a toolbar and a menu
// button to step back, step forward or stop.
#pragma once
#include <kvui/kvui_export.h>

struct DIALOG_RUNNER_series_s;
struct DIALOG_RUNNER_command_s;

using DIALOG_RUNNER_command_cb_t = bool (*)(DIALOG_RUNNER_series_s *series,
                                            DIALOG_RUNNER_command_s *command, void *client_data);
using DIALOG_RUNNER_series_cb_t = void (*)(DIALOG_RUNNER_series_s *series, void *client_data);

inline constexpr const char *DIALOG_RUNNER_TOOLBAR = "dialog_runner.tbr";
inline constexpr const char *DIALOG_RUNNER_BUTTON = "KV_DIALOG_RUNNER";

// Directions.
enum DIALOG_RUNNER_direction_t : int {
  DIALOG_RUNNER_NEXT = 0,
  DIALOG_RUNNER_FORWARD = 1,
  DIALOG_RUNNER_BACK = 2,
  DIALOG_RUNNER_STOP = 3,
};

// Button ids of the runner and of macro recording.
inline constexpr int DIALOG_RUNNER_STEPREVERSE_ID = 45057;
inline constexpr int DIALOG_RUNNER_STEPFORWARD_ID = 45058;
inline constexpr int DIALOG_RUNNER_STOP_ID = 45059;
inline constexpr int UI_MACRO_FIRST_BUTTON_ID = 13313;
inline constexpr int UI_MACRO_LAST_BUTTON_ID = 13321;

KVUI_EXPORT DIALOG_RUNNER_series_s *DIALOG_RUNNER_initialize_series();
KVUI_EXPORT DIALOG_RUNNER_command_s *DIALOG_RUNNER_add_menu_command(DIALOG_RUNNER_series_s *series,
                                                                    const char *menubar,
                                                                    const char *button);
KVUI_EXPORT void DIALOG_RUNNER_add_pre_menu_command_cb(DIALOG_RUNNER_command_s *command,
                                                       DIALOG_RUNNER_command_cb_t callback,
                                                       void *client_data, bool free_data);
KVUI_EXPORT void DIALOG_RUNNER_add_post_menu_command_cb(DIALOG_RUNNER_command_s *command,
                                                        DIALOG_RUNNER_command_cb_t callback,
                                                        void *client_data, bool free_data);
KVUI_EXPORT void DIALOG_RUNNER_add_series_cb(DIALOG_RUNNER_series_s *series,
                                             DIALOG_RUNNER_series_cb_t callback, void *client_data);
// Enters the top-level command loop with the runner as its global function.
KVUI_EXPORT void DIALOG_RUNNER_run_series(DIALOG_RUNNER_series_s *series, bool free_when_done);
KVUI_EXPORT void DIALOG_RUNNER_free_series(DIALOG_RUNNER_series_s *series);

// The step buttons' actions: set the direction and rewind the open dialogs.
KVUI_EXPORT void DIALOG_RUNNER_step(DIALOG_RUNNER_direction_t direction);

KVUI_EXPORT void UI_DIALOG_RUNNER_register_buttons();
KVUI_EXPORT void UI_DIALOG_RUNNER_set_button_states();
KVUI_EXPORT void UI_MACRO_register_buttons();

// The palette window, through the "UI_PAL_WINDOW" table.
struct UI_PAL_win_info_s;
KVUI_EXPORT void UI_PAL_reload_palette(UI_PAL_win_info_s *info);
KVUI_EXPORT void UI_PAL_reposition_tab(UI_PAL_win_info_s *info, int flag);
KVUI_EXPORT void UI_PAL_set_tab_width(UI_PAL_win_info_s *info, int width);
KVUI_EXPORT int UI_PAL_ask_tab_width(UI_PAL_win_info_s *info);
