// The display's temporary primitives: polylines drawn under a label, with
// the override label, show-through and line-width display switched around
// them, deleted by label.
#pragma once
#include <string>
#include <vector>

// The label the next temporary primitives are drawn under, until ended.
void DSS_TEMP_set_predefined_override_label(int label);
void DSS_TEMP_end_override_label();
// The override label in force (0 none).
int DSS_TEMP__ask_override_label();
void DSS_TEMP_enable_show_through(int on);
bool DISPLAY_is_width_display();
void DISPLAY_set_width_display(bool on);
// A polyline of `count` points (three doubles each) in coordinate space
// `space` with colour, font and width.
void DSS_TEMP_display_polyline(int view, int count, const double *points, int space, int colour,
                               int font, int width);

// Whether the primitives drawn next are protected (kept by a regeneration
// of the view).
void DSS_TEMP_set_protect_status(bool on);
bool DSS_TEMP__ask_protect_status();
// Lines of text at a point, in the plane of `matrix` (rows x, y, normal),
// with a size factor and a pair of justification codes (horizontal,
// vertical), under the override label.
void DSS_TEMP_display_multiline_text(int view, int count, const char *const *lines, const double point[3],
                                     const double matrix[9], int space, double size_factor,
                                     const int justification[2], int colour);
struct DSS_TEMP_text_s {
  int label;
  int view;
  std::vector<std::string> lines;
  double point[3];
  double size_factor;
  int justification[2];
  int colour;
  bool protect;
};
std::vector<DSS_TEMP_text_s> DSS_TEMP__ask_texts();
// Model space from a view point of a view with the view's translation
// removed (see view_placement.h), and the conversion of a plane between
// coordinate spaces (every space here is model space).
void MAP_view_to_abs(unsigned view_tag, const double view[3], double abs[3]);
void CONTEXT_adjust_matrix(int from_space, int to_space, const double in[9], double out[9]);
void CONTEXT_adjust_point(int from_space, int to_space, const double in[3], double out[3]);
void CONTEXT_adjust_vector(int from_space, int to_space, const double in[3], double out[3]);
double CONTEXT_adjust_length(int from_space, int to_space, double length);

// What is drawn (tests and the host).
struct DSS_TEMP_polyline_s {
  int label;
  int view;
  std::vector<double> points;
  int colour, font, width;
  bool show_through, width_display;
  bool protect;
};
std::vector<DSS_TEMP_polyline_s> DSS_TEMP__ask_polylines();
// Forgets the polylines of a label (the delete by label does).
void DSS_TEMP__forget_label(int label);
void DSS_TEMP__reset();
