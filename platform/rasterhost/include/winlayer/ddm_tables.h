// The windowing layer's drag-and-drop table. Member N is slot N.
#pragma once
#include <kvui/ddm.h>

// The seven members match DDM_NUM_SLOTS. A target window gets four callbacks (enter, over, leave
// and drop) that all share one client_data.
struct DDM_table_s {
  void (*register_drop_target)(DDM_window_t window, DDM_target_cb_t enter, DDM_target_cb_t over,
                               DDM_target_cb_t leave, DDM_target_cb_t drop,
                               void *client_data);                                 // 0
  void (*unregister_drop_target)(DDM_window_t window);                             // 1
  bool (*is_data_available)(const char *format);                                  // 2
  // Answers through out-parameters: a count and an array of format names.
  void (*get_data_formats)(int *count, const char *const **names);                // 3
  bool (*get_data)(const char *format, int *size, const void **data);             // 4
  // formats, sizes and data are parallel arrays of count entries, where index i of each describes
  // one offered format.
  void (*start_drag)(DDM_droptype_t result, int count, const char *const *formats,
                     const int *sizes, const void *const *data);                   // 5
  int (*query_pointer)();                                                          // 6
};

inline constexpr const char *DDM_TABLE = "DDM";
// Must equal the member count of DDM_table_s; nothing in this header checks that.
inline constexpr int DDM_NUM_SLOTS = 7;
