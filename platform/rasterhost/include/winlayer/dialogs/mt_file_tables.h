// The windowing layer's "MTFileBox" and "MTDirectoryDialog" tables: the
// native file and directory boxes. Member N is slot N.
#pragma once
#include <cstdint>

#include <kvui/mt_file.h>

struct KVUI_value_cb_s;

struct MT_file_box_table_s {
  // Runs the box; writes the chosen name into record->file_name (at most
  // MT_FILE_NAME_SIZE - 1 characters), the filter text and current_type
  // back into the record; answers the response. May raise.
  int (*run)(MT_file_dialog_s *record, MT_fsb_tools_registration_data_s *registration); // 0
  void (*ask_geometry)(std::int16_t *x, std::int16_t *y);                             // 1
  void (*set_geometry)(std::int16_t x, std::int16_t y);                               // 2
  void (*begin_sub_dialog)();                                                         // 3
  void (*end_sub_dialog)();                                                           // 4
  void *(*handle)();                                                                  // 5
  void (*set_item_sensitivity)(int index, bool sensitive);                            // 6
  void (*set_item_value)(int index, const void *value);                               // 7
  void (*ask_item_value)(int index, KVUI_value_cb_s *value);                          // 8
};

struct MT_directory_box_table_s {
  // Runs the box; writes the chosen directory into record->result.
  int (*run)(MT_directory_dialog_s *record); // 0
};

inline constexpr const char *MT_FILE_BOX_TABLE = "MTFileBox";
inline constexpr const char *MT_DIRECTORY_BOX_TABLE = "MTDirectoryDialog";
