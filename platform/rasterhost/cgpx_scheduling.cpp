// The graphics pipeline's scheduling through the user interface's event loop.
#include "winlayer/graphics/cgpx.h"

namespace {

// Scheduling hooks handed over by the event loop, plus counts of updates requested and done.
struct Pipeline {
  CGPX_add_timeout_fn_t add_timeout = nullptr;
  CGPX_add_workproc_fn_t add_workproc = nullptr;
  // At most one idle update is queued at a time; further requests merge into it.
  bool idle_update_pending = false;
  int delayed_updates_pending = 0;
  int updates = 0;
  CGPX_observer_fn_t observer = nullptr;
};
Pipeline pipeline;

void update_display() { ++pipeline.updates; }

bool idle_update(void *) {
  pipeline.idle_update_pending = false;
  update_display();
  return true; // done: the work procedure ends
}

unsigned delayed_update(void *) {
  if (pipeline.delayed_updates_pending > 0)
    --pipeline.delayed_updates_pending;
  update_display();
  return 0; // once
}

} // namespace

void CGPX_EVT_register_cb(CGPX_add_timeout_fn_t add_timeout, CGPX_add_workproc_fn_t add_workproc) {
  pipeline.add_timeout = add_timeout;
  pipeline.add_workproc = add_workproc;
  if (pipeline.observer != nullptr)
    pipeline.observer("CGPX_EVT_register_cb");
}

CGPX_add_timeout_fn_t CGPX_ask_add_timeout_fn() { return pipeline.add_timeout; }
CGPX_add_workproc_fn_t CGPX_ask_add_workproc_fn() { return pipeline.add_workproc; }

// Without a work procedure hook, the display is updated at once, synchronously.
void CGPX_request_update() {
  if (pipeline.idle_update_pending)
    return;
  if (pipeline.add_workproc == nullptr) {
    update_display();
    return;
  }
  // A refused work procedure (null) leaves nothing pending: do it now.
  if (pipeline.add_workproc(idle_update, nullptr) == nullptr) {
    update_display();
    return;
  }
  pipeline.idle_update_pending = true;
}

void CGPX_request_update_after(unsigned interval_ms) {
  // Unlike idle requests, each accepted timeout is counted, so several delayed updates can be
  // pending together; with no hook or a refused timeout, the update happens now.
  if (pipeline.add_timeout == nullptr || pipeline.add_timeout(delayed_update, nullptr, interval_ms) == nullptr) {
    update_display();
    return;
  }
  ++pipeline.delayed_updates_pending;
}

// True while any queued update, idle or delayed, has not yet run.
bool CGPX_is_update_pending() {
  return pipeline.idle_update_pending || pipeline.delayed_updates_pending > 0;
}

int CGPX_ask_update_count() { return pipeline.updates; }

void CGPX__set_observer_for_tests(CGPX_observer_fn_t observer) { pipeline.observer = observer; }

void CGPX__reset_for_tests() { pipeline = Pipeline{}; }
