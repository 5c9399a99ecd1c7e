// Tree events of a dialog's tree control: an event on an entry that belongs
// to the dialog runs as a dialog-launching callback of the tree's item, so
// the engine's handling runs with the dialog on top (rewinding the dialogs
// above it first) or, for a dialog below the top, beside it.
#include "basesvc/error.h"
#include "basesvc/sm.h"
#include "kvui/base/guards.h"
#include "kvui/base/reports.h"
#include "kvui/session/descriptors/desc_ops_internal.h"
#include <kvui/desc_ops.h>
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/kvtl.h>
#include <kvui/tile.h>
#include <kvui/ui_states.h>

using namespace kvui::desc_ops;

namespace {

constexpr const char *MSG_NOT_LAUNCHING = "The dialog must be dialog launching.";
constexpr const char *MSG_SPECIAL = "Can not launch dialogs from Special dialogs.";

void run_both(TL_tree_event_s *event, TL_event_fn_t engine, TL_event_fn_t completion) {
  if (engine != nullptr)
    engine(event);
  if (completion != nullptr)
    completion(event);
}

// With the dialog on top: out of module top for the call, and back after.
void run_at_top(TL_tree_event_s *event, TL_event_fn_t engine, TL_event_fn_t completion) {
  kvUIunsetModuleTop();
  const kvui::on_exit back_to_top([] { kvUIsetModuleTopStates(); });
  run_both(event, engine, completion);
  DLG_dismiss_if_dead_da2();
}

// An event waiting for the dialogs above its tree's dialog to go. The
// engine's event lives only while it is handled, so it is kept by value.
struct waiting_event_s {
  KVUI_descriptor_s *desc;
  TL_tree_event_s event;
  TL_event_fn_t engine;
  TL_event_fn_t completion;
};

void rewound(void *client_data, int end_state) {
  if (!ERROR_check(client_data != nullptr, "client_data != NULL"))
    return;
  const kvui::on_exit free_record([client_data] { SM_free(client_data); });
  waiting_event_s saved = *static_cast<waiting_event_s *>(client_data);
  if (end_state == KVUI_REWIND_COMPLETE && DESC_is_valid_descriptor_addr(saved.desc)) {
    run_at_top(&saved.event, saved.engine, saved.completion);
    return;
  }
  if (end_state != KVUI_REWIND_COMPLETE)
    KVUI_display_rewind_failure_msg(end_state, MSG_CANNOT_TERMINATE);
  if (saved.completion != nullptr)
    saved.completion(&saved.event);
}

void rewind_then_run(KVUI_descriptor_s *desc, TL_tree_event_s *event, TL_event_fn_t engine,
                     TL_event_fn_t completion) {
  auto *record = static_cast<waiting_event_s *>(SM_alloc_persistent(sizeof(waiting_event_s)));
  if (record == nullptr) {
    ERROR_internal("no memory for a waiting tree event");
    return;
  }
  *record = waiting_event_s{desc, *event, engine, completion};
  const int rewind = KVUI_rewind(KVUI_REWIND_TO_TOP, rewound, record, nullptr);
  if (rewind == KVUI_REWIND_IN_PROGRESS)
    return;
  SM_free(record);
  if (rewind == KVUI_REWIND_UNNECESSARY)
    ERROR_internal(MSG_CONTACT_UI_TEAM);
  else
    KVUI_display_rewind_failure_msg(rewind, MSG_UNABLE_TO_CANCEL);
}

KVUI_descriptor_s *dialog_item_of(const TL_tree_event_s *event) {
  if (event->kind != TL_EVENT_CHOSEN && event->kind != TL_EVENT_COMMAND)
    return nullptr;
  if (event->entry == nullptr || (event->entry->flags & TL_ENTRY_DIALOG_EVENTS) == 0)
    return nullptr;
  auto *desc = static_cast<KVUI_descriptor_s *>(TL_tree_ask_request(event->tree, TL_REQUEST_OWNER));
  return DESC_is_valid_descriptor_addr(desc) ? desc : nullptr;
}

void handle(TL_tree_event_s *event, TL_event_fn_t engine, TL_event_fn_t completion) {
  KVUI_descriptor_s *desc = event != nullptr ? dialog_item_of(event) : nullptr;
  if (desc == nullptr) {
    run_both(event, engine, completion);
    return;
  }
  const int dialog = desc->dialog;
  if (kvui::checking()) {
    ERROR_check(DLG_is_dialog_launching(dialog), MSG_NOT_LAUNCHING);
    ERROR_check(DLG_ask_current_tile() != TILE_special_function, MSG_SPECIAL);
  }
  if (!DLG_is_top(dialog)) {
    run_both(event, engine, completion);
    DLG_dismiss_if_dead_da2();
    DLG_manage_current_tile();
  } else if (DLG_is_top(DLG_ask_current())) {
    run_at_top(event, engine, completion);
  } else {
    rewind_then_run(desc, event, engine, completion);
  }
}

} // namespace

// Errors raised by the engine's functions are logged here and go no further.
void DESC_register_tree_event_handler() {
  TL_initialize();
  TL_set_event_handler([](TL_tree_event_s *event, TL_event_fn_t engine, TL_event_fn_t completion) {
    try {
      handle(event, engine, completion);
    } catch (const ERROR_exception_s &error) {
      log_trapped("tree event", error.code());
    }
  });
}
