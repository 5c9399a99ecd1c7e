// Custom applications: user programs that lock the user interface while
// they work, show their own dialogs under a protocol, and are told when the
// lock state changes.
#include <algorithm>
#include <string>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include <kvui/app.h>
#include <kvui/dlg.h>
#include <kvui/dlg_run.h>
#include <kvui/dlg_stack.h>
#include <kvui/mb.h>
#include <kvui/mt_boxes.h>
#include <kvui/qjexit.h>
#include <kvui/sm_ui.h>
#include <kvui/ui_states.h>
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"

namespace {

// The debug flag that, together with checking mode, turns tracing on.
constexpr const char *kDebugToken = "custom_application";
// Only calls from this owner change the nesting count when the state stays the same.
constexpr int kOwnerDescriptor = 1;
constexpr TILE_owner_e_t kNoLock = TILE_no_lock;

// There is one change-state function per application name.
struct registered_s {
  KVUI_change_state_fn_t fn;
  std::string name;
};

// lock_state is the last state the registered functions were told; nesting counts the extra locks
// from owner 1; lock_kind is the kind of custom lock or kNoLock; special is called around user
// function dialogs.
struct state_s {
  std::vector<registered_s> registered;
  int lock_state = KVUI_LOCK_STATE_UNLOCKED;
  int nesting = 0;
  TILE_owner_e_t lock_kind = kNoLock;
  KVUI_special_ufun_fn_t special = nullptr;
  bool broken_image = false;
};
state_s s;
const kvui::session_registration reg{"custom applications", [] { s = state_s{}; }, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

bool tracing() { return kvui::checking() && RDEBUG_ask_flag(kDebugToken, RDEBUG_FLAG_ON); }

void trace(const char *line) {
  if (tracing())
    ERROR_trace("%s\n", line);
}

// The line is made only when it is traced: the lock state changes around
// every dialog.
template <class... Args> void trace(const char *format, Args... args) {
  if (tracing())
    ERROR_trace("%s\n", kvui::format(format, args...).c_str());
}

// Each line shows the address of the following entry, or null for the last one.
void dump_registrations() {
  if (!tracing())
    return;
  ERROR_trace("List of registered functions:\n");
  for (std::size_t i = 0; i < s.registered.size(); ++i) {
    const void *next = i + 1 < s.registered.size() ? &s.registered[i + 1] : nullptr;
    ERROR_trace("'%s' fn '%p' next '%p'\n", s.registered[i].name.c_str(),
                reinterpret_cast<void *>(s.registered[i].fn), next);
  }
  ERROR_trace("End of registered functions:\n");
}

MB_menubar_data_s *menubar() { return MB_ask_main_menubar(); }

} // namespace

// A null function removes the entry with that name, a known name gets its function replaced, and a
// new name is appended, so no name appears twice; 1 is returned for a null name or for removing an
// unknown one.
int KVUI_register_change_state(KVUI_change_state_fn_t fn, const char *appl_name) {
  ERROR_check(appl_name != nullptr, "appl_name != NULL");
  if (appl_name == nullptr)
    return 1;
  auto found = std::find_if(s.registered.begin(), s.registered.end(),
                            [appl_name](const registered_s &entry) { return entry.name == appl_name; });
  if (fn == nullptr) {
    if (found == s.registered.end()) {
      kvui::report_checking(std::source_location::current(),
                            "Custom dialog registered functions list in a mess");
      return 1;
    }
    s.registered.erase(found);
  } else if (found != s.registered.end()) {
    found->fn = fn;
  } else {
    s.registered.push_back(registered_s{fn, appl_name});
  }
  dump_registrations();
  return 0;
}

void KVUI_call_change_state(int state, int owner) {
  trace("KVUI_call_change_state to %d, from %d, caller %d", state, s.lock_state, owner);
  // An unchanged state tells nobody: owner 1 adds one per lock and takes one off per unlock, never
  // going below zero.
  if (state == s.lock_state) {
    if (owner == kOwnerDescriptor) {
      if (state == KVUI_LOCK_STATE_LOCKED)
        ++s.nesting;
      else if (state == KVUI_LOCK_STATE_UNLOCKED && s.nesting > 0)
        --s.nesting;
    }
    return;
  }
  // While nesting is positive, lock_state stays and nobody is told. Locked with nesting 2, two
  // unlocks bring it to 0 and only the third tells the functions.
  if (s.nesting > 0) {
    if (state == KVUI_LOCK_STATE_LOCKED)
      trace("Change state to lock without notify");
    else if (state == KVUI_LOCK_STATE_UNLOCKED)
      --s.nesting;
    return;
  }
  trace("notify change of state %d owner %d", state, owner);
  // A function may register or remove others while it is told.
  const std::vector<registered_s> told = s.registered;
  for (const registered_s &entry : told)
    entry.fn(state);
  // The state is stored only after every function returns, so one that raises leaves the old
  // state.
  s.lock_state = state;
}

int KVUI_lock_kv_access(int lock_kind) {
  // Without a current dialog the area stays TILE_NO_AREA.
  const int dialog = DLG_ask_current();
  TILE_area_t area = TILE_NO_AREA;
  if (dialog != DLG_NULL_DIALOG && !DLG_ask_area(&area, dialog))
    kvui::report(std::source_location::current(), "Dialog manager confused. Current dialog has not area");
  trace("KVUI_lock_kv_access from %d dialog %d area %d", lock_kind, dialog, area);
  bool repeat = false;
  // With a dialog beyond DA1 or a lock already held, the lock is refused if the dialog is owned by
  // kv or qjun, or by another kind that is not TILE_no_da2; otherwise it counts as a repeat.
  if (area > TILE_AREA_DA1 || s.lock_kind != kNoLock) {
    const TILE_owner_e_t owner = DLG_is_qj_dialog();
    if (owner == TILE_kv_owned || owner == TILE_qjun_owned ||
        (owner != lock_kind && owner != TILE_no_da2))
      return KVUI_LOCK_REFUSED;
    repeat = true;
  }
  s.lock_kind = static_cast<TILE_owner_e_t>(lock_kind);
  kvUIbeginUserExit(QJEXIT_keep_dialog_rules);
  int result = KVUI_LOCK_GRANTED;
  // Being in the user function state already gives KVUI_LOCK_ALREADY; otherwise the state is
  // entered and DA1 is made insensitive. In both cases the functions are told with owner 0, which
  // leaves nesting alone.
  if (smUIinState(menubar(), KVSTATE_IN_USER_FUNCTION)) {
    if (!repeat)
      kvui::note_checking("If we are here and registered as already locked we are probably confused");
    result = KVUI_LOCK_ALREADY;
  } else {
    smUIenterState(menubar(), KVSTATE_IN_USER_FUNCTION);
    DLG_set_da1_sensitivity(false);
  }
  KVUI_call_change_state(KVUI_LOCK_STATE_LOCKED, 0);
  return result;
}

int KVUI_unlock_kv_access(int) {
  // Nothing is told when no custom lock is held.
  if (s.lock_kind == kNoLock)
    return KVUI_NOT_LOCKED;
  kvUIendUserExit(QJEXIT_keep_dialog_rules);
  // Outside the user function state, lock_kind is kept and the result says so, but the unlocked
  // state is still reported.
  int result = KVUI_UNLOCKED_OUTSIDE_FUNCTION;
  if (smUIinState(menubar(), KVSTATE_IN_USER_FUNCTION)) {
    smUIexitState(menubar(), KVSTATE_IN_USER_FUNCTION);
    DLG_set_da1_sensitivity(true);
    s.lock_kind = kNoLock;
    result = KVUI_UNLOCKED;
  }
  KVUI_call_change_state(KVUI_LOCK_STATE_UNLOCKED, 0);
  return result;
}

int KVUI_ask_lock_status() {
  return smUIinState(menubar(), KVSTATE_IN_USER_FUNCTION) ? KVUI_LOCK_STATE_LOCKED
                                                          : KVUI_LOCK_STATE_UNLOCKED;
}

// The call only notes its use and always answers 1.
int KVUI_set_force_unlock_flag() {
  kvui::note_checking("Use of this functionality is pointless");
  return 1;
}

bool KVUI_is_locked_by_custom_application() { return s.lock_kind != kNoLock; }

// With no custom lock the dialog is claimed as qjun owned; under a lock it is claimed with the
// lock's kind, a refusal shows the protocol text, and a grant calls the special function with
// true.
void KVUI_enter_user_function(bool *allowed) {
  *allowed = false;
  if (s.lock_kind == kNoLock) {
    *allowed = DLG_set_qj_dialog(true, TILE_qjun_owned);
    return;
  }
  trace("user function dialog of kind %d", s.lock_kind);
  if (!DLG_set_qj_dialog(true, s.lock_kind)) {
    const char *line = KVUI_PROTOCOL_TEXT;
    mtMessage(INFORMATION_MB, &line, 1);
    return;
  }
  *allowed = true;
  ERROR_check(s.special != nullptr, "pSpecialUFun_fn != NULL");
  if (s.special != nullptr)
    s.special(true);
}

void KVUI_exit_user_function() {
  // The dialog is released with the same kind that entering used; the special function hears false
  // only under a lock and after a granted release.
  const TILE_owner_e_t kind = s.lock_kind != kNoLock ? s.lock_kind : TILE_qjun_owned;
  const bool granted = DLG_set_qj_dialog(false, kind);
  if (s.lock_kind != kNoLock && granted && s.special != nullptr)
    s.special(false);
}

// The int form of KVUI_enter_user_function: 1 when allowed, 0 otherwise.
void kvui_ftn_enter_user_function(int *allowed) {
  bool answer = false;
  KVUI_enter_user_function(&answer);
  *allowed = answer ? 1 : 0;
}

void kvui_ftn_exit_user_function() { KVUI_exit_user_function(); }

// When another kind's dialog is up, 1 is returned; TILE_no_da2 cancels nothing but still answers
// 0.
int KVUI_cancel_qj_dialog(int kind) {
  const TILE_owner_e_t up = DLG_is_qj_dialog();
  trace("KVUI_cancel_qj_dialog: from %d dialog_type %d", kind, up);
  if (up != kind && up != TILE_no_da2)
    return 1;
  if (kind != TILE_no_da2)
    DLG_call_cancel_cb();
  return 0;
}

void KVUI_register_SpecialUFun(KVUI_special_ufun_fn_t fn) { s.special = fn; }
void KVUI_set_broken_image_flag(bool on) { s.broken_image = on; }
bool KVUI_ask_broken_image_flag() { return s.broken_image; }
int KVUI_dismiss_da2_dialog() { return DLG_dismiss_da2_dialog() ? 0 : 1; }

// An error a callback raised where it could not reach its caller is held
// by the system services until the application raises it.
bool KVUI_ask_had_exception() { return ERROR_has_callback_exception(); }
// Raises the error the system services hold.
void KVUI_had_exception() { ERROR_throw_callback_exception(); }
void KVUI_set_had_exception() {}
void KVUI_clear_had_exception() {}
