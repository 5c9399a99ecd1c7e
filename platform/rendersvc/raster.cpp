// The graphics device drawn into a raster, and rasters rescaled.
#include "rendersvc/cgp_raster.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "modeldoc/display/curve_drawing.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"
#include "modeltools/color.h"
#include "rendersvc/dvc.h"

namespace {

// Entity types from RM_ask_entity_type_and_subtype that draw_object draws as curves; an object of
// any other type is filled as its whole box.
constexpr int LINE_TYPE = 3;
constexpr int ARC_TYPE = 5;
// An arc with no projected geometry is drawn as this many chords of its box's ellipse, through 65
// points whose last, at angle TWO_PI, meets the first.
constexpr int ARC_SEGMENTS = 64;
constexpr int DEFAULT_COLOUR = 1; // an object's colour when it has none the palette holds
constexpr double TWO_PI = 6.283185307179586;

using rgb_t = std::array<unsigned char, 3>;

// Maps a colour channel meant to lie in 0..1 to a byte: NaN or infinity counts as 0 and other
// values are clamped, so 0.5 gives lround(127.5) = 128 and 1.7 gives 255.
unsigned char byte_of(double v) {
  return static_cast<unsigned char>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0) * 255));
}

struct rect_s {
  double x0, y0, x1, y1; // device units, inclusive
};

// The raster of an area: pixel (i, j) is the device's pixel (x + i, y + j).
struct canvas_s {
  // x and y are the device pixel held at (0, 0); pixels holds width * height RGB triples, row by
  // row.
  int x, y, width, height;
  unsigned char *pixels;

  // Drops any pixel outside the raster, so drawing routines may pass unclipped positions; with
  // width 10, pixel (x + 2, y + 1) lands at byte (1 * 10 + 2) * 3 = 36.
  void set(int px, int py, const rgb_t &c) const {
    const int i = px - x, j = py - y;
    if (i < 0 || j < 0 || i >= width || j >= height)
      return;
    std::memcpy(pixels + (static_cast<std::size_t>(j) * static_cast<std::size_t>(width) + static_cast<std::size_t>(i)) * 3,
                c.data(), 3);
  }

  // Bounds are the tightest of rectangle, clip and raster, then rounded inward; the negated test
  // below also rejects a NaN bound.
  void fill(rect_s r, const rect_s &clip, const rgb_t &c) const {
    const double fx0 = std::max({r.x0, clip.x0, static_cast<double>(x)});
    const double fy0 = std::max({r.y0, clip.y0, static_cast<double>(y)});
    const double fx1 = std::min({r.x1, clip.x1, static_cast<double>(x + width - 1)});
    const double fy1 = std::min({r.y1, clip.y1, static_cast<double>(y + height - 1)});
    if (!(fx0 <= fx1 && fy0 <= fy1))
      return;
    const auto ix0 = static_cast<int>(std::ceil(fx0)), ix1 = static_cast<int>(std::floor(fx1));
    const auto iy0 = static_cast<int>(std::ceil(fy0)), iy1 = static_cast<int>(std::floor(fy1));
    for (int py = iy0; py <= iy1; ++py)
      for (int px = ix0; px <= ix1; ++px)
        set(px, py, c);
  }
};

// Cuts a segment to a rectangle (Liang-Barsky); false when nothing is left.
bool clip_segment(double &ax, double &ay, double &bx, double &by, const rect_s &r) {
  // t0 and t1 are the fractions of the segment still kept; each of the four edges, paired in p and
  // q as left, right, bottom, top, can only narrow them.
  double t0 = 0, t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - r.x0, r.x1 - ax, ay - r.y0, r.y1 - ay};
  for (int k = 0; k < 4; ++k) {
    // p zero means the segment runs parallel to this edge: wholly outside it when q is negative,
    // otherwise untouched by it.
    if (p[k] == 0) {
      if (q[k] < 0)
        return false;
      continue;
    }
    const double t = q[k] / p[k];
    // A negative p means the segment enters across this edge, raising the start fraction; a
    // positive p means it leaves, lowering the end fraction.
    if (p[k] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1)
      return false;
  }
  const double sx = ax, sy = ay;
  ax = sx + t0 * dx;
  ay = sy + t0 * dy;
  bx = sx + t1 * dx;
  by = sy + t1 * dy;
  return true;
}

// Clips to where the clip and the raster overlap, rounds both ends to pixels and sets one pixel
// per step along the longer axis: (0, 0) to (4, 2) takes 4 steps, y 0, 0.5, 1, 1.5, 2 rounding to
// 0, 1, 1, 2, 2.
void draw_segment(const canvas_s &canvas, double ax, double ay, double bx, double by, const rect_s &clip,
                  const rgb_t &c) {
  const rect_s area{std::max(clip.x0, static_cast<double>(canvas.x)), std::max(clip.y0, static_cast<double>(canvas.y)),
                    std::min(clip.x1, static_cast<double>(canvas.x + canvas.width - 1)),
                    std::min(clip.y1, static_cast<double>(canvas.y + canvas.height - 1))};
  if (!(area.x0 <= area.x1 && area.y0 <= area.y1) || !clip_segment(ax, ay, bx, by, area))
    return;
  const auto x0 = static_cast<int>(std::lround(ax)), y0 = static_cast<int>(std::lround(ay));
  const auto x1 = static_cast<int>(std::lround(bx)), y1 = static_cast<int>(std::lround(by));
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int s = 0; s <= steps; ++s) {
    // Both ends rounding to one pixel give zero steps; t is then 0, so a single pixel is set
    // without dividing by zero.
    const double t = steps == 0 ? 0.0 : static_cast<double>(s) / steps;
    canvas.set(static_cast<int>(std::lround(x0 + t * (x1 - x0))), static_cast<int>(std::lround(y0 + t * (y1 - y0))), c);
  }
}

void draw_polyline(const canvas_s &canvas, const std::vector<std::array<double, 2>> &points, const rect_s &clip,
                   const rgb_t &c) {
  // A segment with a NaN or infinite end is left out alone, so one bad point breaks the line only
  // around itself.
  const auto finite = [](const std::array<double, 2> &p) { return std::isfinite(p[0]) && std::isfinite(p[1]); };
  for (std::size_t k = 1; k < points.size(); ++k)
    if (finite(points[k - 1]) && finite(points[k]))
      draw_segment(canvas, points[k - 1][0], points[k - 1][1], points[k][0], points[k][1], clip, c);
}

// A line or an arc as the view projects its geometry; one without geometry
// along its box: a line its diagonal, an arc the ellipse the box holds.
void draw_curve(const canvas_s &canvas, int view, MODEL_tag_t tag, bool arc, const double box[4], const rect_s &clip,
                const rgb_t &c) {
  std::vector<std::array<double, 2>> points;
  // Geometry the view can project is drawn as the polyline it gives; the box stands in only when
  // there is none.
  if (DSS_IIF__curve_in_view(view, tag, &points)) {
    draw_polyline(canvas, points, clip, c);
    return;
  }
  if (!arc) {
    draw_segment(canvas, box[0], box[1], box[2], box[3], clip, c);
    return;
  }
  // Box order is x0, y0, x1, y1: a box of (0, 0, 10, 4) gives centre (5, 2) with half-widths 5 and
  // 2.
  const double cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
  const double rx = (box[2] - box[0]) / 2, ry = (box[3] - box[1]) / 2;
  for (int s = 0; s <= ARC_SEGMENTS; ++s) {
    const double a = TWO_PI * s / ARC_SEGMENTS;
    points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  draw_polyline(canvas, points, clip, c);
}

// Passed to draw_object as its void pointer through DSS_IIF_cycle_view; clip is the view's bounds,
// so nothing is drawn outside the view.
struct view_walk_s {
  const canvas_s *canvas;
  const COLOR_clr_data_t *palette;
  int view;
  rect_s clip;
};

// Returns false on every path, drawn or not; objects without display attributes, blanked ones and
// those with no box in this view are skipped.
bool draw_object(MODEL_tag_t tag, void *data) {
  const auto *walk = static_cast<const view_walk_s *>(data);
  MODEL_display_attributes_s attributes{};
  double box[4];
  if (!ES_ask_display_attributes(tag, &attributes) || attributes.blanked || !DSS_IIF_lookup_box(walk->view, tag, box))
    return false;
  // A colour outside 0..COLOR_MAX_COLOR takes DEFAULT_COLOUR, so the palette is indexed only
  // within that range.
  const int index = attributes.colour >= 0 && attributes.colour <= COLOR_MAX_COLOR ? attributes.colour : DEFAULT_COLOUR;
  const COLOR_entry_t &e = walk->palette->entries[index];
  const rgb_t colour{byte_of(e.red), byte_of(e.green), byte_of(e.blue)};
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  if (type == LINE_TYPE || type == ARC_TYPE)
    draw_curve(*walk->canvas, walk->view, tag, type == ARC_TYPE, box, walk->clip, colour);
  else
    walk->canvas->fill({box[0], box[1], box[2], box[3]}, walk->clip, colour);
  return false;
}

// Shared by measure_view and draw_view over a loop of all views; measuring leaves canvas and
// palette null, drawing reads them.
struct device_walk_s {
  int device;
  const canvas_s *canvas;
  const COLOR_clr_data_t *palette;
  double extent[2]; // the views' farthest corner
};

bool draw_view(int view, void *data) {
  auto *walk = static_cast<device_walk_s *>(data);
  double bounds[4];
  // Only views shown in this device's window and having bounds are drawn.
  if (DSS_VIEW_ask_window_for_view(static_cast<std::uint32_t>(view)) != walk->device ||
      !DSS_VIEW_ask_bounds(view, bounds))
    return false;
  view_walk_s v{walk->canvas, walk->palette, view, {bounds[0], bounds[1], bounds[2], bounds[3]}};
  DSS_IIF_cycle_view(view, draw_object, &v);
  return false;
}

bool measure_view(int view, void *data) {
  auto *walk = static_cast<device_walk_s *>(data);
  double bounds[4];
  if (DSS_VIEW_ask_window_for_view(static_cast<std::uint32_t>(view)) == walk->device &&
      DSS_VIEW_ask_bounds(view, bounds)) {
    walk->extent[0] = std::max(walk->extent[0], bounds[2]);
    walk->extent[1] = std::max(walk->extent[1], bounds[3]);
  }
  return false;
}

// The device's size in pixels: its corners when defined, else as far as
// its views reach.
bool device_size(int device, int *width, int *height) {
  double corners[4];
  double w = 0, h = 0;
  if (DSS_DVC_ask_device_coordinates(device, DSS_DVC_DEVICE_UNITS, corners)) {
    w = std::fabs(corners[2] - corners[0]);
    h = std::fabs(corners[3] - corners[1]);
  } else {
    device_walk_s walk{device, nullptr, nullptr, {0, 0}};
    DSS_VIEW_loop_over_views(measure_view, &walk);
    w = walk.extent[0];
    h = walk.extent[1];
  }
  // The negated test also refuses NaN; a fractional size rounds up, so 640.2 gives 641 pixels.
  if (!(w >= 1 && h >= 1 && w <= CGP_RASTER_MAX_SIDE && h <= CGP_RASTER_MAX_SIDE))
    return false;
  *width = static_cast<int>(std::ceil(w));
  *height = static_cast<int>(std::ceil(h));
  return true;
}

bool valid_side(int side) { return side >= 1 && side <= CGP_RASTER_MAX_SIDE; }

// A raster's pixels; null with errno ENOMEM when memory cannot hold them.
unsigned char *allocate(int width, int height) {
  // Width times height is formed in size_t rather than int before the multiplication by 3.
  auto *pixels = static_cast<unsigned char *>(
      std::malloc(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3));
  if (pixels == nullptr)
    errno = ENOMEM;
  return pixels;
}

// A request that cannot be drawn: 1, errno EINVAL.
int refused() {
  errno = EINVAL;
  return 1;
}

} // namespace

// Clears *raster first so every failing return leaves it null. The device's size must be found
// even when CGP_RASTER_SIZE replaces it; CGP_RASTER_POSITION moves which device pixels the raster
// covers. The caller owns the pixels and releases them with CGP_free_raster_image.
int CGP_create_raster_image(const CGP_raster_request_s *request, int *width, int *height, unsigned char **raster) {
  if (raster != nullptr)
    *raster = nullptr;
  if (request == nullptr || width == nullptr || height == nullptr || raster == nullptr)
    return refused();
  int w = 0, h = 0;
  if (!device_size(request->device, &w, &h))
    return refused();
  canvas_s canvas{0, 0, w, h, nullptr};
  if ((request->flags & CGP_RASTER_SIZE) != 0) {
    canvas.width = request->width;
    canvas.height = request->height;
  }
  if ((request->flags & CGP_RASTER_POSITION) != 0) {
    canvas.x = request->x;
    canvas.y = request->y;
  }
  if (!valid_side(canvas.width) || !valid_side(canvas.height))
    return refused();
  canvas.pixels = allocate(canvas.width, canvas.height);
  if (canvas.pixels == nullptr)
    return 1;
  COLOR_clr_data_t palette;
  COLOR_copy_palette(&palette);
  const COLOR_entry_t &b = palette.entries[0];
  rgb_t background{byte_of(b.red), byte_of(b.green), byte_of(b.blue)};
  if ((request->flags & CGP_RASTER_BACKGROUND) != 0)
    background = {byte_of(request->background[0]), byte_of(request->background[1]), byte_of(request->background[2])};
  // The first row pixel by pixel, then every other row copied from it.
  const std::size_t row = static_cast<std::size_t>(canvas.width) * 3;
  for (std::size_t i = 0; i < row; i += 3)
    std::memcpy(canvas.pixels + i, background.data(), 3);
  for (int y = 1; y < canvas.height; ++y)
    std::memcpy(canvas.pixels + static_cast<std::size_t>(y) * row, canvas.pixels, row);
  device_walk_s walk{request->device, &canvas, &palette, {0, 0}};
  // Views are drawn in the loop's order, so where views overlap a later one paints over an
  // earlier.
  DSS_VIEW_loop_over_views(draw_view, &walk);
  *width = canvas.width;
  *height = canvas.height;
  *raster = canvas.pixels;
  return 0;
}

// Box-filter rescale: each output pixel is the rounded mean of the input block it covers; the
// first and fifth arguments are unused.
int CGP_scale_raster_image(int, int width, int height, const unsigned char *raster, int, int new_width, int new_height,
                           unsigned char **scaled) {
  if (scaled != nullptr)
    *scaled = nullptr;
  if (scaled == nullptr || raster == nullptr || !valid_side(width) || !valid_side(height) || !valid_side(new_width) ||
      !valid_side(new_height))
    return refused();
  unsigned char *out = allocate(new_width, new_height);
  if (out == nullptr)
    return 1;
  // Maps an output index to an inclusive input range: shrinking 10 to 4 gives 0..1, 2..4, 5..6 and
  // 7..9; enlarging 4 to 10, output 3 gives first 1 and last max(1, 0) = 1, so no range is empty.
  const auto span = [](int at, int from, int to, int *first, int *last) {
    *first = static_cast<int>(static_cast<long long>(at) * from / to);
    *last = std::max(*first, static_cast<int>((static_cast<long long>(at) + 1) * from / to) - 1);
    *last = std::min(*last, from - 1);
  };
  for (int oy = 0; oy < new_height; ++oy) {
    int y0 = 0, y1 = 0;
    span(oy, height, new_height, &y0, &y1);
    for (int ox = 0; ox < new_width; ++ox) {
      int x0 = 0, x1 = 0;
      span(ox, width, new_width, &x0, &x1);
      std::array<unsigned long long, 3> sum{};
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          for (std::size_t k = 0; k < 3; ++k)
            sum[k] += raster[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3 + k];
      // count is at least 1 because last never falls below first; adding count / 2 rounds to
      // nearest, so sum 5 over 2 pixels gives 3.
      const auto count = static_cast<unsigned long long>(y1 - y0 + 1) * static_cast<unsigned long long>(x1 - x0 + 1);
      for (std::size_t k = 0; k < 3; ++k)
        out[(static_cast<std::size_t>(oy) * static_cast<std::size_t>(new_width) + static_cast<std::size_t>(ox)) * 3 + k] =
            static_cast<unsigned char>((sum[k] + count / 2) / count);
    }
  }
  *scaled = out;
  return 0;
}

// Releases either function's result with std::free, matching the malloc in allocate.
void CGP_free_raster_image(unsigned char *raster) { std::free(raster); }
