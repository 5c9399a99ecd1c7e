// Tree events of a dialog's tree control: an event on an entry that belongs
// to the dialog runs as a dialog-launching callback of the tree's item, so
// the engine's handling runs with the dialog on top (rewinding the dialogs
// above it first) or, for a dialog beneath the top level, beside it.
#include <memory>
#include <utility>

#include "basesvc/errors/error.h"
#include "kvui/base/protected_call.h"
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

// The engine's handling of one event and its completion. The engine's event
// lives only while it is handled: an event that waits for a rewind is kept
// by value.
struct tree_event_s {
  TL_tree_event_s *event;
  TL_tree_event_s kept;
  TL_event_fn_t engine;
  TL_event_fn_t completion;
};

// The application's tree event, guarded in the earlier release.
void run_both(TL_tree_event_s *event, TL_event_fn_t engine, TL_event_fn_t completion) {
  kvui::protected_call([&] {
    if (engine != nullptr)
      engine(event);
    if (completion != nullptr)
      completion(event);
  });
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
  if (kvui::checking()) {
    ERROR_check(DLG_is_dialog_launching(desc->dialog), MSG_NOT_LAUNCHING);
    ERROR_check(DLG_ask_current_tile() != TILE_special_function, MSG_SPECIAL);
  }
  auto handled = std::make_shared<tree_event_s>(tree_event_s{event, {}, engine, completion});
  launching_call_s launching;
  launching.desc = desc;
  launching.call = [handled] {
    run_both(handled->event, handled->engine, handled->completion);
    return true;
  };
  launching.keep = [handled] {
    handled->kept = *handled->event;
    handled->event = &handled->kept;
  };
  launching.not_run = [handled] {
    if (handled->completion != nullptr)
      handled->completion(handled->event);
  };
  run_launching(std::move(launching));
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
