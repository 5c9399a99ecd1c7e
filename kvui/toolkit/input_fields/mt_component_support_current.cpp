// Support for dialogs that are user-interface components: a callback that
// runs once the dialog's own modal loop is current, a client-data slot, the
// initial-focus switch, and whether an item is really visible.
#include <cstdint>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include <kvui/component.h>
#include <kvui/dlg.h>
#include <kvui/dlg_stack.h>
#include <kvui/evt.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>
#include <kvui/tile.h>

namespace {

constexpr const char *NO_FUNC = " Second argument (func) is NULL";
constexpr const char *NOT_ACTIVE = "dialog_data (%p) does not beong to an active dialog";
constexpr const char *NOT_CURRENT =
    "dialog_data (%p) with dialog id (%d) does not belong to the current (%d)dialog\n";
constexpr const char *NULL_DATA = "First argument (dialog_data) is NULL";
constexpr const char *CLIENT_DATA_INACTIVE = "Setting client_data of non-active dialog";
constexpr const char *FOCUS_INACTIVE = "Setting initial_focus to a non-active dialog";
constexpr const char *ACTIVATION_FAILED = "the dialog activation callback raised error %d";
// The dialog's visibility state in which it is kept hidden.
constexpr int DIALOG_KEPT_HIDDEN = 1;

// Only one pending activation callback exists at a time; registering another drops the earlier
// one.
struct activation_s {
  DLG_cb_data_s *dialog_data = nullptr;
  int dialog = DLG_NULL_DIALOG;
  MT_activation_fn_t func = nullptr;
  void *data = nullptr;
  bool registered = false;
};
activation_s g_activation;
// The event loop's own reset drops the registered callback.
const kvui::session_registration reg{"dialog activation callback",
                                     [] { g_activation = activation_s{}; }};

// Gives DLG_NULL_DIALOG unless the data is tagged as dialog data, so any other callback data finds
// no header.
int dialog_of(void *dialog_data) {
  const auto *data = static_cast<const DLG_cb_data_s *>(dialog_data);
  return data != nullptr && data->type == DLG_DIALOG_DATA ? data->index : DLG_NULL_DIALOG;
}

KVUI_dialog_header_s *active_header(void *dialog_data) {
  KVUI_dialog_header_s *h = DLG__ask_header(dialog_of(dialog_data));
  return h != nullptr && h->status == DLG_HEADER_ACTIVE ? h : nullptr;
}

bool run_activation(void *) {
  // The state is copied, the event callback removed and the state cleared before func runs. This
  // way the callback fires at most once, and func may register a new one without it being undone
  // here.
  const activation_s a = g_activation;
  EVT_remove_event_cb(run_activation);
  g_activation = activation_s{};
  const KVUI_dialog_header_s *h = DLG__ask_header(a.dialog);
  if (h == nullptr || h->status != DLG_HEADER_ACTIVE || a.func == nullptr)
    return false;
  // Runs func only when the current loop is the modal loop of this same dialog's tile. Otherwise
  // the callback is dropped without being retried.
  if (EVT_loop_ask_current_context() != EVT_EVENT_MODAL_DIALOG ||
      EVT_ask_current_context_handle() != TILE_ask_dialog_handle(h->tile_dialog))
    return false;
  // Errors raised as ERROR_exception_s are reported rather than passed on; other exceptions
  // propagate. The function returns false on every path.
  try {
    a.func(a.data);
  } catch (const ERROR_exception_s &error) {
    kvui::report(std::source_location::current(), ACTIVATION_FAILED, error.code());
  }
  return false;
}

void unregister_activation() {
  // The event callback is removed only if one was added, though the record is cleared either way.
  if (g_activation.registered)
    EVT_remove_event_cb(run_activation);
  g_activation = activation_s{};
}

} // namespace

bool MT_register_dialog_activation_cb(void *dialog_data, MT_activation_fn_t func, void *data) {
  // Any earlier registration is dropped first, even when this call then fails its checks.
  unregister_activation();
  if (dialog_data == nullptr) {
    kvui::note_checking("%s", NULL_DATA);
    return false;
  }
  if (func == nullptr) {
    kvui::note_checking("%s", NO_FUNC);
    return false;
  }
  const KVUI_dialog_header_s *h = active_header(dialog_data);
  if (h == nullptr) {
    kvui::note_checking(NOT_ACTIVE, dialog_data);
    return false;
  }
  const int dialog = dialog_of(dialog_data);
  // The dialog must be both active and the current one, since run_activation later checks for this
  // dialog's modal loop.
  if (dialog != DLG_ask_current()) {
    kvui::note_checking(NOT_CURRENT, dialog_data, static_cast<int>(h->dialog_id),
                        DLG_ask_current());
    return false;
  }
  // The state is filled in before the event callback is added, so run_activation finds it on its
  // first call.
  g_activation = activation_s{static_cast<DLG_cb_data_s *>(dialog_data), dialog, func, data, true};
  EVT_attribute_t attr;
  EVT_init_attributes(run_activation, nullptr, EVT_WITHIN_WHILE_LOOP, &attr);
  EVT_add_event_cb(&attr);
  return true;
}

void MT_set_dialog_client_data(void *dialog_data, void *data) {
  if (dialog_data == nullptr) {
    kvui::report_checking(std::source_location::current(), "%s", NULL_DATA);
    return;
  }
  // The dialog must still be active; for null or inactive data the call is reported and does
  // nothing, as in the two functions below.
  if (active_header(dialog_data) == nullptr) {
    kvui::report_checking(std::source_location::current(), "%s", CLIENT_DATA_INACTIVE);
    return;
  }
  DLG_set_dialog_client_data(dialog_of(dialog_data), data);
}

void *MT_ask_dialog_client_data(void *dialog_data) {
  if (dialog_data == nullptr) {
    kvui::report_checking(std::source_location::current(), "%s", NULL_DATA);
    return nullptr;
  }
  if (active_header(dialog_data) == nullptr) {
    kvui::report_checking(std::source_location::current(), "%s", CLIENT_DATA_INACTIVE);
    return nullptr;
  }
  return DLG_ask_dialog_client_data(dialog_of(dialog_data));
}

void MT_set_dialog_item_initial_focus(void *dialog_data, bool flag) {
  if (dialog_data == nullptr) {
    kvui::report_checking(std::source_location::current(), "%s", NULL_DATA);
    return;
  }
  if (active_header(dialog_data) == nullptr) {
    kvui::report_checking(std::source_location::current(), "%s", FOCUS_INACTIVE);
    return;
  }
  DLG_set_initial_focus(dialog_of(dialog_data), flag);
}

bool MT_is_item_vis(void *dialog_data, int item) {
  // Visible only if the dialog is not kept hidden and the item is visible at every level. The
  // check moves from the item to the item holding its component in the parent dialog, up to the
  // top.
  if (dialog_data == nullptr || MT_ask_dialog_vis(dialog_data) == DIALOG_KEPT_HIDDEN)
    return false;
  auto *data = static_cast<DLG_cb_data_s *>(dialog_data);
  // Up through the enclosing components; a chain never longer than the
  // components there are (bounded for safety against a loop).
  for (int depth = 0; depth < 1000; ++depth) {
    if (!MT_ask_vis(data, item))
      return false;
    MT_component_s *component = MT_ask_component_of_dialog_data(data);
    if (component == nullptr)
      return true;
    DLG_cb_data_s *parent = nullptr;
    int parent_item = -1;
    if (!MT_ask_component_parent_data(component, &parent, &parent_item) || parent == nullptr)
      return true;
    data = parent;
    item = parent_item;
  }
  // Reached only after 1000 levels, in which case the item counts as visible.
  return true;
}
