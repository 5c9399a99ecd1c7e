// What the dialog-bar files share: the session's bar headers and settings.
#pragma once
#include <deque>
#include <unordered_map>

#include <kvui/dbar.h>

namespace kvui::dbar {

struct state_s {
  // Headers never move once made (a deque grows without moving), so a
  // header pointer handed out stays good for the session.
  std::deque<DBAR__header_s> headers;
  // The header of each live bar data, found without reading through the
  // pointer (an application may hold bar data of a bar that has gone).
  std::unordered_map<const DLG_cb_data_s *, int> by_data;
  int text_dp = -23; // -23 until first asked
  bool tracking_read = false;
  bool tracking = true;
  bool style_monitor = false;
  bool verification_on = true;
  const KVUI_descriptor_s *waiting = nullptr; // the item whose focus-out is expected
};
state_s &state();

// The header of an index, null (reported in checking runs) when out of range.
DBAR__header_s *header_at(int index);
// The header named by bar data, null when none.
DBAR__header_s *header_of(const DLG_cb_data_s *bar_data);

// "DBARManager" slots.
void manager_show_items(DLG_cb_data_s *bar_data, int count, const std::uint8_t *visible);
bool manager_active_bar(int *index);
void manager_display_for_dialog(int dialog);
int manager_active_bar_index();
void manager_window_geometry(LAYUI_dialogbar_geometry_t *geometry);

} // namespace kvui::dbar
