// Polylines and arcs of the display library, drawn through the 2-D
// overlay: trimmed vectors continue one line while each starts where the
// last ended; buffered points are drawn as one line when the primitives end.
#include "rendersvc/dss_prim_lines.h"

#include <array>
#include <vector>

#include "winlayer/graphics/aw2d.h"

namespace {

struct state_s {
  bool open = false;
  bool has_position = false;
  std::array<double, 3> position{};
  bool vector_line = false; // a line of trimmed vectors is being drawn
  std::vector<std::array<double, 3>> buffered;
};
state_s s;

AW2D__context_s *drawing() { return AW2D_ask_drawing_context(); }

void end_vector_line(AW2D__context_s *c) {
  if (s.vector_line)
    AW2D_end_line(c);
  s.vector_line = false;
}

} // namespace

int DSS_PRIM_begin_polyline_prims() {
  if (drawing() == nullptr)
    return 1;
  s = state_s{};
  s.open = true;
  return 0;
}

int DSS_PRIM_set_vector_position(const double position[3]) {
  AW2D__context_s *c = drawing();
  if (c == nullptr || !s.open || position == nullptr)
    return 1;
  end_vector_line(c);
  s.position = {position[0], position[1], position[2]};
  s.has_position = true;
  return 0;
}

int DSS_PRIM_draw_trimmed_vector(const double end[3]) {
  AW2D__context_s *c = drawing();
  if (c == nullptr || !s.open || !s.has_position || end == nullptr)
    return 1;
  if (!s.vector_line) {
    if (AW2D_begin_line(c) != 0 || AW2D_pos_real_3d(c, s.position.data()) != 0)
      return 1;
    s.vector_line = true;
  }
  s.position = {end[0], end[1], end[2]};
  return AW2D_pos_real_3d(c, end);
}

int DSS_PRIM_buffer_point(const double point[3]) {
  if (drawing() == nullptr || !s.open || point == nullptr)
    return 1;
  s.buffered.push_back({point[0], point[1], point[2]});
  return 0;
}

int DSS_PRIM_end_polyline_prims() {
  AW2D__context_s *c = drawing();
  if (c == nullptr || !s.open)
    return 1;
  end_vector_line(c);
  int result = 0;
  if (s.buffered.size() >= 2) {
    result |= AW2D_begin_line(c);
    for (const auto &p : s.buffered)
      result |= AW2D_pos_real_3d(c, p.data());
    result |= AW2D_end_line(c);
  }
  s = state_s{};
  return result != 0 ? 1 : 0;
}

int DSS_PRIM_set_line_width(int width) { return AW2D_set_line_width(drawing(), width); }

int DSS_ARC_draw_arc_current_matrix(const double centre[3], double radius, double start, double end) {
  return AW2D_circular_arc(drawing(), centre, radius, start, end);
}

void DSS_PRIM__reset_lines() { s = state_s{}; }
