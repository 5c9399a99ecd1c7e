// Feature-edit update mode: whether the model is updated at once after an
// edit or the updates wait, the pending state shown on the menubar, and the
// places that must settle a pending update first (the user's undo, the
// next global command, leaving the modelling applications).
#include <kvui/kvui_bitmap.h>
#include "basesvc/session/callback.h"
#include "basesvc/errors/error.h"
#include "datakeep/undo.h"
#include "featmodel/feat.h"
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/ui_editf.h>
#include <kvui/ui_states.h>
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/session/apps/app_switch_internal.h"

namespace {

constexpr int kMonitorCount = 3;
struct monitor_s {
  int event;
  int phase;
};
constexpr monitor_s kMonitors[kMonitorCount] = {
    {UNDO_KV_EVENT_UNDO, 0}, {UNDO_KV_EVENT_UNDO, 1}, {UNDO_KV_EVENT_DELETE, 0}};
constexpr int kResetErrorState = -1;

struct state_s {
  // Follows the pending flag. In delayed mode it is also set by the first edit mark, so later
  // edits made while an update is pending do not set marks of their own.
  bool edit_mark_set = false;
  bool pre_undo_registered = false;
  bool global_cb_registered = false;
  int monitors[kMonitorCount] = {0, 0, 0};
};
state_s s;
const kvui::session_registration reg{"feature edit update", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// A user undo only clears the pending state and its callbacks; the waiting update is not run.
void pre_user_undo_cb(int, void *, void *) { UI_EDITF_set_update_pending(false); }

void monitor_cb(int, UNDO_mark_t, int, void *) {
  // Any watched undo or delete of a mark runs a pending update first.
  if (UI_EDITF_is_update_pending())
    UI_EDITF_edit_update(UI_EDITF_UPDATE_NOW, nullptr);
}

void call_delay_callbacks() {
  if (const int reason = CALLBACK_ask_reason_number(UI_EDITF_DELAY_REASON); reason != 0)
    CALLBACK_call_list(reason, nullptr);
}

// The list is taken from the caller before it runs, so the caller's pointer is null on every path.
// At the first failing feature the list is deleted and cmbail raises that feature's code, so the
// remaining features do not run.
void run_udf_features(FEAT_udf_list_s **features) {
  if (features == nullptr || *features == nullptr)
    return;
  FEAT_udf_list_s *list = *features;
  *features = nullptr;
  for (int feature : list->features)
    if (const int code = execute_udf_func(feature, ATT_udf_tag_FEATURES); code != 0) {
      FEAT_udf_list_delete(list);
      cmbail(code);
    }
  FEAT_udf_list_delete(list);
}

void show_update_error(const ERROR_exception_s &error) {
  const char *decoded = ERROR_decode(error.code());
  const std::string text = decoded != nullptr ? decoded : kvui::format("Error number: %d", error.code());
  const char *lines[] = {"Update Aborted", text.c_str(), error.what()};
  kvui::app::show_box(ERROR_MB, "Error", lines, 3);
}

} // namespace

UI_EDITF_update_mode_t UI_EDITF_get_update_mode() {
  // The mode is read from the modelling preferences on each call.
  return JAX_MODL_PREFS_get_update_delayed() ? UI_EDITF_DELAY_UPDATE : UI_EDITF_UPDATE_NOW;
}

void UI_EDITF_set_update_mode(bool delayed) {
  JA_MODL_PREFS_set_update_delayed(delayed);
  // Leaving delayed mode settles a pending update at once.
  if (!delayed && UI_EDITF_is_update_pending())
    UI_EDITF_edit_update(UI_EDITF_UPDATE_NOW, nullptr);
}

bool UI_EDITF_is_update_pending() { return EDITF_is_update_pending(); }

void UI_EDITF_set_update_pending(bool pending) {
  EDITF_set_update_pending(pending);
  s.edit_mark_set = pending;
  KVUI_UNDO_add_callback_reasons(); // once; the undo journal calls them by name
  const int reason = KVUI_UNDO_ask_pre_user_undo_reason();
  if (pending) {
    if (!s.pre_undo_registered)
      s.pre_undo_registered = CALLBACK_register(reason, pre_user_undo_cb, nullptr);
    // The global command callback makes the next global command run UI_EDITF_update, which settles
    // the pending update.
    if (!s.global_cb_registered)
      kvUIregisterGlobalCB(UI_EDITF_update);
    s.global_cb_registered = true;
  } else {
    if (s.pre_undo_registered)
      CALLBACK_unregister(reason, pre_user_undo_cb, nullptr);
    s.pre_undo_registered = false;
    if (s.global_cb_registered)
      kvUIremoveGlobalCB();
    s.global_cb_registered = false;
  }
  // The menubar's Update button is available only while an update is pending.
  MB_set_button_availability(MB_ask_main_menubar(), UI_EDITF_UPDATE_BUTTON, pending, false);
}

int UI_EDITF_set_edit_mark(const char *name) {
  if (UI_EDITF_get_update_mode() == UI_EDITF_DELAY_UPDATE) {
    // In delayed mode, edits made while an update is pending share the first mark: UNDO_NO_MARK is
    // returned and no new mark is set. In immediate mode a mark is always set.
    if (s.edit_mark_set && UI_EDITF_is_update_pending())
      return UNDO_NO_MARK;
    s.edit_mark_set = true;
  }
  return CMERR_set_undo_mark(name);
}

bool UI_EDITF_edit_update(UI_EDITF_update_mode_t mode, FEAT_udf_list_s **features) {
  // Delaying only marks the update as pending, and calls the delay callbacks when the update list
  // has entries; every path of this function returns false.
  if (mode == UI_EDITF_DELAY_UPDATE) {
    UI_EDITF_set_update_pending(true);
    if (!FEAT_is_update_list_empty())
      call_delay_callbacks();
    return false;
  }
  // An unknown mode is reported and then handled as an update now.
  if (mode != UI_EDITF_UPDATE_NOW)
    kvui::report(std::source_location::current(), "Unknown UI_EDITF_update_mode_t value %d", mode);
  UI_EDITF_set_update_pending(false);
  if (!FEAT_is_update_list_empty())
    JA_UPDATE_do_update(JAX_SESSION_get_newest_visible_undo_mark());
  run_udf_features(features);
  garbage_collection();
  // The pending flag is cleared again, so it ends false whatever the update, the features and the
  // garbage collection did to it.
  UI_EDITF_set_update_pending(false);
  return false;
}

void UI_EDITF_update() { UI_EDITF_edit_update(UI_EDITF_UPDATE_NOW, nullptr); }

void UI_EDITF_check_update_pending() {
  if (UI_EDITF_is_update_pending())
    UI_EDITF_edit_update(UI_EDITF_UPDATE_NOW, nullptr);
}

void UI_EDITF_do_updates() {
  if (FEAT_is_update_list_empty())
    return;
  try {
    UPDATE_do_update();
  } catch (const ERROR_exception_s &error) {
    // A stopped update shows no box and sets no post-update mark; both kinds of failure reset the
    // error state with cmerr.
    const bool stopped = error.code() == UPDATE_ERROR_STOPPED;
    if (!stopped)
      show_update_error(error);
    cmerr(kResetErrorState);
    if (!stopped)
      CMERR_set_undo_mark(UI_EDITF_POST_UPDATE_MARK);
  }
}

void UI_EDITF_playback() {
  const bool empty = FEAT_is_update_list_empty();
  if (empty)
    CMERR_set_undo_mark(UI_EDITF_PLAYBACK_MARK);
  // An empty list has already set the playback mark and runs nothing; when
  // CM_update_log_all_features answers true, step mode is left alone.
  if (CM_update_log_all_features() || empty)
    return;
  // Step mode stays on only around the updates; UI_EDITF_do_updates catches the update's own
  // errors, so the reset to 0 is reached after them.
  UPDATE_set_step_mode(1);
  UI_EDITF_do_updates();
  UPDATE_set_step_mode(0);
  UI_EDITF_set_update_pending(false);
}

void UI_EDITF_monitor_marks(bool on) {
  for (int i = 0; i < kMonitorCount; ++i) {
    // Each slot registers or unregisters only when its state differs, so repeated calls with the
    // same argument change nothing.
    if (on && s.monitors[i] == 0)
      s.monitors[i] = UNDO_KV_register_misc_cb(kMonitors[i].event, UNDO_KV_ANY_MARK,
                                               kMonitors[i].phase, monitor_cb, nullptr);
    else if (!on && s.monitors[i] != 0) {
      UNDO_KV_unregister_misc_cb(s.monitors[i]);
      s.monitors[i] = 0;
    }
  }
}
