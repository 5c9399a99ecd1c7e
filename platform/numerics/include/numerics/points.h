// The numerics library's point tolerance and its point comparisons.
#pragma once

// The system's length tolerance: two points nearer than this are one.
double EQ_ask_length_tolerance();
// Whether two points are equal (every coordinate within the tolerance).
bool h302(const double a[3], const double b[3]);
// Whether two points coincide (their distance within the tolerance).
bool h306(const double a[3], const double b[3]);
