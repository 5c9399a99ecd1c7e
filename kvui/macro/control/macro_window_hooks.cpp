// What the display tells the macro engine: a graphics window resized (a
// WINDOW RESIZE line for the recording) and the user's change of the
// display preferences (kept by the playback, which then leaves them as the
// user set them when it ends).
#include "modelview/fit.h"
#include "rendersvc/dvc.h"
#include <kvui/macro_control.h>
#include <kvui/macro_view.h>

#include "kvui/macro/macro_internal.h"

namespace {

void window_resized(int) { DSS_MACRO_handle_resize(); }

void display_preferences_changed() {
  if (MACRO__is_playback_running())
    DSS_MACRO_set_disp_prefs_flag();
}

} // namespace

void kvui::macro::start_display_hooks() {
  DSS_DVC_register_resize_cb(window_resized);
  base_Display_register_prefs_cb(display_preferences_changed);
}
