// Stands in for the graphics-window cursors and view dragging until they are built: no graphics window shows a cursor or is dragged.
#include <kvui/git.h>

void GIT_CSR_update_cursor(bool) {}

bool GIT_MDYN_ask_dragging() { return false; }
