// What the tile code asks of the file box and the display library.
#include "kvui/session/tiles/tile_internal.h"
#include "rendersvc/dss_xcb.h"
#include <kvui/macro.h>
#include <kvui/sm_ui.h>

namespace kvui::tile {

// The file box enters its UI state while it runs. A dialog is never left
// without a parent: without a handle the box does not count as up.
bool file_box_is_up() {
  return smUIinState(nullptr, KVSTATE_IN_FILEBOX) && !MACRO_isPlayback() &&
         file_box_handle() != nullptr;
}

// No file box has a native handle in this session.
void *file_box_handle() { return nullptr; }

void *graphics_window_of(int device) {
  return DSS_DVC_ask_window(device > 0 ? device : DSS_DVC_ask_current_device());
}

} // namespace kvui::tile
