// What the dialog builder asks of the session's other services: module top,
// the file box, macro playback, cursor items, dialog backgrounds, selection
// steps and the status line.
#include <map>
#include <string>

#include <kvui/dlg_stack.h>
#include "basesvc/errors/error.h"
#include "commonkit/stub.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "kvui/toolkit/item_arrays/mt_items_internal.h"
#include <kvui/macro.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>

namespace kvui::mt {

namespace {
constexpr const char *CUSTOM_DIALOG_TITLE = "Custom Dialog";
constexpr const char *CUSTOM_DIALOG_LINES[] = {
    "You are about to invoke a Custom Dialog.\nThis will cause the macro to fail.\nDo you want "
    "to continue?"};
} // namespace

void set_module_top() { kvUIsetModuleTop(); }

void unset_module_top() { kvUIunsetModuleTop(); }

void return_to_running_top() {
  DLG_dismiss_if_dead_da2();
  kvUIsetModuleTopStates();
}

// A DA1 dialog cannot be launched from the command loop's DA2 function, from
// the special-function level or during an extra-special operation.
bool top_dialogs_forbidden() {
  return kvUIinGlobalDa2() || DLG_ask_current_tile() == TILE_special_function ||
         KVUI_is_extra_special();
}

// No quick-pick list is opened in this session.
bool quick_pick_opening() { return false; }

bool in_file_box() { return smUIinState(nullptr, KVSTATE_IN_FILEBOX); }

// The earlier release has no dialog-builder tool.
bool formwright_active() {
  if constexpr (kvui::earlier_release)
    return false;
  else
    return component_formwright_active();
}

void set_working_indicator(bool on) { MT_set_working_indicator(on); }

// Playback is the only macro activity the session knows of.
bool macro_recording_or_playback() { return MACRO_isPlayback(); }

bool confirm_custom_dialog() {
  const STUB_mtWarningDialog_fn_t warning = STUB_ask_mtWarningDialog_fp();
  if (warning == nullptr)
    return false; // nobody can be asked: the macro is not put at risk
  MT_BUTTONS_t buttons{};
  buttons.present[0] = 1;
  buttons.label[0] = text::LABEL_YES;
  buttons.response[0] = MT_OK_RESPONSE;
  buttons.present[1] = 1;
  buttons.label[1] = text::LABEL_NO;
  buttons.response[1] = MT_CANCEL_RESPONSE;
  return warning(CUSTOM_DIALOG_TITLE, CUSTOM_DIALOG_LINES, 1, false, &buttons) !=
         MT_CANCEL_RESPONSE;
}

// A cursor item has no selection context of its own here, and no point can
// be picked.
KVUI_selection_s *cursor_selection_context() { return nullptr; }
bool write_cursor_result(KVUI_selection_s *, void *) { return false; }

// The builder keeps the background bitmap of each dialog here.
namespace {
std::map<int, std::string> &backgrounds() {
  static std::map<int, std::string> by_dialog;
  return by_dialog;
}
} // namespace

void set_dialog_background(int dialog, const char *pixmap) {
  if (pixmap != nullptr)
    backgrounds()[dialog] = pixmap;
  else
    backgrounds().erase(dialog);
}

void forget_dialog_backgrounds() { backgrounds().clear(); }

void set_selection_steps_options(KVUI_descriptor_s *desc, UICOM_step_definition_s *steps,
                                 int num_steps, void *steps_data) {
  if (desc != nullptr)
    DESC_set_selection_steps_options(desc->dialog, desc, steps, num_steps, steps_data);
}

void show_status(const char *text) { KVUI_set_message(UI_STATUS_AREA, text, false, true); }

} // namespace kvui::mt
