// The main menubar's buttons that follow the display: the view toggles take
// the state the display announces for them, and the single-view-layout
// state follows the number of views of the layout on the screen.
#include <array>

#include "basesvc/session/callback.h"
#include "basesvc/session/kv_reason.h"
#include "modeldoc/display/display_layout.h"
#include "modeldoc/model/model.h"
#include <kvui/mb.h>
#include <kvui/sm_ui.h>

namespace {

// The reason of the display that also comes with a change of root part.
constexpr int LAYOUT_REASON = 5;
constexpr int NO_ID = 0;

// One row: the reason, what follows it and the button ids (or states) it
// names, ended by NO_ID.
struct reason_row_s {
  int reason;
  CALLBACK_fn_t callback;
  std::array<int, 3> ids;
};

void MB__toggle_state_cb(int, void *call_data, void *client_data) {
  const bool on = call_data != nullptr && *static_cast<const int *>(call_data) == 1;
  for (const int *id = static_cast<const int *>(client_data); *id != NO_ID; ++id)
    MB_main_set_toggle_state(*id, on);
}

void MB__layout_state_cb(int, void *, void *client_data) {
  if (PART_ask_root_part() != 0 && !DISPLAY_has_display_root())
    return; // a root part that is not on the screen yet changes nothing
  const int views =
      DISPLAY_has_display_root() ? DSS_LYT_ask_number_of_views(DISPLAY_ask_current_layout()) : 0;
  MB_menubar_data_s *main = MB_ask_main_menubar();
  for (const int *state = static_cast<const int *>(client_data); *state != NO_ID; ++state) {
    if (views > 1)
      smUIexitState(main, *state);
    else
      smUIenterState(main, *state);
  }
}

constexpr reason_row_s ROWS[] = {
    {KV_REASON_EXPAND_VIEW_REASON, MB__toggle_state_cb, {6166, 16398, NO_ID}},
    {KV_REASON_MCS_DISPLAY_REASON, MB__toggle_state_cb, {20554, NO_ID}},
    {KV_REASON_WCS_DISPLAY_REASON, MB__toggle_state_cb, {8200, NO_ID}},
    {KV_REASON_SHOW_GRID_REASON, MB__toggle_state_cb, {11284, NO_ID}},
    {KV_REASON_MONOCHROME_DWG_REASON, MB__toggle_state_cb, {11283, NO_ID}},
    {LAYOUT_REASON, MB__layout_state_cb, {KVSTATE_SINGLE_VIEW_LAYOUT, NO_ID}},
};

void layout_after_root_part_change() {
  for (const reason_row_s &row : ROWS)
    if (row.reason == LAYOUT_REASON)
      row.callback(KV_REASON_ask_reason_number(row.reason), nullptr,
                   const_cast<int *>(row.ids.data()));
}

} // namespace

void MB_statecb_init_reasons() {
  for (const reason_row_s &row : ROWS)
    CALLBACK_register(KV_REASON_ask_reason_number(row.reason), row.callback,
                      const_cast<int *>(row.ids.data()));
  CONTEXT_add_chg_root_part_cb(layout_after_root_part_change);
}
