// The listing window: the text window in which commands list information
// for the user. The window belongs to the windowing layer ("LISTUI"); these
// are the system's text functions, its output devices that copy listing
// text to a file or the printer, and its "Save As" and "Find String"
// dialogs.
#pragma once
#include <cstdarg>

#include <kvui/kvui_export.h>

struct LAYUI_window_geometry_t;
struct MB_menubar_data_s;

// ---- Text ----
KVUI_EXPORT void listUIaddLine(const char *text);
// Adds the text as it stands (true: as a line).
KVUI_EXPORT void LISTUI_add_text(const char *text, bool as_line);
// Formats into a buffer of LISTUI_PRINTF_BUFFER_SIZE characters (longer
// results are cut) and adds the result without the line flag.
KVUI_EXPORT void listUIprintf_w(const char *format, va_list args);
KVUI_EXPORT void listUIfprintf(void *ignored, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
KVUI_EXPORT void listUIcleanText();
KVUI_EXPORT void listUIupdateText();
KVUI_EXPORT void LISTUI_flush_text();
KVUI_EXPORT void LISTUI_buffer_text();
KVUI_EXPORT void LISTUI_scroll_up();
KVUI_EXPORT void listui_ftn_flush_text();
KVUI_EXPORT void listui_ftn_buffer_text();
inline constexpr int LISTUI_PRINTF_BUFFER_SIZE = 5000;
// Pieces the system-services library's text procedure adds as lines.
inline constexpr int LISTUI_LINE_PIECE = 132;

// ---- The window ----
KVUI_EXPORT void listUIopen(void *a, void *b, void *c);
KVUI_EXPORT void LISTUI_createListingWindow();
KVUI_EXPORT bool LISTUI_is_created();
KVUI_EXPORT void LISTUI_manage(bool show);
// The main menubar's listing-window toggle (when the interface is up), and
// the toggle's action: show or hide the window as the toggle stands.
KVUI_EXPORT void LISTUI_set_lw_toggle_state(bool on);
KVUI_EXPORT void LISTUI_toggle_visibility();
KVUI_EXPORT bool LISTUI_is_managed();
KVUI_EXPORT bool LISTUI_is_minimized();
KVUI_EXPORT void LISTUI_set_obey_manage(int flag);
KVUI_EXPORT void LISTUI_ask_list_win_geometry(LAYUI_window_geometry_t *out);
KVUI_EXPORT void LISTUI_set_list_win_geometry(LAYUI_window_geometry_t *g);
// Hands the listing procedures to the system-services library, so that its
// own listing calls reach this window.
KVUI_EXPORT void listUIinit();

// ---- Menu actions and dialogs ----
// The File and Edit menu actions of the window (menubar button ids).
inline constexpr int LISTUI_FILE_PRINT = 59395;
inline constexpr int LISTUI_FILE_CLEAR = 59396;
inline constexpr int LISTUI_FILE_SAVEAS = 59397;
inline constexpr int LISTUI_FILE_CLOSE = 59394;
inline constexpr int LISTUI_FILE_EXIT = 59399;
inline constexpr int LISTUI_EDIT_CUT = 59400;
inline constexpr int LISTUI_EDIT_COPY = 59401;
inline constexpr int LISTUI_EDIT_PASTE = 59402;
inline constexpr int LISTUI_EDIT_FIND = 59404;
inline constexpr int LISTUI_EDIT_FIND_NEXT = 59405;
inline constexpr int LISTUI_FILE_MENU = 59392;
inline constexpr int LISTUI_EDIT_MENU = 59393;
// Runs the action of a menu button of the window; answers 0 (continue).
KVUI_EXPORT int LISTUI_menu_action(int button);
// The window's File and Edit menus as a menubar (registered) shown in the
// window; null when the window cannot show it.
KVUI_EXPORT MB_menubar_data_s *LISTUI_dialog_create_menubar(const char *name, void *parent, int count,
                                                           void *definitions);
// The window's own steps of making its menubar: the buttons, and the bar
// in the window (its parent window out); 0 on failure.
KVUI_EXPORT int LISTUI_create_mb_buttons(MB_menubar_data_s *menubar);
KVUI_EXPORT int LISTUI_create_MenuBar(MB_menubar_data_s *menubar, void **parent, const char *name);
KVUI_EXPORT void LISTUI_dialog_saveas();
KVUI_EXPORT void LISTUI_find_string();
KVUI_ENTRY void LISTUI_show_not_found_message(const char *text);
KVUI_ENTRY int LISTUI_show_wrap_message();
inline constexpr int LISTUI_FIND_MAX = 133;

// ---- Output devices ----
enum LISTUI_device_t : int {
  LISTUI_DEVICE_NONE = -1,
  LISTUI_DEVICE_WINDOW = 0,
  LISTUI_DEVICE_FILE = 1,
  LISTUI_DEVICE_FILE_AND_WINDOW = 2,
  LISTUI_DEVICE_PRINTER = 3,
  LISTUI_DEVICE_PRINTER_AND_WINDOW = 4,
};
// Mode 1 appends to the file; any other mode writes it anew.
KVUI_EXPORT bool LISTUI_open_output_device(int device, const char *file, int mode);
KVUI_EXPORT void LISTUI_write_to_output_device(const char *text);
KVUI_EXPORT void LISTUI_close_output_device();
// Writes a text to a file line by line; answers the file manager's status.
KVUI_EXPORT int LISTUI_save_text(const char *text, const char *file);
// The longest file name a file specification holds.
inline constexpr int LISTUI_MAX_FILE_NAME = 259;
// Pieces a line is written in.
inline constexpr int LISTUI_WRITE_PIECE = 256;

