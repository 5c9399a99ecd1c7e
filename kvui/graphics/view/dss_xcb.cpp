// Display-update callbacks: immediate ones run right after each display
// update, deferred ones once the display has settled (see kvui/dss_xcb.h).
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <unordered_set>
#include <vector>

#include "winlayer/graphics/ogp.h"
#include "basesvc/errors/debug.h"
#include "basesvc/errors/debug_registry.h"
#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "featmodel/feat.h"
#include "kvui/base/session_state.h"
#include "modeldoc/display/hilite.h"
#include "rendersvc/dss.h"
#include "rendersvc/dss_xcb.h"
#include <kvui/dss_xcb.h>
#include <kvui/evt.h>

namespace {

struct deferred_s {
  DSS_XCB_cb_t callback;
  void *data;
  bool skip;
};
struct immediate_s {
  DSS_XCB_cb_t callback;
  void *data;
};

// A registered pair, for the duplicate check without a walk over the list.
struct pair_key_s {
  DSS_XCB_cb_t callback;
  void *data;
  bool operator==(const pair_key_s &) const = default;
};
struct pair_hash_s {
  std::size_t operator()(const pair_key_s &k) const {
    const std::size_t a = std::hash<const void *>{}(reinterpret_cast<const void *>(k.callback));
    const std::size_t b = std::hash<const void *>{}(k.data);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
  }
};
using pair_set_t = std::unordered_set<pair_key_s, pair_hash_s>;

struct state_s {
  SM_area_id_t area = SM_null_area_id;
  std::vector<deferred_s> deferred;
  pair_set_t deferred_pairs;
  std::vector<immediate_s> immediate;
  pair_set_t immediate_pairs;
  bool update_needed = false;
  EVT_registered_timeout_s *timeout = nullptr;
  // Bumped by every removal, so that a run knows whether its snapshot
  // may still hold entries that are gone.
  unsigned removals = 0;
};
state_s s;
// The area the session start made goes with the session.
void reset() {
  if (SM_is_valid_area(s.area))
    SM_free_area(s.area);
  s = state_s{};
}
const kvui::session_registration reg{"display-update callbacks", reset, kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

bool tracing() { return ERROR_ask_checking_level() > 0 && RDEBUG_ask_flag(DSS_XCB_DEBUG_TOKEN, RDEBUG_FLAG_ON); }

const void *address(DSS_XCB_cb_t callback) { return reinterpret_cast<const void *>(callback); }

// The display shows a work view that callbacks can draw in.
bool has_work_view() {
  if (DSS_DVC_ask_work_view(DSS_DVC_ask_current_device()) != 0)
    return true;
  if (tracing())
    ERROR_trace("\nDSS_XCB: no work view - callbacks not invoked\n");
  return false;
}

void clear_overlay() {
  OGP_erase_prims();
}

void run_immediate() {
  if (s.immediate.empty() || !has_work_view())
    return;
  if (tracing())
    ERROR_trace("\nDSS_XCB: invoking immediate cbs (%d in list)\n", static_cast<int>(s.immediate.size()));
  clear_overlay();
  // A callback may register or remove others: the run covers the entries
  // present when it started that are still registered.
  const std::vector<immediate_s> now = s.immediate;
  bool drew = false;
  int index = 0;
  for (const immediate_s &e : now) {
    ++index;
    if (s.immediate_pairs.count({e.callback, e.data}) == 0)
      continue;
    const bool result = e.callback(e.data);
    drew = drew || result;
    if (tracing())
      ERROR_trace("\nDSS_XCB: immediate cb %p (#%d) returned %s\n", address(e.callback), index,
                  result ? "TRUE" : "FALSE");
  }
  if (drew)
    DSS_update_ws_immediate();
}

unsigned deferred_timeout(void *) {
  s.timeout = nullptr;
  if (s.deferred.empty())
    return 0;
  if (tracing())
    ERROR_trace("\nDSS_XCB: timeout - invoking cbs (%d in list)\n", static_cast<int>(s.deferred.size()));
  s.update_needed = false;
  // The run covers the entries present at its start; one unregistered
  // meanwhile (by another callback) is passed over.
  const std::vector<deferred_s> now = s.deferred;
  const unsigned removals = s.removals;
  bool cleared = false, drew = false;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const deferred_s &e = now[i];
    const int index = static_cast<int>(i) + 1;
    if (s.removals != removals && s.deferred_pairs.count({e.callback, e.data}) == 0)
      continue;
    if (e.skip) {
      for (deferred_s &live : s.deferred)
        if (live.callback == e.callback && live.data == e.data)
          live.skip = false;
      if (tracing())
        ERROR_trace("\nDSS_XCB: timeout - cb %p (#%d) WAS SKIPPED!!!\n", address(e.callback), index);
      continue;
    }
    if (!cleared) {
      clear_overlay();
      cleared = true;
    }
    const bool result = e.callback(e.data);
    drew = drew || result;
    if (tracing())
      ERROR_trace(result ? "\nDSS_XCB: timeout - cb %p (#%d) returned TRUE\n"
                         : "\nDSS_XCB: timeout - cb %p (#%d) returned FALSE\n",
                  address(e.callback), index);
  }
  if (s.update_needed)
    UPDATE_do_update();
  if (drew)
    DSS_update_ws_immediate();
  OGP_render_prims();
  return 0;
}

void remove_timeout() {
  if (s.timeout != nullptr) {
    EVT_remove_timeout(s.timeout);
    s.timeout = nullptr;
  }
}

// Called by the display library after it updated the display.
void start_timer() {
  if (tracing())
    ERROR_trace("\nDSS_XCB: start_timer\n");
  remove_timeout();
  if (!s.deferred.empty())
    s.timeout = EVT_add_timeout(deferred_timeout, nullptr, DSS_XCB_DEFERRED_DELAY_MS);
  run_immediate();
}

} // namespace

void DSS_XCB_init_interactive() {
  DSS_XCB_register_timer(start_timer);
  if (!SM_is_valid_area(s.area))
    s.area = SM_create_area(DSS_XCB_AREA_NAME, 512);
  RDEBUG_register_token(DSS_XCB_DEBUG_TOKEN);
}

void DSS_XCB_register_callback(DSS_XCB_cb_t callback, void *data) {
  if (callback == nullptr)
    return;
  const bool pending = s.timeout != nullptr;
  if (tracing())
    ERROR_trace("\nDSS_XCB: Register callback: cb=%p, data=%p; (Timer %s running.)\n", address(callback),
                data, pending ? "IS" : "is NOT");
  if (!s.deferred_pairs.insert({callback, data}).second)
    return;
  s.deferred.push_back({callback, data, pending});
}

void DSS_XCB_register_immediate_cb(DSS_XCB_cb_t callback, void *data) {
  if (callback == nullptr)
    return;
  if (tracing())
    ERROR_trace("\nDSS_XCB: Register immediate cb: cb=%p, data=%p\n", address(callback), data);
  if (s.immediate_pairs.insert({callback, data}).second)
    s.immediate.push_back({callback, data});
}

void DSS_XCB_unregister_callback(DSS_XCB_cb_t callback, void *data) {
  if (tracing())
    ERROR_trace("\nDSS_XCB: UNregister callback: cb=%p, data=%p\n", address(callback), data);
  if (s.deferred_pairs.erase({callback, data}) == 0)
    return;
  ++s.removals;
  // A pair is listed once: searching from the newest finds it soonest when
  // callbacks go in the reverse order they came.
  const auto at = std::find_if(s.deferred.rbegin(), s.deferred.rend(),
                               [&](const deferred_s &e) { return e.callback == callback && e.data == data; });
  if (at != s.deferred.rend())
    s.deferred.erase(std::next(at).base());
  if (s.deferred.empty())
    remove_timeout();
}

void DSS_XCB_unregister_immediate_cb(DSS_XCB_cb_t callback, void *data) {
  if (tracing())
    ERROR_trace("\nDSS_XCB: UNregister immediate cb: cb=%p, data=%p\n", address(callback), data);
  if (s.immediate_pairs.erase({callback, data}) == 0)
    return;
  const auto at = std::find_if(s.immediate.rbegin(), s.immediate.rend(),
                               [&](const immediate_s &e) { return e.callback == callback && e.data == data; });
  if (at != s.immediate.rend())
    s.immediate.erase(std::next(at).base());
}

void DSS_XCB_set_update_needed() { s.update_needed = true; }
