// The colour cube's cells and the favourite squares, placed once per
// session from base coordinates in units and scaled to the drawing areas,
// whose size follows the screen's.
#include "kvui/toolkit/colour/colour_internal.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "kvui/base/session_state.h"
#include "winlayer/window_sys.h"

namespace kvui::colour {
namespace {

// Units of each area and the pixels they fill.
constexpr double CUBE_UNITS_X = 75, CUBE_UNITS_Y = 120;
constexpr double STRIP_UNITS_X = 18, STRIP_UNITS_Y = 120;
constexpr double QUICK_UNITS_X = 34, QUICK_UNITS_Y = 32;

// Six panels of 6 by 6 cells: two columns of three panels.
constexpr double CELL_STEP = 6, CELL_SIZE = 5;
constexpr double PANEL_GAP_X = 3, PANEL_GAP_Y = 6;
// Favourite strip: two columns of 15 squares over the two swatches of a
// single selection (the start colour above the picked one).
constexpr double STRIP_X[2] = {1, 10}, STRIP_STEP = 6.6, STRIP_WIDTH = 7, STRIP_HEIGHT = 5.8;
constexpr box_s STRIP_SWATCHES = {1, 1, 17, 19.5};
// Quick palette: 5 rows of 6 squares. The picker's quick face has shorter
// rows, leaving a band below them for its swatch.
constexpr double QUICK_COL_STEP = 5.5, QUICK_ROW_STEP = 6.2, QUICK_SIZE = 5, QUICK_LEFT = 0.5;
constexpr double FACE_ROW_STEP = 5.2, FACE_HEIGHT = 4.5;
constexpr box_s QUICK_SWATCH = {QUICK_LEFT, 0.6, QUICK_LEFT + 5 * QUICK_COL_STEP + QUICK_SIZE, 5.2};
// Corners cut off each cell, in units.
constexpr double CHAMFER = 0.8;

// The screen the nominal area sizes are for, and the bounds of the factor
// (a screen reported as absurdly small or large keeps the areas usable).
constexpr double REFERENCE_WIDTH = 1280, REFERENCE_HEIGHT = 1024;
constexpr double MIN_FACTOR = 0.5, MAX_FACTOR = 4;

struct geometry_s {
  area_size_s sizes[AREA_COUNT];
  std::vector<cell_s> cube, strip, quick, quick_face;
  std::vector<std::array<double, 4>> dashes;
  box_s strip_swatches[2];
  box_s quick_swatch;
};
struct state_s {
  std::optional<geometry_s> geometry;
};
state_s s;
const session_registration reg{"colour cube geometry", [] { s = state_s{}; }, kvui::reset_phase::normal,
                               [] { return kvui::record_digest(s); }};

double factor(int pixels, double reference) {
  const double f = pixels > 0 ? pixels / reference : 1.0;
  return std::clamp(f, MIN_FACTOR, MAX_FACTOR);
}

box_s scaled(const box_s &b, double sx, double sy) { return {b.left * sx, b.bottom * sy, b.right * sx, b.top * sy}; }

cell_s make_cell(int colour, double left, double bottom, double width, double height, double sx, double sy) {
  const double l = left, b = bottom, r = left + width, t = bottom + height;
  const double c = CHAMFER * std::min(width, height) / CELL_SIZE;
  const double units[16] = {l + c, b, r - c, b, r, b + c, r, t - c, r - c, t, l + c, t, l, t - c, l, b + c};
  cell_s cell;
  cell.colour = colour;
  for (int i = 0; i < 16; i += 2) {
    cell.vertices[i] = units[i] * sx;
    cell.vertices[i + 1] = units[i + 1] * sy;
  }
  cell.bounds = scaled({l, b, r, t}, sx, sy);
  return cell;
}

std::vector<cell_s> build_cube(const area_size_s &size) {
  const double sx = size.width / CUBE_UNITS_X, sy = size.height / CUBE_UNITS_Y;
  std::vector<cell_s> cells;
  cells.reserve(COLOR_MAX_COLOR);
  for (int panel = 0; panel < 6; ++panel) {
    const double panel_left = (panel % 2) * (6 * CELL_STEP + PANEL_GAP_X);
    const double panel_top = CUBE_UNITS_Y - (panel / 2) * (6 * CELL_STEP + PANEL_GAP_Y);
    for (int row = 0; row < 6; ++row)
      for (int column = 0; column < 6; ++column)
        cells.push_back(make_cell(1 + panel * 36 + row * 6 + column, panel_left + column * CELL_STEP,
                                  panel_top - (row + 1) * CELL_STEP, CELL_SIZE, CELL_SIZE, sx, sy));
  }
  return cells;
}

std::vector<cell_s> build_strip(const area_size_s &size) {
  const double sx = size.width / STRIP_UNITS_X, sy = size.height / STRIP_UNITS_Y;
  std::vector<cell_s> squares;
  for (int i = 0; i < COLOR_QUICK_COUNT; ++i)
    squares.push_back(make_cell(i, STRIP_X[i / 15], STRIP_UNITS_Y - (i % 15 + 1) * STRIP_STEP, STRIP_WIDTH,
                                STRIP_HEIGHT, sx, sy));
  return squares;
}

void build_strip_swatches(const area_size_s &size, box_s (&swatches)[2]) {
  const box_s b = scaled(STRIP_SWATCHES, size.width / STRIP_UNITS_X, size.height / STRIP_UNITS_Y);
  const double middle = (b.bottom + b.top) / 2;
  swatches[0] = {b.left, middle, b.right, b.top};
  swatches[1] = {b.left, b.bottom, b.right, middle};
}

std::vector<cell_s> build_quick(const area_size_s &size, double row_step, double height) {
  const double sx = size.width / QUICK_UNITS_X, sy = size.height / QUICK_UNITS_Y;
  std::vector<cell_s> squares;
  for (int i = 0; i < COLOR_QUICK_COUNT; ++i)
    squares.push_back(make_cell(i, QUICK_LEFT + (i % 6) * QUICK_COL_STEP, QUICK_UNITS_Y - (i / 6 + 1) * row_step,
                                QUICK_SIZE, height, sx, sy));
  return squares;
}

// Between the panel columns and between the first two panel rows.
std::vector<std::array<double, 4>> build_dashes(const area_size_s &size) {
  const double sx = size.width / CUBE_UNITS_X, sy = size.height / CUBE_UNITS_Y;
  const double mid_x = (6 * CELL_STEP + PANEL_GAP_X / 2) * sx;
  const double mid_y = (CUBE_UNITS_Y - 6 * CELL_STEP - PANEL_GAP_Y / 2) * sy;
  return {{mid_x, 0, mid_x, CUBE_UNITS_Y * sy}, {0, mid_y, CUBE_UNITS_X * sx, mid_y}};
}

const geometry_s &geometry() {
  if (!s.geometry) {
    int width = 0, height = 0;
    WINDOW_SYS_ask_screen_dimensions(&width, &height);
    const double fx = factor(width, REFERENCE_WIDTH), fy = factor(height, REFERENCE_HEIGHT);
    geometry_s g;
    for (int a = 0; a < AREA_COUNT; ++a)
      g.sizes[a] = {static_cast<int>(std::lround(AREA_SIZES[a].width * fx)),
                    static_cast<int>(std::lround(AREA_SIZES[a].height * fy))};
    g.cube = build_cube(g.sizes[CUBE_AREA]);
    g.strip = build_strip(g.sizes[FAVOURITES_AREA]);
    build_strip_swatches(g.sizes[FAVOURITES_AREA], g.strip_swatches);
    g.quick = build_quick(g.sizes[QUICK_AREA], QUICK_ROW_STEP, QUICK_SIZE);
    g.quick_face = build_quick(g.sizes[QUICK_AREA], FACE_ROW_STEP, FACE_HEIGHT);
    g.quick_swatch = scaled(QUICK_SWATCH, g.sizes[QUICK_AREA].width / QUICK_UNITS_X,
                            g.sizes[QUICK_AREA].height / QUICK_UNITS_Y);
    g.dashes = build_dashes(g.sizes[CUBE_AREA]);
    s.geometry = std::move(g);
  }
  return *s.geometry;
}

} // namespace

area_size_s area_size(area_t area) { return geometry().sizes[area]; }
const std::vector<cell_s> &cube_cells() { return geometry().cube; }
const std::vector<cell_s> &strip_squares() { return geometry().strip; }
const std::vector<cell_s> &quick_squares() { return geometry().quick; }
const std::vector<cell_s> &quick_face_squares() { return geometry().quick_face; }
const box_s &strip_swatch(int which) { return geometry().strip_swatches[which]; }
const box_s &quick_swatch() { return geometry().quick_swatch; }
const std::vector<std::array<double, 4>> &cube_dashes() { return geometry().dashes; }

int hit(const std::vector<cell_s> &cells, double x, double y) {
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i].bounds.contains(x, y))
      return static_cast<int>(i);
  return -1;
}

} // namespace kvui::colour
