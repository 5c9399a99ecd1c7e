// The session's modes. Each mode is reflected in three places at once: the
// dialog stack (which tile the next dialog goes to), the main menubar's
// named states (which buttons are available) and the selection scope; the
// functions below keep the three in step.
#include <cstdint>
#include <cstring>
#include <optional>

#include "basesvc/registry/env.h"
#include "basesvc/errors/error.h"
#include <kvui/app.h>
#include <kvui/desc.h>
#include <kvui/dlg.h>
#include "kvui/base/reports.h"
#include "kvui/session/states/ui_states_internal.h"
#include <kvui/mt_boxes.h>
#include <kvui/sel.h>
#include <kvui/sm_ui.h>
#include <kvui/tile.h>
#include <kvui/ui_states.h>
#include "kvui/base/session_state.h"
#include "kvui/base/test_hooks.h"

namespace kvui::ui_states {
namespace {

// Session-wide mode bookkeeping kept in one instance, g_modes. UI_STATES__reset_for_tests restores
// these defaults, so a fresh session starts at module top with special operations disabled.
struct modes_s {
  std::uint8_t at_module_top = 1;
  std::uint8_t special_enabled = 0;
  // Set by kvUIbeginException only when it began at module top and entered the global-off state,
  // so that kvUIendException leaves the global states in exactly that case.
  std::uint8_t exception_global_off = 0;
  // Set when the outermost user exit entered the global-off state. The user exit that brings the
  // depth back to 0 leaves the global states and clears it.
  std::uint8_t user_exit_states_set = 0;
  // Nesting count of the user exits that reached DLG_begin_user_exit. QJEXIT_no_dialogs exits, and
  // begins made while no_dialogs is set, are not counted.
  std::int16_t user_exit_depth = 0;
  // The answer of DLG_begin_user_exit at depth 0, handed back to DLG_end_user_exit when the depth
  // returns to 0.
  std::uint8_t saved_user_exit_state = 0;
  std::uint8_t no_dialogs = 0;
  // Whether KVUI_begin_extra_special sent a begin notification, so that KVUI_end_extra_special
  // sends an end notification exactly then.
  std::uint8_t extra_special_notified = 0;
  // Written by display_settings_save and display_settings_restore. The same word serves every
  // special, extra-special, exception and debug bracket.
  int display_save_word = 0;
  std::optional<bool> display_debug; // read on first use
};
modes_s g_modes;

// A pending change to the base application happens at the end of a file
// operation only in the base application without a part, and goes to the
// base application with a part.
inline constexpr int BASE_APP_WITHOUT_PART = 80;
inline constexpr int BASE_APP_WITH_PART = 48;
inline constexpr const char *BASE_APP_LABEL_NAME = "Gateway";

// The notification flag of a mode's beginning and end.
inline constexpr int NOTIFY_BEGIN = 1;
inline constexpr int NOTIFY_END = 0;
// The value notifications of modes carry; the dispatcher puts its own.
inline constexpr int NOTIFY_NO_VALUE = -1;

using kvui::checking;

bool enter_state(int state) { return smUIenterState(MB_ask_main_menubar(), state); }
bool exit_state(int state) { return smUIexitState(MB_ask_main_menubar(), state); }
bool in_state(int state) { return smUIinState(MB_ask_main_menubar(), state); }

// Leaving the global states: the global-off state, or, when it was not set,
// the two special states instead.
void leave_global_states() {
  // A false answer from exit_state is what selects the fallback of leaving both special states.
  if (!exit_state(KVSTATE_GLOBAL_OFF)) {
    exit_state(KVSTATE_IN_SPECIAL);
    exit_state(KVSTATE_SPECIAL_OFF);
  }
}

// Abandons any user-exit nesting. saved_user_exit_state is left alone because the next depth-0
// begin rewrites it.
void clear_user_exit_fields() {
  g_modes.user_exit_states_set = 0;
  g_modes.user_exit_depth = 0;
  g_modes.no_dialogs = 0;
}

void notify(int reason, int flag, int value = NOTIFY_NO_VALUE) {
  DLG_dispatch_dialog_notify_cbs(reason, flag, value);
}

bool current_tile_is(TILE_index_t tile) { return DLG_ask_current_tile() == tile; }

// ERROR_check reports a null tile dialog, but the answer is still false in every run because the
// null index is tested again.
bool dialog_in_tile(int dialog, TILE_index_t tile) {
  const TILE_dialog_index_t tile_dialog = DLG_ask_tile_dialog(dialog);
  ERROR_check(tile_dialog != TILE_NULL_DIALOG_INDEX, "tile_dialog != TILE_NULL_DIALOG_INDEX");
  return tile_dialog != TILE_NULL_DIALOG_INDEX && TILE_ask_tile_location(tile_dialog) == tile;
}

// Told by the dialog stack when selection confirmation begins (0) or ends
// (1) over a level that is not a special-function level.
void confirm_selection_state(int level) {
  // At the beginning (0) special operations are disabled and a begin is notified. At the end (1)
  // they are enabled again and an end is notified.
  kvUIsetSpecial(level == 1);
  notify(KVUI_SPECIAL_MODE_REASON, level == 0 ? NOTIFY_BEGIN : NOTIFY_END);
}

// Acts only when a change is pending and the current application id is 80. The pending flag is
// cleared before the switch to application 48, which carries the label of Gateway.
void change_to_base_application_if_pending() {
  if (!ask_gateway_application_change() ||
      ask_current_application_id() != BASE_APP_WITHOUT_PART)
    return;
  clear_gateway_application_change();
  UI_APP__change_application(BASE_APP_WITH_PART, ask_label(BASE_APP_LABEL_NAME), true);
}

} // namespace

// Every bracket must pair this with restore_display_and_scope, because the selection scope is
// pushed and popped and the save word is shared.
void save_display_and_scope() {
  display_settings_save(&g_modes.display_save_word);
  SEL_push_default_scope(KVUI_BRACKET_SELECTION_SCOPE);
}

void restore_display_and_scope() {
  display_settings_restore(&g_modes.display_save_word);
  SEL_pop_default_scope();
}

} // namespace kvui::ui_states

using namespace kvui::ui_states;

// ---- Module top ----

void kvUIsetModuleTopStates() {
  // Sets only the module-top bookkeeping and menubar states and leaves the dialog stack alone.
  // kvUIsetModuleTop adds the dialog reset.
  leave_global_states();
  g_modes.exception_global_off = 0;
  g_modes.at_module_top = 1;
  exit_state(KVSTATE_NOT_AT_MODULE_TOP);
  clear_user_exit_fields();
}

void kvUIsetModuleTop() {
  kvUIsetModuleTopStates();
  DLG_main_reset(false);
  DLG_set_top();
}

// Global-off is entered before the dialog stack continues from top, and not-at-module-top is
// entered after it.
void kvUIunsetModuleTop() {
  enter_state(KVSTATE_GLOBAL_OFF);
  g_modes.at_module_top = 0;
  DLG_continue_from_top();
  enter_state(KVSTATE_NOT_AT_MODULE_TOP);
}

bool kvUIatModuleTop() { return g_modes.at_module_top != 0; }

bool kvUImenuBarInState(int state) { return in_state(state); }

// ---- Special operations ----

bool kvUIsetSpecial(bool on) {
  // Turning on answers true when special operations were already enabled; otherwise it answers the
  // negation of exit_state. Turning off answers false when already disabled; otherwise it answers
  // the negation of enter_state. The flag changes whatever the menubar answers.
  if (on) {
    if (g_modes.special_enabled)
      return true;
    const bool was_off = exit_state(KVSTATE_SPECIAL_OFF);
    g_modes.special_enabled = 1;
    return !was_off;
  }
  if (!g_modes.special_enabled)
    return false;
  const bool was_off = enter_state(KVSTATE_SPECIAL_OFF);
  g_modes.special_enabled = 0;
  return !was_off;
}

bool kvUIdisableSpecial() { return kvUIsetSpecial(false); }

// Asks the dialog stack's current tile rather than special_enabled.
bool kvUIifSpecial() { return current_tile_is(TILE_special_function); }

// The order is menubar state, then display and scope, then the dialog stack, with the notification
// last; kvUIendSpecial keeps the same order on the way out.
void kvUIbeginSpecial() {
  MT_set_working_indicator(true);
  enter_state(KVSTATE_IN_SPECIAL);
  save_display_and_scope();
  DLG_begin_special();
  notify(KVUI_SPECIAL_MODE_REASON, NOTIFY_BEGIN);
}

void kvUIendSpecial() {
  exit_state(KVSTATE_IN_SPECIAL);
  restore_display_and_scope();
  DLG_end_special();
  notify(KVUI_SPECIAL_MODE_REASON, NOTIFY_END);
}

void KVUI_begin_extra_special() {
  MT_set_working_indicator(true);
  enter_state(KVSTATE_IN_EXTRA_SPECIAL);
  save_display_and_scope();
  // Only an extra-special operation that does not interrupt a special one
  // tells the dialogs that a special mode begins.
  g_modes.extra_special_notified = !current_tile_is(TILE_special_function);
  // The tile was read before this call, so the flag reflects whether a special operation was
  // current on entry.
  DLG_begin_extra_special();
  if (g_modes.extra_special_notified)
    notify(KVUI_SPECIAL_MODE_REASON, NOTIFY_BEGIN);
}

void KVUI_end_extra_special() {
  exit_state(KVSTATE_IN_EXTRA_SPECIAL);
  restore_display_and_scope();
  DLG_end_extra_special();
  // Uses the flag stored at the begin rather than asking the tile again.
  if (g_modes.extra_special_notified)
    notify(KVUI_SPECIAL_MODE_REASON, NOTIFY_END);
}

bool KVUI_is_extra_special() { return current_tile_is(TILE_extra_special); }

// ---- Exceptions ----

void kvUIbeginException() {
  MT_set_working_indicator(true);
  // Only an exception begun at module top enters global-off; anywhere else the menubar state is
  // left as it is.
  g_modes.exception_global_off = g_modes.at_module_top;
  if (g_modes.exception_global_off)
    enter_state(KVSTATE_GLOBAL_OFF);
  save_display_and_scope();
  DLG_begin_exception();
  notify(KVUI_EXCEPTION_MODE_REASON, NOTIFY_BEGIN);
}

void kvUIendException() {
  if (g_modes.exception_global_off)
    leave_global_states();
  g_modes.exception_global_off = 0;
  restore_display_and_scope();
  DLG_end_exception();
  notify(KVUI_EXCEPTION_MODE_REASON, NOTIFY_END);
}

// ---- File operations ----

void kvUIbeginFileOp(int operation) {
  // Callbacks receive the address of this call's copy of operation, while the dispatcher receives
  // the value.
  call_named_callbacks(KVUI_BEGIN_FILE_OP_CB_REASON, &operation);
  notify(KVUI_FILE_OPERATION_REASON, NOTIFY_BEGIN, operation);
}

void kvUIendFileOp(int operation) {
  call_named_callbacks(KVUI_END_FILE_OP_CB_REASON, &operation);
  notify(KVUI_FILE_OPERATION_REASON, NOTIFY_END, operation);
  // A pending application change is acted on only after both end notifications.
  change_to_base_application_if_pending();
}

// ---- Confirm selection ----

void kvUIbeginConfirmSelection() { DLG_begin_confirm_selection(confirm_selection_state); }

void kvUIendConfirmSelection() { DLG_end_confirm_selection(confirm_selection_state); }

bool kvUIisConfirmSelection() { return current_tile_is(TILE_confirm_sel); }

// ---- User exits ----

void kvUIbeginUserExit(QJEXIT_type_e_t kind) {
  if (in_batch())
    return;
  // Once no_dialogs is set, every later begin returns here too, without touching the depth or the
  // dialog stack, until an end with QJEXIT_no_dialogs clears the flag.
  if (kind == QJEXIT_no_dialogs || g_modes.no_dialogs) {
    g_modes.no_dialogs = 1;
    return;
  }
  // Global-off is entered at most once per outermost nesting, only at module top, and never for
  // QJEXIT_keep_dialog_rules.
  if (kind != QJEXIT_keep_dialog_rules && g_modes.at_module_top && !g_modes.user_exit_states_set) {
    enter_state(KVSTATE_GLOBAL_OFF);
    g_modes.user_exit_states_set = 1;
  }
  const bool was_at_top = DLG_begin_user_exit(kind != QJEXIT_keep_dialog_rules);
  // Example: two nested begins take the depth from 0 to 1 and then to 2, and only the first
  // begin's answer is saved.
  if (g_modes.user_exit_depth == 0)
    g_modes.saved_user_exit_state = was_at_top;
  ++g_modes.user_exit_depth;
  // The depth limit is noted only when checking is on; nothing stops deeper nesting.
  if (checking() && g_modes.user_exit_depth > KVUI_MAX_USER_EXIT_DEPTH)
    ERROR_note("Menubar state error detected by kvUIbeginUserExit");
}

void kvUIendUserExit(QJEXIT_type_e_t kind) {
  if (in_batch())
    return;
  if (kind == QJEXIT_no_dialogs) {
    if (g_modes.no_dialogs)
      g_modes.no_dialogs = 0;
    else
      ERROR_note("QJEXIT_no_dialogs possibly used recursively");
    return;
  }
  // Each end lowers the depth by one. At 0 the outermost exit leaves any global states it entered
  // and ends with the saved answer. Above 0 an inner exit ends with false, false. Below 0 no
  // dialog call is made.
  --g_modes.user_exit_depth;
  if (checking() && g_modes.user_exit_states_set && g_modes.user_exit_depth < 0)
    ERROR_note("Menubar state error detected by kvUIendUserExit");
  if (g_modes.user_exit_depth == 0) {
    if (g_modes.user_exit_states_set) {
      leave_global_states();
      g_modes.user_exit_states_set = 0;
    }
    DLG_end_user_exit(g_modes.saved_user_exit_state != 0, true);
  } else if (g_modes.user_exit_depth > 0) {
    DLG_end_user_exit(false, false);
  }
}

// ---- Other switches ----

void kvUIenableMechAnimate() { enter_state(MECH_STATE_ANIMATE); }
void kvUIdisableMechAnimate() { exit_state(MECH_STATE_ANIMATE); }
void KVUI_enable_quick_access() { exit_state(KVSTATE_QUICK_ACCESS_OFF); }
void KVUI_disable_quick_access() { enter_state(KVSTATE_QUICK_ACCESS_OFF); }

// True when away from module top, or when any of the three menubar states is in force.
bool KVUI_is_da2_open() {
  return !g_modes.at_module_top || in_state(KVSTATE_GLOBAL_OFF) ||
         in_state(KVSTATE_IN_EXTRA_SPECIAL) || in_state(KVSTATE_IN_SPECIAL);
}

void kvUIdisableUndo() { disable_ui_undo(); }

// True when the lock or unlock answers 0.
bool kvUIsetUndo(bool unlock) { return (unlock ? unlock_undo_button() : lock_undo_button()) == 0; }

// ---- Access tests ----

bool KVUI_is_dialog_special(int dialog) {
  // A null dialog is noted and answered false here. KVUI_is_dialog_extra_special relies on the
  // check inside dialog_in_tile instead.
  if (dialog == DLG_NULL_DIALOG) {
    kvui::note_checking("NULL Dialog supplied to KVUI_is_dialog_special ");
    return false;
  }
  return dialog_in_tile(dialog, TILE_special_function);
}

bool KVUI_is_dialog_extra_special(int dialog) { return dialog_in_tile(dialog, TILE_extra_special); }

void KVUI_set_da2_vis(bool on) { DLG_set_da2_vis(on); }

bool KVUI_is_display_debug() {
  // The variable is read once per reset, and only the exact value "1" turns debug on. Later
  // changes to the variable are not seen.
  if (!g_modes.display_debug) {
    const char *value = ENV_translate_variable(KVUI_DISPLAY_DEBUG_VARIABLE);
    g_modes.display_debug = value != nullptr && std::strcmp(value, "1") == 0;
  }
  return *g_modes.display_debug;
}

void kvUI_set_switch_drawing(const char *drawing) { set_drawing_to_open(drawing); }

// ---- Test support ----

void UI_STATES__reset_for_tests() {
  // Returns the mode flags and the display save count to their defaults. Menubar states and the
  // dialog stack are not touched here.
  g_modes = modes_s{};
  display_settings_reset();
}

namespace {
const kvui::session_registration session_registration{"UI states", UI_STATES__reset_for_tests};
} // namespace

// A nonzero count means some bracket's display save has not yet been restored.
int UI_STATES__ask_display_saves_open() { return display_settings_saves_open(); }
