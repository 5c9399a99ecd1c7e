// Launching a dialog from places where the dialog stack may first have to
// be rewound: the launch runs at the next pass of the event loop, or at the
// end of the rewind.
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/reports.h"
#include "kvui/base/protected_call.h"
#include "kvui/base/release.h"
#include "kvui/base/session_state.h"
#include "kvui/session/dialogs/stack/dlg_active_internal.h"
#include <kvui/dlg_stack.h>
#include <kvui/evt.h>
#include <kvui/mt_support.h>
#include <kvui/ui_states.h>

namespace {

constexpr const char *LAUNCH_FAILED = "the launched dialog function raised error %d";
constexpr int REFUSED_BY_REWIND = 1;

// The launch waiting for the event loop (a persistent copy), null when none.
MT_launch_dialog_init_t *g_waiting = nullptr;
const kvui::session_registration reg{"dialog launch", [] {
                                       SM_free(g_waiting);
                                       g_waiting = nullptr;
                                     }};

MT_launch_dialog_init_t *copy_of(const MT_launch_dialog_init_t &init) {
  auto *copy =
      static_cast<MT_launch_dialog_init_t *>(SM_alloc_persistent(sizeof(MT_launch_dialog_init_t)));
  if (copy != nullptr)
    *copy = init;
  return copy;
}

// The earlier release runs the launched function under a callback guard:
// an error there ends the launch without a report.
template <typename Call> void guarded(Call call) {
  try {
    kvui::protected_call(call);
  } catch (const ERROR_exception_s &error) {
    kvui::report(std::source_location::current(), LAUNCH_FAILED, error.code());
  }
}

bool run_waiting(void *) {
  EVT_remove_event_cb(run_waiting);
  MT_launch_dialog_init_t *launch = g_waiting;
  g_waiting = nullptr;
  if (launch == nullptr)
    return false;
  if (launch->type == MT_LAUNCH_IN_SPECIAL) {
    enum { none, special, extra } entered = none;
    if (!KVUI_ask_rewind_necessary(KVUI_REWIND_OUT_OF_SPECIAL)) {
      kvUIbeginSpecial();
      entered = special;
    } else if (!KVUI_ask_rewind_necessary(KVUI_REWIND_OUT_OF_EXTRA_SPECIAL)) {
      KVUI_begin_extra_special();
      entered = extra;
    }
    guarded([launch] { launch->dialog_func(launch->data, launch->type); });
    if (entered == special)
      kvUIendSpecial();
    else if (entered == extra)
      KVUI_end_extra_special();
    else {
      DLG_dismiss_if_dead_da2();
      if (DLG__ask_stack_position() >= 0)
        DLG_manage_current_tile();
    }
  } else {
    guarded([launch] { launch->dialog_func(launch->data, launch->type); });
  }
  SM_free(launch);
  return false;
}

void after_rewind(void *client_data, int end_state) {
  auto *launch = static_cast<MT_launch_dialog_init_t *>(client_data);
  if (launch == nullptr)
    return;
  if (end_state == KVUI_REWIND_COMPLETE)
    guarded([launch] { launch->dialog_func(launch->data, launch->type); });
  else if (launch->refused_func != nullptr)
    guarded([launch] { launch->refused_func(launch->data, launch->type, REFUSED_BY_REWIND); });
  SM_free(launch);
}

} // namespace

void MT_init_launch_dialog(MT_launch_dialog_init_t *init, MT_launch_dialog_fn_t dialog_func,
                           MT_launch_refused_fn_t refused_func, void *data, int type) {
  if (init == nullptr)
    return;
  *init = MT_launch_dialog_init_t{dialog_func, refused_func, data, type, nullptr};
}

int MT_launch_dialog(const MT_launch_dialog_init_t *init) {
  if (KVUI_is_any_rewind_in_progress())
    return MT_LAUNCH_REFUSED;
  if (!ERROR_check(init != nullptr, "launch_info!= NULL") ||
      !ERROR_check(init->dialog_func != nullptr, "launch_info->dialog_func!=NULL"))
    return MT_LAUNCH_NO_FUNCTION;
  const bool in_special_allowed = !kvui::earlier_release;
  bool rewind = false;
  if (init->type == MT_LAUNCH_AFTER_REWIND)
    rewind = KVUI_ask_rewind_necessary(KVUI_REWIND_OUT_OF_SPECIAL);
  else if (init->type != MT_LAUNCH_IN_SPECIAL || !in_special_allowed)
    return MT_LAUNCH_BAD_TYPE;
  if (!rewind) {
    // A launch already waiting keeps its turn: replacing it would lose it
    // while both callers were told it was scheduled.
    if (g_waiting != nullptr)
      return MT_LAUNCH_REFUSED;
    g_waiting = copy_of(*init);
    if (g_waiting == nullptr)
      return MT_LAUNCH_REFUSED;
    EVT_attribute_t attr;
    EVT_init_attributes(run_waiting, nullptr, EVT_WITHIN_WHILE_LOOP, &attr);
    EVT_add_event_cb(&attr);
    return MT_LAUNCH_SCHEDULED;
  }
  MT_launch_dialog_init_t *copy = copy_of(*init);
  if (copy == nullptr)
    return MT_LAUNCH_REFUSED;
  if (KVUI_rewind(KVUI_REWIND_OUT_OF_SPECIAL, after_rewind, copy, nullptr) != KVUI_REWIND_IN_PROGRESS) {
    SM_free(copy);
    return MT_LAUNCH_REFUSED;
  }
  return MT_LAUNCH_SCHEDULED;
}
