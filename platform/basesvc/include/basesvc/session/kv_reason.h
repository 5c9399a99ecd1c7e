// The system services' reasons: events that other libraries announce on a
// callback list of their own (basesvc/callback.h), found by the reason.
#pragma once

enum KV_REASON_t : int {
  KV_REASON_EXPAND_VIEW_REASON = 0,
  KV_REASON_MCS_DISPLAY_REASON = 1,
  KV_REASON_WCS_DISPLAY_REASON = 2,
  KV_REASON_SHOW_GRID_REASON = 24,
  KV_REASON_MONOCHROME_DWG_REASON = 25,
};

// The number of the reason's callback list (made on first use); 0 for a
// negative reason. Those who announce the event call the list with a
// pointer to an int as call data (1: the view, axes, grid or monochrome
// display is on).
int KV_REASON_ask_reason_number(int reason);
