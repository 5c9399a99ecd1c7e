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
#include <kvui/layui.h>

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
#if KVUI_CURRENT_API()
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
#if KVUI_CURRENT_API()
// True between the "KVII: PeekAndPump Start" and "... End" callbacks.
KVUI_EXPORT bool MT_is_in_peek_and_pump();
#endif


// The layout registry and the main window's layout: <kvui/layui.h>.

// =============================================================================
// Toolbar store: the start the toolkit's start-up makes
// =============================================================================
inline constexpr const char *TBR_AREA_NAME = "Toolbar Area";
inline constexpr int TBR_AREA_GRANULE = 4096;

// Creates the "Toolbar Area" once, registers the store's event callback and
// termination function and marks the store started.
KVUI_EXPORT void TBR_init_module();
KVUI_EXPORT bool TBR_is_initialized();
// The toolbar layouts of the per-user registry, read at start-up.
KVUI_EXPORT void TBR_read_registry();
// The resource bar's and the browser's settings, stored at exit.
KVUI_EXPORT void MT_write_resource_bar_registry();
KVUI_EXPORT void MT_write_browser_registry();

// =============================================================================
// Built-in component types
// =============================================================================
#if KVUI_CURRENT_API()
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
