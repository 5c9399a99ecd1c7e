// Dialog bars: strips of fields beside a running dialog in which the user
// types values instead of in the dialog. A bar is named by its index and,
// towards applications, by its callback data (kind DLG_DIALOG_BAR_DATA).
#pragma once
#include <kvui/kvui_export.h>

struct KVUI_descriptor_s;
struct DLG_cb_data_s;

// Reasons passed to a bar's tracking callback.
inline constexpr int DBAR_TRACKING_DIALOG_SHOWN = 0;
inline constexpr int DBAR_TRACKING_DIALOG_DEACTIVATED = 1;

// ---- Binding to dialogs -------------------------------------------------------
// Whether the bar data names a bar that is new or bound; false for null.
KVUI_EXPORT bool DBAR_is_valid_dialog_bar_data(int dialog, const DLG_cb_data_s *bar_data);
// The dialog no longer uses the bar; null bar data does nothing.
KVUI_EXPORT void DBAR_detach_dialog(int dialog, DLG_cb_data_s *bar_data);
// The callback data of the bar with that index.
KVUI_EXPORT DLG_cb_data_s *DBAR__ask_bar_data(int index);

// ---- The active bar -------------------------------------------------------------
// Tells the bars that the dialog was shown or deactivated.
KVUI_EXPORT void DBAR_display_for_dialog(int dialog);
struct LAYUI_dialogbar_geometry_t;
// The dialog bar's placement as the layout registry stores it (valid flag
// clear while there is no bar).
KVUI_EXPORT void DBAR_ask_window_geometry(LAYUI_dialogbar_geometry_t *out);
// Runs the active bar's tracking callback with the tracking state and reason.
KVUI_EXPORT void DBAR_notify_tracking(int reason);
// The international-text flags of the dialog the active bar is bound to.
KVUI_EXPORT bool DBAR_ask_iti();
KVUI_EXPORT void DBAR_set_iti_failed(bool failed);

// ---- Focus-out verification ------------------------------------------------------
// A focus-out of a bar item reaches the application only when the item is
// the one waiting for verification and verification is on.
KVUI_EXPORT bool DBAR_should_dispatch_focus_cb(const KVUI_descriptor_s *desc);
// No item waits for verification any more.
KVUI_EXPORT void DBAR_init_verify_focus_out_cb();
KVUI_EXPORT void DBAR_set_verify_focus_out_enabled(bool on);
