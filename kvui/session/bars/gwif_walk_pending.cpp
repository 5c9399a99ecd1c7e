// Stands in for the walk of graphics-window input fields until they are
// built: there are no input fields to walk.
#include <kvui/dlg_covered.h>

void DLG_walk_gwif_list(DLG_gwif_walk_fn_t, void *) {}

bool DLG_gwif_ask_geometry(int, UICOM_geometry_t *) { return false; }
