// View questions, deferred updates and the hand-moved views of the
// display, over the model's views and objects.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "geometry/geometry_internal.h"
#include "modeldoc/display/view_motion.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/frame_rate_display.h"
#include "modeldoc/model/layers.h"
#include "modeldoc/display/lod_display.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/octree.h"
#include <kvui/dss_frame_rate.h>

namespace {

constexpr int BITS_PER_WORD = 32;
constexpr double DEGREES_PER_HALF_TURN = 180;
constexpr double PI = 3.14159265358979323846;

struct state_s {
  int deferral = 0;
};
// The state lives in a heap object that is never freed. It therefore stays usable even during
// static destruction.
state_s &st() {
  static auto *s = new state_s;
  return *s;
}

} // namespace

bool DSS_VIEW_is_displayed(DISPLAY_tag_t view) { return DSS_VIEW_is_active(static_cast<int>(view)); }

// Answers 0 unless the surface data call writes a kind.
int DSS_VIEW_ask_display_mode(DISPLAY_tag_t view) {
  int kind = 0;
  ES_ask_view_surface_data(view, &kind);
  return kind;
}

// The view argument is ignored: layer states are read globally. Layers count from 1, and layer L
// goes to bit (L-1)%32 of word (L-1)/32. For example, layer 33 sets bit 0 of word 1. Hidden layers
// leave their bit clear.
void DSS_VIEW_ask_layer_mask(DISPLAY_tag_t, std::uint32_t mask[DSS_LAYER_MASK_WORDS]) {
  int states[LAYER_LAST];
  base_Layer_AskStates(states);
  std::fill(mask, mask + DSS_LAYER_MASK_WORDS, 0u);
  for (int layer = LAYER_FIRST; layer <= LAYER_LAST; ++layer)
    if (states[layer - 1] != LAYER_STATE_HIDDEN)
      mask[(layer - 1) / BITS_PER_WORD] |= 1u << ((layer - 1) % BITS_PER_WORD);
}

// The centre is the mean of the eight frustum corners. Each coordinate adds corner/8 for all eight
// corners. It is false for a null centre or when the frustum cannot be built.
bool DSS_VIEW_ask_center_of_view(DISPLAY_tag_t view, int, double centre[3]) {
  OCTR_frustum_s f{};
  if (centre == nullptr || !DSS_OCTR_ask_view_frustum(static_cast<int>(view), &f))
    return false;
  for (int i = 0; i < 3; ++i) {
    centre[i] = 0;
    for (const auto &corner : f.corners)
      centre[i] += corner[i] / 8;
  }
  return true;
}

// Part 0 means the object belongs to no part. Such an object never counts as in the work part,
// even if the work part is also 0.
bool OCC_is_in_work_part(DISPLAY_tag_t object) {
  const MODEL_tag_t part = PART_ask_part_of_object(object);
  return part != 0 && part == PART_ask_work_part();
}

// Deferral nests as a depth counter. The max with 0 keeps extra undefer calls from going negative:
// defer, defer, undo, undo, undo leaves 0.
void DISP_OBJ_defer_display_updates(bool defer) {
  st().deferral = std::max(0, st().deferral + (defer ? 1 : -1));
}

int DISP_OBJ__ask_deferral_depth() { return st().deferral; }

// Every class of the model draws each level through the request's display
// routines: shown, a box, hidden. A request without them changes nothing.
bool RM_displayable_entity_change_ff_level(DSS_VIEW_ff_level_request_s *request) {
  if (request == nullptr)
    return false;
  // The outputs are reset before any early return, so every false return leaves changed false and
  // resulting_level -1.
  request->changed = false;
  request->resulting_level = -1;
  if (request->display_routines == nullptr || request->requested_level == request->current_level)
    return false;
  using routine_fn_t = void (*)(DISPLAY_tag_t, int);
  constexpr int ROUTINE_OF_LEVEL[] = {0, 2, 1}; // shown, box, hidden
  const int level = request->requested_level;
  // A level outside 0..2 is rejected before it indexes the table. Level 1 (box) calls routine slot
  // 2, and level 2 (hidden) calls slot 1.
  if (level < 0 || level >= static_cast<int>(std::size(ROUTINE_OF_LEVEL)))
    return false;
  const auto routine = reinterpret_cast<routine_fn_t>(request->display_routines[ROUTINE_OF_LEVEL[level]]);
  routine(request->object, request->view_sequence);
  request->changed = true;
  request->resulting_level = level;
  return true;
}

// Degrees become radians before the rotation is built. For 90 degrees, c=0 and s=1, so the rows
// are (0,0,1), (0,1,0), (-1,0,0). A NaN or infinite angle is refused.
bool DSS_VIEW__turn(int view, double degrees) {
  if (!std::isfinite(degrees))
    return false;
  // The model turns about the screen's vertical axis through the centre.
  const double a = degrees * PI / DEGREES_PER_HALF_TURN, c = std::cos(a), s = std::sin(a);
  const double about_up[9] = {c, 0, s, 0, 1, 0, -s, 0, c};
  return DSS_VIEW__turn_in_view(view, about_up);
}

// Model units become device units through the view's scale, with the sign flipped. With scale 2
// and dx 3, the device pan is -6.
bool DSS_VIEW__pan(int view, double dx, double dy) {
  const MODEL_view_geometry_s *v = MODEL__view_geometry_of(view);
  if (v == nullptr || !std::isfinite(dx) || !std::isfinite(dy))
    return false;
  // The view looks (dx, dy) model units further on: what it shows moves back.
  return DSS_VIEW__pan_device(view, -dx * v->scale, -dy * v->scale);
}

// Only a finite factor greater than 0 is passed on. Zero, negative values and NaN are all refused.
bool DSS_VIEW__zoom(int view, double factor) {
  if (!std::isfinite(factor) || !(factor > 0))
    return false;
  return DSS_VIEW__zoom_about_centre(view, factor);
}

void DISPLAY__reset_frame_rate_for_tests() { st() = state_s{}; }
