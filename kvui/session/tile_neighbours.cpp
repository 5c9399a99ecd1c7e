// What the tile code asks of neighbouring subsystems, in one place. Where a
// neighbour does not exist in this library yet, its forwarder answers what
// the session shows without it: no file box is up, the main window is not
// being moved and there is no current graphics window.
#include "kvui/session/tile_internal.h"
#include "macro.h"

namespace kvui::tile {

namespace {
// The state manager's "in file box" state; the file box is not built yet,
// so the state is never entered.
bool in_file_box_state() { return false; }
} // namespace

bool file_box_is_up() { return in_file_box_state() && !MACRO_isPlayback(); }

void *file_box_handle() { return nullptr; }

bool main_window_is_moving() { return false; }

void *current_graphics_window() { return nullptr; }

} // namespace kvui::tile
