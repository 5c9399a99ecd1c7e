// The headless screen: its size, as a host or test sets it.
#include "headless/headless_colour.h"
#include "winlayer/window_sys.h"

namespace {
struct state_s {
  int width = HL_DEFAULT_SCREEN_WIDTH;
  int height = HL_DEFAULT_SCREEN_HEIGHT;
};
state_s s;
} // namespace

void WINDOW_SYS_ask_screen_dimensions(int *width, int *height) {
  if (width != nullptr)
    *width = s.width;
  if (height != nullptr)
    *height = s.height;
}

void HL_set_screen_dimensions(int width, int height) { s = {width, height}; }

void HL_reset_screen() { s = state_s{}; }
