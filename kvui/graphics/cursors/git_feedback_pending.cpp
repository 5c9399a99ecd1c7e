// Stands for the overlay, the crosshairs and the rubber band until they are
// built: there is nothing drawn to delete, no crosshairs are shown and no
// rubber band is drawn.
#include "kvui/graphics/events/git_engine.h"

namespace git {

void delete_overlay() {}
void kill_post_motion_timer() {}
bool crosshairs_shown(const KVUI_selection_s *) { return false; }
void draw_crosshairs(KVUI_selection_s *) {}
void draw_rubber_band(KVUI_selection_s *) {}

} // namespace git
