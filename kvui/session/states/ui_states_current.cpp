// The debug bracket, which only the current release has.
#include <kvui/dlg.h>
#include "kvui/session/states/ui_states_internal.h"
#include <kvui/mt_boxes.h>
#include <kvui/ui_states.h>

using namespace kvui::ui_states;

void KVUI_begin_debug() {
  MT_set_working_indicator(true);
  save_display_and_scope();
  DLG_begin_debug();
}

void KVUI_end_debug() {
  restore_display_and_scope();
  DLG_end_debug();
}
