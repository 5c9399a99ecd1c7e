// What the level-of-detail pieces share: the five operations handed to the
// display library and the debug tokens.
#pragma once
#include "modeldoc/lod_display.h"
#include <kvui/dss_lod.h>

namespace dss_lod {

inline constexpr const char *TOKEN_DUMP_BOXES = "DSS_LOD - dump_boxes";
inline constexpr const char *TOKEN_SELECTION = "DSS_LOD - selection";

int mark_for_update(MODEL_tag_t view, int view_sequence, MODEL_tag_t object);
bool render_with_lod(void *regeneration_context, MODEL_tag_t object, DSS_LOD_view_data_s *data);
DSS_LOD_view_data_s *create_view_data(MODEL_tag_t view);
int representation_of(DSS_LOD_view_data_s *data, MODEL_tag_t object, bool *small);
bool fast_facets_in_force();
// The idle regeneration's start-up callbacks and its restart.
void add_regeneration_callbacks();
void restart_idle_regeneration();

// Mode labels of a view's primitives.
inline constexpr int LABEL_WIREFRAME = 256;
inline constexpr int LABEL_SHADED = 512;
inline constexpr int LABEL_STUDIO = 1024;

} // namespace dss_lod
