// The kinematics library: the points of kinematic objects.
#pragma once
#include <cstdint>

// The point of a kinematic object (type 86) as it meets a second object
// (its own point when the second is none or has none); false, the point
// untouched, for an object without a point.
bool es8601_(std::uint32_t object, std::uint32_t second, double point[3]);
// The point of a kinematic object of type 97; false for none.
bool es9724_(std::uint32_t object, double point[3]);
