// The toolkit module's start-up: the initialiser the host calls first after
// registering its services, which creates what every later dialog needs,
// registers the callback reasons and debug tokens the user-interface layers
// share, and arranges the work that must wait for the first event. Beside
// it: the windowing-system start, the reset of all dialogs, the task
// environment switch and the peek-and-pump flag.
//
// Whether the first event has arrived (the user interface is up) is asked
// with MT_is_initialized (mt_boxes.h).
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

// =============================================================================
// Start-up
// =============================================================================
// Runs once, before DLG_manager_init. Before it no dialog may be built;
// between it and the first event dialogs can be built but boxes write their
// text to the terminal.
KVUI_EXPORT void MT_init_module();
// "MTInit" slot 5.
KVUI_EXPORT void MT_init_windowing_system();
// Resets the dialog manager, the dialog-bar manager and the dialog walk (the
// last dialog identifier forgotten) and reports bitmap load errors.
KVUI_EXPORT void MT_reset_dialogs();

// The status the process ends with when the dialog manager cannot be reset
// at start-up.
inline constexpr int MT_INIT_DIALOG_MANAGER_FAILED_STATUS = 1;
inline constexpr const char *MT_INIT_DIALOG_MANAGER_FAILED_TEXT =
    "MT_init_module: the dialog manager could not be reset; the session ends\n";

// ---- Callback reasons registered at start-up ----
// (The file-operation reasons are KVUI_BEGIN_FILE_OP_CB_REASON and
// KVUI_END_FILE_OP_CB_REASON of ui_states.h.)
inline constexpr const char *MT_SAVE_WINDOW_LAYOUT_REASON = "KVUI: save window layout";
#if !defined(KVUI_EARLIER_RELEASE)
inline constexpr const char *MT_GWIF_VIS_REASON = "KVII:gwif_vis_cb";
inline constexpr const char *MT_PEEK_AND_PUMP_START_REASON = "KVII: PeekAndPump Start";
inline constexpr const char *MT_PEEK_AND_PUMP_END_REASON = "KVII: PeekAndPump End";
#endif
// The debug token of the status line.
inline constexpr const char *MT_STATUS_DEBUG_TOKEN = "KVUI_status";

// ---- Event timing ----
// When set, every event's processor and real time is logged.
inline constexpr const char *MT_TIME_USER_EVENTS_VARIABLE = "TIME_USER_EVENTS";
// Events shorter than this (real seconds) are not logged.
inline constexpr double MT_EVENT_TIMING_THRESHOLD = 0.001;
inline constexpr const char *MT_EVENT_TIMING_LINE = "  Event processed %7.3f CPU %7.3f real\n";

// =============================================================================
// Task environment and peek-and-pump
// =============================================================================
KVUI_EXPORT void MT_enter_task_environment();
KVUI_EXPORT void MT_exit_task_environment();
KVUI_EXPORT bool MT_is_in_task_environment();
#if !defined(KVUI_EARLIER_RELEASE)
// True between the "KVII: PeekAndPump Start" and "... End" callbacks.
KVUI_EXPORT bool MT_is_in_peek_and_pump();
#endif


// =============================================================================
// Layout registry: the start-up read of the Layout values
// =============================================================================
// Where the per-user layout lives.
inline constexpr const char *LAYUI_REGISTRY_KEY =
#if defined(KVUI_EARLIER_RELEASE)
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Corvane Velk\\@@@\\Layout\\";
#else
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
// Whether the user is moving the main window.
KVUI_EXPORT bool LAYUI_is_moving_main_window();

KVUI_EXPORT int LAYUI_ask_save_layout();
KVUI_EXPORT bool LAYUI_ask_use_menu_folding();
KVUI_EXPORT bool LAYUI_ask_use_menu_folding_delay();
KVUI_EXPORT bool LAYUI_ask_initial_dialog_display();
KVUI_EXPORT bool LAYUI_ask_show_screentips();
KVUI_EXPORT bool LAYUI_ask_show_shortcut_screentips();
KVUI_EXPORT bool LAYUI_ask_warn_user_menubar_locked();
KVUI_EXPORT bool LAYUI_ask_chevron_option();
// The "Stretch Graphics" flag (0 or 1).
KVUI_EXPORT int LAYUI_ask_stretch_graphics();

// Copy the placement read at start-up into *out and answer 1 when it is
// valid; else answer 0 and leave *out alone. A kind the function does not
// serve is the internal error "Incorrect index passed" (answer 0).
KVUI_EXPORT int LAYUI_ask_reg_window_layout(int kind, LAYUI_window_geometry_t *out);
KVUI_EXPORT int LAYUI_ask_reg_dialog_layout(int kind, LAYUI_dialog_geometry_t *out);
KVUI_EXPORT int LAYUI_ask_reg_dialogbar_layout(int kind, LAYUI_dialogbar_geometry_t *out);

// =============================================================================
// Toolbar store: the start the toolkit's start-up makes
// =============================================================================
inline constexpr const char *TBR_AREA_NAME = "Toolbar Area";
inline constexpr int TBR_AREA_GRANULE = 4096;

// Creates the "Toolbar Area" once, registers the store's event callback and
// termination function and marks the store started.
KVUI_EXPORT void TBR_init_module();
KVUI_EXPORT bool TBR_is_initialized();

// =============================================================================
// Built-in component types
// =============================================================================
#if !defined(KVUI_EARLIER_RELEASE)
inline constexpr const char *MT_PREVIEW_GUID = "{FE69CCEB-F35C-4360-84B0-8598AC34A439}";
inline constexpr const char *MT_PREVIEW_NAME = "MT_PREVIEW";
inline constexpr const char *MT_FILENAME_GUID = "{0B01D3A8-2259-456c-97BA-AD0AD08A01F7}";
inline constexpr const char *MT_FILENAME_NAME = "MT_FILENAME";

// The type registered under the GUID (the first when several share it), 0
// when none; in checking runs none is the internal error "Component '%s'
// has not been registered with the MT Toolkit".
KVUI_EXPORT std::int32_t MT_ask_component_type(const char *guid);
// The registered name of a type, null for an unknown one.
KVUI_EXPORT const char *MT_ask_component_type_name(std::int32_t type);
#endif
