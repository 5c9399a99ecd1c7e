// What the menubar layer's files share.
#pragma once

namespace kvui::menus {

// Back to the start of a session (called with the main menubar's reset).
void reset_mru_answer();
void reset_toolbar_store();

} // namespace kvui::menus
