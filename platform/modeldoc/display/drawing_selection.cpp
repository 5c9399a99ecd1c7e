// The drawing on the screen and its selection mode (see drawing_selection.h).
#include "modeldoc/display/drawing_selection.h"

#include "modeldoc/display/view_placement.h"

namespace {

// Selection mode is one flag, plus a count of how many times it has been turned on.
struct state_s {
  bool on = false;
  int times_on = 0;
};
state_s g_state;

} // namespace

std::uint32_t DWG_ask_current_drawing() {
  struct found_s {
    std::uint32_t drawing = 0;
  } found;
  DISPLAY_for_all_views_in_layout(
      DISPLAY_ask_current_layout_id(),
      [](int vseq, void *data) {
        auto *f = static_cast<found_s *>(data);
        // Each visited view overwrites found.drawing, and the callback answers true once that view
        // has a nonzero drawing.
        f->drawing = DWG_ask_drawing_of_view(static_cast<std::uint32_t>(vseq));
        return f->drawing != 0;
      },
      &found);
  // Stays 0 when the current layout has no views or none of them has a drawing.
  return found.drawing;
}

void DWG_set_selection_mode() {
  g_state.on = true;
  ++g_state.times_on;
}

void DWG_reset_selection_mode() { g_state.on = false; }

bool DWG_ask_selection_mode() { return g_state.on; }

int DWG__ask_selection_mode_count() { return g_state.times_on; }

void DWG__reset_selection_mode() { g_state = state_s{}; }
