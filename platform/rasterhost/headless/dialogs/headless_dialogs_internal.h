// What the headless dialogs' files share: the dialogs built so far in the
// order they came on the screen.
#pragma once
#include <cstdint>
#include <vector>

#include <kvui/tile.h>

namespace hl::dialogs {

struct stacked_s {
  int dialog = -1;
  std::uint64_t order = 0; // later shown, higher
  TILE_dialog_index_t tile = TILE_NULL_DIALOG_INDEX;
  bool on_screen = false;
  bool input_field = false;
};
// Every dialog shown at least once, lowest first.
std::vector<stacked_s> stacking();

} // namespace hl::dialogs
