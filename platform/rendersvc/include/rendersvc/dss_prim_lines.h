// The display library's polyline and arc primitives, drawn in the 2-D
// overlay context being drawn (the one between AW2D_start and AW2D_stop).
// Each answers 1 when nothing could be drawn (no context is being drawn,
// or the call is out of its order), else 0.
#pragma once

// Between begin and end, trimmed vectors run from the vector position
// (set, then moved to each vector's end) and buffered points make one
// polyline drawn at the end.
int DSS_PRIM_begin_polyline_prims();
int DSS_PRIM_set_vector_position(const double position[3]);
int DSS_PRIM_draw_trimmed_vector(const double end[3]);
int DSS_PRIM_buffer_point(const double point[3]);
int DSS_PRIM_end_polyline_prims();
// The pen's width in pixels for what is drawn next.
int DSS_PRIM_set_line_width(int width);
// A circular arc about `centre` in the context's current placement, from
// `start` to `end` (radians, counter-clockwise).
int DSS_ARC_draw_arc_current_matrix(const double centre[3], double radius, double start, double end);
// Forgets a polyline left open.
void DSS_PRIM__reset_lines();
