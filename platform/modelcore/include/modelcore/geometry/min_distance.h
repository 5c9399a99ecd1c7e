// Curves as the chain searches measure them: the evaluator's kind of a
// curve and the places where two curves or edges come within a distance
// of each other.
#pragma once
#include <cstdint>
#include <vector>

using MIN_tag_t = std::uint32_t;

// The evaluator's kind of a curve or solid edge: a curve of no length, a
// line, an arc, an ellipse or a spline; EVC_TYPE_NONE for an object the
// evaluator does not take.
inline constexpr int EVC_TYPE_NONE = 0;
inline constexpr int EVC_TYPE_DEGENERATE = 1;
inline constexpr int EVC_TYPE_LINE = 2;
inline constexpr int EVC_TYPE_ARC = 3;
inline constexpr int EVC_TYPE_ELLIPSE = 4;
inline constexpr int EVC_TYPE_SPLINE = 8;
int EVC_ask_curve_type(MIN_tag_t curve);

// One place where two objects come near: the point of each and the gap.
struct MIN_pair_s {
  double first[3];
  double second[3];
  double distance;
};
inline constexpr int MIN_ERR_NOT_CURVE = 671001; // an object that is no curve or edge
inline constexpr int MIN_ERR_BAD_VALUE = 671002; // a tolerance that is negative or not finite
// The places, in the first object's order, where two curves or edges come
// within `tolerance`: where they cross or touch, the nearest pair; where
// one runs along the other (no gap over a stretch longer than the
// tolerance), the pairs at both ends of that stretch. 0, or an error
// (pairs empty then).
int MIN_object_object(MIN_tag_t first, MIN_tag_t second, double tolerance, std::vector<MIN_pair_s> *pairs);
