// Picking among a curve's knot points.
#pragma once

// Of `count` points (x, y, z each), the one nearest `point`: its place
// (from 0, the first of equally near ones) with its coordinates in
// `picked` (when given); -1 when there are none.
int j0915(const double point[3], int count, const double (*points)[3], double picked[3]);
