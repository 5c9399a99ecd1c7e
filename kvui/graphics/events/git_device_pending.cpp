// The start and end of a graphics window for the interaction engine, in
// their least form: the window's cursor record is started with the
// windowing layer and stopped again. The overlay's start of the window and
// the pick radii of the first window wait for the device start to be built.
#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/graphics/cursors/csr_override.h"
#include <kvui/git.h>

void GIT_init_device(int window) {
  if (kvui::checking() && DEBUG_is_set("GIT_main"))
    ERROR_lprintf("\nGIT_init_device( %d ) +++\n", window);
  git::csr_start_window(window);
}

void GIT_kill_device(int window) { git::csr_stop_window(window); }
