// Running a chosen pop-up entry (a main-menubar button, a dialog item's
// callback or the client's callback) and playing a recorded choice back.
#include <string>

#include "basesvc/errors/error.h"
#include "kvui/base/protected_call.h"
#include "kvui/base/reports.h"
#include "kvui/graphics/popups/dyn_pop_internal.h"
#include "kvui/macro/control/macro_control_internal.h"
#include <kvui/dlg_run.h>
#include <kvui/dyn_pop.h>
#include <kvui/git.h>
#include <kvui/macro.h>
#include <kvui/macro_control.h>
#include <kvui/mb.h>

namespace {

namespace text {
constexpr const char *NOT_FOUND = "Popup item with id %d not found";
constexpr const char *SYNC_TITLE = "A popup item recorded in the macro is causing a playback problem.";
constexpr const char *SYNC_HINT = "Has the macro been played back from a different state? Has the popup been modified?";
constexpr const char *SYNC_EXPECTED = "Item %d, Label %s: to be available";
constexpr const char *SYNC_FOUND = "Item is currently unavailable";
constexpr const char *CALLBACK_FAILED = "%s (raised by a pop-up entry's callback)";
} // namespace text

constexpr int RECORDED_ON = 1;
constexpr int RECORDED_OFF = 0;

DYN_POP_call_data_s call_data_of(const DYN_POP_item_s *item, int state) {
  return DYN_POP_call_data_s{item->id, state, item->type, item->list};
}

// What the callback is told: a toggle its on bit, a button its flags.
int state_of(const DYN_POP_item_s *item) {
  return item->type == DYN_POP_TOGGLE ? (item->flags & DYN_POP_FLAG_ON) : item->flags;
}

// Runs a client callback; an error it raises is reported here (the
// earlier release's guard ends the call without a report). True when it
// returned normally.
bool run_client(DYN_POP_item_s *item, int state) {
  DYN_POP_call_data_s call = call_data_of(item, state);
  try {
    return kvui::protected_call([&] { item->callback(item->id, item->client_data, &call); });
  } catch (const ERROR_exception_s &error) {
    if (error.kind() != ERROR_KIND_ERROR)
      throw;
    ERROR_note(text::CALLBACK_FAILED, error.what());
    return false;
  }
}

void run_guarded(void (*run)(DYN_POP_item_s *), DYN_POP_item_s *item) {
  try {
    run(item);
  } catch (const ERROR_exception_s &error) {
    if (error.kind() != ERROR_KIND_ERROR)
      throw;
    ERROR_note(text::CALLBACK_FAILED, error.what());
  }
}

// Depth first through cascades: the client entry with this id.
DYN_POP_item_s *find_client_entry(DYN_POP_item_s *first, int id) {
  for (DYN_POP_item_s *item = first; item != nullptr; item = item->next) {
    if (item->kind == DYN_POP_KIND_CLIENT && item->id == id && item->type != DYN_POP_CASCADE &&
        item->type != DYN_POP_SEPARATOR)
      return item;
    if (DYN_POP_item_s *below = find_client_entry(item->children, id))
      return below;
  }
  return nullptr;
}

bool already_in_state(const DYN_POP_item_s *item, int state) {
  if (state == RECORDED_ON)
    return item->type == DYN_POP_TOGGLE && (item->flags & DYN_POP_FLAG_ON) != 0;
  if (state == RECORDED_OFF)
    return (item->flags & DYN_POP_FLAG_OFF) != 0 || item->flags == 0;
  return false;
}

} // namespace

void kvui::dyn_pop::flip_toggle(DYN_POP_item_s *item) {
  if (item->kind != DYN_POP_KIND_CLIENT || item->type != DYN_POP_TOGGLE)
    return;
  if ((item->flags & DYN_POP_FLAG_ON) != 0)
    item->flags = (item->flags & ~DYN_POP_FLAG_ON) | DYN_POP_FLAG_OFF;
  else
    item->flags = (item->flags & ~DYN_POP_FLAG_OFF) | DYN_POP_FLAG_ON;
}

void kvui::dyn_pop::dispatch(DYN_POP_item_s *item) {
  if (item == nullptr)
    return;
  switch (item->kind) {
  case DYN_POP_KIND_MENUBAR:
    GIT_warp_cursor_to_MB3_pos();
    run_guarded([](DYN_POP_item_s *chosen) { MB_launch_callback_by_id(chosen->id); }, item);
    break;
  case DYN_POP_KIND_CLIENT:
    if (item->callback == nullptr)
      break;
    MACRO_record_ask_value_dyn_pop(item->type, item->label, item->id, state_of(item));
    GIT_warp_cursor_to_MB3_pos();
    run_client(item, state_of(item));
    break;
  case DYN_POP_KIND_DIALOG_ITEM:
    if (item->dialog == nullptr)
      break;
    GIT_warp_cursor_to_MB3_pos();
    run_guarded([](DYN_POP_item_s *chosen) { DLG_dispatch_item_cb(chosen->dialog, chosen->id, 0); }, item);
    break;
  default:
    break;
  }
}

void DYN_POP_dispatch_button_cb(DYN_POP_item_s *item) {
  if (item == nullptr)
    return;
  kvui::dyn_pop::flip_toggle(item);
  if (!kvui::dyn_pop::builder_active())
    kvui::dyn_pop::dispatch(item);
}

bool DYN_POP_macro_playback_action(DYN_POP_manager_list_s *list, DYN_POP_item_type_t, int id, int state) {
  DYN_POP_item_s *item = list != nullptr ? find_client_entry(list->first, id) : nullptr;
  // A recorded choice the pop-up no longer has ends the playback with its
  // internal error; the caller has nothing more to report.
  if (item == nullptr) {
    MACRO__internal_error(kvui::format(text::NOT_FOUND, id).c_str());
    return true;
  }
  if ((item->flags & (DYN_POP_FLAG_INSENSITIVE | DYN_POP_FLAG_HIDDEN)) != 0) {
    const std::string expected = kvui::format(text::SYNC_EXPECTED, id, item->label != nullptr ? item->label : "");
    MACRO_sync_error(text::SYNC_TITLE, text::SYNC_HINT, expected.c_str(), text::SYNC_FOUND);
    return false;
  }
  if (already_in_state(item, state))
    return true;
  // Nothing to run is nothing played.
  if (item->callback == nullptr)
    return false;
  MACRO_record_ask_value_dyn_pop(item->type, item->label, item->id, state);
  return run_client(item, state);
}
