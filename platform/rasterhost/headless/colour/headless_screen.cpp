// The headless screen: its size in pixels and its physical size, as a host
// or test sets them.
#include "headless/headless_colour.h"
#include "winlayer/window_sys.h"

namespace {
constexpr double MM_PER_INCH = 25.4;

struct state_s {
  int width = HL_DEFAULT_SCREEN_WIDTH;
  int height = HL_DEFAULT_SCREEN_HEIGHT;
  double width_inches = HL_DEFAULT_SCREEN_WIDTH_INCHES;
  double height_inches = HL_DEFAULT_SCREEN_HEIGHT_INCHES;
};
state_s s;
} // namespace

// A null pointer just skips that dimension.
void WINDOW_SYS_ask_screen_dimensions(int *width, int *height) {
  if (width != nullptr)
    *width = s.width;
  if (height != nullptr)
    *height = s.height;
}

// Only the first screen is answered; any other screen or a null out writes nothing and answers
// false. Millimetres come from inches, so 10 inches gives 254 mm.
bool WINDOW_SYS_ask_screen_dimensions(int screen, WINDOW_SYS_screen_dimensions_s *out) {
  if (screen != WINDOW_SYS_FIRST_SCREEN || out == nullptr)
    return false;
  *out = {s.width_inches,
          s.height_inches,
          s.width_inches * MM_PER_INCH,
          s.height_inches * MM_PER_INCH,
          s.width,
          s.height};
  return true;
}

// Stored as given, with no range check.
void HL_set_screen_dimensions(int width, int height) {
  s.width = width;
  s.height = height;
}

void HL_set_screen_physical_size(double width_inches, double height_inches) {
  s.width_inches = width_inches;
  s.height_inches = height_inches;
}

// HL_install_colour calls this, so every install starts from the default screen.
void HL_reset_screen() { s = state_s{}; }
