// The selection preferences in the per-user registry: read at start-up with
// their defaults and ranges, applied, and written back as one batch.
#include <algorithm>
#include <cmath>

#include "kvui/base/reports.h"
#include "basesvc/registry/reg.h"
#include "commonkit/stub.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/pick_records.h"
#include "rendersvc/stub.h"
#include "seli/model/sel_rectangle_method.h"
#include "sitedefaults/cd.h"
#include <kvui/ds9.h>
#include <kvui/git.h>
#include <kvui/sel.h>
#include <kvui/sel_hilite.h>
#include <kvui/sel_prefs.h>
#include <kvui/sel_ui.h>

namespace {

// Names of the values kept under SEL_PREFS_REGISTRY_KEY. RECTANGLE_METHOD_DEFAULT is the
// exception: it is read through CD_ask_int_default and is never written back.
constexpr const char *RADIUS = "Radius";
constexpr const char *CROSSHAIRS = "Crosshairs";
constexpr const char *PRESELECTION = "Preselection";
constexpr const char *PRESELECTION_DELAY = "Preselection Delay";
constexpr const char *CONFIRMATION = "Confirmation";
constexpr const char *CONFIRMATION_DELAY = "Confirmation Delay";
constexpr const char *QUICK_PICK_NEAR_CURSOR = "QuickPick Near Cursor";
constexpr const char *RECTANGLE_METHOD_DEFAULT = "KV_selRectangleMethod";

constexpr int SEL_FIRST_RECTANGLE_METHOD = 0, SEL_LAST_RECTANGLE_METHOD = 4;
// The registry and the graphics side hold the radius as a pick size from 1 to 3. The prefs record
// holds it one lower, so record values 0..2 map to pick sizes 1..3.
constexpr int DEFAULT_RADIUS = 2, SMALLEST_RADIUS = 1, LARGEST_RADIUS = 3;
constexpr int DEFAULT_PRESELECTION_DELAY = 0;
constexpr int DEFAULT_CONFIRMATION_DELAY = 75;
constexpr int LONGEST_DELAY = 100;
// These sentinels mean the value has not been read yet. The reads normalise to 0 or 1, so 99 and
// -1 can never come from the registry.
constexpr int NOT_READ_CONFIRMATION = 99;
constexpr int NOT_READ_NEAR_CURSOR = -1;
constexpr double LARGEST_CHAIN_TOLERANCE = 10000;
constexpr int CURRENT_DEVICE = 0;

// Cached values for the session. The registration below resets them to these sentinels, so the
// next ask reads the registry again. collect_all starts at 1 and is never read from the registry.
struct state_s {
  int confirmation = NOT_READ_CONFIRMATION;
  int collect_all = 1;
  int near_cursor = NOT_READ_NEAR_CURSOR;
};
state_s s;
const kvui::session_registration reg{"selection preferences", [] { s = state_s{}; },
                                     kvui::reset_phase::normal, [] { return kvui::record_digest(s); }};

// Any result other than REG_OK gives the fallback, whatever REG_ask_int left in value. A missing
// value therefore reads as its default.
int stored(const char *name, int fallback) {
  int value = fallback;
  if (REG_ask_int(SEL_PREFS_REGISTRY_KEY, name, fallback, &value) != REG_OK)
    return fallback;
  return value;
}

// The result of REG_store_int is ignored, so a failed write goes unreported here.
void store(const char *name, int value) { REG_store_int(SEL_PREFS_REGISTRY_KEY, name, value); }

void status(const char *text) {
  // Without an installed status-area function the message is dropped.
  if (STUB_mtStatusArea_fn_t show = STUB_ask_mtStatusArea_fp())
    show(text);
}

void error_box(const char *text) {
  // Without an installed error-dialog function the refusal is silent, but the caller still gets
  // false.
  if (STUB_mtErrorDialog_fn_t box = STUB_ask_mtErrorDialog_fp()) {
    const char *lines[] = {text};
    box(" ", lines, 1, false, nullptr);
  }
}

// The chaining tolerance as the user typed it: false when it is refused.
bool apply_chain_tolerance(double tolerance) {
  // A negative tolerance is flipped before the range checks, so -0.5 is tested as 0.5.
  if (tolerance < 0) {
    tolerance = -tolerance;
    status("Made the chaining tolerance positive");
  }
  // On either refusal acom.chain_tolerance_sq keeps its previous value.
  if (tolerance < acom.distance_tolerance) {
    error_box("Chaining  tolerance too small");
    return false;
  }
  if (tolerance > LARGEST_CHAIN_TOLERANCE) {
    error_box("Chaining tolerance too large");
    return false;
  }
  // The tolerance is stored squared. SEL_fill_prefs_record takes the square root, so 2.0 becomes
  // 4.0 and reads back as 2.0.
  acom.chain_tolerance_sq = tolerance * tolerance;
  return true;
}

// Pairs a display window option with the record field that mirrors it. Fill and apply both walk
// this one table, so the four fields always move together.
struct window_option_s {
  int option;
  int SEL_prefs_record_s::*value;
};
constexpr window_option_s WINDOW_OPTIONS[] = {
    {SEL_WINDOW_OPTION_ANALYSIS_VIEWS, &SEL_prefs_record_s::analysis_views},
    {SEL_WINDOW_OPTION_SHADED_VIEWS, &SEL_prefs_record_s::shaded_views},
    {SEL_WINDOW_OPTION_HIDDEN_EDGES, &SEL_prefs_record_s::hidden_edges},
    {SEL_WINDOW_OPTION_THICK_WIDTH, &SEL_prefs_record_s::thick_width},
};

} // namespace

void SEL_read_selection_preferences() {
  int radius = stored(RADIUS, DEFAULT_RADIUS);
  // An out-of-range radius such as 5 falls back to 2 rather than being clamped. The preselection
  // delay below is clamped to 0..100 instead.
  if (radius < SMALLEST_RADIUS || radius > LARGEST_RADIUS)
    radius = DEFAULT_RADIUS;
  GIT_set_pick_size(radius);
  GIT_set_crosshairs(stored(CROSSHAIRS, 0) == 1);
  SEL_set_preselection_mode(stored(PRESELECTION, 1) == 1);
  SEL_set_preselection_scale(
      std::clamp(stored(PRESELECTION_DELAY, DEFAULT_PRESELECTION_DELAY), 0, LONGEST_DELAY));
  // A value already cached by an earlier ask or set is not overwritten.
  if (s.confirmation == NOT_READ_CONFIRMATION)
    s.confirmation = stored(CONFIRMATION, 1) != 0 ? 1 : 0;
  // Graphics interaction keeps the delay within its own range.
  GIT_set_confirmation_delay(stored(CONFIRMATION_DELAY, DEFAULT_CONFIRMATION_DELAY));
  int method = SEL_DEFAULT_RECTANGLE_METHOD;
  // Only a return of 1 counts as a found site default. A value outside 0..4, such as 7, is logged
  // and replaced by the default method.
  if (CD_ask_int_default(RECTANGLE_METHOD_DEFAULT, &method) != 1)
    method = SEL_DEFAULT_RECTANGLE_METHOD;
  if (method < SEL_FIRST_RECTANGLE_METHOD || method > SEL_LAST_RECTANGLE_METHOD) {
    kvui::note("%s is %d, not a rectangle method from %d to %d: method %d is used", RECTANGLE_METHOD_DEFAULT,
               method, SEL_FIRST_RECTANGLE_METHOD, SEL_LAST_RECTANGLE_METHOD, SEL_DEFAULT_RECTANGLE_METHOD);
    method = SEL_DEFAULT_RECTANGLE_METHOD;
  }
  SEL_set_rectangle_method(method);
}

// Reads lazily on the first call; any nonzero stored value becomes 1.
int SEL_ask_confirmation_pref() {
  if (s.confirmation == NOT_READ_CONFIRMATION)
    s.confirmation = stored(CONFIRMATION, 1) != 0 ? 1 : 0;
  return s.confirmation;
}
void SEL_set_confirmation_pref(int value) { s.confirmation = value; }
int SEL_ask_collect_all_candidates() { return s.collect_all; }
void SEL_set_collect_all_candidates(int flag) { s.collect_all = flag; }
// Reads lazily with a default of 1. This file has no setter, so only a session reset clears it.
int SEL_ask_quick_pick_near_cursor() {
  if (s.near_cursor == NOT_READ_NEAR_CURSOR)
    s.near_cursor = stored(QUICK_PICK_NEAR_CURSOR, 1) != 0 ? 1 : 0;
  return s.near_cursor;
}

void SEL_fill_prefs_record(SEL_prefs_record_s *r) {
  // A null record is ignored. The record is value-initialised first, so fields not set here keep
  // their defaults.
  if (r == nullptr)
    return;
  *r = SEL_prefs_record_s{};
  r->radius = GIT_ask_pick_size() - 1;
  r->preselection = SEL_ask_preselection_mode() ? 1 : 0;
  r->preselection_delay = SEL_ask_preselection_scale();
  r->crosshairs = GIT_ask_crosshairs() ? 1 : 0;
  r->confirmation = SEL_ask_confirmation_pref();
  r->confirmation_delay = GIT_ask_confirmation_delay();
  r->chain_tolerance = std::sqrt(acom.chain_tolerance_sq);
  // The record is zero-based while acom.chain_method is one-based. The apply function adds the 1
  // back.
  r->chain_method = acom.chain_method - 1;
  r->rectangle_method = SEL__ask_rectangle_method();
  for (const window_option_s &w : WINDOW_OPTIONS) {
    int supported = 0, on = 0;
    // Only the on flag is copied; the supported flag is ignored.
    ds9_ask_boolean_window_option(CURRENT_DEVICE, w.option, &supported, &on);
    r->*w.value = on;
  }
}

bool SEL_apply_prefs_record(const SEL_prefs_record_s *r) {
  if (r == nullptr)
    return false;
  // The registry writes are held between REG_suspend and REG_flush and written as one batch. Each
  // stored value is read back from its getter after the set, so the registry keeps whatever the
  // setter accepted.
  REG_suspend();
  GIT_set_crosshairs(r->crosshairs != 0);
  store(CROSSHAIRS, r->crosshairs != 0 ? 1 : 0);
  GIT_set_pick_size(r->radius + 1);
  store(RADIUS, GIT_ask_pick_size());
  SEL_set_preselection_mode(r->preselection != 0);
  store(PRESELECTION, r->preselection != 0 ? 1 : 0);
  SEL_set_preselection_scale(r->preselection_delay);
  store(PRESELECTION_DELAY, SEL_ask_preselection_scale());
  SEL_set_confirmation_pref(r->confirmation != 0 ? 1 : 0);
  store(CONFIRMATION, r->confirmation != 0 ? 1 : 0);
  GIT_set_confirmation_delay(r->confirmation_delay);
  store(CONFIRMATION_DELAY, GIT_ask_confirmation_delay());
  // The rectangle method, chain tolerance and chain method are applied but never stored in the
  // registry.
  SEL_set_rectangle_method(r->rectangle_method);
  // A refused tolerance does not stop the remaining settings from being applied; only the return
  // value reports it.
  const bool accepted = apply_chain_tolerance(r->chain_tolerance);
  acom.chain_method = r->chain_method + 1;
  SEL_set_macro_sel_prefs_flag();
  for (const window_option_s &w : WINDOW_OPTIONS) {
    ds9_set_boolean_window_option(CURRENT_DEVICE, w.option, r->*w.value != 0 ? 1 : 0);
    // Runs once after each of the four window options is set.
    SEL_process_edge_highlight_button();
  }
  REG_flush();
  return accepted;
}
