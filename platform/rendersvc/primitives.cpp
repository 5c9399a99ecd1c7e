// Primitives of the display library, drawn through the graphics-device
// library's 2-D overlay.
#include "rendersvc/dss_prim.h"

#include "winlayer/graphics/aw2d.h"

namespace {
constexpr int SOLID = 1;
}

int DSS_PRIM_draw_polygon_region(int count, const double (*points)[3], int fill_style, int edge_style) {
  if (fill_style != SOLID || edge_style != SOLID)
    return 1;
  return AW2D_fill_polygon(AW2D_ask_drawing_context(), count, points);
}
