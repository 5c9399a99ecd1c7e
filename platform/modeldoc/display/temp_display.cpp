// Temporary primitives of the display (see temp_display.h).
#include <algorithm>

#include "modeldoc/display/hilite.h"
#include "modeldoc/display/temp_display.h"
#include "modeldoc/display/view_placement.h"

namespace {

// Zero means no override, so setting label 0 as the override acts the same as ending it.
constexpr int NO_LABEL = 0;

// The modes here are copied into each primitive when it is added, so changing a mode later leaves
// earlier primitives as they were.
struct state_s {
  int override_label = NO_LABEL;
  bool show_through = false;
  bool width_display = false;
  bool protect = false;
  std::vector<DSS_TEMP_polyline_s> polylines;
  std::vector<DSS_TEMP_text_s> texts;
};
// A function-local static, built on first use and shared by every function here.
state_s &st() {
  static state_s the_state;
  return the_state;
}

} // namespace

void DSS_TEMP_set_predefined_override_label(int label) { st().override_label = label; }
void DSS_TEMP_end_override_label() { st().override_label = NO_LABEL; }
int DSS_TEMP__ask_override_label() { return st().override_label; }
// Any nonzero value turns show-through on.
void DSS_TEMP_enable_show_through(int on) { st().show_through = on != 0; }
bool DISPLAY_is_width_display() { return st().width_display; }
void DISPLAY_set_width_display(bool on) { st().width_display = on; }

// `count` counts points of three doubles each, so `points` must hold 3 * count values; for
// example, count 2 copies 6 doubles. The unnamed int is ignored.
void DSS_TEMP_display_polyline(int view, int count, const double *points, int, int colour,
                               int font, int width) {
  if (points == nullptr || count <= 0)
    return;
  // A set override label takes the place of the open label.
  const int label = st().override_label != NO_LABEL ? st().override_label : DSS_TEMP__ask_open_label();
  st().polylines.push_back({label, view,
                            std::vector<double>(points, points + 3 * count), colour, font, width,
                            st().show_through, st().width_display, st().protect});
}

void DSS_TEMP_set_protect_status(bool on) { st().protect = on; }
bool DSS_TEMP__ask_protect_status() { return st().protect; }

// Takes the protect mode but not show-through or width display. The unnamed pointer and int are
// ignored.
void DSS_TEMP_display_multiline_text(int view, int count, const char *const *lines, const double point[3],
                                     const double *, int, double size_factor, const int justification[2],
                                     int colour) {
  if (lines == nullptr || count <= 0 || point == nullptr)
    return;
  const int label = st().override_label != NO_LABEL ? st().override_label : DSS_TEMP__ask_open_label();
  DSS_TEMP_text_s text{label, view, {}, {point[0], point[1], point[2]}, size_factor,
                       {justification != nullptr ? justification[0] : 0, justification != nullptr ? justification[1] : 0},
                       colour, st().protect};
  for (int i = 0; i < count; ++i)
    text.lines.emplace_back(lines[i] != nullptr ? lines[i] : "");
  st().texts.push_back(std::move(text));
}
// Returns a copy, so callers cannot change the stored texts.
std::vector<DSS_TEMP_text_s> DSS_TEMP__ask_texts() { return st().texts; }

// These adjusters copy their input unchanged and ignore both int arguments.
void CONTEXT_adjust_matrix(int, int, const double in[9], double out[9]) {
  std::copy(in, in + 9, out);
}
void CONTEXT_adjust_point(int, int, const double in[3], double out[3]) {
  std::copy(in, in + 3, out);
}
void CONTEXT_adjust_vector(int, int, const double in[3], double out[3]) {
  std::copy(in, in + 3, out);
}
double CONTEXT_adjust_length(int, int, double length) { return length; }

std::vector<DSS_TEMP_polyline_s> DSS_TEMP__ask_polylines() { return st().polylines; }

// Removes polylines and texts with this label from both lists, and leaves other labels as they
// are.
void DSS_TEMP__forget_label(int label) {
  auto &lines = st().polylines;
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [label](const DSS_TEMP_polyline_s &p) { return p.label == label; }),
              lines.end());
  std::erase_if(st().texts, [label](const DSS_TEMP_text_s &t) { return t.label == label; });
}

// Resets every mode to its default and clears both lists.
void DSS_TEMP__reset() { st() = state_s{}; }
