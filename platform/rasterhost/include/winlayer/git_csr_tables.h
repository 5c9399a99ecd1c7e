// The windowing layer's "GIT_CSR" table: the cursor of graphics windows and
// what the layer knows of the pointer over them. Member N is slot N; a
// window is named by its device number.
#pragma once

inline constexpr const char *GIT_CSR_TABLE = "GIT_CSR";

struct GIT_CSR_table_s {
  void (*start_module)();                                           // 0
  void (*start_window)(int window);                                 // 1
  void (*stop_window)(int window);                                  // 2
  void (*set_cursor)(int window, int shape, bool flag, int tip);    // 3
  bool (*ask_cursor_position)(int window, int position[2], int unused); // 4
  int (*ask_dyn_device_kind)(int window);                           // 5
  int (*ask_key_held)(int window);                                  // 6
  int (*ask_queued_events)(int window);                             // 7
  void (*clear_cursor_tip)();                                       // 8
  int (*ask_dbclick_delay)(int window);                             // 9
  bool (*is_cursor_inside)();                                       // 10
  bool (*warp_cursor)(int window, const int position[2]);           // 11
};
