// The display library's primitives that draw in the 2-D overlay context
// being drawn (the one between AW2D_start and AW2D_stop).
#pragma once

// A polygon of `count` vertices (x, y, z each) filled with the context's
// colour. The system draws its filled regions with the styles 1 and 1 (a
// solid fill); this stand-in draws only those and refuses other styles.
// 1 when nothing is drawn: no context is being drawn, fewer than 3
// vertices, or another style.
int DSS_PRIM_draw_polygon_region(int count, const double (*points)[3], int fill_style, int edge_style);
