// Services that live above the user interface (view dynamics, help topics,
// layer selection, spreadsheet output, macro-run hooks), handed to the
// library once at start-up, and the hand-over of the user interface's own
// entry points to the libraries below it.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// The start of an interactive view rotation: {rotate type, flag word}.
struct KVUI_REG_rotate_spec_s {
  int rotate_type;
  int flags;
};

// Pick-radius settings of a part: selector 1 divides the physical width by
// the divisor, any other selector the physical height. The caller frees the
// record with SM_free.
struct KVUI_REG_pick_settings_s {
  int selector;
  double divisor;
};

// One byte per layer 1 to 256 (index 0 is not used): true when selectable.
inline constexpr int KVUI_REG_LAYER_MASK_SIZE = 257;
// The answer of the layer dialog when the user cancelled it.
inline constexpr int KVUI_REG_LAYERS_CANCELLED = -2;

// A spreadsheet of the host; null when none could be opened.
using KVUI_REG_sheet_t = void *;
// The display-regeneration context of a view (owned by the display library).
struct KVUI_REG_regen_context_s;

struct KVUI_REG_data_s;
// Its shape differs between the releases: only a file compiled per release
// sees it.
#if KVUI_CURRENT_API() || KVUI_EARLIER_API()
// The record of host services, in slot order. The earlier release's record
// holds the first 16 services only.
struct KVUI_REG_data_s {
  void (*rotate_view)(const KVUI_REG_rotate_spec_s *spec, int begin);                  // 0
  void (*pan_view)(int zero, int begin);                                                // 1
  void (*zoom_view)(int zero, int begin);                                               // 2
  int (*select_layers)(const char *title, const char *cue, int flags,
                       std::uint8_t *layers);                                          // 3
  int (*end_macro_run)(int status);                                                     // 4
  void (*task_environment_changed)();                                                   // 5
  void (*regenerate_objects)(KVUI_REG_regen_context_s *context, int count,
                             const unsigned *tags);                                     // 6
  void (*set_help_context)(const char *topic);                                          // 7
  void (*set_application_help)(const char *topic);                                      // 8
  int (*reset_help_context)();                                                          // 9
  void (*change_window_focus)(int device, int in);                                      // 10
  KVUI_REG_pick_settings_s *(*ask_pick_settings)(int part);                             // 11
  int (*ask_object_pick_distance)();                                                    // 12
  int (*set_popup_in_progress)(int flag);                                               // 13
  int (*ask_default_rotate_type)(void *view);                                           // 14
  void (*write_number_cell)(KVUI_REG_sheet_t sheet, int row, int column, double value); // 15
#if KVUI_CURRENT_API()
  void (*write_text_cell)(KVUI_REG_sheet_t sheet, int row, int column, const char *text); // 16
  void (*set_sheet_title)(KVUI_REG_sheet_t sheet, const char *title);                     // 17
  KVUI_REG_sheet_t (*open_spreadsheet)(const char *name, int zero);                       // 18
  void (*format_spreadsheet)(KVUI_REG_sheet_t sheet, int a, int b, int c, std::int16_t d); // 19
  void (*show_spreadsheet)(KVUI_REG_sheet_t sheet);                                       // 20
  void (*close_spreadsheet)(KVUI_REG_sheet_t sheet);                                      // 21
  int (*play_action_event)(int recorded_id, int four);                                    // 22
#endif
};
#endif

#if KVUI_CURRENT_API()
inline constexpr int KVUI_REG_SERVICE_COUNT = 23;
#elif KVUI_EARLIER_API()
inline constexpr int KVUI_REG_SERVICE_COUNT = 16;
#endif

// The message logged when a service is used before registration.
inline constexpr const char *KVUI_REG_NEVER_REGISTERED = "KVUI_REG_register() has never been called";
// Exit status of the session that quits because the application's help
// topic was set before registration (checking runs).
inline constexpr int KVUI_REG_UNREGISTERED_QUIT_STATUS = 1;

// Copies the whole record when nothing is registered yet; later calls change
// nothing.
KVUI_EXPORT void KVUI_REG_register(const KVUI_REG_data_s *data);

// One forwarder per slot: arguments and results pass unchanged. Used before
// registration (or on a slot the host left empty) a forwarder reports an
// internal error and answers 0 or null.
KVUI_EXPORT void KVUI_REG_rotate_view(const KVUI_REG_rotate_spec_s *spec, int begin);
KVUI_EXPORT void KVUI_REG_pan_view(int zero, int begin);
KVUI_EXPORT void KVUI_REG_zoom_view(int zero, int begin);
KVUI_EXPORT int KVUI_REG_select_layers(const char *title, const char *cue, int flags,
                                       std::uint8_t *layers);
KVUI_EXPORT int KVUI_REG_end_macro_run(int status);
KVUI_EXPORT void KVUI_REG_task_environment_changed();
KVUI_EXPORT void KVUI_REG_regenerate_objects(KVUI_REG_regen_context_s *context, int count,
                                             const unsigned *tags);
KVUI_EXPORT void KVUI_REG_set_help_context(const char *topic);
// Before registration a checking run quits the session.
KVUI_EXPORT void KVUI_REG_set_application_help(const char *topic);
KVUI_EXPORT int KVUI_REG_reset_help_context();
KVUI_EXPORT void KVUI_REG_change_window_focus(int device, int in);
KVUI_EXPORT KVUI_REG_pick_settings_s *KVUI_REG_ask_pick_settings(int part);
KVUI_EXPORT int KVUI_REG_ask_object_pick_distance();
KVUI_EXPORT int KVUI_REG_set_popup_in_progress(int flag);
KVUI_EXPORT int KVUI_REG_ask_default_rotate_type(void *view);
KVUI_EXPORT void KVUI_REG_write_number_cell(KVUI_REG_sheet_t sheet, int row, int column,
                                            double value);
#if KVUI_CURRENT_API()
KVUI_EXPORT void KVUI_REG_write_text_cell(KVUI_REG_sheet_t sheet, int row, int column,
                                          const char *text);
KVUI_EXPORT void KVUI_REG_set_sheet_title(KVUI_REG_sheet_t sheet, const char *title);
KVUI_EXPORT KVUI_REG_sheet_t KVUI_REG_open_spreadsheet(const char *name, int zero);
KVUI_EXPORT void KVUI_REG_format_spreadsheet(KVUI_REG_sheet_t sheet, int a, int b, int c,
                                             std::int16_t d);
KVUI_EXPORT void KVUI_REG_show_spreadsheet(KVUI_REG_sheet_t sheet);
KVUI_EXPORT void KVUI_REG_close_spreadsheet(KVUI_REG_sheet_t sheet);
KVUI_EXPORT int KVUI_REG_play_action_event(int recorded_id, int four);
#endif

// Hands the lower libraries the user interface's implementations: legacy
// terminal-style routines, blank and unblank, message boxes, status line,
// display refresh, temporary data of a view and the rectangle-selection
// method.
KVUI_EXPORT void STUB_register_kvui();
// Hands the display library the progress-meter operations (sessions with a
// user interface only).
KVUI_EXPORT void STUB_register_kvui_non_batch();

