// The headless windowing layer's bitmap service ("MTBitmap"): bitmap files
// found by name in the layer's search places, the native icons a tree shows
// for them, the size bitmaps are shown at and the reporting of missing
// ones.
//
// A name is looked up as "<name>.bmp" (or as given when it ends in ".bmp")
// in the places set through slot 5, then in those the session names:
// $KVII_BITMAP_PATH, $KVOPEN_APPLICATION_DIR and $KVII_ROOT_DIR/bitmaps.
// Names are plain file names: one holding a path separator or ".." is
// never found.
#pragma once
#include <string>
#include <vector>

void HL_install_bitmap();
void HL_reset_bitmap();

// What a native icon shows: the bitmap's name, its file and the size it
// was made at (0 small, 1 normal).
struct HL_bitmap_icon_s {
  std::string name;
  std::string file;
  int size = 1;
};
// The icon behind a handle the layer gave out, or null.
const HL_bitmap_icon_s *HL_bitmap_icon(const void *icon);
// The names looked up in vain while missing bitmaps were reported, oldest
// first.
std::vector<std::string> HL_missing_bitmaps();
