// The graphics window's cursor: chosen from the gesture state and the
// interaction context under the cursor, stored in the window's cursor
// record and shown through the windowing layer; an override shape that
// wins until it is ended; and the short timer that holds back display
// updates while snapping, so that the native cursor does not flicker at
// every motion event.
#include <cstdio>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/base/window_tables.h"
#include "kvui/graphics/cursors/csr_override.h"
#include "kvui/graphics/events/git_engine.h"
#include "kvui/graphics/events/git_state.h"
#include "kvui/graphics/git_internal.h"
#include "rendersvc/dss_windows.h"
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/infer_pt.h>
#include <kvui/sel.h>
#include <kvui/sel_intent.h>

namespace {

// Identifier 0 is what the update reports and shows when there is no context, no valid client
// cursor or no gesture type to choose from.
constexpr int SYSTEM_CURSOR = 0;
constexpr int NO_OVERRIDE = -1;
// Returned for every bogus drag before the context is even looked at, and for drag-path gestures
// while a drag button is down.
constexpr int BOGUS_DRAG_CURSOR = 10;
constexpr int DRAG_PATH_CURSOR = 11;
// A pending timer may swallow this many consecutive display updates. With the count at 5, the next
// update during a timer removes it and goes through, so a steady stream of motion still shows a
// cursor at least every sixth update.
constexpr int MAX_DEFERRED = 5;
// This is the deferral timer's delay. Checking runs can lengthen it to SLOW_TIMER_MS with the
// GIT_CSR_100ms debug flag.
constexpr unsigned TIMER_MS = 60;
constexpr unsigned SLOW_TIMER_MS = 100;
// These cap the invalid-cursor notes and the missing-record traces. The session reset zeroes both
// counts, so each session reports at most ten of each.
constexpr int NOTE_BUDGET = 10;
constexpr int TRACE_BUDGET = 10;
// Decoration codes 1 to 12 get their own cursors, three per code for the three size steps. Code 12
// at step 2 gives 1100 + 33 + 2 = 1135, the top of the last engine range.
constexpr int DECORATIONS = 12;
constexpr std::uint32_t PREVIEW_PICK_OPTION = 1u << 27;
// Any of these gesture bits, or the snap bit, sends the engine's choice to for_selection.
constexpr std::uint32_t SELECTION_BITS = GIT_GCB_SINGLE_SELECTION | GIT_GCB_RESELECT_LAST |
                                         GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION |
                                         GIT_GCB_SINGLE_DESELECTION;
constexpr std::uint32_t DRAG_BITS = GIT_GCB_OBJECT_DRAG | GIT_GCB_HANDLE_DRAG;
constexpr std::uint32_t POSITION_BITS = GIT_GCB_SINGLE_POSITION | GIT_GCB_RECTANGLE_POSITION;
constexpr const char *BAD_MAGIC = "GIT__VALIDATE_CTX( ctx=%p ) failed: Bad Magic Number!!!!!";
constexpr const char *RANGE = "type >= GIT_CSR_no_override && type < GIT_CSR_max_cursor_value";

// The engine's cursors.
enum engine_cursor_t : int {
  // A "+ z" entry is the first of three identifiers, z being size_step()'s 0 to 2. PLAIN_SELECT
  // thus spans 1004 to 1006, and DRAG_TO_OBJECT reaches 1010, the top of the first range below.
  POSITION = 1000,
  DOUBLE_CLICK_ONLY = 1001,
  CONFIRM = 1002,
  BOGUS_PICK = 1003,
  PLAIN_SELECT = 1004, // + z
  DRAG_NOWHERE = 1007,
  DRAG_TO_OBJECT = 1008, // + z
  SNAP = 1020,           // + z
  SNAP_CONFIRM = 1023,   // + z
  HINT2_DRAG = 1030,
  HINT2_POSITION = 1031,
  HINT2_CONFIRM = 1032,
  HINT2_BOGUS = 1033,
  HINT2_SELECT = 1034, // + z
  HINT3_DRAG = 1040,
  HINT3_POSITION = 1041,
  HINT3_CONFIRM = 1042,
  HINT3_BOGUS = 1043,
  HINT3_SELECT = 1044, // + z
  HINT4_DRAG = 1050,
  HINT4_POSITION = 1051,
  HINT4_SELECT = 1052, // + z
  HINT4_CONFIRM = 1055,
  HINT4_BOGUS = 1056,
  DECORATED = 1100, // + 3 (d - 1) + z
};

// Ranges of the engine's cursors, for the override's check.
constexpr struct {
  // Both ends are inclusive. An identifier in these ranges may be forced as an override even
  // though it lies outside the cursor-value range.
  int first, last;
} ENGINE_CURSORS[] = {{1000, 1010}, {1020, 1025}, {1030, 1036}, {1040, 1046}, {1050, 1056}, {1100, 1135}};

// deferred counts the updates swallowed by the timer. timer_update_done makes a timeout that fires
// after the timeout's own update, and before any other update, do nothing.
struct state_s {
  EVT_registered_timeout_s *timer = nullptr;
  int deferred = 0;
  bool timer_update_done = false;
  int no_record_traces = 0;
  int invalid_notes = 0;
};
state_s s;
const kvui::session_registration reg{"graphics cursor choice", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

using git::csr_trace;
using git::CSR_TOKEN;

// Clears the pointer even when no timer is pending, so callers need not check first.
void remove_timer() {
  if (s.timer != nullptr)
    EVT_remove_timeout(s.timer);
  s.timer = nullptr;
}

unsigned csr_timeout(void *);

// Any pending timer is removed first, so at most one is ever pending. False means no timer is
// running now: either a checking run disabled it with the GIT_CSR_disable_timer flag, or the event
// layer gave none.
bool start_csr_timer() {
  const bool enabled = !(kvui::checking() && RDEBUG_ask_flag("GIT_CSR_disable_timer", RDEBUG_FLAG_ON));
  remove_timer();
  if (!enabled)
    return false;
  const bool slow = kvui::checking() && RDEBUG_ask_flag("GIT_CSR_100ms", RDEBUG_FLAG_ON);
  s.timer = EVT_add_timeout(csr_timeout, nullptr, slow ? SLOW_TIMER_MS : TIMER_MS);
  return s.timer != nullptr;
}

// The pointer is dropped before the update so the update finds no pending timer and does not defer
// itself again. Any timer the update then starts for a snapping context is removed straight after,
// so one timeout never chains into the next.
unsigned csr_timeout(void *) {
  s.timer = nullptr;
  if (s.timer_update_done)
    return 0;
  GIT_CSR_update_cursor(true);
  remove_timer();
  s.timer_update_done = true;
  return 0;
}

// Maps the pick size to the enum's z step: a size of 0 or 1 gives 0, 2 gives 1, and 3 or more
// gives 2.
int size_step() {
  const int size = GIT_ask_pick_size();
  return size <= 1 ? 0 : size == 2 ? 1 : 2;
}

bool has(std::uint32_t mask, std::uint32_t bits) { return (mask & bits) != 0; }

// A bogus pick wins over any decoration. The decoration code comes from the context's cursor query
// and falls back to the context's own cursor_cdec when that query gives 0. For example, code 2 at
// z 1 gives 1100 + 3 + 1 = 1104, while code 0 or 13 gives PLAIN_SELECT + z.
int decorated(const KVUI_selection_s *c, int z) {
  if (GIT_STATE_is_bogus_pick())
    return BOGUS_PICK;
  int d = UI_SC_ask_cursor_cdec(const_cast<KVUI_selection_s *>(c));
  if (d == 0)
    d = c->cursor_cdec;
  return d >= 1 && d <= DECORATIONS ? DECORATED + 3 * (d - 1) + z : PLAIN_SELECT + z;
}

bool preview_only(const KVUI_selection_s *c) { return SEL_is_object_preview_only(&c->presel); }
bool drag_or_preview_only(const KVUI_selection_s *c) {
  return SEL_is_drag_only_object(&c->presel) || preview_only(c);
}

// Without a dm drag, only rectangle and class-like selections get a decorated cursor. A dz
// button-down keeps the cursor already shown; otherwise drag path, then snap, then drag-to-object
// decide, in that order.
int while_dragging(const KVUI_selection_s *c, int current, int z) {
  const std::uint32_t m = c->type;
  if (!GIT_ask_dm_drag())
    return has(m, GIT_GCB_RECTANGLE_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION) ? decorated(c, z) : POSITION;
  if (c->action_info.action == GIT_A_mb_down_dz)
    return current;
  if (has(m, GIT_GCB_DRAG_PATH))
    return DRAG_PATH_CURSOR;
  if (c->snap_presel)
    return SNAP + z;
  if (!has(m, GIT_GCB_DRAG_TO_OBJECT) || preview_only(c))
    return DRAG_NOWHERE;
  return DRAG_TO_OBJECT + z;
}

// Order matters here. The confirmation zone wins over snapping, snapping wins over the hints, and
// the hints win over the double-click, preview and snap-toolbar checks. A bogus pick replaces the
// snap and hint cursors but not the confirm ones.
int for_selection(const KVUI_selection_s *c, int z) {
  const std::uint32_t m = c->type;
  const int h = c->presel_csr_hint;
  const bool bogus = GIT_STATE_is_bogus_pick();
  if (GIT_STATE_is_conf_zone()) {
    if (c->snap_presel)
      return SNAP_CONFIRM + z;
    return h == 2 ? HINT2_CONFIRM : h == 3 ? HINT3_CONFIRM : h == 4 ? HINT4_CONFIRM : CONFIRM;
  }
  if (c->snap_presel)
    return bogus ? BOGUS_PICK : SNAP + z;
  switch (h) {
  case 2: return bogus ? HINT2_BOGUS : drag_or_preview_only(c) ? HINT2_DRAG : HINT2_SELECT + z;
  case 4: return bogus ? HINT4_BOGUS : drag_or_preview_only(c) ? HINT4_DRAG : HINT4_SELECT + z;
  case 3: return bogus ? HINT3_BOGUS : HINT3_SELECT + z;
  default: break;
  }
  // Only a context with a preselected object (eid not 0) is asked about double-click-only objects.
  if (c->presel.eid != 0 && SEL_is_dbclick_only_object(&c->presel))
    return DOUBLE_CLICK_ONLY;
  // A preview-only object shows POSITION when the gesture places a single point, or when it
  // selects with option bit 27 set; otherwise it shows DOUBLE_CLICK_ONLY.
  if (preview_only(c)) {
    const bool positions = has(m, GIT_GCB_SINGLE_POSITION) ||
                           (has(m, GIT_GCB_SINGLE_SELECTION | GIT_GCB_CLASS_LIKE_SELECTION) &&
                            has(c->options_mask, PREVIEW_PICK_OPTION));
    return positions ? POSITION : DOUBLE_CLICK_ONLY;
  }
  // A pure positioning snap gesture with a snap toolbar gets the decorated cursor only while at
  // least one of the toolbar's visible methods is toggled on.
  if (!has(m, SELECTION_BITS) && has(m, GIT_GCB_SNAP) && has(m, GIT_GCB_SINGLE_POSITION) &&
      c->snap_toolbar) {
    const bool any_method = (c->snap_tb_vis_mask & static_cast<std::uint32_t>(INFER_PT_ask_tb_toggles())) != 0;
    return any_method ? decorated(c, z) : POSITION;
  }
  return decorated(c, z);
}

int by_hint(int h, int hint2, int hint3, int hint4, int other) {
  return h == 2 ? hint2 : h == 3 ? hint3 : h == 4 ? hint4 : other;
}

// The engine's choice for a context whose client left the cursor to it.
int engine_choice(const KVUI_selection_s *c, int current) {
  // A pressed drag button decides first, then selection or snap bits, then positions, which are
  // hinted only when drags are also allowed. Drags alone come last and fall back to
  // DOUBLE_CLICK_ONLY without a hint; any other type gets the system cursor.
  const int z = size_step();
  const std::uint32_t m = c->type;
  const int h = c->presel_csr_hint;
  if (GIT_STATE_ask_drag_button(false) != 0)
    return while_dragging(c, current, z);
  if (has(m, SELECTION_BITS | GIT_GCB_SNAP))
    return for_selection(c, z);
  if (has(m, POSITION_BITS))
    return has(m, DRAG_BITS) ? by_hint(h, HINT2_POSITION, HINT3_POSITION, HINT4_POSITION, POSITION) : POSITION;
  if (has(m, DRAG_BITS))
    return by_hint(h, HINT2_DRAG, HINT3_DRAG, HINT4_DRAG, DOUBLE_CLICK_ONLY);
  return SYSTEM_CURSOR;
}

// Step 3 of the update: the identifier for the context (null: none), the
// record's tip set on the way.
int choose(KVUI_selection_s *c, GIT_CSR_dvc_data_s *record) {
  // The tip is cleared first so every early return below leaves the record without a tip.
  record->tip = 0;
  // A bogus drag is checked before the context, so it wins even when there is no context.
  if (GIT_STATE_is_bogus_drag())
    return BOGUS_DRAG_CURSOR;
  if (c == nullptr)
    return SYSTEM_CURSOR;
  if (c->magic != SEL_CONTEXT_MAGIC) {
    char message[128];
    std::snprintf(message, sizeof message, BAD_MAGIC, static_cast<void *>(c));
    ERROR_internal(message);
    return SYSTEM_CURSOR;
  }
  // A client cursor outside the valid values, or a tip index the tip table lacks, falls back to
  // the system cursor.
  if (c->cursor < GIT_CSR_default || c->cursor >= GIT_CSR_max_cursor_value ||
      !GIT_TIP__ask_in_range(c->cursor_tip)) {
    if (s.invalid_notes < NOTE_BUDGET) {
      ++s.invalid_notes;
      kvui::note("GIT__CTX(sel=%p).cursor=%d is invalid!!! (Using system csr.)", static_cast<void *>(c),
                 c->cursor);
    }
    return SYSTEM_CURSOR;
  }
  // A client's own cursor is used as is, together with its tip; only GIT_CSR_default hands the
  // choice to the engine.
  if (c->cursor != GIT_CSR_default) {
    record->tip = c->cursor_tip;
    return c->cursor;
  }
  if (c->type == 0)
    return SYSTEM_CURSOR;
  record->tip = c->cursor_tip;
  // The identifier of the shape currently stored is passed as the current cursor, which a dz
  // button-down during a drag keeps.
  return engine_choice(c, git::csr_identifier_of(record->shape));
}

bool overridden(const GIT_CSR_dvc_data_s *record) { return record->override_shape != NO_OVERRIDE; }

// Linear scan over the inclusive ranges above.
bool engine_cursor(int type) {
  for (const auto &range : ENGINE_CURSORS)
    if (type >= range.first && type <= range.last)
      return true;
  return false;
}

} // namespace

// Returns the identifier in effect: the override's when one is set, otherwise the chosen one. The
// display is touched only when update_display is true and no override is set. The record's shape
// is stored either way, so ending the override can show it.
int GIT_CSR_update_cursor(bool update_display) {
  csr_trace(CSR_TOKEN, "\n>>>>>GIT_CSR_update_cursor( update_csr_disp = %s )", update_display ? "TRUE" : "FALSE");
  // Cleared so that a timeout firing after this update still runs its own update.
  s.timer_update_done = false;
  const int window = DSS_DVC_ask_cursor_window();
  KVUI_selection_s *c = SEL_ask_git_context(window);
  GIT_CSR_dvc_data_s *record = git::csr_record(window);
  // Without a record, nothing is chosen or stored, and the system cursor is reported.
  if (record == nullptr) {
    if (s.no_record_traces < TRACE_BUDGET) {
      ++s.no_record_traces;
      csr_trace(CSR_TOKEN, "\nGIT_CSR_update_cursor(): dvc_data == NULL\n");
    }
    return SYSTEM_CURSOR;
  }
  // While a timer is pending, a display update only restarts the timer and reports the stored
  // shape, until five have been deferred. An update without display falls through and chooses,
  // leaving the count as it is. If the timer cannot be restarted, the count resets and the update
  // goes through.
  if (s.timer != nullptr) {
    csr_trace(CSR_TOKEN, "\n.....GIT_CSR_update_cursor(): csrTimer != NULL, defd_upd_ct=%d", s.deferred);
    if (s.deferred >= MAX_DEFERRED) {
      remove_timer();
      s.deferred = 0;
    } else if (update_display) {
      if (start_csr_timer()) {
        ++s.deferred;
        csr_trace(CSR_TOKEN, "start_csr_timer() retd TRUE; EXITING!");
        return git::csr_identifier_of(record->shape);
      }
      s.deferred = 0;
    }
  }
  const int chosen = choose(c, record);
  record->shape = git::csr_shape_of(chosen);
  csr_trace(CSR_TOKEN, "\nGIT_CSR_update_cursor(%d) [dev_indx=%d]\n", chosen, window);
  // The tip is dropped while the idle timer is pending and is kept only once the engine is idle.
  if (git::idle_timer_pending())
    record->tip = 0;
  else
    csr_trace(git::CSR_TIPS_TOKEN, "\nupdate_csr: GIT is idle! tip_indx = %d", record->tip);
  if (update_display && !overridden(record)) {
    csr_trace(CSR_TOKEN, "\nGIT_CSR_update_cursor: NEW csr = %d\n", record->shape);
    kvui::call_slot_void(git::csr_table(), &GIT_CSR_table_s::set_cursor, record->native, record->shape,
                         record->flag, record->tip);
    // A shown cursor begins a fresh run: the updates deferred before it
    // count no more.
    s.deferred = 0;
    // Showing a cursor for a valid snapping context with no drag button down starts the timer, so
    // the motion updates right after it are deferred.
    if (c != nullptr && c->magic == SEL_CONTEXT_MAGIC && GIT_STATE_ask_drag_button(true) == 0 &&
        has(c->type, GIT_GCB_SNAP))
      start_csr_timer();
  }
  return overridden(record) ? git::csr_identifier_of(record->override_shape) : chosen;
}

// Accepts -1 (end the override), any value from -1 up to GIT_CSR_max_cursor_value, or an engine
// identifier. A refused value leaves the override as it was and is noted. Ending the override
// shows the record's chosen shape again; forcing one shows it with no tip.
void GIT_CSR_set_override_cursor(int type) {
  GIT_CSR_dvc_data_s *record = git::csr_record(DSS_DVC_ask_cursor_window());
  if ((type < NO_OVERRIDE || type >= GIT_CSR_max_cursor_value) && !engine_cursor(type)) {
    if (kvui::checking())
      ERROR_assertion_failed(__FILE__, __LINE__, RANGE);
    kvui::note("GIT_CSR_set_override_cursor: cursor %d refused; the override stays %d", type,
               GIT_CSR_ask_override_cursor());
    return;
  }
  // Checked after the range test, so a bad value is noted even when there is no record.
  if (record == nullptr)
    return;
  record->override_shape = git::csr_shape_of(type);
  const int shown = type == NO_OVERRIDE ? record->shape : record->override_shape;
  kvui::call_slot_void(git::csr_table(), &GIT_CSR_table_s::set_cursor, record->native, shown, record->flag, 0);
}

// Reports -1 both when no record exists and when no override is set.
int GIT_CSR_ask_override_cursor() {
  const GIT_CSR_dvc_data_s *record = git::csr_record(DSS_DVC_ask_cursor_window());
  return record == nullptr || !overridden(record) ? NO_OVERRIDE : git::csr_identifier_of(record->override_shape);
}

namespace git {

// The cursor timer's state, for the event engine's checks and tests.
int csr_deferred_updates() { return s.deferred; }
bool csr_timer_pending() { return s.timer != nullptr; }

} // namespace git
