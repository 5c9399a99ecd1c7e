// What the mouse wheel's zoom of both releases shares: the position test,
// the factor of a notch and the number of notches of a delta.
#pragma once

namespace git::wheel {

// Whether the position lies inside the device's bounds, off their edges.
bool inside_device(int device, const double position[3]);
// The scale of one notch towards the user, for a delta of `ticks`: 1.25
// towards the user (negative ticks), 0.8 away.
double factor_for(long long ticks);
// The whole notches of a delta: a notch counts from three quarters.
long long notches(long long ticks);

} // namespace git::wheel
