// The rubber-band record of a selection context: its three-level stack, its
// setters and the pending record that describes the rubber band of a
// context that does not exist yet.
#include <kvui/git_context.h>

#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/base/session_state.h"
#include "kvui/graphics/gestures/gestures_internal.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/model/model.h"

namespace {

constexpr int ANCHOR_SPACE = 4; // the part library's caller space of gt364's points
// gt364 converts its anchors from ANCHOR_SPACE into this space before storing them.
constexpr int STORED_SPACE = 4;

struct state_s {
  GIT_rub_level_s pending = git::rub_start_values();
  bool pending_active = false;  // setters without a context write the pending record
  bool pending_applies = false; // the next context made active takes it
  // Set once a pop without a context has been noted, so the note appears once per session while
  // the log line repeats on every such pop.
  bool pop_noted = false;
};
state_s s;
const kvui::session_registration reg{"rubber-band contexts", [] { s = state_s{}; },
                                     kvui::reset_phase::normal,
                                     [] { return kvui::record_digest(s); }};

// The record a setter changes: null when there is none to change.
GIT_rub_level_s *target(KVUI_selection_s *c) {
  // An explicit context always gets its current level, and one that is not the current context
  // cancels the pending record's hand-over. Without a context, the pending record is written while
  // a future rub is open; otherwise the current context's level is written.
  if (c != nullptr) {
    if (c != git::current_context())
      s.pending_applies = false;
    return &c->rub[c->rub_level];
  }
  if (s.pending_active)
    return &s.pending;
  KVUI_selection_s *current = git::current_context();
  return current != nullptr ? &current->rub[current->rub_level] : nullptr;
}

// A null source stores zeros.
void copy3(const double *from, double to[3]) {
  for (int i = 0; i < 3; ++i)
    to[i] = from != nullptr ? from[i] : 0;
}

} // namespace

namespace git {

// Start values: no guide type, the drag rectangle left to its default, and bgn_gs set so the first
// display tells the client it is the first.
GIT_rub_level_s rub_start_values() {
  GIT_rub_level_s r{};
  r.type = GIT_RUB_TYPE_NONE;
  r.dg_rct = GIT_3WAY_DEFAULT;
  r.bgn_gs = true;
  return r;
}

// The pending record is handed over at most once. A level out of range skips the copy but still
// ends the hand-over.
void apply_pending_rub(KVUI_selection_s *c) {
  if (!s.pending_applies)
    return;
  if (c != nullptr && c->rub_level >= 0 && c->rub_level < GIT_RUB_LEVELS)
    c->rub[c->rub_level] = s.pending;
  s.pending_applies = false;
}

void forget_pending_rub() {
  s.pending_active = false;
  s.pending_applies = false;
}

} // namespace git

void GIT_set_rub_rectangle(KVUI_selection_s *c, GIT_3way value) {
  GIT_rub_level_s *r = target(c);
  if (r == nullptr) {
    git::trace("GIT_rub", "\nBUG!!! GIT_set_rub_rectangle: curr_sel_ptr=NULL\n");
    return;
  }
  git::trace("GIT_rub", "\nGIT_set_rub_rectangle(sel=%p, %s)\n", static_cast<void *>(c),
             value != GIT_3WAY_OFF ? "True" : "False");
  r->dg_rct = value;
}

void GIT_set_rub_type(KVUI_selection_s *c, int type, std::uint32_t view, const double anchor1[3],
                      const double anchor2[3]) {
  GIT_rub_level_s *r = target(c);
  // Checking runs name the missing context; no run writes through it.
  if (!ERROR_check(r != nullptr, "curr_sel_ptr != NULL"))
    return;
  // Setting GIT_RUB_TYPE_NONE keeps the old view and anchors. anchor2 is written only for
  // two-anchor rubs.
  r->type = type;
  if (type == GIT_RUB_TYPE_NONE)
    return;
  r->view = view;
  copy3(anchor1, r->anchor1);
  if (type == GIT_RUB_TYPE_TWO_ANCHORS)
    copy3(anchor2, r->anchor2);
}

void GIT_register_rub_callback(KVUI_selection_s *c, GIT_rub_cb_t callback, void *data) {
  GIT_rub_level_s *r = target(c);
  if (r == nullptr) {
    git::trace("GIT_rub", "\nBUG!!! GIT_register_rub_cb: curr_sel_ptr=NULL\n");
    return;
  }
  r->cb = callback;
  r->cb_data = data;
}

void GIT_set_rub_shift(KVUI_selection_s *c, bool on) {
  GIT_rub_level_s *r = target(c);
  if (r == nullptr) {
    git::trace("GIT_rub", "\nBUG!!! GIT_set_rub_shift: curr_sel_ptr=NULL\n");
    return;
  }
  r->rub_shift = on;
}

void GIT_push_rub_context() {
  KVUI_selection_s *c = git::current_context();
  if (!ERROR_check(c != nullptr, "sel != NULL"))
    return;
  // At the top level the push is refused with a note, and the level is left unchanged.
  if (c->rub_level >= GIT_RUB_LEVELS - 1) {
    ERROR_note("Rub Context Stack Size Exceeded!");
    return;
  }
  ++c->rub_level;
  c->rub[c->rub_level] = git::rub_start_values();
}

int GIT_pop_rub_context() {
  KVUI_selection_s *c = git::current_context();
  if (c == nullptr) {
    ERROR_lprintf("\nWHOA!: GIT_pop_rub_context(): sel==NULL\n");
    if (!s.pop_noted) {
      ERROR_note("GIT_pop_rub_context: sel == NULL!");
      s.pop_noted = true;
    }
    return 0;
  }
  // The level never goes below 0. The new level is returned, or 0 when there is no context.
  if (c->rub_level > 0)
    --c->rub_level;
  return c->rub_level;
}

void GIT_begin_future_rub() {
  s.pending = git::rub_start_values();
  s.pending_active = true;
  s.pending_applies = true;
}

// Only stops writes. pending_applies stays set, so the next context made active still takes the
// record.
void GIT_end_future_rub() { s.pending_active = false; }

// A null type means none, which turns the drag rectangle on. Any other type turns it off and
// stores anchors converted into the stored space, in the current work view; a null anchor gives
// zeros. The record lands in the pending slot because the future rub is open during the call, and
// it is closed for writes afterwards.
void gt364(const int *type, const double anchor1[3], const double anchor2[3]) {
  GIT_begin_future_rub();
  const int t = type != nullptr ? *type : GIT_RUB_TYPE_NONE;
  if (t == GIT_RUB_TYPE_NONE) {
    s.pending.dg_rct = GIT_3WAY_ON;
  } else {
    s.pending.dg_rct = GIT_3WAY_OFF;
    double a1[3] = {}, a2[3] = {};
    if (anchor1 != nullptr)
      CONTEXT_adjust_point(ANCHOR_SPACE, STORED_SPACE, anchor1, a1);
    if (t == GIT_RUB_TYPE_TWO_ANCHORS && anchor2 != nullptr)
      CONTEXT_adjust_point(ANCHOR_SPACE, STORED_SPACE, anchor2, a2);
    const auto view = static_cast<std::uint32_t>(DSS_VIEW_ask_work_view());
    GIT_set_rub_type(nullptr, t, view, a1, a2);
  }
  s.pending_active = false;
}

// Marks the level so its next display is reported to the client as the first.
void GIT_arm_rub(GIT_rub_level_s *level) {
  if (level != nullptr)
    level->bgn_gs = true;
}
