// The earlier release's own passes over menubar edit lists. The menubar
// layer calls them where the earlier release differs (only the earlier
// release's library defines them).
#pragma once
#include <kvui/mb_edits.h>

// Tidies the separators of the menus a list edits: a separator at the
// start or end of a menu, or after another, is hidden; one between shown
// entries is shown. `state_index` 0 works on the states to apply, 1 on the
// states to restore. The list ends sorted by menu position.
void MB__configure_edit_list(MB_button_edit_list_s *list, int state_index);

namespace kvui::earlier {
// Applies the edits of the given buttons only, from an application's edit
// list: ids without an entry, and hides of buttons not on the screen,
// are skipped.
void configure_edit_buttons(int application, const int *ids, int count, MB_menubar_edit_s *edit);
} // namespace kvui::earlier
