// Menubars and their buttons by name, and activating a button as the user
// would: what the dialog runner asks of the menubar layer.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/mb.h>

struct MB_named_menubar_s;

// The main menubar's name.
inline constexpr const char *MB_MAIN_MENUBAR_NAME = "KV_MAIN_MENUBAR";
// A failed activation: the button has no action or is not available.
inline constexpr MB_result_t MB_ERROR_NOT_ACTIVATED = 1485030;

KVUI_EXPORT MB_named_menubar_s *MB_ask_menubar_by_name(const char *name);
// The menubars in order: the first after null, null after the last.
KVUI_EXPORT MB_named_menubar_s *MB_ask_next_menubar(MB_named_menubar_s *after);
KVUI_EXPORT const char *MB_ask_menubar_name(const MB_named_menubar_s *menubar);
// 0 when the menubar has no button of that name.
KVUI_EXPORT int MB_ask_button_id_by_name(MB_named_menubar_s *menubar, const char *name);
// Runs the button's callback; MB_RESULT_OK when it ran.
KVUI_EXPORT MB_result_t MB_activate_button(MB_named_menubar_s *menubar, int button_id);
// Asks the menubar layer to bind several instances of a button to one action.
KVUI_EXPORT void MB_set_multiple_instance_binding(int button_id);
KVUI_EXPORT bool MB_ask_multiple_instance_binding(int button_id);
