// Windows exposed: when a dialog leaves the screen the dialogs it lay over
// are uncovered, and a dialog shown again is itself exposed. At the loop's
// next event their visible drawing areas are told to redraw, as a toolkit
// queues an expose for each such window.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "headless_internal.h"
#include "bars/headless_layout_internal.h"
#include "dialogs/headless_desc_internal.h"
#include "dialogs/headless_dialogs_internal.h"
#include "headless/headless_tiles.h"

namespace {

// What a vanished window covered: the dialogs shown before it, within its
// rectangle; or a window back on the screen.
struct uncovered_s {
  std::uint64_t above = 0;
  int x = 0, y = 0, width = 0, height = 0;
  TILE_dialog_index_t itself = TILE_NULL_DIALOG_INDEX;
};
std::vector<uncovered_s> g_pending;

// Windows whose size the library never set are taken to overlap: nothing
// says they do not.
bool overlaps(const uncovered_s &gone, const HL_tile_dialog_state_s &below) {
  if (gone.width <= 0 || gone.height <= 0 || below.width <= 0 || below.height <= 0)
    return true;
  return gone.x < below.x + below.width && below.x < gone.x + gone.width &&
         gone.y < below.y + below.height && below.y < gone.y + gone.height;
}

bool uncovered_by(const hl::dialogs::stacked_s &d, const std::vector<uncovered_s> &gone) {
  HL_tile_dialog_state_s state;
  if (!d.on_screen || d.input_field || !HL_ask_tile_dialog(d.tile, &state))
    return false;
  return std::any_of(gone.begin(), gone.end(), [&](const uncovered_s &g) {
    if (g.itself != TILE_NULL_DIALOG_INDEX)
      return g.itself == d.tile;
    return d.order < g.above && overlaps(g, state);
  });
}

} // namespace

namespace hl {

void note_tile_dialog_gone(const HL_tile_dialog_state_s &gone) {
  desc::note_tile_left_screen(gone.index);
  // An input field lies in a graphics window, over no dialog.
  if (gone.graphics_window != nullptr)
    return;
  // A window that is not one of the dialogs lay over all of them.
  std::uint64_t above = std::numeric_limits<std::uint64_t>::max();
  for (const dialogs::stacked_s &d : dialogs::stacking())
    if (d.tile == gone.index) {
      if (d.input_field)
        return;
      above = d.order;
    }
  g_pending.push_back({above, gone.x, gone.y, gone.width, gone.height});
}

void note_tile_dialog_back(const HL_tile_dialog_state_s &back) {
  uncovered_s exposed;
  exposed.itself = back.index;
  g_pending.push_back(exposed);
}

bool deliver_exposes() {
  if (g_pending.empty())
    return false;
  // Taken first: a redraw may hide or show other dialogs.
  const std::vector<uncovered_s> gone = std::exchange(g_pending, {});
  std::vector<int> exposed;
  for (const dialogs::stacked_s &d : dialogs::stacking())
    if (uncovered_by(d, gone))
      exposed.push_back(d.dialog);
  // One expose per window, however many windows over it went.
  for (int dialog : exposed)
    layout::tell_drawing_areas(dialog, layout::drawing_event_e::redraw);
  return true;
}

void reset_exposes() { g_pending.clear(); }

} // namespace hl
