// The evaluation library's answers about a curve that the snap tests ask
// for: ends, closure, class, midpoints, quadrant points and intersections.
// Curves are those the curve evaluator takes (sampler/curves.h). Points
// "nearest the view point" are compared across a view: each curve point is
// taken through the caller's 4x4 matrix (as EVC_ask_parm_of_closest_point_4x4
// does) and its X and Y set against the view point's.
#pragma once
#include <cstdint>

// The curve's two ends; false for no curve.
bool em20(std::uint32_t curve, double start[3], double end[3]);

// Closure: 2 closed (a full turn, a spline whose ends meet, a closed edge),
// 1 open, 0 no curve.
inline constexpr int EM_CURVE_OPEN = 1;
inline constexpr int EM_CURVE_CLOSED = 2;
int em05(std::uint32_t curve);

// The curve's class: 0 no curve, 2 line, 3 arc, 4 ellipse, 5 spline (2 and
// above can be intersected).
inline constexpr int EM_CLASS_NONE = 0;
inline constexpr int EM_CLASS_LINE = 2;
inline constexpr int EM_CLASS_ARC = 3;
inline constexpr int EM_CLASS_ELLIPSE = 4;
inline constexpr int EM_CLASS_SPLINE = 5;
int em51(std::uint32_t curve);

// Answers of the point queries below.
inline constexpr int EM_FOUND = 1;
inline constexpr int EM_NONE = 3;

// An arc's or ellipse's point at the middle of its range: EM_FOUND, or
// EM_NONE for another curve.
int em0220(std::uint32_t curve, double midpoint[3]);
// A solid edge's point at the middle of its range: em0221 for edges that
// are lines or arcs, em0222 for elliptical edges; EM_NONE for another
// object or a closed edge.
int em0221(std::uint32_t edge, double midpoint[3]);
int em0222(std::uint32_t edge, double midpoint[3]);

// The quadrant point of an arc or ellipse nearest the view point: the
// points at a whole number of quarter turns of its parameter that lie on
// it, numbered 1 (parameter 0) to 4 (three quarters). EM_NONE for another
// curve or one that holds none of them.
int em0240(std::uint32_t curve, const double view_point[3], const double matrix[16], double point[3],
           double *quadrant);

// The point where two curves meet nearest the view point: EM_FOUND, or
// EM_NONE when they do not meet (within the length tolerance) or either is
// no curve.
int em10(std::uint32_t first, std::uint32_t second, const double view_point[3], const double matrix[16],
         double point[3]);
