// Drawing the picker's faces and colour items through the 2-D overlay:
// every cell filled with its colour, picked cells outlined in black or
// white by the background's luminance.
#include "kvui/toolkit/colour/colour_internal.h"

#include <algorithm>
#include <array>

#include "basesvc/errors/error.h"
#include "kvui/base/session_state.h"
#include "rendersvc/dss_prim.h"

namespace kvui::colour {
namespace {

// Holds one 2-D context per drawing area, indexed by area_t. A null slot means that area has not
// been drawn since the session began or since free_contexts ran.
struct state_s {
  AW2D__context_s *contexts[AREA_COUNT] = {};
};
state_s s;
// On session reset the contexts are deleted before the state is cleared, so no context is left
// without a pointer to it.
const session_registration reg{"colour picker drawing", [] {
                                 free_contexts();
                                 s = state_s{};
                               }};

// A background whose luminance is above this gets a black outline; one at or below it gets a white
// outline.
constexpr double LUMINANCE_LIMIT = 0.8;

void set_colour(AW2D__context_s *c, const COLOR_entry_t &e) { AW2D_set_color(c, e.red, e.green, e.blue); }

// Takes the points as x,y pairs and draws them at z 0 as one line. With close set, the first point
// is repeated at the end, so four corners give a closed box of four segments.
void polyline(AW2D__context_s *c, const double *xy, int points, bool close) {
  AW2D_begin_line(c);
  for (int i = 0; i < points; ++i) {
    const double p[3] = {xy[2 * i], xy[2 * i + 1], 0};
    AW2D_pos_real_3d(c, p);
  }
  if (close) {
    const double p[3] = {xy[0], xy[1], 0};
    AW2D_pos_real_3d(c, p);
  }
  AW2D_end_line(c);
}

// A polygon filled with the colour set last, drawn by the display library
// in the context being drawn.
// Cells have eight vertices, squares and stripes four.
constexpr int MAX_VERTICES = 8;
constexpr int SOLID_FILL = 1;

// Points beyond MAX_VERTICES are dropped. A caller that passes more than eight vertices gets a
// polygon of the first eight only.
void fill(const double *xy, int points) {
  double corners[MAX_VERTICES][3] = {};
  points = std::min(points, MAX_VERTICES);
  for (int i = 0; i < points; ++i) {
    corners[i][0] = xy[2 * i];
    corners[i][1] = xy[2 * i + 1];
  }
  DSS_PRIM_draw_polygon_region(points, corners, SOLID_FILL, SOLID_FILL);
}

// The corners run counter-clockwise from bottom-left, as x,y pairs, in the form polyline and fill
// take.
std::array<double, 8> corners(const box_s &b) {
  return {b.left, b.bottom, b.right, b.bottom, b.right, b.top, b.left, b.top};
}

void outline(AW2D__context_s *c, const box_s &b) { polyline(c, corners(b).data(), 4, true); }
void fill(const box_s &b) { fill(corners(b).data(), 4); }

// The context of an area, made when it is first drawn.
AW2D__context_s *context(area_t area) {
  // The widget comes from face_area_widget, so the face must already be built when its area is
  // first drawn.
  if (s.contexts[area] == nullptr)
    s.contexts[area] = area_context(face_area_widget(area), area);
  return s.contexts[area];
}

void outline_colour(AW2D__context_s *c, const COLOR_entry_t &background) {
  const double luminance = 0.30 * background.red + 0.59 * background.green + 0.11 * background.blue;
  const double v = luminance > LUMINANCE_LIMIT ? 0.0 : 1.0;
  AW2D_set_color(c, v, v, v);
}

// A linear scan of the view's picked list.
bool picked(const view_s &v, int colour) {
  return std::any_of(v.picked.begin(), v.picked.end(), [colour](const picked_s &p) { return p.colour == colour; });
}

void draw_view_cells(AW2D__context_s *c, const view_s &v, const std::vector<cell_s> &cells, bool squares) {
  // A cell is outlined only when its colour is in the view's picked list.
  draw_cells(c, v.palette, v.quick.data(), cells, squares, [&v](int colour) { return picked(v, colour); });
}

void draw_cube(const view_s &v) {
  // AW2D_stop comes after the dashes because draw_cells leaves the context open for the caller to
  // add to it.
  AW2D__context_s *c = context(CUBE_AREA);
  draw_view_cells(c, v, cube_cells(), false);
  draw_dashes(c);
  AW2D_stop(c);
}

// A single selection compares the colour the owner started with (above)
// with the one picked now (below).
void draw_strip_swatches(AW2D__context_s *c, const view_s &v) {
  // An empty start list gives -1, which leaves the upper swatch unfilled.
  const int start = v.start.empty() ? -1 : v.start.front();
  if (start >= 0 && start <= COLOR_MAX_COLOR) { // 0: the background
    set_colour(c, v.palette.entries[start]);
    fill(strip_swatch(0));
  }
  // The caller ensures that picked is not empty. Unlike the start colour, 0 is not accepted here.
  // An out-of-range pick is reported and its swatch is left unfilled, but drawing goes on.
  const int chosen = v.picked.front().colour;
  const bool valid = chosen >= 1 && chosen <= COLOR_MAX_COLOR;
  ERROR_check(valid, "picked color > 0 && picked color <= 216");
  if (valid) {
    set_colour(c, v.palette.entries[chosen]);
    fill(strip_swatch(1));
  }
  // The dividing line runs along the lower swatch's top edge, where the upper swatch begins. It
  // uses the same contrast colour as the cell outlines.
  outline_colour(c, v.palette.entries[0]);
  const box_s &lower = strip_swatch(1);
  const double line[4] = {lower.left, lower.top, lower.right, lower.top};
  polyline(c, line, 2, false);
}

void draw_strip(const view_s &v) {
  AW2D__context_s *c = context(FAVOURITES_AREA);
  draw_view_cells(c, v, strip_squares(), true);
  // The swatches appear only for a single selection with something picked. This test also guards
  // picked.front() in draw_strip_swatches.
  if (v.single && !v.picked.empty())
    draw_strip_swatches(c, v);
  AW2D_stop(c);
}

void draw_quick(const view_s &v) {
  AW2D__context_s *c = context(QUICK_AREA);
  draw_view_cells(c, v, quick_face_squares(), true);
  // A result of -1 means no swatch is drawn, and the band below the shorter quick-face rows stays
  // the background colour.
  const int colour = quick_swatch_colour(v);
  if (colour >= 1) {
    set_colour(c, v.palette.entries[colour]);
    fill(quick_swatch());
  }
  AW2D_stop(c);
}

} // namespace

// The anchor wins when it is a valid colour. Otherwise the result is the first quick-palette
// colour, in square order, that is picked. For example, anchor 0, quick {0, 17, 42} and picked
// {42, 17}: square 0 is skipped, and 17 is picked, so the result is 17.
int quick_swatch_colour(const view_s &v) {
  if (v.anchor.colour >= 1 && v.anchor.colour <= COLOR_MAX_COLOR)
    return v.anchor.colour;
  for (const int colour : v.quick)
    if (colour >= 1 && picked(v, colour))
      return colour;
  return -1;
}

// Starts and opens the context with palette entry 0 as the background but never stops it; each
// caller adds its extras and then calls AW2D_stop. With squares set, cell.colour is a square index
// looked up in quick, so a square holding 0 stays empty. Otherwise cell.colour is the palette
// index itself.
void draw_cells(AW2D__context_s *c, const COLOR_clr_data_t &palette, const int *quick,
                const std::vector<cell_s> &cells, bool squares, const std::function<bool(int)> &outlined) {
  const COLOR_entry_t &background = palette.entries[0];
  AW2D_start(c);
  AW2D_set_background_color(c, background.red, background.green, background.blue);
  AW2D_open(c);
  const auto colour_of = [&](const cell_s &cell) { return squares ? quick[cell.colour] : cell.colour; };
  for (const cell_s &cell : cells) {
    const int colour = colour_of(cell);
    if (colour >= 1 && colour <= COLOR_MAX_COLOR) {
      set_colour(c, palette.entries[colour]);
      fill(cell.vertices.data(), 8);
    }
  }
  // All fills are done before any outline, so a neighbour filled later cannot paint over an
  // outline.
  outline_colour(c, background);
  for (const cell_s &cell : cells) {
    const int colour = colour_of(cell);
    if (colour >= 1 && colour <= COLOR_MAX_COLOR && outlined(colour))
      outline(c, cell.bounds);
  }
}

// The line type is set back to solid afterwards, so later outlines in the same context are not
// dashed.
void draw_dashes(AW2D__context_s *c) {
  AW2D_set_line_type(c, AW2D_LINE_DASHED);
  for (const auto &d : cube_dashes())
    polyline(c, d.data(), 2, false);
  AW2D_set_line_type(c, AW2D_LINE_SOLID);
}

AW2D__context_s *area_context(void *widget, area_t area) {
  AW2D_context_attributes_s attributes;
  // The size is the screen-scaled area size, so the context matches the cell geometry built for
  // that area.
  attributes.width = area_size(area).width;
  attributes.height = area_size(area).height;
  return AW2D_create_context(widget, &attributes);
}

void draw_faces() {
  const view_s &v = view();
  // Each face's areas are redrawn only while that face is up. The texts are refreshed on every
  // call.
  if (v.full_up) {
    draw_cube(v);
    draw_strip(v);
  }
  if (v.quick_up)
    draw_quick(v);
  show_face_texts();
}

void free_contexts() {
  // Each pointer is taken by reference so its slot is nulled after deletion, letting context()
  // make a fresh one on the next draw.
  for (AW2D__context_s *&c : s.contexts) {
    AW2D_delete_context(c);
    c = nullptr;
  }
}

// Uses the squared RGB distance over indexes 1 to COLOR_MAX_COLOR, so the background 0 is never
// returned. The strict < keeps the lowest index among ties: asking for (1,1,1) when entries 5 and
// 9 are both white returns 5.
int UICO_ask_closest_color(const COLOR_clr_data_t &palette, double red, double green, double blue) {
  int best = 1;
  double best_distance = 1e9;
  for (int i = 1; i <= COLOR_MAX_COLOR; ++i) {
    const COLOR_entry_t &e = palette.entries[i];
    const double d = (e.red - red) * (e.red - red) + (e.green - green) * (e.green - green) +
                     (e.blue - blue) * (e.blue - blue);
    if (d < best_distance) {
      best_distance = d;
      best = i;
    }
  }
  return best;
}

} // namespace kvui::colour

using namespace kvui::colour;

void UICO_draw_mt_color_item(AW2D__context_s *c, int width, int height, int count, const int *colours,
                             bool is_rgb) {
  // A null context, a null colour list or a count of zero or less draws nothing.
  if (c == nullptr || colours == nullptr || count <= 0)
    return;
  COLOR_clr_data_t palette;
  COLOR_copy_palette(&palette);
  // Indexes are clamped to 0..COLOR_MAX_COLOR, so -1 reads the background and any index above the
  // maximum reads the last entry.
  const auto entry = [&palette](int colour) -> const COLOR_entry_t & {
    return palette.entries[std::clamp(colour, 0, COLOR_MAX_COLOR)];
  };
  const double w = width, h = height;
  AW2D_start(c);
  // An RGB item takes colours[0] as a packed value and paints only the background.
  if (is_rgb) {
    double rgb[3];
    COLOR_convert_rgb_to_double(static_cast<std::uint32_t>(colours[0]), rgb);
    AW2D_set_background_color(c, rgb[0], rgb[1], rgb[2]);
    AW2D_open(c);
  } else if (count == 1 && colours[0] == -1) {
    const COLOR_entry_t &grey = entry(UICO_ask_closest_color(palette, 0.6, 0.6, 0.6));
    AW2D_set_background_color(c, grey.red, grey.green, grey.blue);
    AW2D_open(c);
    set_colour(c, entry(UICO_ask_closest_color(palette, 1, 1, 1)));
    AW2D_set_line_type(c, AW2D_LINE_DASHED);
    const double xy[10] = {0.3, 0.4, w - 0.4, 0.4, w - 0.4, h - 0.4, 0.4, h - 0.4, 0.4, 0.4};
    polyline(c, xy, 5, false);
    AW2D_set_line_type(c, AW2D_LINE_SOLID);
  } else if (count == 1) {
    const COLOR_entry_t &e = entry(colours[0]);
    AW2D_set_background_color(c, e.red, e.green, e.blue);
    AW2D_open(c);
  } else {
    const COLOR_entry_t &first = entry(1);
    AW2D_set_background_color(c, first.red, first.green, first.blue);
    AW2D_open(c);
    // Draws up to 15 equal vertical stripes. Above 15 colours, every step-th colour is used: a
    // count of 40 gives step 2 and stripes from colours 0, 2, …, 28. A count of 10 gives ten
    // stripes, each w/10 wide.
    const int stripes = std::min(count, 15);
    const int step = count > 15 ? count / 15 : 1;
    for (int i = 0; i < stripes; ++i) {
      set_colour(c, entry(colours[i * step]));
      // The braces build a box_s in left, bottom, right, top order, spanning the full height.
      fill({w * i / stripes, 0, w * (i + 1) / stripes, h});
    }
  }
  AW2D_stop(c);
}
