// The main window's layout and the layout registry.
//
// The main window (its frame, the graphics window, the macro-recording
// indicator, the icon) belongs to the windowing layer, reached through its
// "LAYUI" table; the functions below forward to it. The layout registry
// keeps, per user, where the windows and dialog areas stood and the user
// interface's preference flags: read once at start-up (LAYUI_read_registry,
// which first builds the site's default registry workspace from the "*.rws"
// files), written back at exit (LAYUI_write_registry).
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// =============================================================================
// The main window ("LAYUI")
// =============================================================================
// Without a "LAYUI" table each function reports the internal error naming
// the table and answers a neutral result (0, false, null).
struct LAYUI_window_geometry_t;
struct LAYUI_point_s;

KVUI_EXPORT void layUIgetCoords(short *a, short *b);
// Shows the indicator, then the record image in the status bar with the same text.
KVUI_EXPORT void LAYUI_show_macro_record(const char *file);
// Hides the indicator, then clears the status bar's image.
KVUI_EXPORT void LAYUI_hide_macro_record();
KVUI_EXPORT void LAYUI_ask_initial_tool_position(int *a, int *b);
KVUI_EXPORT void LAYUI_adjust_window_pos(bool on);
// Whether the user is moving the main window.
KVUI_EXPORT bool LAYUI_is_moving_main_window();
KVUI_EXPORT void *LAYUI_ask_default_parent_handle();
KVUI_EXPORT void *LAYUI_ask_toplevel_handle();
// The display name, cut to `size` characters with its terminator.
KVUI_EXPORT void LAYUI_get_display_string(char *buffer, int size);
// Part 0 the main window, 1 the graphics window.
KVUI_EXPORT void LAYUI_ask_window_geometry(int part, LAYUI_window_geometry_t *out);
KVUI_EXPORT void LAYUI_gfx_to_screen_coords(void *gw, LAYUI_point_s *a, LAYUI_point_s *b);
KVUI_EXPORT void LAYUI_screen_to_gfx_coords(void *gw, LAYUI_point_s *a, LAYUI_point_s *b);
KVUI_EXPORT void LAYUI_hide_graphics_window();
KVUI_EXPORT void LAYUI_display_graphics_window();
KVUI_EXPORT void LAYUI_update_part_state();
KVUI_EXPORT void LAYUI_set_mgw_icon(const char *icon);
KVUI_EXPORT int LAYUI_release_mouse_capture();

// =============================================================================
// Layout registry
// =============================================================================
// Where the per-user layout lives.
#if KVUI_EARLIER_API()
inline constexpr const char *LAYUI_REGISTRY_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\Layout\\";
#elif KVUI_CURRENT_API()
inline constexpr const char *LAYUI_REGISTRY_KEY =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout\\";
#endif

struct LAYUI_window_geometry_t {
  std::int16_t x1;
  std::int16_t y1;
  std::int16_t x2;
  std::int16_t y2;
  std::int16_t width1;
  std::int16_t height1;
  std::int16_t width2;
  std::int16_t height2;
  std::int32_t leading;
  std::int16_t valid;
};

struct LAYUI_dialog_geometry_t {
  std::int16_t x;
  std::int16_t y;
  std::int16_t width;
  std::int16_t height;
  std::int16_t valid;
};

struct LAYUI_dialogbar_geometry_t {
  std::int32_t x1;
  std::int32_t y1;
  std::int32_t x2;
  std::int32_t y2;
  std::int32_t leading;
  std::int16_t valid;
};

// Placement kinds.
enum LAYUI_kind_t : int {
  LAYUI_MAIN_WINDOW = 1,
  LAYUI_GRAPHICS_WINDOW = 2,
  LAYUI_DA1 = 3,
  LAYUI_DA2 = 4,
  LAYUI_FLOAT = 5,
  LAYUI_FSB = 6,
  LAYUI_INFORMATION_WINDOW = 7,
  LAYUI_DIALOG_BAR = 8,
};

// Reads the preference flags and the placements once; later calls return at
// once. Ends with the command model's profile reader.
KVUI_EXPORT void LAYUI_read_registry();

KVUI_EXPORT int LAYUI_ask_save_layout();
KVUI_EXPORT bool LAYUI_ask_use_menu_folding();
KVUI_EXPORT bool LAYUI_ask_use_menu_folding_delay();
KVUI_EXPORT bool LAYUI_ask_initial_dialog_display();
KVUI_EXPORT bool LAYUI_ask_show_screentips();
KVUI_EXPORT bool LAYUI_ask_show_shortcut_screentips();
KVUI_EXPORT bool LAYUI_ask_warn_user_menubar_locked();
KVUI_EXPORT bool LAYUI_ask_chevron_option();

// Copy the placement read at start-up into *out and answer 1 when it is
// valid; else answer 0 and leave *out alone. A kind the function does not
// serve is the internal error "Incorrect index passed" (answer 0).
KVUI_EXPORT int LAYUI_ask_reg_window_layout(int kind, LAYUI_window_geometry_t *out);
KVUI_EXPORT int LAYUI_ask_reg_dialog_layout(int kind, LAYUI_dialog_geometry_t *out);
KVUI_EXPORT int LAYUI_ask_reg_dialogbar_layout(int kind, LAYUI_dialogbar_geometry_t *out);

// The exit writer: the eight flags always; with "Save Layout" on, the
// placements, the other subsystems' writers and the "KVUI: save window
// layout" callbacks.
KVUI_EXPORT void LAYUI_write_registry();
// Makes the default registry workspace current; answers what the registry
// answers (the workspace current before).
KVUI_EXPORT void *LAYUI_set_current_workspace();

KVUI_EXPORT void LAYUI_set_save_layout(int on);
KVUI_EXPORT int LAYUI_ask_pref_navigator_state_saving();
KVUI_EXPORT void LAYUI_set_pref_navigator_state_saving(int on);
// Asks "Preference" on every call: 1 only when it is stored as exactly 1.
KVUI_EXPORT int LAYUI_ask_layui_preference();
// Sets the flag; it reaches the registry at exit (a 0 is never stored).
KVUI_EXPORT void LAYUI_set_layui_preference();
#if KVUI_CURRENT_API()
// Each answers the flag's previous value.
KVUI_EXPORT bool LAYUI_set_use_menu_folding(bool on);
KVUI_EXPORT bool LAYUI_set_use_menu_folding_delay(bool on);
KVUI_EXPORT bool LAYUI_set_initial_dialog_display(bool on);
KVUI_EXPORT bool LAYUI_set_show_screentips(bool on);
KVUI_EXPORT bool LAYUI_set_show_shortcut_screentips(bool on);
KVUI_EXPORT bool LAYUI_set_chevron_option(bool on);
KVUI_EXPORT void LAYUI_set_warn_user_menubar_locked(bool on);
// Stores "LastRole" and flushes the registry; null does nothing.
KVUI_EXPORT void LAYUI_set_last_role_name(const char *name);
// The stored role file name (the caller frees it with SM_free), or null.
KVUI_EXPORT char *LAYUI_ask_last_role_filename();
#endif

// Live geometry: kind 2 the graphics window, 7 the listing window.
KVUI_EXPORT void LAYUI_ask_current_window_layout(int kind, LAYUI_window_geometry_t *out);
// Ignores null and a record of width or height 0.
KVUI_EXPORT void LAYUI_set_current_window_layout(int kind, LAYUI_window_geometry_t *g);
// Kinds 3 to 5 the dialog areas, 6 the file selection box (width and height 0).
KVUI_EXPORT void LAYUI_ask_current_dialog_layout(int kind, LAYUI_dialog_geometry_t *out);
KVUI_EXPORT void LAYUI_set_current_dialog_layout(int kind, LAYUI_dialog_geometry_t *g);
// One dialog-area placement of the Layout key, read or written by name;
// failures are logged with `label`.
KVUI_EXPORT void LAYUI_read_dialog_layout(const char *name, LAYUI_dialog_geometry_t *out,
                                          const char *label);
KVUI_EXPORT void LAYUI_write_dialog_layout(const char *name, LAYUI_dialog_geometry_t *g,
                                           const char *label);

// The registry workspace built at start-up, and the variable naming the
// site's directory of workspace files.
inline constexpr const char *LAYUI_DEFAULT_WORKSPACE_NAME = "DEFAULT_WORKSPACE";
inline constexpr int LAYUI_DEFAULT_WORKSPACE_KIND = 9;
inline constexpr const char *LAYUI_DEFAULT_MENU_DIR_VARIABLE = "KVII_DEFAULT_MENU_DIR";
// Longest directory (with its terminator) the variable may name.
inline constexpr int LAYUI_PATH_BUFFER_SIZE = 260;
