// The unzoom list: a ring of the last twenty zoom steps, emptied when a part
// is made or loaded and when the views change; Unzoom takes the last step
// back. The main menubar is in its "nothing to unzoom" state while the list
// is empty.
#include <algorithm>

#include <kvui/mb.h>
#include <kvui/mzoom.h>
#include <kvui/sm_ui.h>

#include "basesvc/session/callback.h"
#include "basesvc/session/kv_reason.h"
#include "kvui/base/session_state.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"

namespace {

// Callback reasons added by name in link_ring. Whenever either is raised, reset_list empties the
// list.
constexpr const char *PART_CREATED_REASON = "PART_create_part_reason";
constexpr const char *PART_LOADED_REASON = "PART_load_any_part_reason";
// The views changed: their steps no longer stand.
constexpr int VIEW_REASONS[] = {15, 13, 10, 11, 12, 16};

// linked is false until the first save after a session reset. The ring links and the reset
// callbacks are set up at that save.
struct state_s {
  BUI_unzoom_list_s list{};
  bool linked = false;
};
state_s s;

const kvui::session_registration reg{"unzoom list", [] { s = state_s{}; }};

void enter_empty_state() { smUIenterState(MB_ask_main_menubar(), BUI_UNZOOM_EMPTY_STATE); }

// Only the count is cleared. The ring and its links stay, so later saves reuse the same slots.
void reset_list(int, void *, void *) {
  s.list.count = 0;
  enter_empty_state();
}

void link_ring() {
  for (int i = 0; i < BUI_UNZOOM_STEPS; ++i) {
    s.list.ring[i].next = &s.list.ring[(i + 1) % BUI_UNZOOM_STEPS];
    s.list.ring[i].previous = &s.list.ring[(i + BUI_UNZOOM_STEPS - 1) % BUI_UNZOOM_STEPS];
  }
  // current starts at the last slot, so the first save advances it to slot 0.
  s.list.current = &s.list.ring[BUI_UNZOOM_STEPS - 1];
  s.linked = true;
  for (const char *name : {PART_CREATED_REASON, PART_LOADED_REASON})
    CALLBACK_register(CALLBACK_add_reason(name), reset_list, nullptr);
  for (const int reason : VIEW_REASONS)
    CALLBACK_register(KV_REASON_ask_reason_number(reason), reset_list, nullptr);
}

} // namespace

BUI_unzoom_list_s *BUI_ask_unzoom_list() { return &s.list; }

int MZOOM_save_zoom_data(const double centre[3], const double old_centre[3], double ratio, int view_sequence) {
  if (!s.linked)
    link_ring();
  // current advances before the step is written, so once the ring is full each save overwrites the
  // oldest step. count stops at BUI_UNZOOM_STEPS.
  s.list.current = s.list.current->next;
  s.list.count = std::min(s.list.count + 1, BUI_UNZOOM_STEPS);
  smUIexitState(MB_ask_main_menubar(), BUI_UNZOOM_EMPTY_STATE);
  BUI_unzoom_step_s *step = s.list.current;
  std::copy(centre, centre + 3, step->centre);
  std::copy(old_centre, old_centre + 3, step->old_centre);
  step->ratio = ratio;
  step->view_sequence = view_sequence;
  return s.list.count;
}

void bui_Display_UnZoomView() {
  if (s.list.count == 0 || s.list.current == nullptr)
    return;
  // The count drops, and the menubar may enter its empty state, before the view is checked. A step
  // whose view is no longer active is still used up.
  if (--s.list.count == 0)
    enter_empty_state();
  // The step is copied before current moves back to the previous one.
  const BUI_unzoom_step_s step = *s.list.current;
  s.list.current = s.list.current->previous;
  const std::uint32_t view = DISPLAY_ask_tag_of_active_vseq(step.view_sequence);
  if (view == 0)
    return;
  double centre[3], old_centre[3];
  // Steps hold device points. They are turned into view coordinates at unzoom time, against the
  // view as it stands then.
  if (!dssSpace_point_to_point(step.view_sequence, DSS_SPACE_DEVICE, step.centre, DSS_SPACE_VIEW_COORDS, centre) ||
      !dssSpace_point_to_point(step.view_sequence, DSS_SPACE_DEVICE, step.old_centre, DSS_SPACE_VIEW_COORDS,
                               old_centre))
    return;
  JA_VIEW_zoom_about_point(view, step.ratio, centre, old_centre);
  bui_Display_ZoomReset();
}
