// Stands for the pick of the work coordinate system until it is built: the
// cursor is never on it, so a pick never selects or prehighlights it.
#include <kvui/git_context.h>

#include "kvui/graphics/gestures/git_selection_internal.h"

namespace git {

bool is_cursor_on_wcs(KVUI_selection_s *) {
  GIT__set_wcs_pick_state(GIT_WCS_PICK_NONE);
  return false;
}

} // namespace git
