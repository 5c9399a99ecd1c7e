// The earlier release's own menubar steps registered with the menubar
// layer, which reaches them only through these hooks.
#include "earlier/menus/mb_configure_earlier.h"
#include "earlier/menus/mb_lookups_earlier.h"
#include "earlier/menus/mb_native_earlier.h"
#include "earlier/menus/mb_reports_earlier.h"
#include "kvui/menus/mb_earlier_hooks.h"

namespace {

// Adapts the hook's three-argument form to MB__legacy_button_callback, which takes a record; the
// record is a local, so its address is valid only for the length of this call.
MB_cb_status_t legacy_button_callback(int id, MB_legacy_fn_t function, void *client_data) {
  const MB__legacy_callback_s record{function, client_data};
  return MB__legacy_button_callback(id, &record);
}

// Filling the hook table while this file's statics are initialised means no explicit registration
// call is needed; the resulting flag is never read.
const bool registered = [] {
  // The whole aggregate is assigned at once, so any hook left out of this list would be reset to
  // its default value.
  kvui::menus::earlier_hooks = {
      .user_tool_action = kvui::earlier::user_tool_action,
      .legacy_button_callback = legacy_button_callback,
      .native_build = kvui::earlier::native_build,
      .native_take_off = kvui::earlier::native_take_off,
      .native_sync = kvui::earlier::native_sync,
      .native_sync_run = kvui::earlier::native_sync_run,
      .native_sensitivity = kvui::earlier::native_sensitivity,
      .native_toggle = kvui::earlier::native_toggle,
      .native_label = kvui::earlier::native_label,
      .native_batch_begin = kvui::earlier::native_batch_begin,
      .native_batch_end = kvui::earlier::native_batch_end,
      .configure_edit_list = MB__configure_edit_list,
      .configure_menubar_buttons = MB__configure_menubar_buttons,
      .configure_native = kvui::earlier::configure_native,
      .configure_edit_buttons = kvui::earlier::configure_edit_buttons,
      .report_menubar_accelerators = kvui::earlier::report_menubar_accelerators,
  };
  return true;
}();

} // namespace
