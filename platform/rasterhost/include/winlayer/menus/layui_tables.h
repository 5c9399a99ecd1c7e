// The windowing layer's "LAYUI" table: the main window's layout (its frame,
// the graphics window inside it, the macro-recording indicator, its icon).
// Member N is slot N; slots the library does not use stay as reserved
// members so that later slots line up. The earlier release's table has one
// more slot after slot 9, so every slot from the display string on lies one
// place further there; both orders are declared so that one windowing layer
// can serve either library.
#pragma once
#include <kvui/mt_init.h>

// A point of slots 15 and 26.
struct LAYUI_point_s {
  int x;
  int y;
};

// Slots 0 to 9.
struct LAYUI_first_slots_s {
  void (*get_coords)(short *a, short *b);            // 0
  void (*show_macro_record)(const char *file);       // 1
  void (*hide_macro_record)();                       // 2
  void (*reserved3)();                               // 3
  void (*ask_initial_tool_position)(int *a, int *b); // 4
  void (*adjust_window_pos)(bool on);                // 5
  bool (*is_moving_main_window)();                   // 6
  void *(*ask_default_parent_handle)();              // 7
  void *(*ask_toplevel_handle)();                    // 8
  void (*reserved9)();                               // 9
};

// Slots 10 to 32 of the current release.
struct LAYUI_later_slots_s {
  // The display name, cut to fit `size` characters with its terminator.
  void (*get_display_string)(char *buffer, int size);                    // 10
  void (*ask_window_geometry)(int part, LAYUI_window_geometry_t *out);   // 11
  void (*set_window_geometry)(int part, const LAYUI_window_geometry_t *g); // 12
  void (*ask_main_placement)(LAYUI_window_geometry_t *out);              // 13
  void (*ask_graphics_placement)(LAYUI_window_geometry_t *out);          // 14
  void (*gfx_to_screen_coords)(void *gw, LAYUI_point_s *a, LAYUI_point_s *b); // 15
  void (*hide_graphics_window)();                                        // 16
  void (*display_graphics_window)();                                     // 17
  void (*update_part_state)();                                           // 18
  void (*reserved19)();                                                  // 19
  void (*reserved20)();                                                  // 20
  void (*reserved21)();                                                  // 21
  void (*reserved22)();                                                  // 22
  void (*reserved23)();                                                  // 23
  void (*reserved24)();                                                  // 24
  // True in the low byte when the graphics window belongs to the main layout.
  int (*is_main_layout_window)(void *gw);                                // 25
  void (*screen_to_gfx_coords)(void *gw, LAYUI_point_s *a, LAYUI_point_s *b); // 26
  void (*reserved27)();                                                  // 27
  void (*reserved28)();                                                  // 28
  void (*save_as_and_close_flag)(int which, int flag);                   // 29
  void (*save_as_and_close_hidden)(int which);                           // 30
  void (*set_mgw_icon)(const char *icon);                                // 31
  int (*release_mouse_capture)();                                        // 32
};

struct LAYUI_current_table_s {
  LAYUI_first_slots_s first;
  LAYUI_later_slots_s later;
};

struct LAYUI_earlier_table_s {
  LAYUI_first_slots_s first;
  void (*reserved_earlier)(); // slot 10 of the earlier release
  LAYUI_later_slots_s later;
};

#if KVUI_EARLIER_API()
using LAYUI_table_s = LAYUI_earlier_table_s;
#elif KVUI_CURRENT_API()
using LAYUI_table_s = LAYUI_current_table_s;
#endif

inline constexpr const char *LAYUI_TABLE = "LAYUI";
// Part numbers of slots 11 and 12.
inline constexpr int LAYUI_PART_MAIN = 0;
inline constexpr int LAYUI_PART_GRAPHICS = 1;
