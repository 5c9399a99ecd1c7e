// Stands for box rendering and fast facets until they are built: nothing is
// drawn from cached facets and the display draws every object itself. An
// object back at full detail loses its record's box bits.
#include "kvui/graphics/view/lod_internal.h"
#include "modeldoc/display/display_index.h"

namespace dss_lod {

bool render_with_lod(void *, MODEL_tag_t, DSS_LOD_view_data_s *) { return false; }
bool fast_facets_in_force() { return false; }

void delete_lod_primitives(MODEL_tag_t object, int view_sequence) {
  DSS_IIF_record_s r{};
  if (!DSS_IIF_lookup_in_iif(view_sequence, object, &r))
    return;
  r.flags &= ~(DSS_LOD_REC_BOX | DSS_LOD_REC_BOX_SELECT);
  DSS_IIF_update_record(view_sequence, &r);
}

} // namespace dss_lod
