// Dialog bars: strips of fields beside a running dialog in which the user
// types values instead of in the dialog. A bar is named by its index and,
// towards applications, by its callback data (kind DLG_DIALOG_BAR_DATA).
// A bar lives as long as the dialogs bound to it.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

struct KVUI_descriptor_s;
struct DLG_cb_data_s;
struct LAYUI_dialogbar_geometry_t;

// Reasons passed to a bar's tracking callback.
inline constexpr int DBAR_TRACKING_DIALOG_SHOWN = 0;
inline constexpr int DBAR_TRACKING_DIALOG_DEACTIVATED = 1;

inline constexpr int DBAR_ATTR_INIT = -23;

// The attributes a bar is created with.
struct UICOM_attributes_s {
  std::int32_t init_attr; // DBAR_ATTR_INIT once initialised
};

struct DBAR_tracking_data_s {
  std::int32_t tracking; // the tracking state
  std::int32_t reason;   // DBAR_TRACKING_DIALOG_SHOWN or _DEACTIVATED
};
// Both callbacks have the form of every callback (bar data, client data,
// call data): the tracking callback's call data is a DBAR_tracking_data_s,
// the modify callback's points at the modified item's toolkit item index
// (32-bit).
using DBAR_tracking_cb_t = int (*)(DLG_cb_data_s *bar_data, void *client_data, void *record);
using DBAR_modify_cb_t = int (*)(DLG_cb_data_s *bar_data, void *client_data, void *item);

struct DBAR__header_s {
  DLG_cb_data_s *bar_data;
  KVUI_descriptor_s *descs;
  std::int32_t num_descs;
  std::int32_t dialog; // the dialog the bar is bound to, -1 none
  std::int32_t referenced;
  void *form;
  std::int32_t status;
  bool sensitivity;
  bool visibility;
  DBAR_tracking_cb_t tracking_cb;
  void *tracking_data;
  DBAR_modify_cb_t modify_cb;
  void *modify_data;
};

// ---- Creation and binding -------------------------------------------------------
KVUI_EXPORT void DBAR_init_attributes(UICOM_attributes_s *attributes);
// Takes a free header for `count` items; answers false (and no bar) for
// uninitialised attributes or a count below 1.
KVUI_EXPORT bool DBAR_create(const UICOM_attributes_s *attributes, int count, int *index,
                             DLG_cb_data_s **bar_data);
KVUI_EXPORT void DBAR_set_tracking_cb(int index, DBAR_tracking_cb_t callback, void *client_data);
KVUI_EXPORT void DBAR_set_modify_cb(int index, DBAR_modify_cb_t callback, void *client_data);
// Whether the bar data names a bar that is new or bound; false for null.
KVUI_EXPORT bool DBAR_is_valid_dialog_bar_data(int dialog, const DLG_cb_data_s *bar_data);
// The first dialog binds a new bar; every dialog attached counts once.
KVUI_EXPORT void DBAR_attach_dialog(int dialog, DLG_cb_data_s *bar_data);
// The dialog no longer uses the bar; null bar data does nothing. The bar is
// freed when the last dialog attached to it has gone.
KVUI_EXPORT void DBAR_detach_dialog(int dialog, DLG_cb_data_s *bar_data);
// One visibility byte per item; the count must be the bar's item count.
KVUI_EXPORT void DBAR_show_items(DLG_cb_data_s *bar_data, int count, const std::uint8_t *visible);

// ---- Header access (a bad index answers null, 0 or -1) ----------------------------
KVUI_ENTRY DBAR__header_s *DBAR_ask_header(int index);
KVUI_EXPORT KVUI_descriptor_s *DBAR_ask_header_descriptors(int index);
KVUI_EXPORT int DBAR_ask_header_num_descs(int index);
// The bar's descriptor at `position` (0 to the item count - 1), in the order
// the bar was built; the item of a toolkit number is found through the bar's
// callback data (kvUI__resolveDescriptor).
KVUI_EXPORT KVUI_descriptor_s *DBAR_ask_item_descriptor(int index, int position);
KVUI_ENTRY void DBAR__set_header_form(int index, void *form);

// ---- Settings ---------------------------------------------------------------------
// Decimal places of reals in bars: the site default
// "KV_dialogBarDecimalPlaces" on first use, else 2.
KVUI_EXPORT int DBAR_ask_dbar_text_dp();
KVUI_EXPORT void DBAR_set_dbar_text_dp(int decimal_places);
// Tracking: the site default "KV_dialogBarTracking" on first use (on
// exactly when 1), on without it.
KVUI_EXPORT bool DBAR_ask_tracking_state();
KVUI_EXPORT void DBAR_set_tracking_state(bool on);
KVUI_EXPORT void DBAR_set_style_monitor_flag(bool on);
KVUI_EXPORT bool DBAR_ask_style_monitor_flag();

// ---- The active bar -------------------------------------------------------------
// The windowing layer's bar manager drops what it shows and keeps; the
// toolkit calls it when it resets its dialogs.
KVUI_EXPORT void DBAR_reset();
// The bar leaves the screen; a header is removed before it is freed.
KVUI_EXPORT void DBAR_remove_display(DBAR__header_s *header);
// Tells the bars that the dialog was shown or deactivated.
KVUI_EXPORT void DBAR_display_for_dialog(int dialog);
struct LAYUI_dialogbar_geometry_t;
// The dialog bar's placement as the layout registry stores it (valid flag
// clear while there is no bar).
KVUI_EXPORT void DBAR_ask_window_geometry(LAYUI_dialogbar_geometry_t *out);
// Runs the active bar's tracking callback with the tracking state and reason.
KVUI_EXPORT void DBAR_notify_tracking(int reason);
KVUI_EXPORT bool DBAR_ask_active_dialog_bar(int *index);
// Whether the descriptor lies among the active bar's items (by address).
KVUI_EXPORT bool DBAR_is_active_bar_descriptor(const KVUI_descriptor_s *desc);
// The international-text flags of the dialog the active bar is bound to.
KVUI_EXPORT bool DBAR_ask_iti();
KVUI_EXPORT void DBAR_set_iti_failed(bool failed);

// ---- Focus-out verification ------------------------------------------------------
// The user modified a bar item: it waits for focus-out verification and,
// with verification on and no style monitor, the bar's modify callback runs.
KVUI_ENTRY void DBAR_set_desc_modify(KVUI_descriptor_s *desc);
KVUI_EXPORT void DBAR_set_verify_focus_out_desc(KVUI_descriptor_s *desc);
// A focus-out of a bar item reaches the application only when the item is
// the one waiting for verification and verification is on.
KVUI_EXPORT bool DBAR_should_dispatch_focus_cb(const KVUI_descriptor_s *desc);
// No item waits for verification any more.
KVUI_EXPORT void DBAR_init_verify_focus_out_cb();
KVUI_EXPORT void DBAR_set_verify_focus_out_enabled(bool on);
// The windowing layer's call when a bar item loses the keyboard focus.
KVUI_ENTRY void DBAR_focus_out_cb(KVUI_descriptor_s *desc);
