// The earlier release's sections take no point from a snap here: the snap
// leaves the section, the selection and the undo list as they were.
#include <kvui/sel_intent_sections.h>

void UI_SC_add_snap_point_to_section(SC_section_s *, KVUI_selection_s *, double) {}
