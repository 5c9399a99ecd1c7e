// The windowing layer's dialog-bar manager ("DBARManager"). Member N is
// slot N.
#pragma once
#include <cstdint>

#include <kvui/dbar.h>
#include <kvui/mt_init.h>

inline constexpr const char *DBAR_MANAGER_TABLE = "DBARManager";

// Seven slots, from 0 to 6; nothing in this header checks that count against the struct.
struct DBAR_manager_table_s {
  // visible points to count bytes, one for each item of the bar.
  void (*show_items)(DLG_cb_data_s *bar_data, int count, const std::uint8_t *visible); // 0
  void (*reset)();                                                                    // 1
  // Answers whether a dialog bar is active and writes its number through index.
  bool (*ask_active_dialog_bar)(int *index);                                          // 2
  void (*remove_display)(DBAR__header_s *header);                                     // 3
  void (*display_for_dialog)(int dialog);                                             // 4
  int (*active_bar_index)();                                                          // 5
  void (*ask_window_geometry)(LAYUI_dialogbar_geometry_t *geometry);                  // 6
};
