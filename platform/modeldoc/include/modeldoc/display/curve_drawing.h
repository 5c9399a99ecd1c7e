// How the display draws a curve in a view: the polyline of a line or an
// arc, projected as the view projects the model.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The polyline a view draws a line or an arc with geometry through, in the
// view's device coordinates: placed and projected as the object's box in
// the view is (the view as it stands after its moves). False for other
// objects and in a view that does not show the object.
bool DSS_IIF__curve_in_view(int view, std::uint32_t tag, std::vector<std::array<double, 2>> *points);
