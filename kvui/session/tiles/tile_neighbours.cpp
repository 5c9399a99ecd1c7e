// What the tile code asks of neighbouring subsystems, in one place.
// Still waiting for:
//   - the file box (file_box_handle: no box, so no handle);
//   - the main window's move tracking (main_window_is_moving: never moving);
//   - the graphics windows (current_graphics_window: none is current).
#include "kvui/session/tiles/tile_internal.h"
#include <kvui/macro.h>
#include <kvui/sm_ui.h>

namespace kvui::tile {

// The file box enters its UI state while it runs. Until the box itself
// exists there is no handle to stand a dialog on, and a dialog is never left
// without a parent: without a handle the box does not count as up.
bool file_box_is_up() {
  return smUIinState(nullptr, KVSTATE_IN_FILEBOX) && !MACRO_isPlayback() &&
         file_box_handle() != nullptr;
}

void *file_box_handle() { return nullptr; }

bool main_window_is_moving() { return false; }

void *current_graphics_window() { return nullptr; }

} // namespace kvui::tile
