// The 2-D overlay's test pages (see kvui/aw2d_exerciser.h). Coordinates are
// those of each page's context; the attributes place them on the window.
#include <kvui/aw2d_exerciser.h>

#include <array>
#include <cmath>
#include <numbers>
#include <source_location>
#include <vector>

#include "basesvc/errors/error.h"
#include "kvui/graphics/legacy/aw2d_internal.h"
#include "rendersvc/dss_prim.h"
#include "rendersvc/dss_prim_lines.h"
#include "winlayer/graphics/aw2d.h"
#include <kvui/mt_boxes.h>

namespace {

// The error code that check raises; it and its text are registered only when a check fails, just
// before the raise.
constexpr int ERR_DRAWING_FAILED = 1496001;
constexpr const char *ERR_DRAWING_FAILED_TEXT = "A drawing call of the 2-D overlay failed";
constexpr int MESSAGE_ERROR = 0;
constexpr int MESSAGE_INFORMATION = 2;
constexpr const char *CONTINUE = "Continue...";
constexpr const char *DONE = "Done.";
constexpr const char *ERROR_TEXT = "Error.";
constexpr int SOLID = 1;
constexpr double DEPTH = 3.0;

using point_t = std::array<double, 3>;

// On true nothing happens; on false the error is raised with `where`, which defaults to the call
// site of check, so each failing drawing call is reported at its own line.
void check(bool ok, std::source_location where = std::source_location::current()) {
  if (!ok) {
    ERROR_register_message(ERR_DRAWING_FAILED, ERR_DRAWING_FAILED_TEXT);
    ERROR_raise(ERR_DRAWING_FAILED, where);
  }
}

// For example, 90 degrees gives pi/2 and -30 gives -pi/6.
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// A rotation about Z, rows X, Y, Z.
void rotation_about_z(double degrees, double matrix[9]) {
  // At 90 degrees c is 0 up to rounding and s is 1, so the X column (c, s, 0) becomes (0, 1, 0)
  // and X turns onto Y.
  const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
  const double m[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
  std::copy(m, m + 9, matrix);
}

// Only the mask is assigned here; each caller then fills the origin, scale, rotation, width or
// colour it uses.
AW2D_context_attributes_s attributes(unsigned mask) {
  AW2D_context_attributes_s a;
  a.mask = mask;
  return a;
}

void set_origin(AW2D_context_attributes_s &a, double x, double y, double z) {
  a.origin[0] = x;
  a.origin[1] = y;
  a.origin[2] = z;
}

// The figure drawn on a started context; an error stops it, `own` also
// deletes it, and the error goes on with where it happened logged.
template <typename Draw>
void draw_on(AW2D__context_s *c, bool own, Draw draw, std::source_location where = std::source_location::current()) {
  // Start, draw and stop run in that order, each failure raising through check, and the context is
  // stopped before it is deleted.
  try {
    check(AW2D_start(c) == 0);
    draw(c);
    check(AW2D_stop(c) == 0);
  } catch (...) {
    // The stop's result is ignored here so that the first error, not a second one, is the one
    // rethrown.
    AW2D_stop(c);
    if (own)
      AW2D_delete_context(c);
    ERROR_lprintf("2-D drawing page ended by an error at %s:%u\n", where.file_name(),
                  static_cast<unsigned>(where.line()));
    throw;
  }
}

// The context is created from the page's attributes and deleted on both paths: by draw_on on an
// error and after it on success; `where` carries the test function's location into both checks and
// the log.
template <typename Draw>
void page(void *window, const AW2D_context_attributes_s &a, Draw draw,
          std::source_location where = std::source_location::current()) {
  AW2D__context_s *c = AW2D_create_context(window, &a);
  check(c != nullptr, where);
  draw_on(c, true, draw, where);
  AW2D_delete_context(c);
}

// A polyline of trimmed vectors through the points.
void vectors(const std::vector<point_t> &points) {
  // The first point only sets the position and each later point draws a trimmed vector to it, so n
  // points give n-1 segments; the list must not be empty, since front() is read.
  check(DSS_PRIM_begin_polyline_prims() == 0);
  check(DSS_PRIM_set_vector_position(points.front().data()) == 0);
  for (std::size_t i = 1; i < points.size(); ++i)
    check(DSS_PRIM_draw_trimmed_vector(points[i].data()) == 0);
  check(DSS_PRIM_end_polyline_prims() == 0);
}

// A polyline of buffered points.
void buffered(const std::vector<point_t> &points) {
  // Unlike vectors, every point including the first goes to the buffer.
  check(DSS_PRIM_begin_polyline_prims() == 0);
  for (const point_t &p : points)
    check(DSS_PRIM_buffer_point(p.data()) == 0);
  check(DSS_PRIM_end_polyline_prims() == 0);
}

// A polyline through the overlay's own calls.
void line(AW2D__context_s *c, const std::vector<point_t> &points) {
  check(AW2D_begin_line(c) == 0);
  for (const point_t &p : points)
    check(AW2D_pos_real_3d(c, p.data()) == 0);
  check(AW2D_end_line(c) == 0);
}

// A closed square of side 0.5: five points, four edges, the last repeating the first.
const std::vector<point_t> SQUARE = {{0, 0, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}, {0, 0, 0}};

// mtMessage takes an array of lines; here it is always one line.
void message(int kind, const char *text) {
  const char *lines[] = {text};
  mtMessage(kind, lines, 1);
}

} // namespace

// Both pages share the origin and differ only in mask and scale, 1 against 2; the doubled square
// is drawn first.
void AW2D__test_linear_prims_1(void *window) {
  AW2D_context_attributes_s first = attributes(40);
  set_origin(first, -0.25, -0.25, DEPTH);
  first.scale = 1.0;
  AW2D_context_attributes_s second = attributes(168);
  set_origin(second, -0.25, -0.25, DEPTH);
  second.scale = 2.0;
  page(window, second, [](AW2D__context_s *) { vectors(SQUARE); });
  page(window, first, [](AW2D__context_s *) { vectors(SQUARE); });
}

// The caller's context is changed and drawn on but never deleted: draw_on gets own false, so
// ownership stays with the caller even on an error.
void AW2D__test_linear_prims_2(AW2D__context_s *context) {
  AW2D__debug_print_attrs(context);
  AW2D_context_attributes_s a = attributes(126);
  rotation_about_z(90, a.rotation);
  set_origin(a, 1.4, -0.7, DEPTH);
  a.scale = 1.6667;
  check(AW2D_set_context_attributes(context, &a) == 0);
  // A 0.25 square, a three-point peak, a five-point zigzag and, below them, a buffered zigzag.
  draw_on(context, false, [](AW2D__context_s *) {
    vectors({{0, 0, 0}, {0.25, 0, 0}, {0.25, 0.25, 0}, {0, 0.25, 0}, {0, 0, 0}});
    vectors({{0.3, 0, 0}, {0.4, 0.1, 0}, {0.5, 0, 0}});
    vectors({{0, 0.3, 0}, {0.1, 0.4, 0}, {0.2, 0.3, 0}, {0.3, 0.4, 0}, {0.4, 0.3, 0}});
    buffered({{0, -0.1, 0}, {0.1, -0.2, 0}, {0.2, -0.1, 0}, {0.3, -0.2, 0}, {0.4, -0.1, 0}});
  });
}

void AW2D__test_arcs_y_up(void *window) {
  AW2D_context_attributes_s a = attributes(80);
  rotation_about_z(-30, a.rotation);
  page(window, a, [](AW2D__context_s *) {
    // Two full circles and an upper half circle at the top; the two vectors join each circle's top
    // to an end of the half circle, e.g. (-0.25, 0 + 0.0625) to the angle-pi end (0 - 0.125,
    // 0.25).
    const double full = 2 * std::numbers::pi;
    const point_t left = {-0.25, 0, 0}, right = {0.25, 0, 0}, top = {0, 0.25, 0};
    check(DSS_ARC_draw_arc_current_matrix(left.data(), 0.0625, 0, full) == 0);
    check(DSS_ARC_draw_arc_current_matrix(right.data(), 0.09375, 0, full) == 0);
    check(DSS_ARC_draw_arc_current_matrix(top.data(), 0.125, 0, std::numbers::pi) == 0);
    vectors({{-0.25, 0.0625, 0}, {-0.125, 0.25, 0}});
    vectors({{0.125, 0.25, 0}, {0.25, 0.09375, 0}});
  });
}

void AW2D__test_line_width(void *window) {
  AW2D_context_attributes_s a = attributes(40);
  set_origin(a, -0.25, -0.25, DEPTH);
  page(window, a, [](AW2D__context_s *c) {
    // Widths 2, 0 and 1 give rows at y = 0, 0.1 and 0.2; the fourth row, at 0.4, takes width 3
    // through the context attributes instead.
    int row = 0;
    for (int width : {2, 0, 1}) {
      check(DSS_PRIM_set_line_width(width) == 0);
      const double y = 0.1 * row++;
      vectors({{0, y, 0}, {0.5, y, 0}});
    }
    AW2D_context_attributes_s wide = attributes(1024);
    wide.line_width = 3;
    check(AW2D_set_context_attributes(c, &wide) == 0);
    vectors({{0, 0.4, 0}, {0.5, 0.4, 0}});
  });
}

void AW2D__test_filled_polygon(void *window) {
  AW2D_context_attributes_s a = attributes(552);
  set_origin(a, -0.25, -0.25, DEPTH);
  a.scale = 1.0;
  page(window, a, [](AW2D__context_s *) {
    const double triangle[3][3] = {{0, 0, 0}, {0.2, 0, 0}, {0.1, 0.2, 0}};
    const double pentagon[5][3] = {{0.3, 0, 0}, {0.5, 0, 0}, {0.55, 0.15, 0}, {0.4, 0.25, 0}, {0.25, 0.15, 0}};
    check(DSS_PRIM_draw_polygon_region(3, triangle, SOLID, SOLID) == 0);
    check(DSS_PRIM_draw_polygon_region(5, pentagon, SOLID, SOLID) == 0);
  });
}

void AW2D__test_color(void *window) {
  // Red comes through set_color, green through the context attributes with AW2D_ATTR_COLOR, and
  // blue through set_color again.
  page(window, attributes(0), [](AW2D__context_s *c) {
    check(AW2D_set_background_color(c, 0.2, 0.2, 0.4) == 0);
    check(AW2D_set_color(c, 1, 0, 0) == 0);
    vectors(SQUARE);
    AW2D_context_attributes_s green = attributes(AW2D_ATTR_COLOR);
    green.colour[0] = 0;
    green.colour[1] = 1;
    green.colour[2] = 0;
    check(AW2D_set_context_attributes(c, &green) == 0);
    vectors({{0, 0, 0}, {0.5, 0.5, 0}});
    check(AW2D_set_color(c, 0, 0, 1) == 0);
    const double triangle[3][3] = {{0.6, 0, 0}, {0.8, 0, 0}, {0.7, 0.2, 0}};
    check(DSS_PRIM_draw_polygon_region(3, triangle, SOLID, SOLID) == 0);
  });
}

void AW2D__test_x_short_overflow(void *window) {
  page(window, attributes(8), [](AW2D__context_s *c) {
    check(AW2D_set_background_color(c, 1, 1, 1) == 0);
    check(AW2D_set_color(c, 0, 0, 0) == 0);
    check(AW2D_set_line_width(c, 2) == 0);
    // These endpoints lie far outside the signed 16-bit range of -32768 to 32767, while the arc,
    // centre (200, 200) and radius 150 over a quarter turn, stays inside it.
    line(c, {{-250000, 100, 0}, {750000, 100, 0}});
    line(c, {{100, -250000, 0}, {100, 750000, 0}});
    line(c, {{-250000, -250000, 0}, {750000, 750000, 0}});
    const double centre[3] = {200, 200, 0};
    check(AW2D_circular_arc(c, centre, 150, 0, std::numbers::pi / 2) == 0);
  });
}

void AW2D__test_text(void *window) {
  AW2D_context_attributes_s a = attributes(254);
  rotation_about_z(45, a.rotation);
  a.scale = 0.5;
  page(window, a, [](AW2D__context_s *c) {
    // The first column advances y by each size over three texts: 3 × (0.25 + 0.5 + 1.0) = 5.25,
    // where the second column, at x = 2, begins.
    const char *texts[] = {"ABCDEFGH", "0123456789", "This is KV!"};
    double y = 0;
    for (double size : {0.25, 0.5, 1.0})
      for (const char *t : texts) {
        const double at[3] = {0, y, 0};
        check(AW2D_text(c, at, t, size, size, 0) == 0);
        y += size;
      }
    const struct {
      double width, height, angle;
    } others[] = {{0.5, 0.25, 30}, {0.25, 0.75, -45}, {1.0, 0.5, 90}};
    for (const auto &o : others)
      for (const char *t : texts) {
        const double at[3] = {2, y, 0};
        check(AW2D_text(c, at, t, o.width, o.height, radians(o.angle)) == 0);
        y += o.height;
      }
  });
}

void AW2D__test_get_pos_from_dc(void *window) {
  page(window, attributes(206), [](AW2D__context_s *c) {
    std::vector<point_t> found;
    // Three device positions are turned into page coordinates and then joined by one line of two
    // segments.
    for (const auto &[x, y] : {std::pair{0, 0}, std::pair{4, 3}, std::pair{-234, 2048}}) {
      point_t p{};
      check(AW2D_get_pos_from_dc(c, x, y, p.data()) == 0);
      found.push_back(p);
    }
    line(c, found);
  });
}

void AW2D__test_line_type(void *window) {
  page(window, attributes(200), [](AW2D__context_s *c) {
    check(AW2D_set_line_type(c, AW2D_LINE_DASHED) == 0);
    check(AW2D_begin_line(c) == 0);
    // Points 0 and 1 use the dashed type; from i = 2 each point first sets type i, so types 2 to 7
    // follow along a zigzag stepping 0.1 in x.
    for (int i = 0; i < 8; ++i) {
      if (i >= 2)
        check(AW2D_set_line_type(c, static_cast<AW2D_line_type_t>(i)) == 0);
      const double at[3] = {0.1 * i, (i % 2) * 0.1, 0};
      check(AW2D_pos_real_3d(c, at) == 0);
    }
    check(AW2D_end_line(c) == 0);
  });
}

void AW2D__test_exerciser(void *window) {
  // The destructor deletes the context on every exit, including an exception from a test run.
  struct own_context_s {
    AW2D__context_s *context;
    ~own_context_s() {
      if (context != nullptr)
        AW2D_delete_context(context);
    }
  } own{AW2D_create_context(window, nullptr)};
  // A failed creation only shows the error message; the test runs still go on.
  if (own.context == nullptr)
    message(MESSAGE_ERROR, ERROR_TEXT);
  // An exception from any run ends the sequence, and the tests after it do not run.
  for (auto *run : {AW2D__test_linear_prims_1, AW2D__test_arcs_y_up, AW2D__test_line_width,
                    AW2D__test_filled_polygon, AW2D__test_color}) {
    run(window);
    message(MESSAGE_INFORMATION, CONTINUE);
  }
  // Each of these runs is followed by "Done." rather than "Continue...".
  for (auto *run : {AW2D__test_x_short_overflow, AW2D__test_text, AW2D__test_get_pos_from_dc, AW2D__test_line_type}) {
    run(window);
    message(MESSAGE_INFORMATION, DONE);
  }
}
