// The host's view services: rotate, pan and zoom move the view under the
// pointer from the moment they begin, as the pointer moves on (the
// headless layer tells of each motion), until they end.
//   rotate  half a degree per pixel about the view's up and right axes,
//           through the view's centre of rotation when it has one, else
//           its centre
//   pan     the model point first under the pointer stays under it
//   zoom    the scale doubles for every 100 pixels upwards
// The View menu's Set Rotation Point and Clear Rotation Point act on the
// work view.
#include <cmath>
#include <cstdint>
#include <string>

#include <kvui/git.h>
#include <kvui/git_dynamics.h>
#include <kvui/mb.h>
#include <kvui/uipos.h>

#include "headless/headless.h"
#include "headless/headless_dynamics.h"
#include "headless/headless_graphics.h"
#include "host_services.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_placement.h"
#include "rendersvc/dss_windows.h"

namespace {

constexpr int GRAPHICS_WINDOW = 0;
constexpr double DEGREES_PER_PIXEL = 0.5;
constexpr double PIXELS_PER_DOUBLING = 100;
constexpr double PI = 3.14159265358979323846;
constexpr int SET_ROTATION_POINT_BUTTON = 16432;
constexpr int CLEAR_ROTATION_POINT_BUTTON = 16433;

enum class kind_t { none, rotate, pan, zoom };

struct dynamics_s {
  kind_t kind = kind_t::none;
  int vseq = 0;
  std::uint32_t view = 0;
  int x = 0, y = 0;       // the pointer at the last motion (device)
  double held[3] = {};    // pan: the model point kept under the pointer
};
dynamics_s d;

void say(const std::string &line) { HL_print("host: " + line); }

bool model_point_at(int x, int y, double out[3]) {
  const double device[3] = {static_cast<double>(x), static_cast<double>(y), 0};
  double vdc[3];
  return DSS_DVC_map_device_point(GRAPHICS_WINDOW, DSS_DVC_DEVICE_TO_VDC, device, vdc) &&
         dssSpace_point_to_point(d.vseq, DSS_SPACE_DEVICE, vdc, DSS_SPACE_MODEL_POINT, out);
}

// The rotation of `angle` radians about the unit axis `u` (rows).
void axis_rotation(const double u[3], double angle, double r[9]) {
  const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  const double x = u[0], y = u[1], z = u[2];
  const double m[9] = {t * x * x + c,     t * x * y - s * z, t * x * z + s * y,
                       t * x * y + s * z, t * y * y + c,     t * y * z - s * x,
                       t * x * z - s * y, t * y * z + s * x, t * z * z + c};
  for (int i = 0; i < 9; ++i)
    r[i] = m[i];
}

void multiply(const double a[9], const double b[9], double out[9]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      out[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
}

void rotate_by(int dx, int dy) {
  double centre[3], m[9], scale = 0;
  if (!DSS_VIEW_ask_motion(d.vseq, centre, m, &scale))
    return;
  const double *right = &m[0], *up = &m[3];
  double about_up[9], about_right[9], turn[9];
  axis_rotation(up, dx * DEGREES_PER_PIXEL * PI / 180, about_up);
  axis_rotation(right, dy * DEGREES_PER_PIXEL * PI / 180, about_right);
  multiply(about_right, about_up, turn);
  double cor[3];
  const bool has_cor = GIT_MDYN_ask_cor_of_view(d.view, cor);
  JAX_VIEW_concatenate_rotation(d.view, turn, has_cor ? cor : nullptr);
}

void pan_to(int x, int y) {
  double now[3];
  if (!model_point_at(x, y, now))
    return;
  const double shift[3] = {d.held[0] - now[0], d.held[1] - now[1], d.held[2] - now[2]};
  JAX_VIEW_concatenate_translation(d.view, shift);
}

void zoom_by(int dy) {
  double centre[3], m[9], scale = 0;
  if (!DSS_VIEW_ask_motion(d.vseq, centre, m, &scale))
    return;
  const double factor = std::pow(2.0, -dy / PIXELS_PER_DOUBLING);
  JA_VIEW_set_scale(d.view, scale * factor);
}

void follow(const HL_graphics_motion_s &motion) {
  if (d.kind == kind_t::none || motion.device != GRAPHICS_WINDOW)
    return;
  const int dx = motion.x - d.x, dy = motion.y - d.y;
  switch (d.kind) {
  case kind_t::rotate: rotate_by(dx, dy); break;
  case kind_t::pan: pan_to(motion.x, motion.y); break;
  case kind_t::zoom: zoom_by(dy); break;
  case kind_t::none: break;
  }
  d.x = motion.x;
  d.y = motion.y;
}

void begin(kind_t kind, const char *name) {
  d = dynamics_s{};
  // A drag's dynamics begin once the pointer has moved: they start from
  // where the button went down, so that the first motion moves the view.
  int x = 0, y = 0;
  if (HL_graphics_press_point(&x, &y) || HL_graphics_pointer(&x, &y)) {
    const double device[3] = {static_cast<double>(x), static_cast<double>(y), 0};
    double vdc[3];
    DSS_DVC_map_device_point(GRAPHICS_WINDOW, DSS_DVC_DEVICE_TO_VDC, device, vdc);
    const double at[2] = {vdc[0], vdc[1]};
    d.vseq = UIPOS_ask_view(at);
  }
  if (d.vseq == 0)
    d.vseq = DSS_VIEW_ask_work_vseq();
  d.view = DISPLAY_ask_tag_of_active_vseq(d.vseq);
  d.x = x;
  d.y = y;
  d.kind = kind;
  if (kind == kind_t::pan && !model_point_at(x, y, d.held))
    d.kind = kind_t::none;
  HL_set_graphics_motion_observer(follow);
  say(std::string("begin view ") + name);
}

void end(const char *name) {
  d = dynamics_s{};
  HL_set_graphics_motion_observer(nullptr);
  say(std::string("end view ") + name);
}

MB_cb_status_t set_rotation_point(int, void *, MB_callback_info_t *) {
  GIT_MDYN_activate_cor();
  return MB_CB_CONTINUE;
}

MB_cb_status_t clear_rotation_point(int, void *, MB_callback_info_t *) {
  if (const std::uint32_t view = DISPLAY_ask_tag_of_active_vseq(DSS_VIEW_ask_work_vseq()))
    GIT_MDYN_clear_cor(view);
  return MB_CB_CONTINUE;
}

void register_button(int id, const char *name, MB_button_cb_t callback) {
  MB_standard_buttons_t record{};
  record.button_id = id;
  record.type = MB_TYPE_BUTTON;
  record.name = name;
  record.source = "host_view_dynamics.cpp";
  record.owning_menubars = 1 | (1u << MB_VIEW_POPUP); // the View menu and the view pop-up
  record.callback = callback;
  MB_register_standard_button(&record);
}

} // namespace

void host_rotate_view(const KVUI_REG_rotate_spec_s *, int begin_flag) {
  begin_flag ? begin(kind_t::rotate, "rotation") : end("rotation");
}
void host_pan_view(int, int begin_flag) { begin_flag ? begin(kind_t::pan, "pan") : end("pan"); }
void host_zoom_view(int, int begin_flag) { begin_flag ? begin(kind_t::zoom, "zoom") : end("zoom"); }

void host_register_rotation_point_buttons() {
  register_button(SET_ROTATION_POINT_BUTTON, "KV_VIEW_SET_ROTATION_POINT", set_rotation_point);
  register_button(CLEAR_ROTATION_POINT_BUTTON, "KV_VIEW_CLEAR_ROTATION_POINT", clear_rotation_point);
}
