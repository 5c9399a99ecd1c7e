// Update-UI callbacks: run by the windowing layer (and by macro playback
// between events) to bring sensitivity and similar state up to date. A
// removed record only loses its proc; records are freed when the outermost
// pass ends, so passes nested through a callback never lose their place.
#include "kvui/session/events/event_bridge.h"
#include "kvui/session/events/event_list_index.h"

#include "kvui/base/guards.h"

#include <exception>

#include "basesvc/errors/error.h"
#include <kvui/macro.h>

namespace kvui::evt {
namespace {

struct UpdateUi {
  record_list<EVT_registered_update_ui_s> list;
  int count = 0;
  int depth = 0;
  bool enabled = true;
};
UpdateUi update_ui;

bool in_list(const EVT_registered_update_ui_s *record) { return update_ui.list.contains(record); }

void free_removed() {
  for (auto *record = update_ui.list.head(); record != nullptr;) {
    EVT_registered_update_ui_s *const next = record->next;
    if (record->attr.proc == nullptr) {
      update_ui.list.unlink(record);
      update_ui.list.free(record);
    }
    record = next;
  }
}

bool skipped(const EVT_update_ui_attribute_t &attr, bool playback) {
  if ((attr.flags & EVT_SKIP_IN_MODAL_LOOP) != 0 && EVT_loop_ask_modal_level(nullptr) != 0)
    return true;
  return playback && !attr.macro_playback;
}

} // namespace

void reset_update_ui() {
  update_ui.list.free_all();
  update_ui = {};
}

} // namespace kvui::evt

using namespace kvui::evt;

void EVT_init_update_ui_attributes(EVT_update_ui_proc_t proc, void *client_data, bool macro_playback,
                                   EVT_update_ui_attribute_t *attr) {
  ERROR_check(proc != nullptr, "proc != NULL");
  if (!ERROR_check(attr != nullptr, "attr != NULL"))
    return;
  *attr = EVT_update_ui_attribute_t{proc, client_data, ATTRIBUTES_INIT, macro_playback, 0};
}

EVT_registered_update_ui_s *EVT_add_update_ui_cb(const EVT_update_ui_attribute_t *attr) {
  if (!ERROR_check(attr != nullptr, "attr != NULL"))
    return nullptr;
  ERROR_check(attr->init_check == ATTRIBUTES_INIT, "attr->init_check == ATTRIBUTES_INIT");
  // A record without a proc reads as removed; none is made.
  if (!ERROR_check(attr->proc != nullptr, "attr->proc != NULL"))
    return nullptr;
  auto *record = update_ui.list.make_front(EVT_registered_update_ui_s{*attr, nullptr});
  if (record == nullptr)
    return nullptr;
  ++update_ui.count;
  if (tracing(TOKEN_UPDATE_UI))
    ERROR_trace(text::ADDING_UPDATE_UI, update_ui.count);
  return record;
}

void EVT_remove_update_ui(EVT_registered_update_ui_s *update_ui_id) {
  if (update_ui_id == nullptr || !in_list(update_ui_id) || update_ui_id->attr.proc == nullptr)
    return;
  update_ui_id->attr.proc = nullptr;
  --update_ui.count;
  if (tracing(TOKEN_UPDATE_UI))
    ERROR_trace(text::REMOVING_UPDATE_UI, update_ui.count);
}

void EVT_dispatch_update_ui_callback() {
  if (!update_ui.enabled)
    return;
  if (tracing(TOKEN_UPDATE_UI))
    ERROR_trace("%s", text::DISPATCHING_UPDATE_UI);
  // Records added by a callback go in front of this head: not visited now.
  EVT_registered_update_ui_s *const head = update_ui.list.head();
  const bool playback = MACRO_isPlayback();
  // Records removed during the pass are freed when the outermost pass ends.
  ++update_ui.depth;
  const kvui::on_exit leave([] {
    if (--update_ui.depth == 0)
      free_removed();
  });
  for (auto *record = head; record != nullptr; record = record->next) {
    if (record->attr.proc == nullptr || skipped(record->attr, playback))
      continue;
    record->attr.proc(record->attr.client_data);
  }
}

void EVT_enable_update_ui() { update_ui.enabled = true; }
void EVT_disable_update_ui() { update_ui.enabled = false; }
bool EVT_is_update_ui_enabled() { return update_ui.enabled; }
