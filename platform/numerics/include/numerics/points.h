// The numerics library's point tolerance and its point comparisons.
#pragma once

// The system's length tolerance: two points nearer than this are one.
double EQ_ask_length_tolerance();
// Whether two points are equal (every coordinate within the tolerance).
bool h302(const double a[3], const double b[3]);
// Whether two points coincide (their distance within the tolerance).
bool h306(const double a[3], const double b[3]);
// A point / a vector given on a coordinate system (origin and rows X, Y, Z
// of its matrix) taken into absolute coordinates.
void map12(const double origin[3], const double matrix[9], const double point[3], double abs[3]);
void map10(const double matrix[9], const double vector[3], double abs[3]);
// The difference a - b of two points; whether each of the first `count`
// components of a vector lies within the tolerance.
void h201(const double a[3], const double b[3], double out[3]);
bool h807(const double *vector, int count, double tolerance);
