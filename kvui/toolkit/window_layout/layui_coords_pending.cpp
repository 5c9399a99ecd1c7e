// Stands in for the main-window layout's coordinate conversions until the
// window layout interface is built: the graphics window stands at a screen
// origin (0, 0 unless a test moves it).
#include "kvui/base/session_state.h"
#include <kvui/dlg_covered.h>

namespace {

struct state_s {
  int origin[2] = {0, 0};
};
state_s s;
const kvui::session_registration reg{"window layout coordinates (pending)", [] { s = state_s{}; }};

void shift(int point[2], int sign) {
  if (point == nullptr)
    return;
  point[0] += sign * s.origin[0];
  point[1] += sign * s.origin[1];
}

} // namespace

void LAYUI_gfx_to_screen_coords(int, int point1[2], int point2[2]) {
  shift(point1, 1);
  shift(point2, 1);
}

void LAYUI_screen_to_gfx_coords(int, int point1[2], int point2[2]) {
  shift(point1, -1);
  shift(point2, -1);
}

void LAYUI__set_graphics_origin_for_tests(int x, int y) {
  s.origin[0] = x;
  s.origin[1] = y;
}
