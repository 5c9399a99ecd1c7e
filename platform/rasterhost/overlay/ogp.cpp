// The overlay of the graphics pipeline (see winlayer/graphics/ogp.h).
#include "winlayer/graphics/ogp.h"
#include "winlayer/graphics/cgp_erasures.h"

#include <cmath>
#include <map>

namespace {

// Overlay state of one window; the scale of 1 keeps coordinates as given until
// OGP_set_device_scale changes it.
struct device_s {
  double vdc_per_pixel = 1;
  std::vector<OGP_line_s> lines;
  bool csr_ext = false;
};

struct state_s {
  std::map<int, device_s> devices;
  int current = 0;
  int renders = 0;
  int cocheck_depth = 0;
  bool shift = false;
  bool rendered = false;
};

state_s &st() {
  static state_s the_state;
  return the_state;
}

// operator[] makes an entry with the default scale for a current window that was never
// initialised, so drawing works on any window number.
device_s &current() { return st().devices[st().current]; }

} // namespace

// Resets only the cocheck nesting and the shift flag; devices, their lines and the render count
// stay.
void OGP_init_module() {
  st().cocheck_depth = 0;
  st().shift = false;
}

void OGP_init_device(int window) {
  device_s &d = st().devices[window];
  d.lines.clear();
  d.csr_ext = false;
}

void OGP_kill_device(int window) { st().devices.erase(window); }

void OGP_set_device(int window) { st().current = window; }
int OGP_ask_device() { return st().current; }

bool OGP_set_device_scale(int window, double vdc_per_pixel) {
  // The negated comparison also rejects NaN, so a stored scale is always finite and positive and
  // the division in OGP_line never divides by zero.
  if (!(vdc_per_pixel > 0) || !std::isfinite(vdc_per_pixel))
    return false;
  st().devices[window].vdc_per_pixel = vdc_per_pixel;
  return true;
}

// Keeps only x and y of each 3-component point, divided by the scale: with 2 units per pixel, (4,
// 6, z) becomes (2, 3).
void OGP_line(const double from[3], const double to[3]) {
  if (from == nullptr || to == nullptr)
    return;
  device_s &d = current();
  const double k = 1.0 / d.vdc_per_pixel;
  // Each line records the shift flag and whether any cocheck was enabled at the moment it was
  // drawn.
  d.lines.push_back(OGP_line_s{{from[0] * k, from[1] * k},
                               {to[0] * k, to[1] * k},
                               st().shift,
                               st().cocheck_depth > 0});
  st().rendered = false;
}

// The current window's lines go to the erasure bookkeeping as shown; OGP_erase_prims passes them
// as taken off.
void OGP_render_prims() {
  CGP__note_overlay_drawn(st().current, current().lines, true);
  ++st().renders;
  st().rendered = true;
}

void OGP_erase_prims() {
  CGP__note_overlay_drawn(st().current, current().lines, false);
  st().rendered = false;
}

void OGP_delete_prims() {
  device_s &d = current();
  d.lines.clear();
  d.csr_ext = false;
  st().rendered = false;
}

void OGP_enable_cocheck(const double *) { ++st().cocheck_depth; }
// Extra disables stop at 0, so enables and disables nest and an unmatched disable changes nothing.
void OGP_disable_cocheck() {
  if (st().cocheck_depth > 0)
    --st().cocheck_depth;
}

void OGP_set_shift(bool on) { st().shift = on; }
bool OGP_ask_shift() { return st().shift; }

bool OGP_ask_csr_ext() { return current().csr_ext; }
void OGP_set_csr_ext(int on) { current().csr_ext = on != 0; }

std::vector<OGP_line_s> OGP_ask_lines(int window) {
  const auto found = st().devices.find(window);
  // Looks up without creating, so an unknown window answers an empty list and leaves the map as it
  // was.
  return found == st().devices.end() ? std::vector<OGP_line_s>{} : found->second.lines;
}

bool OGP_ask_csr_ext_of(int window) {
  const auto found = st().devices.find(window);
  return found != st().devices.end() && found->second.csr_ext;
}

OGP_status_s OGP_ask_status() {
  return OGP_status_s{st().renders, st().cocheck_depth, st().shift, st().rendered};
}

void OGP__reset_for_tests() { st() = state_s{}; }
