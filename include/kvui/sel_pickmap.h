// Pick maps: a spatial index per view sequence of the objects the view
// shows, filed under their 2-D boxes; the traversal that walks the maps to
// find the candidates of a pick; and the selection containers that
// applications register for kinds of objects met in the walk.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>
#include <kvui/sel_pick.h>

// ---- The maps ------------------------------------------------------------------------

inline constexpr const char *SEL_MAP_AREA_NAME = "Selection map";
inline constexpr int SEL_MAP_AREA_BLOCK = 8192;
inline constexpr int SEL_MAP_FIRST_SLOTS = 50;
// A cell splits when it holds this many entries in a full array ...
inline constexpr int SEL_MAP_SPLIT_AT = 256;
// ... and is not at this level or deeper (the root is level 1).
inline constexpr int SEL_MAP_DEEPEST_LEVEL = 8;
// Entry arrays hold a multiple of this many slots, the first this many.
inline constexpr int SEL_MAP_ENTRY_BLOCK = 32;
// A cell that may not split may again once its array passes this size.
inline constexpr int SEL_MAP_RESPLIT_CAPACITY = 16383;
// The root covers a quarter of the largest single-precision number.
inline constexpr double SEL_MAP_ROOT_EXTENT = 8.5070586659632215e37;
inline constexpr double SEL_MAP_CHILD_MARGIN = 1e-6;

// Bits of a cell's flags: bit 0 no further split, bits 4 and up its level.
inline constexpr std::int16_t SEL_CELL_NO_SPLIT = 0x1;
inline constexpr int SEL_CELL_LEVEL_SHIFT = 4;

struct SEL_idmap_cell_s {
  double bounds[4];            // x min, y min, x max, y max
  SEL_idmap_cell_s *children;  // four quadrants after a split, or null
  tag_t *entries;              // the objects filed here, packed at the front
  int n_entries;
  int capacity;
  std::int16_t flags;
  std::int16_t n_children;     // 0 or 4
};

// The clipping boundary of a view, cached for the traversal.
struct SEL_clip_boundary_s {
  double bounds[4];
  double (*points)[3];
  int count;
};

struct SEL__idmap_index_s; // where each filed tag lies

struct SEL_idmap_s {
  SEL_idmap_cell_s *root;
  int vseq;
  int max_level;
  int n_cells;
  int n_entries;
  int n_bytes;                 // what the map holds in the area
  SEL_clip_boundary_s *clip_boundary;
  SEL__idmap_index_s *index;
};

// Results of filing an object.
inline constexpr int SEL_MAP_FILED = 0;
inline constexpr int SEL_MAP_NO_MAP = -1;
inline constexpr int SEL_MAP_FILING_FAILED = -2;

// Creates the area and 50 empty slots (freeing every map first).
KVUI_EXPORT void SEL_init_id_map();
// Deletes the view sequence's map and makes an empty one.
KVUI_EXPORT void SEL_init_map_for_view(int vseq);
// Frees the map with its cells, entries and cached boundary.
KVUI_EXPORT void SEL_delete_map_of_view(int vseq);
// Builds the map again from every object of the view's display index.
KVUI_EXPORT void SEL_rebuild_map(int vseq);
// Brings the map up to date after a rotation, a scale change or objects the
// display marked out of date. Either argument may be missing (0 or -1).
KVUI_EXPORT void SEL_update_pickmap_as_needed(tag_t view, int vseq);
// Files an object under its new box (with `replace`, taken from where it
// was first); SEL_MAP_FILED, SEL_MAP_NO_MAP or SEL_MAP_FILING_FAILED.
KVUI_EXPORT int SEL_add_to_map_of_view(int vseq, tag_t object, bool replace,
                                       const double old_bounds[4], const double new_bounds[4]);
// Takes an object out of the map, wherever it is filed.
KVUI_EXPORT void SEL_delete_from_map_of_view(int vseq, tag_t object);
KVUI_EXPORT void SEL_delete_from_view_map_quiet(int vseq, tag_t object);
// Forgets the map's cached clipping boundary.
KVUI_EXPORT void SEL_invalidate_bounds_data(int vseq);
// The map of a slot (view sequence - 1); null when out of range or empty.
KVUI_EXPORT SEL_idmap_s *SEL_ask_map_of_view(int slot);
// Whether any view's map, brought up to date, holds a solid body or a
// facet object standing for one: a pick of bodies can find nothing else.
KVUI_EXPORT bool SEL_maps_may_hold_bodies();
KVUI_EXPORT SEL_idmap_cell_s *SEL_ask_top_cell_of_map(int slot);
KVUI_EXPORT void SEL_ask_bounds_of_cell(const SEL_idmap_cell_s *cell, double bounds[4]);

// ---- The traversal ---------------------------------------------------------------

// Kinds of pick (the pick record's mode).
inline constexpr int SEL_PICK_POINT = 0;
inline constexpr int SEL_PICK_RECTANGLE = 1;
inline constexpr int SEL_PICK_POLYGON = 2;
inline constexpr int SEL_PICK_POINT_METHOD = 3;

// Answers of a bounds test.
inline constexpr int SEL_BOUNDS_OUTSIDE = 0;
inline constexpr int SEL_BOUNDS_PARTLY = 1;
inline constexpr int SEL_BOUNDS_INSIDE = 2;

// ---- Selection containers --------------------------------------------------------

using SEL_CON_collect_fn_t = bool (*)(tag_t object, KVUI_selection_s *context);
using SEL_CON_test_fn_t = bool (*)(tag_t object, KVUI_selection_s *context);
using SEL_CON_finish_fn_t = void (*)(int count, SEL_selected_object_s *hits[]);
using SEL_CON_report_fn_t = bool (*)(tag_t object, SEL__pick_s *pick, bool inside);
struct SEL__area_test_context_s;
using SEL_CON_area_test_fn_t = bool (*)(tag_t object, SEL__pick_s *pick, SEL_filter_s *filter,
                                        SEL__area_test_context_s *area,
                                        SEL_CON_report_fn_t report);

// Flag bit of a collected object that pick geometry marked.
inline constexpr std::int32_t SEL_CON_MARKED = 1 << 14;

KVUI_EXPORT int SEL_CON_register_ctx(int type, int subtype, SEL_CON_collect_fn_t collect,
                                     SEL_CON_test_fn_t test, SEL_CON_finish_fn_t finish,
                                     SEL_CON_area_test_fn_t area_test);
KVUI_EXPORT void SEL_CON_unregister_container_ctx(int id);
KVUI_EXPORT void SEL_CON_collect_object(tag_t object, KVUI_selection_s *context);
KVUI_EXPORT void SEL_CON_process_cell(SEL__pick_s *pick);
KVUI_EXPORT bool SEL_CON_is_collected(tag_t object, int type, int subtype);
KVUI_EXPORT bool SEL_CON_mark_collected(tag_t object);
KVUI_EXPORT bool SEL_CON_area_test(tag_t object, SEL__pick_s *pick, SEL_CON_report_fn_t report);
KVUI_EXPORT void SEL_CON_report_hits(KVUI_selection_s *context);
KVUI_EXPORT void SEL_CON_clear();
