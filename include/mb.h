// The menubar layer, as far as the dialog manager needs it so far: the main
// menubar and the application buttons that dialogs configure (show and
// enable) while they are current.
#pragma once
#include "kvui_export.h"

struct MB_menubar_data_s;
// An application's menu-file configuration. No menu file is read yet, so
// every configuration applies to the main menubar.
struct MB_menubar_edit_s;

// Button ids a menubar accepts. No menu file is read yet, so every accepted
// id stands for a button of the main menubar.
inline constexpr int MB_FIRST_BUTTON_ID = 1;
inline constexpr int MB_LAST_BUTTON_ID = 56320;

// Result of the menubar's queries and setters: 0 or an error code of the
// menubar's range.
using MB_result_t = int;
inline constexpr MB_result_t MB_RESULT_OK = 0;
// An unknown button id or a missing menubar.
inline constexpr MB_result_t MB_ERROR_INVALID_BUTTON_ID = 1485018;

// The main menubar (menubar 0).
KVUI_EXPORT MB_menubar_data_s *MB_ask_main_menubar();

// Shows and enables, or hides and disables, `count` buttons of the
// application. Ids outside the accepted range are left alone.
KVUI_EXPORT void MB_configure_buttons(int application, const int *ids, int count,
                                      MB_menubar_edit_s *edit);
KVUI_EXPORT void MB_unconfigure_buttons(int application, const int *ids, int count,
                                        MB_menubar_edit_s *edit);

// A button nothing has configured is hidden and not available.
KVUI_EXPORT bool MB_is_button_available(MB_menubar_data_s *menubar, int button_id);
KVUI_EXPORT bool MB_is_button_hidden(MB_menubar_data_s *menubar, int button_id);

// Makes a button sensitive or insensitive (buttons start sensitive), and
// asks it. Both answer MB_ERROR_INVALID_BUTTON_ID for a null menubar or an
// id the menubar does not accept, and leave everything (*sensitive too) as
// it was.
KVUI_EXPORT MB_result_t MB_set_sensitivity(MB_menubar_data_s *menubar, int button_id,
                                           bool sensitive);
KVUI_EXPORT MB_result_t MB_ask_sensitivity(MB_menubar_data_s *menubar, int button_id,
                                           bool *sensitive);

// Test support: every button of the main menubar goes back to unconfigured
// and sensitive.
KVUI_EXPORT void MB__reset_for_tests();
