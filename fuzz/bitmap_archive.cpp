// Bitmap archives are outside input (site and application files): the
// reader must refuse any damaged archive without reading or allocating
// beyond what the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "basesvc/session/mach.h"
#include "kvui/toolkit/bitmaps/bitmaps_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  std::FILE *file = fmemopen(const_cast<std::uint8_t *>(data), size, "rb");
  if (file == nullptr)
    return 0;
  const MACH_conversion_t saved = MACH_set_conversion(MACH_INDEPENDENT_TO_LOCAL);
  std::vector<kvui::bitmaps::archive_row_s> rows;
  if (kvui::bitmaps::read_archive_index(file, "fuzz.bma", rows)) {
    std::vector<unsigned char> bytes;
    for (const auto &row : rows)
      kvui::bitmaps::read_archive_bitmap(file, row, "fuzz.bma", bytes);
  }
  MACH_set_conversion(saved);
  std::fclose(file);
  return 0;
}
