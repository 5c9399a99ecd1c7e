// The graphics pipeline's overlay: lines drawn over a window's picture (the
// rubber band, guide lines, crosshairs) that stay until the overlay is
// deleted. Lines come in the virtual device coordinates of the device
// drawn into and are kept in its pixels; the display says which device that
// is and how many of its virtual device units make a pixel.
#pragma once
#include <vector>

void OGP_init_module();
// A window's overlay starts empty and ends with its lines.
void OGP_init_device(int window);
void OGP_kill_device(int window);
// The device drawn into and a device's virtual device units per pixel (1
// until set; a scale that is not above 0 or not finite is refused).
void OGP_set_device(int window);
int OGP_ask_device();
bool OGP_set_device_scale(int window, double vdc_per_pixel);

// A line between two points of the device drawn into (third values ignored).
void OGP_line(const double from[3], const double to[3]);
// Shows the lines drawn, takes them off the screen (they stay kept), or
// forgets them with the cursor extension (the device drawn into).
void OGP_render_prims();
void OGP_erase_prims();
void OGP_delete_prims();
// Co-check: the lines drawn between enable and disable are checked against
// the cursor at `position`; the brackets may nest.
void OGP_enable_cocheck(const double position[3]);
void OGP_disable_cocheck();
// Shift mode: lines are drawn shifted by the client's own offset.
void OGP_set_shift(bool on);
bool OGP_ask_shift();
// Whether the cursor extension (the crosshairs) is drawn in the overlay of
// the device drawn into.
bool OGP_ask_csr_ext();
void OGP_set_csr_ext(int on);

// What hosts and tests see: a window's lines since its last deletion (in
// pixels, in drawing order) and the overlay's brackets.
struct OGP_line_s {
  double from[2];
  double to[2];
  bool shifted;    // drawn in shift mode
  bool cochecked;  // drawn inside a co-check bracket
};
std::vector<OGP_line_s> OGP_ask_lines(int window);
bool OGP_ask_csr_ext_of(int window);
struct OGP_status_s {
  int renders;       // renders asked for
  int cocheck_depth; // open co-check brackets
  bool shift;
  bool rendered;     // the kept lines are on the screen
};
OGP_status_s OGP_ask_status();
void OGP__reset_for_tests();
