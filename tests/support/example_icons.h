// The bitmaps of the examples' archive (examples/bitmaps/toolbar.bma), made
// with the archive writer; a test checks the bundled file against them.
#pragma once
#include <string>
#include <vector>

#include "bitmap_archive_writer.h"

inline std::vector<bitmap_archive_entry_s> example_icons() {
  std::vector<bitmap_archive_entry_s> icons;
  const char *names[] = {"open_part", "save_part", "print_view", "undo_step"};
  for (int i = 0; i < 4; ++i) {
    std::vector<unsigned char> bytes = {'B', 'M'};
    for (int b = 0; b < 256 * (i + 1); ++b)
      bytes.push_back(static_cast<unsigned char>((b * (i + 3)) & 0xFF));
    icons.push_back({names[i], bytes});
  }
  return icons;
}
