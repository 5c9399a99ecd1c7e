// The windowing layer's palette-window table. Member N is slot N.
#pragma once

struct UI_PAL_win_info_s;

struct UI_PAL_table_s {
  void (*reload_palette)(UI_PAL_win_info_s *info);            // 0
  void (*reposition_tab)(UI_PAL_win_info_s *info, int flag);  // 1
  void (*set_tab_width)(UI_PAL_win_info_s *info, int width);  // 2
  int (*ask_tab_width)(UI_PAL_win_info_s *info);              // 3
};

inline constexpr const char *UI_PAL_TABLE = "UI_PAL_WINDOW";
