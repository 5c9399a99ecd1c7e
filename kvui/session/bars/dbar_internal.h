// What the dialog-bar files share: the session's bar headers and settings.
#pragma once
#include <deque>
#include <unordered_map>

#include <kvui/dbar.h>

inline constexpr int DBAR__NULL_DBAR_INDEX = -1;

// Header status.
inline constexpr int DBAR__HEADER_FREE = 0;
inline constexpr int DBAR__HEADER_NEW = 1;
inline constexpr int DBAR__HEADER_BOUND = 2;
inline constexpr int DBAR__NUM_HEADER_STATUS = 4;
// The callback data of the bar with that index.
DLG_cb_data_s *DBAR__ask_bar_data(int index);
void *DBAR__ask_header_form(int index);
int DBAR__ask_num_headers();
void DBAR__set_header_dbar_sens(int index, bool sensitive);
bool DBAR__is_dialog_bar_sens(int index);
void DBAR__set_header_dbar_vis(int index, bool visible);
bool DBAR__is_dialog_bar_visable(int index);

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
