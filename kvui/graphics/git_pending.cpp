// Stands in for the graphics-window cursors until they are built: no graphics window shows a cursor.
#include <kvui/git.h>

void GIT_CSR_update_cursor(bool) {}
