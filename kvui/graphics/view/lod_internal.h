// What the level-of-detail pieces share: the five operations handed to the
// display library and the debug tokens.
#pragma once
#include "modeldoc/display/lod_display.h"
#include <kvui/dss_lod.h>

namespace dss_lod {

inline constexpr const char *TOKEN_DUMP_BOXES = "DSS_LOD - dump_boxes";
inline constexpr const char *TOKEN_SELECTION = "DSS_LOD - selection";

int mark_for_update(MODEL_tag_t view, int view_sequence, MODEL_tag_t object);
bool render_with_lod(void *regeneration_context, MODEL_tag_t object, DSS_LOD_view_data_s *data);
DSS_LOD_view_data_s *create_view_data(MODEL_tag_t view);
int representation_of(DSS_LOD_view_data_s *data, MODEL_tag_t object, bool *small);
bool fast_facets_in_force();
// Whether the object has primitives drawn in the view's current mode.
bool has_primitives_for_mode(int view_sequence, MODEL_tag_t object);
// Deletes the object's box primitives of the view's mode; the record
// loses its box bits once no mode's primitives remain.
void delete_lod_primitives(MODEL_tag_t object, int view_sequence);
// Deletes the object's primitives of the view's mode and draws its box for
// the small-object rule (nothing for representation 1).
void draw_one_box(MODEL_tag_t object, const DSS_LOD_view_data_s &data, bool solid);
// "Representation" for the length of a regeneration, in the session only
// (the stored setting is left alone).
void hold_representation(int value);
void release_representation(int value);
// The idle regeneration's start-up callbacks and its restart.
void add_regeneration_callbacks();
void restart_idle_regeneration();

// Mode labels of a view's primitives.
inline constexpr int LABEL_WIREFRAME = 256;
inline constexpr int LABEL_SHADED = 512;
inline constexpr int LABEL_STUDIO = 1024;

} // namespace dss_lod
