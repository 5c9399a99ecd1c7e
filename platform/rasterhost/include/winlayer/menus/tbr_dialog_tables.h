// The windowing layer's "TBRDialog" table: the native toolbar dialogs and
// the navigators and docking dialogs the toolbar module keeps the layout
// of. Member N is slot N; slots the library does not use stay reserved.
#pragma once
#include <cstdint>

inline constexpr const char *TBR_DIALOG_TABLE = "TBRDialog";
inline constexpr int TBR_NAVIGATOR_STATE_VALUES = 10;

struct TBR_dialog_table_s {
  // The application whose toolbars are shown.
  void (*show_application_toolbars)(const char *application); // 0
  // Fills the ten values that describe a navigator's place and state (the
  // layer's own numbers) for its native handle.
  void (*ask_navigator_state)(void *handle, std::int16_t *values); // 1
  // Suspends (1) or resumes (0) the showing of toolbars.
  void (*suspend_toolbars)(int suspend); // 2
};

// The earlier release's "TBRDialog": the native toolbars themselves. The
// layer keeps each toolbar's place (docking side, dock place, row, column,
// float place, default place), whether it is shown, and the sensitivity and
// toggle state of its items; toolbars and items are the library's records,
// which the layer only holds as handles. When it creates a toolbar it asks
// the library for the stored place (`TBR__ask_pos_state`) and, on resume,
// whether a pending toolbar is to be shown (`TBR__ask_pos_state_app`).
inline constexpr int TBR_DEFAULT_POSITION_VALUES = 3;

struct TBR_dialog_earlier_table_s {
  void (*create_toolbar)(void *toolbar, const char *title);                               // 0
  // Only a toolbar whose native toolbar exists.
  void (*manage_toolbar)(void *toolbar, bool manage);                                     // 1
  void (*show_toolbar)(void *toolbar, bool shown);                                        // 2
  bool (*is_toolbar_shown)(void *toolbar);                                                // 3
  void (*reserved4)();                                                                    // 4
  void (*set_item_sensitivity)(void *toolbar, void *item, bool sensitive);                // 5
  void (*set_item_toggle)(void *toolbar, void *item, bool on);                            // 6
  void (*reserved7)();                                                                    // 7
  int (*ask_docking_position)(void *toolbar);                                             // 8
  void (*ask_dock_place)(void *toolbar, std::int16_t *dock_x, std::int16_t *dock_y, std::int16_t *row,
                         std::int16_t *column, std::int16_t *default_position);           // 9
  void (*ask_float_place)(void *toolbar, std::int16_t *x, std::int16_t *y, std::int16_t *width,
                          std::int16_t *height);                                          // 10
  void (*refresh_toolbar)(void *toolbar);                                                 // 11
  void (*reserved12)();                                                                   // 12
  // flag 1: show every toolbar of the list; 0: the list is what waits to be
  // shown (an empty list drops what waited).
  void (*show_pending)(void *const *toolbars, int count, int flag);                       // 13
  // Showing resumes for the application: each toolbar of the list is shown
  // unless its stored state says hidden.
  void (*resume_application)(void *const *toolbars, int count, const char *application); // 14
  void (*reserved15)();                                                                   // 15
  void (*suspend_showing)(int suspend);                                                   // 16
  void (*insert_item)(void *toolbar, void *item, int position);                           // 17
};

// The library's answers to the layer: the stored place of a toolbar for
// the application on top, or for a named one; false when none is stored.
struct TBR__toolbar_s;
using TBR_ask_pos_state_fn = bool (*)(TBR__toolbar_s *toolbar, int *docking_position, std::int16_t *float_x,
                                      std::int16_t *float_y, std::int16_t *float_width,
                                      std::int16_t *float_height, std::int16_t *dock_x, std::int16_t *dock_y,
                                      std::int16_t *row, std::int16_t *column, std::int16_t *shown,
                                      std::int16_t *default_position);
using TBR_ask_pos_state_app_fn = bool (*)(TBR__toolbar_s *toolbar, const char *application,
                                          int *docking_position, std::int16_t *float_x, std::int16_t *float_y,
                                          std::int16_t *float_width, std::int16_t *float_height,
                                          std::int16_t *dock_x, std::int16_t *dock_y, std::int16_t *row,
                                          std::int16_t *column, std::int16_t *shown,
                                          std::int16_t *default_position);
