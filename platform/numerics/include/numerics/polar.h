// The numerics library's plane polar coordinates and whole-number rounding.
#pragma once

// A point's x and y taken to radius and angle (degrees, -180 to 180); the
// third coordinate is carried over.
void map22(const double cartesian[3], double polar[3]);
// Radius, angle (degrees) and third coordinate back to x, y and z.
void map23(const double polar[3], double cartesian[3]);
// The whole number nearest to `value` (halves away from zero).
double aintr(double value);
