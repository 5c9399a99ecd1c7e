// Toolbar definitions: the records every toolbar operation shares (a
// toolbar and its items, read from a toolbar file or made in code), the
// reader and writer of toolbar files, the manager's list of loaded
// toolbars, and the operations of the native bars and the toolbar controls
// the store calls.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

struct AMX__action_s;
struct AMX__action_list_s;
struct AMX__action_item_s;
struct TBR_combobox_s;
struct TBR_optionmenu_s;
struct TBR__item_s;

// ---- Numbers of the definitions ----
inline constexpr std::uint32_t TBR__FLAG_HIDDEN_BY_HIDE_ALL = 0x20;

inline constexpr int TBR__LOAD_MANUAL = 2;

// Toolbar types (bits; 0 an ordinary toolbar).
inline constexpr std::uint32_t TBR__B_TOOL_TYPE_DROPDOWN = 0x01;
inline constexpr std::uint32_t TBR__B_TOOL_TYPE_PANEL = 0x10;

// Docking sides (DOCK values).
inline constexpr int TBR__DOCK_NO = 0;

// ---- The records ----
using TBR_panel_action_cb_t = void (*)(const char *button_name, void *client_data);
using TBR_panel_sensitivity_cb_t = bool (*)(const char *button_name, void *client_data);

// A toolbar definition; its address is the toolbar id callers hold.
struct TBR__toolbar_s {
  AMX__action_list_s *action_list = nullptr; // the native bar
  char *title = nullptr;
  char *file_name = nullptr; // full path (made in code: the identifier)
  int item_count = 0;
  int version = 0;
  std::uint32_t flags = 0;     // toolbar flags
  std::uint32_t load_kind = 0; // load kinds (bits)
  std::uint32_t type = 0;      // toolbar type bits
  int dock = TBR__DOCK_NO;     // panel toolbars: the caller's position
  TBR__item_s *first_item = nullptr;
  TBR__toolbar_s *owner_toolbar = nullptr; // a dropdown's sub-toolbar
  TBR__item_s *owner_item = nullptr;
  int columns = 0;
  char *application = nullptr;
  void *parent_window = nullptr;
};
using TBR_toolbar_id = TBR__toolbar_s;

// The manager's list: slots, some empty (null) past the loaded ones.
struct TBR__loaded_tools_s {
  TBR__toolbar_s **tool_list = nullptr;
  std::int32_t num_allocations = 0;
  std::int32_t num_loaded = 0;
};

// ---- The store ----
// True when a toolbar control consumed the macro line ("<keyword> <name> ...").
KVUI_EXPORT bool TBR_playback_macro_line(void *control_data, const char *line);
KVUI_EXPORT bool TBR_load_toolbar_file_dialog();

// ---- Toolbar files ----
// The same lines, one per element (without the listing window).
KVUI_EXPORT void TBR__format_toolbar_definition(TBR__toolbar_s *toolbar, void (*line_fn)(const char *, void *),
                                                void *data);

// ---- The manager list ----
KVUI_EXPORT TBR__loaded_tools_s *TBR__ask_manager_list();
KVUI_EXPORT TBR__toolbar_s *TBR__find_toolbar_by_file_ending(const char *text);
// Finds a loaded toolbar by path, file name or title (the host's lookup).
KVUI_EXPORT TBR__toolbar_s *TBR__find_toolbar(const char *name);

KVUI_EXPORT TBR__toolbar_s *TBR__load_toolbar_from_path(const char *path, bool show, int load_kind);
KVUI_EXPORT bool TBR__reload_toolbar(TBR__toolbar_s *toolbar);
