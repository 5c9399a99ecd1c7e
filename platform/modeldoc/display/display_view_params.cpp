// View parameters beside the geometry, detached views, transient changes
// of parts and the suppression of transform invalidation.
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/view_params.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "geometry/geometry_internal.h"
#include "modeldoc/display/frame_rate_display.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"

namespace {

// Per-view settings kept beside the model's view geometry; everything defaults to zero.
struct params_s {
  int display_type = 0;
  int history = 0;
  VIEW_fog_s fog{};
  std::array<double, VIEW_SOLID_DISPLAY_PARAMS> solid{};
  VIEW_edge_styles_s edges{};
};

struct state_s {
  std::map<std::uint32_t, params_s> params;
  // The keys are the detached views; presence in this map is what DISPLAY_ask_view_state reports.
  std::map<std::uint32_t, int> detached; // view -> its sequence
  std::set<std::uint32_t> transient_parts;
  // Holds the last value given to DSS_suppress_xform_invalidation; it is not a nesting counter.
  int suppressed = 0;
};
state_s s;

// Creates default parameters on the first write for a view.
params_s &edit(std::uint32_t view) { return s.params[view]; }
// Never inserts. A view with no entry reads as the shared all-default parameters.
const params_s &read(std::uint32_t view) {
  static const params_s none{};
  const auto found = s.params.find(view);
  return found != s.params.end() ? found->second : none;
}

// The view number doubles as the geometry's index. The result may be null, and every setter that
// uses it checks for that.
MODEL_view_geometry_s *geometry(std::uint32_t view) { return MODEL__edit_view_geometry(static_cast<int>(view)); }

} // namespace

int DSS_VIEW_ask_display_type(std::uint32_t view) { return read(view).display_type; }
void DSS_VIEW_set_display_type(std::uint32_t view, int type) { edit(view).display_type = type; }
// Only surface_kind comes from mode; parametric, hidden edges and rendering style are copied from
// the view's current settings.
void DSS_VIEW_set_display_mode(std::uint32_t view, int mode) {
  DSS_VIEW_display_style_s style{};
  style.surface_kind = mode;
  style.parametric = VIEW_is_parametric(view);
  style.hidden_edges = VIEW_ask_hidden_edges(view);
  style.rendering_style = VIEW_ask_rendering_style(view);
  DSS_VIEW__set_display_style(static_cast<int>(view), style);
}
int DSS_HIST_ask_view_history(std::uint32_t view) { return read(view).history; }
void DSS_HIST_set_view_history(std::uint32_t view, int history) { edit(view).history = history; }
void VIEW_ask_fog(std::uint32_t view, VIEW_fog_s *fog) {
  if (fog != nullptr)
    *fog = read(view).fog;
}
void VIEW_set_fog(std::uint32_t view, const VIEW_fog_s *fog) {
  if (fog != nullptr)
    edit(view).fog = *fog;
}
void VIEW_ask_solid_display_params(std::uint32_t view, double params[VIEW_SOLID_DISPLAY_PARAMS]) {
  if (params != nullptr)
    std::copy(read(view).solid.begin(), read(view).solid.end(), params);
}
void VIEW_set_solid_display_params(std::uint32_t view, const double params[VIEW_SOLID_DISPLAY_PARAMS]) {
  if (params != nullptr)
    std::copy(params, params + VIEW_SOLID_DISPLAY_PARAMS, edit(view).solid.begin());
}
bool DSS_VIEW_ask_perspective(std::uint32_t view) {
  const MODEL_view_geometry_s *g = MODEL__view_geometry_of(static_cast<int>(view));
  // Returns false for a view that has no geometry.
  return g != nullptr && g->perspective;
}
void DSS_VIEW_set_perspective(std::uint32_t view, bool on) {
  // This and the clip setters below silently ignore a view that has no geometry.
  if (MODEL_view_geometry_s *g = geometry(view))
    g->perspective = on;
}
void VIEW_ask_edge_styles(std::uint32_t view, VIEW_edge_styles_s *styles) {
  if (styles != nullptr)
    *styles = read(view).edges;
}
void VIEW_set_edge_styles(std::uint32_t view, const VIEW_edge_styles_s *styles) {
  if (styles != nullptr)
    edit(view).edges = *styles;
}

void DSS_VIEW_set_3x3(std::uint32_t view, const double matrix[9]) {
  DSS_VIEW__set_orientation(static_cast<int>(view), matrix);
}
void DSS_VIEW_set_translation(std::uint32_t view, const double translation[3]) {
  DSS_VIEW__set_translation(static_cast<int>(view), translation);
}
void DSS_VIEW_set_xy_clipping(std::uint32_t view, const double clipping[4]) {
  if (clipping == nullptr)
    return;
  // The middle two values are swapped: clipping {1,2,3,4} is passed on as {1,3,2,4}.
  const double bounds[4] = {clipping[0], clipping[2], clipping[1], clipping[3]};
  MODEL__set_view_bounds(static_cast<int>(view), bounds);
}
void DSS_VIEW_set_scale(std::uint32_t view, double scale) {
  DSS_VIEW__set_scale(static_cast<int>(view), scale);
}
void DSS_VIEW_set_front_clip_stat(std::uint32_t view, int status) {
  if (MODEL_view_geometry_s *g = geometry(view))
    g->front_status = status;
}
void DSS_VIEW_set_back_clip_stat(std::uint32_t view, int status) {
  if (MODEL_view_geometry_s *g = geometry(view))
    g->back_status = status;
}
void DSS_VIEW_set_front_clip(std::uint32_t view, double distance) {
  if (MODEL_view_geometry_s *g = geometry(view))
    g->front_limit = distance;
}
void DSS_VIEW_set_back_clip(std::uint32_t view, double distance) {
  if (MODEL_view_geometry_s *g = geometry(view))
    g->back_limit = distance;
}

// True when there is no root part, i.e. PART_ask_root_part returns 0.
bool DISPLAY_is_root_null() { return PART_ask_root_part() == 0; }

int DISPLAY_ask_vseq_of_detached(std::uint32_t view) {
  const auto found = s.detached.find(view);
  // Returns 0 for a view that is not detached.
  return found != s.detached.end() ? found->second : 0;
}
void DISPLAY_remove_detached_view(std::uint32_t view) { s.detached.erase(view); }
// Replaces any earlier sequence recorded for the view.
void DISPLAY__set_detached(std::uint32_t view, int view_sequence) { s.detached[view] = view_sequence; }
std::vector<std::uint32_t> DISPLAY_ask_detached_views() {
  std::vector<std::uint32_t> views;
  // The map keeps views in ascending order, so the list comes out sorted.
  for (const auto &[view, sequence] : s.detached)
    views.push_back(view);
  return views;
}
int DISPLAY_ask_view_state(std::uint32_t view) { return s.detached.count(view) != 0 ? 1 : 0; }

void PART_set_transient_retainable_mod_in_progress(std::uint32_t part, int on) {
  // Any nonzero value marks the part; zero clears it.
  if (on != 0)
    s.transient_parts.insert(part);
  else
    s.transient_parts.erase(part);
}
bool PART_ask_transient_retainable_mod_in_progress(std::uint32_t part) { return s.transient_parts.count(part) != 0; }

// Returns the previous value so the caller can put it back; nested users must restore it in
// reverse order. For example, set(1) returns 0, and a later set(0) restores the original state.
int DSS_suppress_xform_invalidation(int suppress) {
  const int before = s.suppressed;
  s.suppressed = suppress;
  return before;
}
int DSS_ask_xform_invalidation_suppressed() { return s.suppressed; }

void VIEW_PARAMS__reset_for_tests() { s = state_s{}; }
