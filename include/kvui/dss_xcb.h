// Callbacks that draw temporary things over the graphics window again after
// the display library redraws: display-update callbacks, called right after
// each display update (immediate) or once the display has settled a quarter
// of a second later (deferred), and refresh callbacks, called whenever the
// whole display is refreshed.
#pragma once
#include <kvui/kvui_export.h>

// A deferred or immediate callback answers true when it drew something
// that needs the workstation updated at once.
using DSS_XCB_cb_t = bool (*)(void *data);
using DSS_REFRSH_cb_t = void (*)(void *data);

// How long after a display update the deferred callbacks run.
inline constexpr unsigned DSS_XCB_DEFERRED_DELAY_MS = 250;
inline constexpr const char *DSS_XCB_DEBUG_TOKEN = "DSS_XCB";
inline constexpr const char *DSS_REFRSH_DEBUG_TOKEN = "DSS_REFRSH";
inline constexpr const char *DSS_XCB_AREA_NAME = "DSS_XCB cb mech";

// Start-up by the host: hands the start-timer and the refresh functions to
// the display library.
KVUI_EXPORT void DSS_XCB_init_interactive();
KVUI_EXPORT void DSS_REFRSH_init_interactive();

// A pair already registered is ignored. A deferred callback registered
// while the time-out is pending misses that one run.
KVUI_EXPORT void DSS_XCB_register_callback(DSS_XCB_cb_t callback, void *data);
KVUI_EXPORT void DSS_XCB_register_immediate_cb(DSS_XCB_cb_t callback, void *data);
// Removes the first matching pair; removing the last deferred callback
// removes the pending time-out.
KVUI_EXPORT void DSS_XCB_unregister_callback(DSS_XCB_cb_t callback, void *data);
KVUI_EXPORT void DSS_XCB_unregister_immediate_cb(DSS_XCB_cb_t callback, void *data);
// Called by a deferred callback that changed model data: the part is
// updated after the run.
KVUI_EXPORT void DSS_XCB_set_update_needed();

// Refresh callbacks: the same pair may be registered more than once; they
// are called most recently registered first.
KVUI_EXPORT void DSS_REFRSH_register_callback(DSS_REFRSH_cb_t callback, void *data);
KVUI_EXPORT void DSS_REFRSH_unregister_callback(DSS_REFRSH_cb_t callback, void *data);
