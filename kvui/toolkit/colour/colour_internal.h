// What the colour picker's files share: the geometry of the cube and the
// favourite squares, the picker's state and its operations.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "modeltools/color.h"
#include <kvui/mt.h>
#include <kvui/uico.h>
#include "winlayer/graphics/aw2d.h"
#include "kvui/toolkit/item_arrays/mt_item_build.h"

namespace kvui::colour {

// ---- Geometry (drawing coordinates: pixels, y up from the bottom) ----
struct box_s {
  double left, bottom, right, top;
  bool contains(double x, double y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};
struct cell_s {
  int colour = 0;                  // 1 to 216 (cube) or the square's number
  std::array<double, 16> vertices; // eight x, y pairs
  box_s bounds;
};

enum area_t { CUBE_AREA = 0, FAVOURITES_AREA = 1, QUICK_AREA = 2, AREA_COUNT = 3 };
struct area_size_s {
  int width, height;
};
// The areas' sizes on the screen the layout was made for.
inline constexpr area_size_s AREA_SIZES[AREA_COUNT] = {{222, 360}, {54, 360}, {115, 113}};
// The areas' sizes on this session's screen (the cells fill them).
area_size_s area_size(area_t area);

// The 216 cube cells (index = colour - 1), the 30 favourite squares of the
// strip, of the quick palette and of the picker's quick face (index =
// square).
const std::vector<cell_s> &cube_cells();
const std::vector<cell_s> &strip_squares();
const std::vector<cell_s> &quick_squares();
const std::vector<cell_s> &quick_face_squares();
// The strip's two swatches (0 the start colour, 1 the picked one, the first
// above the second) and the quick face's swatch, below the squares.
const box_s &strip_swatch(int which);
const box_s &quick_swatch();
// The two dashed lines between panels: x1, y1, x2, y2 each.
const std::vector<std::array<double, 4>> &cube_dashes();
// The index of the cell containing the point, -1 off the cells.
int hit(const std::vector<cell_s> &cells, double x, double y);

// ---- The picker ----
enum kind_t { NO_KIND = 0, FAVOURITE_KIND = 1, CUBE_KIND = 3 };
enum pick_t { ADD_OR_REMOVE = 1, RANGE = 2, SINGLE = 3 };

struct picked_s {
  int colour;
  int square; // its favourite square, -1 none
};

// What the picker shows, for the drawing and for tests.
struct view_s {
  std::vector<picked_s> picked;
  struct {
    int kind = NO_KIND;
    int colour = -1;
    int square = -1;
  } anchor;
  int limit = COLOR_MAX_COLOR;
  int maximum = 1;
  bool single = true;
  bool background_selectable = false;
  bool background_toggle = false;
  bool inherit = false;
  bool full_up = false;
  bool quick_up = false;
  std::string message;     // the full face's message label
  std::string rgb_text;    // "RGB Value: Red .. Green .. Blue .."
  std::string number_text; // the "Number" field
  std::string name_text;   // the "Color Name" field
  std::array<std::string, 3> quick_labels; // colour number, RGB, name
  COLOR_clr_data_t palette;
  std::array<int, COLOR_QUICK_COUNT> quick{};
  std::vector<int> start;
};
const view_s &view();

// The face's controls, as its items call them.
void UICO__pick_cell(kind_t kind, int colour, int square, pick_t type);
void quick_click(int square, pick_t type);
void number_activated(int number);
void name_activated(const char *name);
void select_all();
void deselect_all();
void background_toggled(bool on);
void more_colours();
void ok();
void cancel();
// After a control's step failed: the faces come down, the picker is no
// longer up and its picked colours are dropped.
void clean_after_failed_step();

// Fills every cell (squares: each square's colour in `quick`) with its
// palette colour over the palette's background, and outlines the colours
// `outlined` names, in black or white by the background's luminance.
void draw_cells(AW2D__context_s *c, const COLOR_clr_data_t &palette, const int *quick,
                const std::vector<cell_s> &cells, bool squares, const std::function<bool(int)> &outlined);
// The colour of the quick face's swatch: the anchor's, else that of the
// first square whose colour is picked; -1 none.
int quick_swatch_colour(const view_s &v);
// The cube's two dashed lines between panels.
void draw_dashes(AW2D__context_s *c);
// A drawing context of the area's size on `widget`.
AW2D__context_s *area_context(void *widget, area_t area);
// "Inherit From Object" switched on or off, and the colour of the object
// the user then picked in the graphics window.
void inherit_toggled(bool on);
void inherit_colour(int colour);
// The picker's selection context for it: made at the first event of the
// picker's loop, its type following the toggle, ended when the picker
// closes (the default scopes come back).
void start_inherit_context();
void set_inherit_type(bool on);
void end_inherit_context();
// After the loop: its level released the context.
void forget_inherit_context();

// ---- Dialog items ----
using mt::build::item;
// Gives the item one callback for `reason`.
void on(MT_item_s &it, int reason, KVUI_cb_fn_t callback);

// ---- The faces (persistent dialogs, built once per session) ----
// False when a face could not be built.
bool build_faces();
// The face's dialog handle (null before it is built).
void *face_dialog(bool full);
// The widget a drawing area's context stands on (null before the faces
// are built).
void *face_area_widget(area_t area);
// What the faces offer for this run: selection buttons, background toggle.
void show_face_controls();
// The picker's texts into the fields and labels of the faces that are up.
void show_face_texts();
// Redraws the faces that are up.
void draw_faces();
void free_contexts();
// The closest palette colour (1 to 216) to an RGB value.
int UICO_ask_closest_color(const COLOR_clr_data_t &palette, double red, double green, double blue);

} // namespace kvui::colour
