// Stands for the crosshairs and the rubber band until they are built: no
// crosshairs are shown and no rubber band is drawn. The overlay under the
// cursor (the snap marker) lives under temporary label 2.
#include "kvui/graphics/events/git_engine.h"
#include "modeldoc/display/hilite.h"

namespace git {

void delete_overlay() {
  constexpr int OVERLAY_LABEL = 2;
  constexpr int EVERY_VIEW[2] = {0, -1};
  DSS_TEMP_delete_by_label(OVERLAY_LABEL, EVERY_VIEW);
}
void kill_post_motion_timer() {}
bool crosshairs_shown(const KVUI_selection_s *) { return false; }
void draw_crosshairs(KVUI_selection_s *) {}
void draw_rubber_band(KVUI_selection_s *) {}

} // namespace git
