// The graphics-device library's 2-D overlay: small drawings (a colour
// cube, a preview picture, a progress bar) made on a widget through a
// drawing context. Drawing happens between AW2D_start and AW2D_stop; what
// a start/stop pair drew is the picture the widget shows until the next
// pair. A context made with a given image shows that image.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct AW2D__context_s;

enum AW2D_line_type_t {
  AW2D_LINE_SOLID = 0,
  AW2D_LINE_DASHED = 1,
  AW2D_LINE_DOTTED = 2,
  AW2D_LINE_DASH_DOT = 3,
  AW2D_LINE_LONG_DASHED = 4,
  AW2D_LINE_CENTRE = 5,
  AW2D_LINE_PHANTOM = 6,
  AW2D_LINE_DASH_DOT_DOT = 7,
};
constexpr int AW2D_LINE_TYPE_COUNT = 8;

// Attributes a context is made or changed with. `mask` says which fields
// apply (AW2D_ATTR_IMAGE for the image fields, the AW2D_ATTR_ bits below
// for the drawing's placement and pen). A position p drawn in the context
// lands at origin + rotation x (scale x p) in drawing coordinates (pixels,
// y up from the widget's bottom-left corner).
struct AW2D_context_attributes_s {
  unsigned mask = 0;
  bool use_given_image = false;
  int width = 0;
  int height = 0;
  const unsigned char *pixels = nullptr; // width * height RGB triples
  double origin[3] = {0, 0, 0};
  double scale = 1;
  double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // rows X, Y, Z
  double colour[3] = {1, 1, 1};
  double background[3] = {0, 0, 0};
  AW2D_line_type_t line_type = AW2D_LINE_SOLID;
  int line_width = 0; // 0 the thinnest line the device draws
};
constexpr unsigned AW2D_ATTR_LINE_TYPE = 0x2;
constexpr unsigned AW2D_ATTR_BACKGROUND = 0x4;
constexpr unsigned AW2D_ATTR_SCALE = 0x8;
constexpr unsigned AW2D_ATTR_ROTATION = 0x10;
constexpr unsigned AW2D_ATTR_ORIGIN = 0x20;
constexpr unsigned AW2D_ATTR_COLOR = 0x80;
constexpr unsigned AW2D_ATTR_LINE_WIDTH = 0x400;
constexpr unsigned AW2D_ATTR_IMAGE = 0x6000;
// Device positions are 16-bit: what lies beyond is clipped at the range's
// edge, never wrapped round.
constexpr double AW2D_DEVICE_MIN = -32768;
constexpr double AW2D_DEVICE_MAX = 32767;

// A context on `widget`; null for a null widget.
AW2D__context_s *AW2D_create_context(void *widget, const AW2D_context_attributes_s *attributes = nullptr);
// 0, or 1 for an unknown context.
int AW2D_set_context_attributes(AW2D__context_s *context, const AW2D_context_attributes_s *attributes);
void AW2D_delete_context(AW2D__context_s *context);

int AW2D_start(AW2D__context_s *context);
int AW2D_stop(AW2D__context_s *context);
// Clears what was drawn so far in this start/stop pair to the background.
int AW2D_open(AW2D__context_s *context);

// Colours are red, green and blue from 0 to 1.
int AW2D_set_color(AW2D__context_s *context, double red, double green, double blue);
int AW2D_set_background_color(AW2D__context_s *context, double red, double green, double blue);
int AW2D_set_line_type(AW2D__context_s *context, AW2D_line_type_t type);
// The pen's width in pixels (0 the thinnest; negative refused).
int AW2D_set_line_width(AW2D__context_s *context, int width);
// Changing the line type inside a polyline starts a new piece of it at the
// last position.
// A polyline: begin, one position per vertex, end.
int AW2D_begin_line(AW2D__context_s *context);
int AW2D_pos_real_3d(AW2D__context_s *context, const double position[3]);
int AW2D_end_line(AW2D__context_s *context);
// A circular arc about `centre` from `start` to `end` (radians, counter-
// clockwise); a radius of 0 or less, or a centre not finite, is refused.
int AW2D_circular_arc(AW2D__context_s *context, const double centre[3], double radius, double start, double end);
// A text at `position`, `width` by `height` a character, turned by `angle`
// (radians) from the context's X axis.
int AW2D_text(AW2D__context_s *context, const double position[3], const char *text, double width, double height,
              double angle);
// Device coordinates (pixels from the widget's top-left corner, y down) to
// the context's own coordinates (the inverse of its placement).
int AW2D_get_pos_from_dc(AW2D__context_s *context, int x, int y, double position[3]);

// Writes the context's attributes to the system log.
void AW2D__debug_print_attrs(AW2D__context_s *context);

// For the display library, whose primitives draw in the context being
// drawn: the context most recently started and still running (null when
// none is), and a filled polygon of `count` vertices (x, y, z each) in its
// colour. 1 when the context is not drawing or has fewer than 3 vertices.
AW2D__context_s *AW2D_ask_drawing_context();
int AW2D_fill_polygon(AW2D__context_s *context, int count, const double (*points)[3]);

// The user interface tells the overlay whether a macro playback hides
// dialogs (then overlays on dialogs are not drawn).
using AW2D_pb_hides_dialogs_fn_t = bool (*)();
void AW2D_register_pb_cb(AW2D_pb_hides_dialogs_fn_t callback);

// ---- What a person would see (hosts and tests) ----
struct AW2D_rgb_t {
  double red = 0, green = 0, blue = 0;
  bool operator==(const AW2D_rgb_t &) const = default;
};
struct AW2D_polyline_s {
  AW2D_rgb_t colour;
  AW2D_line_type_t line_type = AW2D_LINE_SOLID;
  std::vector<std::vector<double>> points; // x, y, z each
  int width = 0;
};
struct AW2D_arc_s {
  AW2D_rgb_t colour;
  double centre[3] = {0, 0, 0}; // drawing coordinates
  double radius = 0;
  double start = 0, end = 0;    // radians, in drawing coordinates
  int width = 0;
};
struct AW2D_text_s {
  AW2D_rgb_t colour;
  double position[3] = {0, 0, 0};
  std::string text;
  double width = 0, height = 0; // a character's, in drawing coordinates
  double angle = 0;             // radians
};
struct AW2D_region_s {
  AW2D_rgb_t colour;
  std::vector<std::vector<double>> points; // x, y, z each
  std::size_t lines_before = 0; // the lines drawn before it lie under it
};
struct AW2D_picture_s {
  AW2D_rgb_t background;
  std::vector<AW2D_polyline_s> lines;
  std::vector<AW2D_region_s> regions;
  std::vector<AW2D_arc_s> arcs;
  std::vector<AW2D_text_s> texts;
  bool shows_image = false;
  int image_width = 0;
  int image_height = 0;
  // How many pictures the context has shown, this one included: every
  // start/stop pair is a redraw the user sees.
  unsigned long frame = 0;
};
// The picture shown on the widget by its newest context (null when none).
const AW2D_picture_s *AW2D__ask_shown_picture(void *widget);
AW2D__context_s *AW2D__ask_context_of_widget(void *widget);
// The pictures finished on the widget by any of its contexts, oldest first:
// the newest AW2D_RECENT_PICTURES of them.
constexpr std::size_t AW2D_RECENT_PICTURES = 16;
std::vector<AW2D_picture_s> AW2D__ask_recent_pictures(void *widget);
// How many pictures were finished on the widget, by any of its contexts.
int AW2D__ask_pictures_drawn(void *widget);
int AW2D__ask_context_count();
AW2D_pb_hides_dialogs_fn_t AW2D__ask_pb_cb();
void AW2D__reset_for_tests();
