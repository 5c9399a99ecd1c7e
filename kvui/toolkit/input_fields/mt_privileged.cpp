// Questions about the dialog state that only the library can answer safely,
// and settings applications may change: may a dialog go into dialog area 2
// now, validation of typed input, a drawing area's native widget.
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include <kvui/desc.h>
#include <kvui/desc_ops.h>
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/dlg_stack.h>
#include <kvui/mb.h>
#include <kvui/mt_support.h>
#include <kvui/sm_ui.h>

namespace {

struct state_s {
  // Holds the last flag given to MT_set_iti_do_validation, which is what MT_ask_iti_do_validation
  // reports.
  bool iti_validation = false;
};
state_s s;
const kvui::session_registration reg{"toolkit validation settings", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

constexpr const char *NULL_DATA = "dialog_data is NULL.";
constexpr const char *NULL_DESCRIPTOR = "Descriptor is NULL.";
constexpr const char *ONLY_DRAWING_AREA = "This function is only used for drawing area.";
constexpr const char *NULL_WIDGET = "Widget is NULL.";

// No dialog is current, or the current one is the top dialog.
bool at_top() {
  const int current = DLG_ask_current();
  return current == DLG_NULL_DIALOG || DLG_is_top(current);
}

} // namespace

bool MT_is_safe_to_display_da2(bool *should_wrap) {
  if (!ERROR_check(should_wrap != nullptr, "should_wrap != NULL"))
    return false;
  // At the top, null and top tiles are safe and want wrapping. Beneath-top and special-function
  // tiles are safe without wrapping, and any other tile is unsafe. Below the top, only a da2
  // launching callback is safe.
  if (at_top()) {
    switch (DLG_ask_current_tile()) {
    case TILE_null_tile:
    case TILE_top: *should_wrap = true; return true;
    case TILE_beneath_top:
    case TILE_special_function: *should_wrap = false; return true;
    default: *should_wrap = false; return false;
    }
  }
  if (DESC_is_in_da2_dialog_launching_cb()) {
    *should_wrap = false;
    return true;
  }
  return false;
}

bool MT_ask_edu_safe_state(int *safe_tile) {
  if (!ERROR_check(safe_tile != nullptr, "safe_tile != NULL"))
    return false;
  *safe_tile = 0;
  const TILE_index_t tile = DLG_ask_current_tile();
  if (at_top()) {
    switch (tile) {
    case TILE_null_tile:
    case TILE_top: *safe_tile = 1; return true;
    case TILE_beneath_top: return true;
    case TILE_special_function:
      // A special-function tile counts as safe only while the main menubar is not in the special
      // state.
      return !smUIinState(MB_ask_main_menubar(), KVSTATE_IN_SPECIAL);
    default: return false;
    }
  }
  if (DESC_is_in_da2_dialog_launching_cb())
    return true;
  if (tile == TILE_beneath_top && DLG_is_in_dialog_apply_cb()) {
    *safe_tile = 2;
    return true;
  }
  return false;
}

// Plain validation passes false as the descriptor layer's second argument; the iti form below
// passes true.
void MT_set_do_validation(bool flag) { DESC_set_do_validation(flag, false); }

void MT_set_iti_do_validation(bool flag) {
  s.iti_validation = flag;
  DESC_set_do_validation(flag, true);
}

bool MT_ask_iti_do_validation() { return s.iti_validation; }

void *MT_ask_widget_id(void *dialog_data, int item) {
  if (dialog_data == nullptr) {
    kvui::report(std::source_location::current(), "%s", NULL_DATA);
    return nullptr;
  }
  const KVUI_descriptor_s *desc =
      DESC_ask_dialog_descriptor(static_cast<DLG_cb_data_s *>(dialog_data), item);
  if (desc == nullptr) {
    kvui::report(std::source_location::current(), "%s", NULL_DESCRIPTOR);
    return nullptr;
  }
  if (desc->type != KVUI_DRAWING_AREA) {
    kvui::report(std::source_location::current(), "%s", ONLY_DRAWING_AREA);
    return nullptr;
  }
  // A drawing area's list handle is preferred over its widget when it has one.
  if (desc->list_handle != nullptr)
    return desc->list_handle;
  // A null widget is reported but still returned, so callers must test the result.
  if (desc->widget == nullptr)
    kvui::report(std::source_location::current(), "%s", NULL_WIDGET);
  return desc->widget;
}

bool MT_is_cancel_user_action() { return DLG_is_cancel_user_action(); }

void MT_activate_dialog(void *dialog_data, DLG_activate_fn_t func, void *data) {
  if (kvui::checking()) {
    ERROR_check(dialog_data != nullptr, "dialog_data != NULL");
    ERROR_check(func != nullptr, "func != NULL");
  }
  // Checking mode only adds reports. A null handle or function is skipped in every mode.
  if (dialog_data == nullptr || func == nullptr)
    return;
  DLG_activate_dialog(static_cast<DLG_cb_data_s *>(dialog_data), func, data);
}
