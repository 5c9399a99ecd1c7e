// Rectangle and polygon selection: the cell tests and object callbacks of
// the pick-map walk over an area, and the containment tests of lines and
// solids against the area under the pick's method.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel.h>
#include <kvui/sel_pick.h>

// Area methods: 5 + r for a rectangle, 10 + r for a polygon, r the
// rectangle method (0 inside, 1 outside, 2 crossing, 3 inside or crossing,
// 4 outside or crossing); select-all uses 8.
inline constexpr int SEL_AREA_RECTANGLE_FIRST = 5;
inline constexpr int SEL_AREA_POLYGON_FIRST = 10;
inline constexpr int SEL_AREA_METHODS = 5;
inline constexpr int SEL_AREA_SELECT_ALL = 8;

// Cell tests: 0 skip the cell, 1 test its objects, 2 take them all.
KVUI_EXPORT int SEL__rectangle_cell_test(SEL__pick_s *pick, const double area[4], const double cell[4]);
KVUI_EXPORT int SEL__polygon_cell_test(SEL__pick_s *pick, const double area[4], const double cell[4]);
// Object callbacks of the walk; true when the object was added (removed).
KVUI_EXPORT bool SEL__poly_add_to_list(SEL__pick_s *pick, tag_t object, tag_t true_object);
KVUI_EXPORT bool SEL__poly_remove_from_list(SEL__pick_s *pick, tag_t object, tag_t true_object);
// Handed to the selection containers' area test.
KVUI_EXPORT bool SEL__area_add_container_object(tag_t object, SEL__pick_s *pick, bool inside);
KVUI_EXPORT bool SEL__area_remove_container_object(tag_t object, SEL__pick_s *pick, bool inside);

// Containment tests (subtype 0 body, 2 face, 3 edge).
KVUI_EXPORT bool SEL__polygon_test_object(SEL__pick_s *pick, tag_t object, int subtype);
KVUI_EXPORT bool SEL__polygon_test_simple(SEL__pick_s *pick, tag_t object, int subtype);
KVUI_EXPORT int SEL__line_test(tag_t line, SEL__pick_s *pick);
KVUI_EXPORT int SEL__edge_line_test(tag_t edge, SEL__pick_s *pick);
// 1 taken, 0 not, -1 the kernel could not sample; `tested` whether any
// vertex was classified.
KVUI_EXPORT int SEL__solid_vertex_test(SEL__pick_s *pick, tag_t object, int subtype, bool *tested);
KVUI_EXPORT bool SEL__box_corner_test(SEL__pick_s *pick, tag_t object, int subtype);
KVUI_EXPORT bool SEL__polygon_close_point_test(SEL__pick_s *pick, int subtype, tag_t object);
KVUI_EXPORT bool SEL__solid_clip_test(SEL__pick_s *pick, tag_t object, int subtype);
KVUI_EXPORT int SEL__solid_box_cell_test(tag_t object, int subtype, SEL__pick_s *pick);
KVUI_EXPORT bool SEL__close_point_dispatch(tag_t object, SEL__pick_s *pick, int subtype);
