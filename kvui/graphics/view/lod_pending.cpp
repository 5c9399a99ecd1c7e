// Stands for box rendering, fast facets and idle regeneration until they
// are built: nothing is drawn from cached facets, no object waits for
// regeneration, and the display draws every object itself.
#include "kvui/graphics/view/lod_internal.h"

namespace dss_lod {

int mark_for_update(MODEL_tag_t, int, MODEL_tag_t) { return 0; }
bool render_with_lod(void *, MODEL_tag_t, DSS_LOD_view_data_s *) { return false; }
bool fast_facets_in_force() { return false; }
void add_regeneration_callbacks() {}
void restart_idle_regeneration() {}

} // namespace dss_lod
