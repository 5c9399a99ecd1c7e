// What the display says of a view that draws solids by their facets, and
// the view's orientation as the view library hands it out.
#pragma once
#include <cstdint>

// Whether the view draws solids by facets: a shaded or studio surface
// display (its style's surface kind 1 to 4), never a wireframe.
bool VIEW_ask_facet_view(std::uint32_t view);
// The view's orientation: rows X, Y and Z, Z pointing towards the eye.
void VIEW_ask_matrix(std::uint32_t view, double matrix[9]);
