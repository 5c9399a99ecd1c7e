// Dialog-bar settings, the active bar, and which focus-out callbacks of bar
// items reach the application.
#include "basesvc/errors/error.h"
#include "sitedefaults/cd.h"
#include "kvui/base/reports.h"
#include "kvui/session/bars/dbar_internal.h"
#include <kvui/desc.h>
#include <kvui/desc_ops.h>
#include <kvui/dlg.h>

using namespace kvui::dbar;

namespace {

constexpr const char *DP_DEFAULT = "KV_dialogBarDecimalPlaces";
constexpr const char *TRACKING_DEFAULT = "KV_dialogBarTracking";
// Matches the initial text_dp in state_s, and marks the setting as not yet read.
constexpr int DP_UNREAD = -23;
constexpr int DP_FALLBACK = 2;
constexpr const char *NO_ACTIVE_BAR = "No active dialog bar found";

// Null when the manager reports no active bar or an index past the headers. The header's status is
// not checked.
DBAR__header_s *active_header() {
  int index = DBAR__NULL_DBAR_INDEX;
  if (!manager_active_bar(&index))
    return nullptr;
  return index >= 0 && index < DBAR__ask_num_headers() ? DBAR_ask_header(index) : nullptr;
}

// The dialog the active bar is bound to, DLG_NULL_DIALOG when none.
int active_bar_dialog() {
  const DBAR__header_s *h = active_header();
  // A bar bound to DLG_DIALOG_BAR is treated as having no dialog.
  return h != nullptr && h->dialog != DLG_DIALOG_BAR ? h->dialog : DLG_NULL_DIALOG;
}

} // namespace

int DBAR_ask_dbar_text_dp() {
  state_s &s = state();
  if (s.text_dp == DP_UNREAD) {
    int value = 0;
    // The site default is used only when the lookup returns 1 and the value is non-negative;
    // otherwise 2 is used. For example, a default of -1 gives 2. After DBAR_set_dbar_text_dp, the
    // default is never read.
    s.text_dp = CD_ask_int_default(DP_DEFAULT, &value) == 1 && value >= 0 ? value : DP_FALLBACK;
  }
  return s.text_dp;
}

void DBAR_set_dbar_text_dp(int decimal_places) {
  if (ERROR_check(decimal_places >= 0, "dp >= 0"))
    state().text_dp = decimal_places;
}

bool DBAR_ask_tracking_state() {
  state_s &s = state();
  if (!s.tracking_read) {
    s.tracking_read = true;
    int value = 0;
    // Read once. A missing default means on; otherwise only a value of 1 means on, so 0 or 2 turns
    // tracking off.
    s.tracking = CD_ask_int_default(TRACKING_DEFAULT, &value) == 1 ? value == 1 : true;
  }
  return s.tracking;
}

void DBAR_set_tracking_state(bool on) {
  // Marking the state as read keeps a later ask from overriding the value set here.
  state().tracking_read = true;
  state().tracking = on;
}

void DBAR_set_style_monitor_flag(bool on) { state().style_monitor = on; }
bool DBAR_ask_style_monitor_flag() { return state().style_monitor; }

void DBAR_display_for_dialog(int dialog) { manager_display_for_dialog(dialog); }

namespace {

void DBAR__call_tracking_cb(DBAR__header_s *h, int reason) {
  if (h->tracking_cb == nullptr)
    return;
  // The record carries the current tracking state as 1 or 0, together with the reason.
  DBAR_tracking_data_s record{DBAR_ask_tracking_state() ? 1 : 0, reason};
  h->tracking_cb(h->bar_data, h->tracking_data, &record);
}

} // namespace

void DBAR_notify_tracking(int reason) {
  if (DBAR__header_s *h = active_header())
    DBAR__call_tracking_cb(h, reason);
}

bool DBAR_ask_active_dialog_bar(int *index) { return manager_active_bar(index); }

bool DBAR_is_active_bar_descriptor(const KVUI_descriptor_s *desc) {
  const int index = manager_active_bar_index();
  // The manager's index is range-checked before the header is read.
  if (index < 0 || index >= DBAR__ask_num_headers())
    return false;
  const DBAR__header_s *h = DBAR_ask_header(index);
  return h->descs != nullptr && h->num_descs > 0 && DESC_is_desc_exist(desc, h->num_descs, h->descs);
}

void DBAR_ask_window_geometry(LAYUI_dialogbar_geometry_t *geometry) {
  if (geometry != nullptr)
    manager_window_geometry(geometry);
}

bool DBAR_ask_iti() {
  const int dialog = active_bar_dialog();
  return dialog != DLG_NULL_DIALOG && DLG_ask_iti(dialog);
}

void DBAR_set_iti_failed(bool failed) {
  const int dialog = active_bar_dialog();
  if (dialog == DLG_NULL_DIALOG) {
    ERROR_internal(NO_ACTIVE_BAR);
    return;
  }
  DLG_set_iti_failed(dialog, failed);
}

void DBAR_set_verify_focus_out_desc(KVUI_descriptor_s *desc) { state().waiting = desc; }

namespace {

// The modify callback of the descriptor's bar, with the descriptor's item.
void DBAR__call_modify_cb(KVUI_descriptor_s *desc) {
  // The index was stored in each descriptor by DBAR_create. A descriptor without a valid bar index
  // is ignored.
  const int index = DESC_ask_dialog_bar_index(desc);
  if (index < 0 || index >= DBAR__ask_num_headers())
    return;
  DBAR__header_s *h = DBAR_ask_header(index);
  if (h->modify_cb != nullptr) {
    std::int32_t item = DESC_ask_cb_item_index(desc);
    h->modify_cb(h->bar_data, h->modify_data, &item);
  }
}

} // namespace

void DBAR_set_desc_modify(KVUI_descriptor_s *desc) {
  state_s &s = state();
  // The descriptor is marked as awaited even when its callback is suppressed.
  s.waiting = desc;
  if (desc != nullptr && s.verification_on && !s.style_monitor)
    DBAR__call_modify_cb(desc);
  // The style-monitor flag suppresses exactly one modify callback and is then cleared.
  s.style_monitor = false;
}

bool DBAR_should_dispatch_focus_cb(const KVUI_descriptor_s *desc) {
  const state_s &s = state();
  // Only the descriptor last marked as awaited gets its focus-out callback, and only while
  // verification is on.
  return s.verification_on && desc != nullptr && s.waiting == desc;
}

void DBAR_init_verify_focus_out_cb() { state().waiting = nullptr; }
void DBAR_set_verify_focus_out_enabled(bool on) { state().verification_on = on; }

void DBAR_focus_out_cb(KVUI_descriptor_s *desc) {
  // Dispatched with no call data, under the focus-out reason.
  if (desc != nullptr)
    DESC_dispatch_extended_cb(desc->widget, desc, nullptr, KVUI_FOCUS_OUT_REASON);
}
