// Idle regeneration: objects the level-of-detail rules drew as boxes come
// back to full detail a few at a time while the user does nothing, nearest
// to the eye first. An idle work procedure arms a time-out; a time-out that
// comes late (the session was busy) backs the schedule off to 5 seconds,
// and it comes back down by halves. A progress dialog offers Finish, Cancel
// and Pause/Resume.
#include <algorithm>
#include <cfloat>
#include <vector>

#include "basesvc/session/callback.h"
#include "basesvc/session/clock.h"
#include "basesvc/session/kv_reason.h"
#include "basesvc/memory/sm.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/view/lod_idle.h"
#include "kvui/graphics/view/lod_internal.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/lod_drawing.h"
#include "modeldoc/display/display_sets.h"
#include "modeldoc/display/lod_update_sets.h"
#include "modeldoc/display/octree.h"
#include "modeldoc/model/entity_types.h"
#include "modeldoc/model/model.h"
#include "modeldoc/model/tag_sets.h"
#include <kvui/dss_lod.h>
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/kvui_reg.h>

namespace {

using dss_lod::idle_dialog_s;

// Brings boxed level-of-detail objects back to full detail during idle time. mark adds an object
// to its view's update set and arms the schedule; the idle work procedure registers a time-out
// timed from a reset clock. idle_timeout either opens the progress dialog, backs off when the
// time-out fires late, or runs one_pass, which regenerates the priority objects and nearest
// candidates of the first view with pending work and rearms while work remains. The shared state s
// holds the schedule, interval, progress total and dialog. Finish regenerates everything listed,
// Cancel empties the update sets, and Pause/Resume drops or rebuilds the schedule, while view and
// root-part callbacks empty and refill the sets.
constexpr int FIRST_INTERVAL_MS = 500;
constexpr int LEAST_INTERVAL_MS = 500;
constexpr int BACKED_OFF_INTERVAL_MS = 5000;
constexpr double LATE_SHARE = 1.015;
constexpr int MS_PER_SECOND = 1000;
constexpr int CANDIDATES_PER_PASS = 5;
constexpr int EMPTY_PASSES_ALLOWED = 5;
constexpr int OVERRIDE_CURSOR_BUSY = 1;
constexpr int OVERRIDE_CURSOR_OFF = -1;
constexpr int REASON_ONE_VIEW = 21;
constexpr int REASON_ALL_VIEWS = 5;
constexpr int NO_ACTION = -1;
constexpr int FULL_PERCENT = 100;
// An object counts as boxed when either box bit is set in its record.
constexpr std::uint32_t BOX_BITS = DSS_LOD_REC_BOX | DSS_LOD_REC_BOX_SELECT;
constexpr int REGENERATION_CODE = 13;

// interval is the current time-out in ms. total is the largest pending count seen while the dialog
// is open and is the base of the percentage. empty_passes counts passes that found no candidate,
// and last_action is the last accepted play-back index.
struct state_s {
  EVT_registered_workproc_s *workproc = nullptr;
  EVT_registered_timeout_s *timeout = nullptr;
  CLOCK_timer_id_t clock = CLOCK_null_timer;
  int interval = FIRST_INTERVAL_MS;
  int total = 0;
  int empty_passes = 0;
  idle_dialog_s *dialog = nullptr;
  int last_action = NO_ACTION;
};
state_s s;
const kvui::session_registration reg{"idle regeneration", [] { s = state_s{}; }};

bool root_displayed() { return PART_is_displayed(PART_ask_root_part()); }

// ---- The display's update sets, records and regeneration ----
// A view's active sequence is the view itself here.
int update_set_size(int view) { return DISPLAY_sizeof_lod_update_set(static_cast<MODEL_tag_t>(view), view); }
void update_set_clear(int view) { DISPLAY_remove_all_from_lod_update_set(static_cast<MODEL_tag_t>(view), view); }
void update_set_remove(int view, MODEL_tag_t object) {
  DISPLAY_remove_from_lod_update_set(static_cast<MODEL_tag_t>(view), view, object);
}

std::uint32_t record_flags(int view, MODEL_tag_t object) {
  DSS_IIF_record_s r{};
  // An object with no record reads as flags 0, so it counts as not boxed.
  return DSS_IIF_lookup_in_iif(view, object, &r) ? r.flags : 0;
}

bool is_solid_body(MODEL_tag_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return type == RM_SOLID_TYPE;
}
bool is_unloaded_stub(MODEL_tag_t object) { return OCC_is_stub(object); }

struct boxed_filter_s {
  int view;
  const std::vector<MODEL_tag_t> *taken;
};

bool boxed_not_taken(OCTR_tag_t object, void *data) {
  const auto *f = static_cast<const boxed_filter_s *>(data);
  const std::uint32_t flags = record_flags(f->view, object);
  // An object must be boxed, not small and not yet found, so repeated nearest searches return new
  // objects.
  return (flags & BOX_BITS) != 0 && (flags & DSS_LOD_REC_SMALL) == 0 &&
         std::find(f->taken->begin(), f->taken->end(), object) == f->taken->end();
}

// The boxed objects nearest the eye inside the frustum, one search each.
void add_nearest_boxed(int view, std::vector<MODEL_tag_t> *found) {
  OCTR_frustum_s frustum{};
  double front[3];
  if (!DSS_OCTR_ask_view_frustum(view, &frustum) || !DSS_OCTR_ask_front_point(view, front))
    return;
  // The searches are bounded by the update-set size as well as by the five-candidate limit, so a
  // set of 2 allows at most 2 searches.
  const int searches_allowed = update_set_size(view);
  boxed_filter_s filter{view, found};
  for (int searches = 0; static_cast<int>(found->size()) < CANDIDATES_PER_PASS && searches < searches_allowed;
       ++searches) {
    // Cells holding no boxed object are passed over.
    const OCTR_flag_condition_s want{view, 0, DSS_LOD_REC_SMALL, BOX_BITS};
    const OCTR_tag_t nearest =
        OCTR_ask_nearest_flagged(DISPLAY_ask_octree(), front, &frustum, &want, boxed_not_taken, &filter);
    // No match ends the search early.
    if (nearest == 0)
      break;
    found->push_back(nearest);
  }
}

// One regeneration of the view, ended also when it raises.
class regeneration_guard {
public:
  // Begins the regeneration and then its in-view part; the destructor ends them in reverse order,
  // also during unwinding.
  explicit regeneration_guard(int view)
      : context_(DSS_REGEN_begin(static_cast<MODEL_tag_t>(view), view, REGENERATION_CODE)) {
    DSS_REGEN_begin_in_view(context_);
  }
  ~regeneration_guard() {
    DSS_REGEN_end_in_view(context_);
    DSS_REGEN_end(context_);
  }
  // Copying is deleted, so each regeneration is ended exactly once.
  regeneration_guard(const regeneration_guard &) = delete;
  regeneration_guard &operator=(const regeneration_guard &) = delete;
  DSS_REGEN_context_s *context() const { return context_; }

private:
  DSS_REGEN_context_s *context_;
};

void regenerate_in_view(int view, const std::vector<MODEL_tag_t> &solids, const std::vector<MODEL_tag_t> &others) {
  {
    regeneration_guard regeneration(view);
    if (!solids.empty())
      KVUI_REG_regenerate_objects(reinterpret_cast<KVUI_REG_regen_context_s *>(regeneration.context()),
                                  static_cast<int>(solids.size()), solids.data());
    for (MODEL_tag_t object : others)
      DSS_REGEN_process_facet_topo(regeneration.context(), object);
  }
  // The workstation update runs after the guard has ended the regeneration.
  DSS_update_ws_if_needed();
}

std::vector<int> views() { return DSS_VIEW_ask_list_of_views(1); }

void reset_clock() {
  if (s.clock == CLOCK_null_timer)
    s.clock = CLOCK_create_timer(true);
  CLOCK_reset_timer(s.clock);
}

double clock_ms() {
  if (s.clock == CLOCK_null_timer)
    s.clock = CLOCK_create_timer(true);
  // The timer reading is scaled to milliseconds.
  return CLOCK_read_timer(s.clock, false).real * MS_PER_SECOND;
}

void remove_schedule() {
  if (s.workproc != nullptr)
    EVT_remove_workproc(s.workproc);
  s.workproc = nullptr;
  if (s.timeout != nullptr)
    EVT_remove_timeout(s.timeout);
  s.timeout = nullptr;
}

bool idle_workproc(void *);

// Adds the work procedure if none exists, drops any waiting time-out and restarts the clock, so
// each new mark pushes the time-out back until the session is idle again.
void arm() {
  if (s.workproc == nullptr)
    s.workproc = EVT_add_workproc(idle_workproc, nullptr);
  if (s.timeout != nullptr)
    EVT_remove_timeout(s.timeout);
  s.timeout = nullptr;
  reset_clock();
}

int pending_total() {
  int total = 0;
  for (int view : views())
    total += update_set_size(view);
  return total;
}

void empty_every_update_set() {
  for (int view : views())
    update_set_clear(view);
}

int mark(MODEL_tag_t view, int view_sequence, MODEL_tag_t object);

// Marks again every boxed object drawn in the view's current mode.
void collect_boxes(int view) {
  // The view data is freed right after its flag is read.
  DSS_LOD_view_data_s *data = DSS_LOD_create_view_data(static_cast<tag_t>(view));
  const bool on = data->level_of_detail_on;
  SM_free(data);
  if (!on)
    return;
  std::vector<DSS_IIF_record_s> records;
  // Records are copied out during the walk and marked afterwards; the callback returns false for
  // each record.
  DSS_IIF_for_all_in_iif(
      view,
      [](const DSS_IIF_record_s *r, void *out) {
        static_cast<std::vector<DSS_IIF_record_s> *>(out)->push_back(*r);
        return false;
      },
      &records);
  for (const DSS_IIF_record_s &r : records) {
    // Only boxed, not small records whose objects have primitives for the view's current mode are
    // marked.
    if ((r.flags & DSS_LOD_REC_SMALL) == 0 && (r.flags & BOX_BITS) != 0 &&
        dss_lod::has_primitives_for_mode(view, r.tag))
      mark(static_cast<MODEL_tag_t>(view), view, r.tag);
  }
}

void collect_boxes_everywhere() {
  for (int view : views())
    collect_boxes(view);
}

// The objects regenerated in one view: solid bodies go to the
// application, other bodies to the display's facet regeneration.
struct regeneration_s {
  // done lists everything taken, so an object reached twice, once directly and once as an
  // occurrence, is taken once.
  int view;
  std::vector<MODEL_tag_t> solids;
  std::vector<MODEL_tag_t> others;
  std::vector<MODEL_tag_t> done;
};

// Taking removes the object from the update set and deletes its level-of-detail primitives; an
// unloaded stub is recorded as done but not regenerated.
void take(regeneration_s &g, MODEL_tag_t object) {
  update_set_remove(g.view, object);
  g.done.push_back(object);
  dss_lod::delete_lod_primitives(object, g.view);
  if (is_unloaded_stub(object))
    return;
  (is_solid_body(object) ? g.solids : g.others).push_back(object);
}

bool done_already(const regeneration_s &g, MODEL_tag_t object) {
  return std::find(g.done.begin(), g.done.end(), object) != g.done.end();
}

// The other boxed occurrences of a solid occurrence's prototype come back
// with it, so that an assembly's copies of one part look alike.
void take_other_occurrences(regeneration_s &g, MODEL_tag_t object) {
  // Applies only to a solid occurrence while a root part occurrence exists.
  if (!is_solid_body(object) || !OCC_is_occurrence(object) || OCC_ask_root_part_occ(PART_ask_root_part()) == 0)
    return;
  for (MODEL_tag_t other : OCC_ask_occs_of_entity_in_dp(OCC_ask_prototype(object))) {
    const std::uint32_t flags = record_flags(g.view, other);
    // Only boxed, not small, not yet done occurrences other than the object itself are taken.
    if (other != object && (flags & BOX_BITS) != 0 && (flags & DSS_LOD_REC_SMALL) == 0 && !done_already(g, other))
      take(g, other);
  }
}

// "Representation" is 0 for the duration in the session only, so that an
// interrupted pass cannot leave the user's stored setting at 0.
class full_detail_scope {
public:
  // Representation is held at 0 while the scope lives and is set back to the saved value on exit,
  // including when a regeneration throws.
  full_detail_scope() : saved_(DSS_LOD_ask_representation()) { dss_lod::hold_representation(0); }
  ~full_detail_scope() { dss_lod::release_representation(saved_); }
  full_detail_scope(const full_detail_scope &) = delete;
  full_detail_scope &operator=(const full_detail_scope &) = delete;

private:
  int saved_;
};

void regenerate(const regeneration_s &g) {
  // With nothing collected, no regeneration is opened.
  if (g.solids.empty() && g.others.empty())
    return;
  regenerate_in_view(g.view, g.solids, g.others);
}


std::vector<MODEL_tag_t> candidates_of(int view) {
  std::vector<MODEL_tag_t> found;
  const std::vector<MODEL_tag_t> priority = DISPLAY_ask_full_detail_priority_list();
  // The priority list is read back to front, and every boxed entry is taken whether it is small or
  // not. The nearest boxed objects then fill up to five, so with six priority objects no nearest
  // search adds any.
  for (auto it = priority.rbegin(); it != priority.rend(); ++it) {
    if (record_flags(view, *it) & BOX_BITS)
      found.push_back(*it);
  }
  add_nearest_boxed(view, &found);
  return found;
}

// One view's pass: up to five boxed objects nearest the eye (and every
// priority object) back at full detail.
void regenerate_view(int view) {
  GIT_CSR_set_override_cursor(OVERRIDE_CURSOR_BUSY);
  try {
    const std::vector<MODEL_tag_t> candidates = candidates_of(view);
    if (candidates.empty()) {
      // The sixth empty pass since the count was last zeroed empties the view's update set, so
      // listed objects that are never found do not keep the schedule running.
      if (++s.empty_passes > EMPTY_PASSES_ALLOWED) {
        s.empty_passes = 0;
        update_set_clear(view);
      }
    } else {
      full_detail_scope scope;
      regeneration_s g{view, {}, {}, {}};
      for (MODEL_tag_t object : candidates) {
        // An object already taken as another object's occurrence is skipped.
        if (done_already(g, object))
          continue;
        take(g, object);
        take_other_occurrences(g, object);
      }
      regenerate(g);
    }
  } catch (...) {
    // On an exception, the cursor is released and the schedule rearmed before rethrowing, so later
    // idle passes still run.
    GIT_CSR_set_override_cursor(OVERRIDE_CURSOR_OFF);
    arm();
    throw;
  }
  GIT_CSR_set_override_cursor(OVERRIDE_CURSOR_OFF);
}

void one_pass() {
  remove_schedule();
  // With automatic regeneration off or no displayed root part, the update sets are emptied, so the
  // pass finds nothing and the schedule stops.
  if (!DSS_LOD_ask_auto_regen() || !root_displayed())
    empty_every_update_set();
  for (int view : views()) {
    // Each pass works on only the first view that has pending objects.
    if (update_set_size(view) > 0) {
      regenerate_view(view);
      break;
    }
  }
  const int remaining = pending_total();
  if (s.dialog != nullptr) {
    // total never falls below what remains: with a total of 40 and 10 remaining, the dialog shows
    // 75; a total of 0 shows 100.
    s.total = std::max(s.total, remaining);
    const int percent = s.total == 0 ? FULL_PERCENT : FULL_PERCENT - remaining * FULL_PERCENT / s.total;
    dss_lod::idle_dialog_update(s.dialog, percent);
  }
  // Remaining work rearms the schedule; when none is left, the dialog closes and the counters
  // reset.
  if (remaining > 0) {
    arm();
  } else if (s.dialog != nullptr) {
    dss_lod::idle_dialog_destroy(&s.dialog);
    s.total = 0;
    s.empty_passes = 0;
  }
}

void finish(idle_dialog_s *, void *);
void cancel(idle_dialog_s *, void *);
void pause_resume(idle_dialog_s *, void *);

void create_dialog() {
  const dss_lod::idle_action_s actions[dss_lod::IDLE_ACTION_COUNT] = {
      {finish, nullptr}, {cancel, nullptr}, {pause_resume, nullptr}};
  dss_lod::idle_dialog_create(dss_lod::IDLE_TITLE, 0, &s.dialog, actions);
}

unsigned idle_timeout(void *) {
  s.timeout = nullptr;
  // With no dialog and automatic regeneration on, the first time-out only counts the work. With
  // nothing pending it stops; otherwise it opens the dialog and waits another 500 ms before the
  // first pass.
  if (s.dialog == nullptr && DSS_LOD_ask_auto_regen()) {
    s.total = pending_total();
    if (s.total <= 0) {
      remove_schedule();
      return 0;
    }
    s.interval = FIRST_INTERVAL_MS;
    create_dialog();
    arm();
    return 0;
  }
  const double elapsed = clock_ms();
  if (elapsed > FLT_MIN) {
    // A time-out more than 1.5% past its interval means the session was busy, so the interval
    // jumps to 5000 ms and no pass runs; for a 500 ms interval, anything past 507.5 ms is late. A
    // time-out on time halves the interval down to 500: 5000, 2500, 1250, 625, 500. A zero reading
    // skips both adjustments.
    if (elapsed > s.interval * LATE_SHARE) {
      s.interval = BACKED_OFF_INTERVAL_MS;
      arm();
      return 0;
    }
    s.interval = std::max(s.interval / 2, LEAST_INTERVAL_MS);
  }
  one_pass();
  return 0;
}

bool idle_workproc(void *) {
  // The clock is reset when the time-out is registered, so idle_timeout measures how late it
  // fires.
  s.timeout = EVT_add_timeout(idle_timeout, nullptr, static_cast<unsigned>(s.interval));
  reset_clock();
  s.workproc = nullptr;
  return true;
}

void finish_everything() {
  remove_schedule();
  // Finish regenerates every listed object of every view at once, with no candidate limit and no
  // occurrence pairing.
  full_detail_scope scope;
  s.total = s.empty_passes = 0;
  for (int view : views()) {
    // The list is copied before the set is emptied.
    const std::vector<MODEL_tag_t> listed = DISPLAY_flatten_lod_update_set(static_cast<MODEL_tag_t>(view), view);
    update_set_clear(view);
    regeneration_s g{view, {}, {}, {}};
    for (MODEL_tag_t object : listed) {
      dss_lod::delete_lod_primitives(object, view);
      if (!is_unloaded_stub(object))
        (is_solid_body(object) ? g.solids : g.others).push_back(object);
    }
    regenerate(g);
  }
}

void cancel_everything() {
  empty_every_update_set();
  s.total = s.empty_passes = 0;
  remove_schedule();
}

void finish(idle_dialog_s *, void *) { finish_everything(); }
void cancel(idle_dialog_s *, void *) { cancel_everything(); }

void pause_resume(idle_dialog_s *dialog, void *) {
  // Pausing only drops the schedule. Resuming rebuilds the update sets from the boxes drawn now,
  // then rearms.
  if (dss_lod::idle_dialog_paused(dialog)) {
    remove_schedule();
    return;
  }
  empty_every_update_set();
  if (DSS_LOD_ask_auto_regen())
    collect_boxes_everywhere();
  arm();
}

// Returns 0 and does nothing when automatic regeneration is off. A new member raises the dialog's
// total. While the dialog is paused, the object is still added, nothing is armed and 1 is
// returned; otherwise the schedule is armed and 0 is returned.
int mark(MODEL_tag_t view, int view_sequence, MODEL_tag_t object) {
  if (!DSS_LOD_ask_auto_regen())
    return 0;
  const bool added = !DISPLAY_is_member_of_lod_update_set(view, view_sequence, object);
  if (added)
    DISPLAY_add_to_lod_update_set(view, view_sequence, object);
  if (s.dialog != nullptr && added)
    ++s.total;
  if (s.dialog != nullptr && dss_lod::idle_dialog_paused(s.dialog))
    return 1;
  arm();
  return 0;
}

void forget_everything() {
  s.total = s.empty_passes = 0;
}

// Before the root part changes, the schedule and dialog are removed; the sets are emptied only
// while a root part is displayed.
void on_root_part_changing() {
  remove_schedule();
  if (s.dialog != nullptr)
    dss_lod::idle_dialog_destroy(&s.dialog);
  if (root_displayed())
    empty_every_update_set();
  forget_everything();
}

void on_one_view(int, void *call_data, void *) {
  if (!DSS_LOD_ask_auto_regen() || call_data == nullptr)
    return;
  // call_data points at the view as an int; that view's set is rebuilt from its boxes.
  const int view = *static_cast<const int *>(call_data);
  update_set_clear(view);
  forget_everything();
  collect_boxes(view);
}

void on_all_views(int, void *, void *) {
  // Every view's set is rebuilt, but only with automatic regeneration on and a displayed root
  // part.
  if (!DSS_LOD_ask_auto_regen() || !root_displayed())
    return;
  empty_every_update_set();
  forget_everything();
  collect_boxes_everywhere();
}

} // namespace

namespace dss_lod {

int mark_for_update(MODEL_tag_t view, int view_sequence, MODEL_tag_t object) {
  return mark(view, view_sequence, object);
}

void add_regeneration_callbacks() {
  CONTEXT_add_pre_chg_rt_pt_cb(on_root_part_changing);
  CALLBACK_register(KV_REASON_ask_reason_number(REASON_ONE_VIEW), on_one_view, nullptr);
  CALLBACK_register(KV_REASON_ask_reason_number(REASON_ALL_VIEWS), on_all_views, nullptr);
}

void restart_idle_regeneration() {
  // The sets are emptied and refilled only while a root part is displayed; the counters are zeroed
  // either way.
  const bool displayed = root_displayed();
  if (displayed)
    empty_every_update_set();
  forget_everything();
  if (DSS_LOD_ask_auto_regen() && displayed)
    collect_boxes_everywhere();
}

idle_dialog_s *idle_dialog() { return s.dialog; }

// Each index is accepted only when the dialog is in the state it needs. Destroy is also accepted
// right after an accepted update, since that pass may have closed the dialog itself. last_action
// records the accepted index, or NO_ACTION on refusal.
bool idle_play_back(int index) {
  bool ok = false;
  switch (index) {
  case PLAY_UPDATE:
    if ((ok = s.dialog != nullptr))
      one_pass();
    break;
  case PLAY_CREATE:
    if ((ok = s.dialog == nullptr))
      create_dialog();
    break;
  case PLAY_DESTROY:
    ok = s.dialog != nullptr || s.last_action == PLAY_UPDATE;
    if (s.dialog != nullptr)
      idle_dialog_destroy(&s.dialog);
    break;
  case PLAY_FINISH:
    if ((ok = s.dialog != nullptr))
      idle_dialog_press(s.dialog, ACTION_FINISH);
    break;
  case PLAY_CANCEL:
    if ((ok = s.dialog != nullptr))
      idle_dialog_press(s.dialog, ACTION_CANCEL);
    break;
  case PLAY_PAUSE:
  case PLAY_RESUME:
    if ((ok = s.dialog != nullptr))
      idle_dialog_press(s.dialog, ACTION_PAUSE_RESUME);
    break;
  default:
    break;
  }
  s.last_action = ok ? index : NO_ACTION;
  return ok;
}

} // namespace dss_lod

void DSS_LOD_update_objects_to_full_detail(const tag_t *objects, int count) {
  // A null array or a count of zero or less does nothing.
  if (objects == nullptr || count <= 0)
    return;
  full_detail_scope scope;
  for (int view : views()) {
    regeneration_s g{view, {}, {}, {}};
    for (int i = 0; i < count; ++i) {
      bool small = false;
      const int rep = DSS_LOD_ask_object_vrepresentation(view, objects[i], &small);
      // In each view, objects already at full detail, with no representation, or small are left
      // alone.
      if (rep == DSS_LOD_FULL_DETAIL || rep == DSS_LOD_NO_REPRESENTATION || small)
        continue;
      const MODEL_tag_t object = objects[i];
      dss_lod::delete_lod_primitives(object, view);
      update_set_remove(view, object);
      if (!is_unloaded_stub(object))
        (is_solid_body(object) ? g.solids : g.others).push_back(object);
    }
    regenerate(g);
  }
}

bool DSS_LOD_ask_idle_progress(int *percent, bool *paused) {
  const idle_dialog_s *d = s.dialog;
  if (percent != nullptr)
    *percent = d != nullptr ? d->percent : 0;
  // paused is true only when a dialog exists and is not running; the return value tells whether a
  // dialog exists.
  if (paused != nullptr)
    *paused = d != nullptr && !d->running;
  return d != nullptr;
}
