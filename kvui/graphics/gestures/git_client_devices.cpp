// Clients that take a graphics window over, one selection context per
// window, and the end of a window for the engine: its cursor record and
// its overlay go.
#include <kvui/git.h>
#include <kvui/sel.h>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/graphics/cursors/csr_override.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "winlayer/graphics/ogp.h"

KVUI_selection_s *GIT_create_client_on_device(int window, int client_type) {
  const bool known =
      client_type == GIT_DEVICE_CUSTOM_SELECTION || client_type == GIT_DEVICE_DEFAULT_SELECTION;
  if (kvui::checking())
    ERROR_check(known,
                "client_type == GIT_DEVICE_CUSTOM_SELECTION || client_type == GIT_DEVICE_DEFAULT_SELECTION");
  if (!known)
    return nullptr;
  KVUI_selection_s *context = nullptr;
  if (client_type == GIT_DEVICE_CUSTOM_SELECTION)
    context = static_cast<KVUI_selection_s *>(SM_calloc_persistent(1, sizeof(KVUI_selection_s)));
  if (!SEL_stack_set_selection_on_device(window, client_type, context)) {
    SM_free(context);
    return nullptr;
  }
  return context;
}

KVUI_selection_s *GIT_ask_client_on_device(int window) {
  return SEL_stack_ask_selection_on_device(window);
}

int GIT_ask_type_on_device(int window) { return SEL_stack_ask_selection_type_on_device(window); }

void GIT_kill_device(int window) {
  git::trace("GIT_main", "\nGIT_kill_device( %d ) +++\n", window);
  git::csr_stop_window(window);
  OGP_kill_device(window);
}
