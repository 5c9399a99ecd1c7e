// The rows the file-dialog defaults start from.
#pragma once
#include <array>
#include <cstdint>

#include <kvui/bui.h>

namespace kvui::file_defaults {

struct row_s {
  std::int16_t default_dir_kind;
  std::int16_t dir_index;
  std::int16_t filter_index; // -1 none
  std::uint8_t full_path;
  std::uint8_t dialog_flag;
  std::int16_t num_types;
  std::array<std::int32_t, 32> types;
};

extern const std::array<row_s, DFR_MAX_TABLE_SIZE> ROWS;
extern const std::array<std::int16_t, DFR_MAX_PUBLIC_DIR> PUBLIC_DIRECTORIES;

} // namespace kvui::file_defaults
