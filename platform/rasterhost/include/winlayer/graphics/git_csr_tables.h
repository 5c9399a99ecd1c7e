// The windowing layer's "GIT_CSR" table: the cursor of graphics windows and
// what the layer knows of the pointer over them. Member N is slot N. A
// window's cursor is named by the native handle the layer wrote into the
// window's cursor record when the window was started.
#pragma once
#include <cstdint>

inline constexpr const char *GIT_CSR_TABLE = "GIT_CSR";

// One graphics window's cursor record, kept by the library as the window's
// client data; the layer fills the native handle when the window starts.
struct GIT_CSR_dvc_data_s {
  int native;          // the layer's cursor object of the window
  int shape;           // the shape last chosen, in the layer's numbering
  int tip;             // cursor tip to show, 0 none
  int override_shape;  // override shape in the layer's numbering, -1 none
  std::uint8_t flag;   // passed unchanged with every set-cursor call
};

struct GIT_CSR_table_s {
  void (*start_module)();                                              // 0
  void (*start_window)(int window, GIT_CSR_dvc_data_s *record);        // 1
  void (*stop_window)(int native);                                     // 2
  void (*set_cursor)(int native, int shape, std::uint8_t flag, int tip); // 3
  bool (*ask_cursor_position)(int native, int position[2], int unused); // 4
  int (*ask_dyn_device_kind)(int native);                              // 5
  int (*ask_key_held)(int native);                                     // 6
  int (*ask_queued_events)(int native);                                // 7
  void (*clear_cursor_tip)();                                          // 8
  int (*ask_dbclick_delay)(int native);                                // 9
  bool (*is_cursor_inside)();                                          // 10
  bool (*warp_cursor)(int native, int window, const int position[2]);  // 11
};
