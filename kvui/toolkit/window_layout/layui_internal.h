// What the window-layout family shares between its files.
#pragma once
#include <string>

#include <kvui/layui.h>

// The menubar tells the main window of the save-as-and-close button:
// slot 29 when a sensitivity bit of the shown button is set, slot 30 when
// the button is hidden or a bit is cleared.
void LAYUI__save_as_and_close_flag(int which, bool flag);
void LAYUI__save_as_and_close_hidden(int which);

struct REG_workspace_s;

namespace kvui::layui {

// The layout registry's session state.
struct layout_s {
  bool unread = true; // the start-up read runs while this is set
  int save_layout = 1;
  int use_menu_folding = 1;
  int use_menu_folding_delay = 1;
  int initial_dialog_display = 0;
  int show_screentips = 1;
  int show_shortcut_screentips = 1;
  int warn_user_menubar_locked = 1;
  int chevron_option = 0;
  int stretch_graphics = 0;
  int preference = 0;
  LAYUI_window_geometry_t main{};
  LAYUI_window_geometry_t graphics{};
  LAYUI_window_geometry_t information{};
  LAYUI_dialogbar_geometry_t dialog_bar{};
  LAYUI_dialog_geometry_t da1{};
  LAYUI_dialog_geometry_t da2{};
  LAYUI_dialog_geometry_t floating{};
  LAYUI_dialog_geometry_t fsb{};
  REG_workspace_s *default_workspace = nullptr;
};
layout_s &layout();

// Placement texts: parse into a record (logging a wrong count of numbers)
// and format a record.
void parse_window(const char *value, LAYUI_window_geometry_t *record);
void parse_dialog(const char *value, LAYUI_dialog_geometry_t *record);
void parse_dialogbar(const char *value, LAYUI_dialogbar_geometry_t *record);
std::string format_window(const LAYUI_window_geometry_t *record);
std::string format_dialog(const LAYUI_dialog_geometry_t *record);
std::string format_dialogbar(const LAYUI_dialogbar_geometry_t *record);

// Logs a failed registry ask or store of a placement with its label.
void log_registry_error(int status, const char *label);

// Builds the default workspace from the workspace files and dumps it.
void LAYUI__create_default_workspace();

// "LAYUI" slots the registry uses besides the exported forwarders.
void ask_main_placement(LAYUI_window_geometry_t *out);
void ask_graphics_placement(LAYUI_window_geometry_t *out);
void set_window_geometry(int part, const LAYUI_window_geometry_t *g);

// The last role kept in the registry, which only the current release keeps
// (layout_preferences_current.cpp): called only under
// `if constexpr (!kvui::earlier_release)`.
void remember_last_role(const char *path);

// The earlier release's toolbar layouts, which it registers
// (earlier/toolbars): read with the layout registry at start-up, written
// with it at exit. Called only in that release.
struct earlier_hooks_s {
  void (*read_toolbar_layouts)() = nullptr;
  void (*write_toolbar_layouts)() = nullptr;
};
inline constinit earlier_hooks_s earlier_hooks{};

} // namespace kvui::layui
