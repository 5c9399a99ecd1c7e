// The point library: points of curves by the fraction of their range.
#pragma once
#include <cstdint>

// The point of a curve or solid edge at a fraction of its range (0 its
// start, 1 its end; clamped), model units; false for no curve.
bool POINT_calc_curve_point(std::uint32_t curve, double fraction, double point[3]);
