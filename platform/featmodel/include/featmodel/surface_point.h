// The point library: points of faces by normalised surface parameters.
#pragma once
#include <cstdint>

// A face's surface parameters (as the kernel gives them) as fractions of
// the range its boundary spans: 0 at one side, 1 at the other (a
// cylinder's angle taken into the turn the face spans). A range of no
// width gives 0. False for no face or non-finite parameters.
bool POINT_normalize_surf_parms(std::uint32_t face, const double uv[2], double normalized[2]);
// The face's surface point at normalised parameters; false for no face.
bool POINT_calc_surface_point(std::uint32_t face, const double normalized[2], double point[3]);
