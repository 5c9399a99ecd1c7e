// Stands for the Select by Type dialog until it is built: no type list is
// shown, so the type filter stays as it was and the step answers Back.
#include <kvui/mt_boxes.h>
#include <kvui/sel_ui.h>

int SEL_select_by_type(KVUI_selection_s *, const char *) { return MT_RESPONSE_BACK; }
