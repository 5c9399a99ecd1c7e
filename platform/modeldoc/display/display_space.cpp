// Transforms between a view's screen and model spaces (see display_space.h).
#include "modeldoc/display/display_space.h"

#include <cmath>

#include "modeldoc/display/view_placement.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"

namespace {

// Only these two spaces can be converted; every other value makes fill fail.
bool known_space(int space) { return space == DSS_SPACE_VDC || space == DSS_SPACE_MODEL; }

// valid is cleared first, so any check that fails leaves the transform unusable. The view number
// doubles as its sequence for dsp425. The scale must be finite and nonzero because vdc_to_model
// divides by it.
bool fill(dssSpace_xform_s *x, std::uint32_t view) {
  x->view = view;
  x->valid = false;
  const int vseq = static_cast<int>(view);
  if (!known_space(x->from_space) || !known_space(x->to_space) || x->from_space == x->to_space ||
      !dsp425(vseq, &x->scale, &x->x_offset, &x->y_offset) || !std::isfinite(x->scale) ||
      x->scale == 0 || !std::isfinite(x->x_offset) || !std::isfinite(x->y_offset))
    return false;
  DSS_VIEW_ask_3x3(view, x->matrix);
  // The translation is zeroed first, so any component that DSS_VIEW_ask_translation does not write
  // reads as 0.
  for (double &t : x->translation)
    t = 0;
  DSS_VIEW_ask_translation(view, x->translation);
  x->valid = true;
  return true;
}

// A view shows the model point X at R X + t (t its translation); the view
// plane reaches the screen at the viewport's scale and offset.
void model_to_vdc(const dssSpace_xform_s &x, const double in[3], double out[3]) {
  const double *m = x.matrix;
  // Example: with the identity matrix, translation (1,2,0), scale 2 and offsets (10,20), the model
  // point (3,4,5) maps to ((3+1)*2+10, (4+2)*2+20) = (18,32). Depth is dropped, so out[2] is
  // always 0.
  out[0] = (m[0] * in[0] + m[1] * in[1] + m[2] * in[2] + x.translation[0]) * x.scale + x.x_offset;
  out[1] = (m[3] * in[0] + m[4] * in[1] + m[5] * in[2] + x.translation[1]) * x.scale + x.y_offset;
  out[2] = 0;
}

// A screen position names the model point on the view plane through the
// view's centre.
void vdc_to_model(const dssSpace_xform_s &x, const double in[3], double out[3]) {
  // The steps are reversed: remove the offset, divide by the scale, subtract the translation, and
  // set the depth to -t[2]. Continuing the example, (18,32) gives v = (3,4,0), and the identity
  // maps that to (3,4,0); the original depth 5 is lost.
  const double v[3] = {(in[0] - x.x_offset) / x.scale - x.translation[0],
                       (in[1] - x.y_offset) / x.scale - x.translation[1], -x.translation[2]};
  const double *m = x.matrix;
  // This multiplies by the transpose of the matrix, which undoes model_to_vdc only when the matrix
  // is a rotation.
  for (int i = 0; i < 3; ++i)
    out[i] = m[i] * v[0] + m[3 + i] * v[1] + m[6 + i] * v[2];
}

} // namespace

// The whole struct is reset so that no stale field survives. On failure the transform is left with
// valid set to false.
bool dssSpace_make_xform(std::uint32_t view, int from_space, int to_space, dssSpace_xform_s *xform) {
  if (xform == nullptr)
    return false;
  *xform = dssSpace_xform_s{};
  xform->from_space = from_space;
  xform->to_space = to_space;
  return fill(xform, view);
}

// Keeps the stored spaces and refills the transform for the given view, which may differ from the
// earlier one.
bool dssSpace_update_xform(dssSpace_xform_s *xform, std::uint32_t view) {
  return xform != nullptr && fill(xform, view);
}

bool dssSpace_xform(const dssSpace_xform_s *xform, int direction, const double in[3],
                    double out[3]) {
  if (xform == nullptr || !xform->valid || in == nullptr || out == nullptr ||
      (direction != DSS_SPACE_FORWARD && direction != DSS_SPACE_BACKWARD))
    return false;
  // Forward runs from from_space to to_space, and backward runs the other way. For example, a
  // VDC-to-model transform applied backward compares true with false, so it takes model_to_vdc.
  const bool from_vdc = (xform->from_space == DSS_SPACE_VDC) == (direction == DSS_SPACE_FORWARD);
  double result[3];
  if (from_vdc)
    vdc_to_model(*xform, in, result);
  else
    model_to_vdc(*xform, in, result);
  // out is written only once every component is finite, but a non-finite value found later leaves
  // the earlier components already written.
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(result[i]))
      return false;
    out[i] = result[i];
  }
  return true;
}

// Returns the first active layout whose device is this window, or 0 when there is none.
int DSS_DVC_ask_layout_for_device(int window) {
  for (int layout : DISPLAY_ask_active_layouts())
    if (DSS_LYT_ask_device(layout) == window)
      return layout;
  return 0;
}

std::uint32_t DISPLAY_ask_expanded_work_view(std::uint32_t view) {
  const int layout = DSS_DVC_ask_layout_for_device(DSS_VIEW_ask_window_for_view(view));
  // Returns 0 when the view's window has no layout or the layout's work view is not expanded.
  if (layout == 0 || !DISPLAY_ask_work_view_expanded_in_layout(layout))
    return 0;
  return static_cast<std::uint32_t>(LAYOUT_ask_current_work_view(layout));
}
