// Curves that are arcs, whatever their kind: whether a spline lies on one
// circle, the centre of such a curve, and whether an arc is seen edge-on,
// as the annotation and datum libraries answer them.
#pragma once
#include <cstdint>

// A spline's kind as an arc: 1 when every point of it lies on one circle
// (an arc-like spline), 0 otherwise or for another object.
inline constexpr int ANN_SPLARC_ARC = 1;
int ANN_SPLARC_ask_curve_type(std::uint32_t curve);
// Whether an arc-like spline is an arc of the current drawing: no drawing
// holds splines here, so none is.
bool ANN_SPLARC_is_object_a_valid_arc(std::uint32_t curve);
// The centre of an arc, ellipse or arc-like spline (model coordinates);
// false for another object. The view matrix is taken for the interface's
// sake: these curves have their centre in space.
bool ES_ask_any_arc_centre(std::uint32_t curve, const double view_matrix[9], double centre[3]);
// Whether a round curve (arc, ellipse, arc-like spline) is seen edge-on in
// a view (rows X, Y, Z of its orientation): its plane holds the view
// direction. False for another object.
bool ANN_UTILS_is_arc_on_end(std::uint32_t curve, const double view_matrix[9]);
