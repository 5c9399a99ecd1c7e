// Level of detail: the user's settings, how an object is represented in a
// view (full geometry, its box, or nothing for a small object), the pass
// that re-applies the small-object rule, the operations handed to the
// display library at start-up, and the pick distance of an object drawn as
// its box.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

#include <cstdint>

struct SEL_z_check_s;

enum DSS_LOD_representation_e : std::int32_t {
  DSS_LOD_FULL_DETAIL = 0,
  DSS_LOD_INVISIBLE = 1,      // small objects only
  DSS_LOD_BOX = 2,            // drawn as its box; a pick measures the box
  DSS_LOD_BOX_SELECT_DETAIL = 3, // drawn as its box; a pick measures its geometry
  DSS_LOD_MAX_REPRESENTATION_VALUE = 4,
};
// The answer for an object the display keeps no record of.
inline constexpr int DSS_LOD_NO_REPRESENTATION = -1;

// Bits of an object's display record in a view.
inline constexpr std::uint32_t DSS_LOD_REC_SKIP = 0x40;
inline constexpr std::uint32_t DSS_LOD_REC_CACHED_FACETS = 0x200;
inline constexpr std::uint32_t DSS_LOD_REC_SMALL = 0x1000;
inline constexpr std::uint32_t DSS_LOD_REC_BOX = 0x2000;
inline constexpr std::uint32_t DSS_LOD_REC_BOX_SELECT = 0x4000;
inline constexpr std::uint32_t DSS_LOD_REC_HIDDEN = 0x8000;

// ---- Settings (kept in the user's registry) ----
KVUI_EXPORT int DSS_LOD_ask_small_objects();
KVUI_EXPORT void DSS_LOD_set_small_objects(int value);
KVUI_EXPORT double DSS_LOD_ask_small_objects_percent();
KVUI_EXPORT void DSS_LOD_set_small_objects_percent(double value);
KVUI_EXPORT bool DSS_LOD_ask_always_render_link();
KVUI_EXPORT void DSS_LOD_set_always_render_link(bool value);
KVUI_EXPORT int DSS_LOD_ask_representation();
KVUI_EXPORT void DSS_LOD_set_representation(int value);
KVUI_EXPORT bool DSS_LOD_ask_auto_regen();
KVUI_EXPORT void DSS_LOD_set_auto_regen(bool value);
KVUI_EXPORT bool DSS_LOD_ask_volume_limiting_enabled();
KVUI_EXPORT void DSS_LOD_set_volume_limiting_enabled(bool value);
KVUI_EXPORT double DSS_LOD_ask_volume_limit();
KVUI_EXPORT void DSS_LOD_set_volume_limit(double value);

// One view's level-of-detail decision data.
struct DSS_LOD_view_data_s {
  double view_matrix[16];
  double clipping[4]; // x min, x max, y min, y max
  double clipping_area;
  double size_sensitivity;
  double volume_ratio;
  int small_object_representation;
  int representation;
  tag_t view;
  int view_sequence;
  std::uint32_t partition_attributes;
  bool always_render;
  bool small_objects_on;
  bool representation_on;
  bool idle_regeneration;
  bool volume_limiting;
  bool wireframe;
  bool studio;
  bool surface_kind_1;
  bool surface_kind_2;
  bool surface_kind_3;
  bool level_of_detail_on;
};

// Registers the five operations with the display library and reads the
// settings; the host calls it once at start-up.
KVUI_EXPORT void DSS_LOD_init_interactive();
// The decision data of a view (the caller frees it with SM_free).
KVUI_EXPORT DSS_LOD_view_data_s *DSS_LOD_create_view_data(tag_t view);
// How an object is drawn in a view sequence: a DSS_LOD_representation_e or
// DSS_LOD_NO_REPRESENTATION; `small` tells whether the small-object rule
// put it there.
KVUI_EXPORT int DSS_LOD_ask_object_vrepresentation(int view_sequence, tag_t object, bool *small);
KVUI_EXPORT bool DSS_LOD_is_at_full_detail(int view_sequence, tag_t object);
// Re-applies the small-object rule to every object displayed.
KVUI_EXPORT void DSS_LOD_update_small_object_reps();
// Sets whether solids are drawn from their cached facets when they have
// them; answers the state before.
KVUI_EXPORT bool DSS_LOD_set_fast_facets(bool on);

// ---- Idle regeneration of boxed objects ----
// Brings the listed objects drawn as boxes back to full detail in every view.
KVUI_EXPORT void DSS_LOD_update_objects_to_full_detail(const tag_t *objects, int count);
// Plays back a recorded word of the idle regeneration's progress dialog
// (Update, Pause, Resume, Create, Destroy, Finish, Cancel); false when the
// word names none of them or cannot be played now.
KVUI_EXPORT bool DSS_LOD_idle_play_back_action(const char *word);
// Whether the progress dialog is up, with the percentage it shows and
// whether it is paused (hosts print it).
KVUI_EXPORT bool DSS_LOD_ask_idle_progress(int *percent, bool *paused);

// ---- Picking an object drawn as its box ----
struct DSS_LOD_pick_request_s {
  double position[2]; // the pick, screen coordinates of the pick view
  int view_sequence;
  SEL_z_check_s *z_check;
  double pick_radius;
  double screen_scale;
  double depth; // written: the view depth of the point picked
};
KVUI_EXPORT bool DSS_LOD_ask_distance_squared(tag_t object, DSS_LOD_pick_request_s *request,
                                              double *distance_squared, double pick_point[2]);
