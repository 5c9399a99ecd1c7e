// The graphics-device library's 2-D overlay: small drawings (a colour
// cube, a preview picture, a progress bar) made on a widget through a
// drawing context. Drawing happens between AW2D_start and AW2D_stop; what
// a start/stop pair drew is the picture the widget shows until the next
// pair. A context made with a given image shows that image.
#pragma once
#include <cstddef>
#include <vector>

struct AW2D__context_s;

// Attributes a context is made or changed with. `mask` says which fields
// apply (AW2D_ATTR_IMAGE for the image fields).
struct AW2D_context_attributes_s {
  unsigned mask = 0;
  bool use_given_image = false;
  int width = 0;
  int height = 0;
  const unsigned char *pixels = nullptr; // width * height RGB triples
};
constexpr unsigned AW2D_ATTR_IMAGE = 0x6000;

enum AW2D_line_type_t { AW2D_LINE_SOLID = 0, AW2D_LINE_DASHED = 1 };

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
// A polyline: begin, one position per vertex, end.
int AW2D_begin_line(AW2D__context_s *context);
int AW2D_pos_real_3d(AW2D__context_s *context, const double position[3]);
int AW2D_end_line(AW2D__context_s *context);
// Device coordinates (pixels from the widget's top-left corner, y down) to
// drawing coordinates (y up from the bottom-left corner).
int AW2D_get_pos_from_dc(AW2D__context_s *context, int x, int y, double position[3]);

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
// How many pictures were finished on the widget, by any of its contexts.
int AW2D__ask_pictures_drawn(void *widget);
int AW2D__ask_context_count();
AW2D_pb_hides_dialogs_fn_t AW2D__ask_pb_cb();
void AW2D__reset_for_tests();
