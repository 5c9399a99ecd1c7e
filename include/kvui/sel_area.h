// Rectangle and polygon selection: the cell tests and object callbacks of
// the pick-map walk over an area, and the containment tests of lines and
// solids against the area under the pick's method.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>
#include <kvui/sel_pick.h>

// Area methods: 5 + r for a rectangle, 10 + r for a polygon, r the
// rectangle method (0 inside, 1 outside, 2 crossing, 3 inside or crossing,
// 4 outside or crossing); select-all uses 8.
inline constexpr int SEL_AREA_RECTANGLE_FIRST = 5;
inline constexpr int SEL_AREA_POLYGON_FIRST = 10;
inline constexpr int SEL_AREA_METHODS = 5;
inline constexpr int SEL_AREA_SELECT_ALL = 8;
