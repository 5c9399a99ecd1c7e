// The menubar layer: the main menubar and the application buttons that
// dialogs configure (show and enable) while they are current.
#pragma once
#include <kvui/kvui_export.h>

struct MB_menubar_data_s;
// An application's menu-file configuration.
struct MB_menubar_edit_s;

// Button ids a menubar accepts.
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
// Whether folded (most-recently-used) menus are available: true unless
// KVII_NO_FOLDED_MENUS is set (read once per session).
KVUI_EXPORT bool MB_ask_mru_avail();
// Toggle buttons of the main menubar by id (6200 the listing window's):
// setting answers whether the button exists; asking whether it was found.
inline constexpr int MB_LISTING_WINDOW_TOGGLE = 6200;
KVUI_EXPORT bool MB_main_set_toggle_state(int button, bool on);
KVUI_EXPORT bool MB_main_ask_toggle_state(int button, bool *on);

// Shows and enables, or hides and disables, `count` buttons of the
// application. Ids outside the accepted range are left alone.
KVUI_EXPORT void MB_configure_buttons(int application, const int *ids, int count,
                                      MB_menubar_edit_s *edit);
KVUI_EXPORT void MB_unconfigure_buttons(int application, const int *ids, int count,
                                        MB_menubar_edit_s *edit);

// A button nothing has configured is hidden and not available. A
// registered button the state manager hides is hidden too.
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


// ---- Buttons that follow the session's states -------------------------------
// The layer's shared button objects as the state manager sees them: each
// button's attributes (its state expressions among them), the word the
// state manager keeps for it, whether it is shown, and the availability of
// its action. Buttons come in through the standard-button registration.

struct MB_action_s;
struct SM_state_manager_s;

// What a button callback returns: 0 continue; any other value ends a list
// of actions.
using MB_cb_status_t = int;
inline constexpr MB_cb_status_t MB_CB_CONTINUE = 0;
inline constexpr MB_cb_status_t MB_CB_CANCEL = 1;
inline constexpr MB_cb_status_t MB_CB_OVERRIDE_STANDARD = 2;
inline constexpr MB_cb_status_t MB_CB_WARNING = 3;
inline constexpr MB_cb_status_t MB_CB_ERROR = 4;

struct MB__activated_button_s;
// What a button callback receives.
struct MB_callback_info_t {
  int toggle_state;                          // toggle buttons only; false otherwise
  const MB__activated_button_s *activated;   // null for the button's own callback
};
using MB_button_cb_t = MB_cb_status_t (*)(int button_id, void *client_data,
                                          MB_callback_info_t *info);

// The attributes the state manager reads. The expressions are lists of
// state tokens ended by 0 (see sm_ui.h), either may be null.
struct MB_button_attributes_s {
  int button_id;
  const char *action_name;
  int action_kind;
  const int *sensitivity_states;
  const int *visibility_states;
  bool show_with_availability;   // show and hide together with availability
  bool hide_by_availability;     // mark the action unavailable instead of hiding
};

// One standard-button registration as callers hand it in.
struct MB_standard_buttons_t {
  int application_id;            // ignored: the registering call supplies it
  int button_id;                 // MB_FIRST_BUTTON_ID to MB_LAST_BUTTON_ID
  char type;                     // 'a' to 'e'
  const char *name;
  const char *source;            // the registering source file, for reports
  const int *required_states;    // blocking state expression, or null
  const int *visibility_states;  // ignored: MB_add_visibility_states fills it
  unsigned owning_menubars;      // bit 0 main menubar, 1 view pop-up, 2 application pop-up
  unsigned initial_flags;
  MB_button_cb_t callback;
  void *client_data;
  int *further_application_ids;
  int further_application_count;
  int reserved;
  int multiple_instance_binding;
  bool hide_and_make_unavailable;
  bool through_customization_action;
};

// How MB_add_visibility_states hides the listed buttons.
struct MB_visibility_style_t {
  bool hide_and_make_unavailable;
  bool through_customization_action;
};

// A customization action: the state manager reads whether it is available
// (false when it has no native widget).
struct MB_action_s {
  const char *name;
  int kind;
  bool available;
  bool has_widget;
};

// Error codes of the menubar's button registration and cycling.
inline constexpr int MB_ERROR_NO_MENUBAR = 1485015;
inline constexpr int MB_ERROR_BUTTON_ALREADY_REGISTERED = 1485028;
inline constexpr int MB_ERROR_BUTTON_NOT_REGISTERED = 1485029;

// Registers standard buttons (copies of the records and their state
// lists). Raises MB_ERROR_INVALID_BUTTON_ID for an id outside the accepted
// range and MB_ERROR_BUTTON_ALREADY_REGISTERED for a repeated id; the
// records before the faulty one stay registered.
KVUI_EXPORT void MB_register_standard_buttons(const MB_standard_buttons_t *records, int count);
// Gives each listed button (a copy of) the visibility expression. The count
// includes the terminating 0. An id not registered raises
// MB_ERROR_BUTTON_NOT_REGISTERED, which ends the call.
KVUI_EXPORT void MB_add_visibility_states(const int *states, int state_count, const int *ids,
                                          int id_count, MB_visibility_style_t style);

KVUI_EXPORT const MB_button_attributes_s *MB_ask_button_attributes(MB_menubar_data_s *menubar,
                                                                   int button_id);
// The word the state manager keeps for the button; null for a null menubar
// or an unknown id.
KVUI_EXPORT int *MB_ask_button_state_data(MB_menubar_data_s *menubar, int button_id);
using MB_cycle_visitor_t = bool (*)(const MB_button_attributes_s *attributes, void *data,
                                    int *result);
// Calls the visitor for every registered button, in registration order,
// until it answers true; returns the result word it left (0 unless the
// visitor set it), or MB_ERROR_NO_MENUBAR for a null menubar.
KVUI_EXPORT int MB_do_cycle_buttons(MB_menubar_data_s *menubar, MB_cycle_visitor_t visitor,
                                    void *data);

// One state manager for the whole layer (a null menubar changes nothing;
// a null manager unhooks it).
KVUI_EXPORT void MB_set_state_manager(MB_menubar_data_s *menubar, SM_state_manager_s *manager);
KVUI_EXPORT SM_state_manager_s *MB_ask_state_manager();

// Visibility of registered buttons (they start shown). Showing with
// availability also configures the button; hiding with it unconfigures it.
KVUI_EXPORT void MB_show_button(MB_menubar_data_s *menubar, int button_id);
KVUI_EXPORT void MB_hide_button(MB_menubar_data_s *menubar, int button_id);
KVUI_EXPORT void MB_show_and_set_available(MB_menubar_data_s *menubar, int button_id);
KVUI_EXPORT void MB_hide_and_set_unavailable(MB_menubar_data_s *menubar, int button_id);
// Whether a registered button is shown (false for an unknown id).
KVUI_EXPORT bool MB__ask_button_shown(MB_menubar_data_s *menubar, int button_id);
// Whether a registered button is hidden (false for an unknown id).
KVUI_EXPORT bool MB__ask_button_hidden(MB_menubar_data_s *menubar, int button_id);
// Marks the button's action available or not, without hiding the button.
KVUI_EXPORT void MB_set_button_availability(MB_menubar_data_s *menubar, int button_id,
                                            bool available, bool second);
// The action of that name and kind (a registered button's name and type),
// or null.
KVUI_EXPORT const MB_action_s *MB_ask_action_by_name(const char *name, int kind);

