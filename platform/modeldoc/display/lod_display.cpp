// The display library's side of level of detail in this model: the
// operations table it keeps, box corners from the objects' model boxes and
// the display style of each view.
#include "modeldoc/display/lod_display.h"
#include "modeldoc/display/view_params.h"

#include <algorithm>
#include <map>

#include "modeldoc/display/display_index.h"
#include "modeldoc/display/display_layout.h"
#include "modeldoc/model/model.h"
#include "modeldoc/display/view_placement.h"

namespace {

// The view type value that marks drawing views.
constexpr int DRAWING_VIEW = 10;

struct state_s {
  bool registered = false;
  DSS_LOD__register_fn_s fns{};
  std::map<int, DSS_VIEW_display_style_s> styles;
  bool studio = false;
};
state_s s;

DSS_VIEW_display_style_s style_of(MODEL_tag_t view) {
  const auto it = s.styles.find(static_cast<int>(view));
  // A view with no style set reads as a default-constructed style.
  return it != s.styles.end() ? it->second : DSS_VIEW_display_style_s{};
}

} // namespace

void DSS_LOD__register_functions(const DSS_LOD__register_fn_s *fns) {
  s.registered = fns != nullptr;
  // A null table clears the registration, and DSS_LOD__ask_registered_functions then gives
  // nullptr. Otherwise the table is copied in.
  s.fns = fns != nullptr ? *fns : DSS_LOD__register_fn_s{};
}

const DSS_LOD__register_fn_s *DSS_LOD__ask_registered_functions() {
  return s.registered ? &s.fns : nullptr;
}

bool DSS_IIF_is_member(int view_sequence, MODEL_tag_t object) {
  DSS_IIF_record_s record{};
  // The record is discarded, so only whether the object is in the view's index counts.
  return DSS_IIF_lookup_in_iif(view_sequence, object, &record);
}

bool DSS_LOD_ask_object_box(MODEL_tag_t object, double corners[8][3]) {
  double b[6];
  if (corners == nullptr || !DSS_ask_object_box3(object, b))
    return false;
  // The box is two opposite corners (x, y, z, x, y, z) in either order. Corners 0 to 3 take the
  // larger z and 4 to 7 the smaller z, each going around (xmin, ymin), (xmax, ymin), (xmax, ymax),
  // (xmin, ymax). For example, box {0,0,0,2,3,1} gives corner 0 (0,0,1), corner 2 (2,3,1) and
  // corner 6 (2,3,0).
  const double x[2] = {std::min(b[0], b[3]), std::max(b[0], b[3])};
  const double y[2] = {std::min(b[1], b[4]), std::max(b[1], b[4])};
  const double z[2] = {std::max(b[2], b[5]), std::min(b[2], b[5])};
  constexpr int XI[4] = {0, 1, 1, 0}, YI[4] = {0, 0, 1, 1};
  for (int i = 0; i < 8; ++i) {
    corners[i][0] = x[XI[i % 4]];
    corners[i][1] = y[YI[i % 4]];
    corners[i][2] = z[i / 4];
  }
  return true;
}

void DSS_VIEW__set_display_style(int view, const DSS_VIEW_display_style_s &style) {
  s.styles[view] = style;
}
void ES_ask_view_surface_data(MODEL_tag_t view, int *kind) {
  if (kind != nullptr)
    *kind = style_of(view).surface_kind;
}
int VIEW_ask_hidden_edges(MODEL_tag_t view) { return style_of(view).hidden_edges; }
int VIEW_ask_rendering_style(MODEL_tag_t view) { return style_of(view).rendering_style; }
bool VIEW_is_parametric(MODEL_tag_t view) {
  // Parametric is reported only for active views that are not drawing views.
  return VIEW_is_modeling_type(view) && style_of(view).parametric;
}
bool VIEW_is_modeling_type(MODEL_tag_t view) {
  return DSS_VIEW_is_active(static_cast<int>(view)) && VIEW_ask_type(view) != DRAWING_VIEW;
}

bool DSS_VIEW_ask_xy_clipping(MODEL_tag_t view, double clipping[4]) {
  double box[4];
  if (clipping == nullptr || !dsp41a(static_cast<int>(view), box))
    return false;
  // The box values are copied in the order 0, 2, 1, 3.
  clipping[0] = box[0];
  clipping[1] = box[2];
  clipping[2] = box[1];
  clipping[3] = box[3];
  return true;
}

std::vector<int> DSS_VIEW_ask_list_of_views(int which) {
  constexpr int DRAWING_LIST = 2;
  std::vector<int> views;
  if (which == DRAWING_LIST) {
    // The drawing views, then the views detached from them.
    DSS_VIEW_loop_over_views(
        [](int view, void *data) {
          if (VIEW_ask_type(static_cast<std::uint32_t>(view)) == DRAWING_VIEW)
            static_cast<std::vector<int> *>(data)->push_back(view);
          return false;
        },
        &views);
    // A detached view already found among the drawing views is skipped, so no view is listed
    // twice.
    for (std::uint32_t view : DISPLAY_ask_detached_views())
      if (std::find(views.begin(), views.end(), static_cast<int>(view)) == views.end())
        views.push_back(static_cast<int>(view));
    return views;
  }
  // Any other list kind gives every view, in the loop's order.
  DSS_VIEW_loop_over_views(
      [](int view, void *data) {
        static_cast<std::vector<int> *>(data)->push_back(view);
        return false;
      },
      &views);
  return views;
}

// Only the root part counts as displayed, and tag 0 never does.
bool PART_is_displayed(MODEL_tag_t part) { return part != 0 && part == PART_ask_root_part(); }

double ACOM_ask_MEC() { return 1.0; }

bool DSS_DVC_is_studio() { return s.studio; }
void DSS_DVC__set_studio(bool studio) { s.studio = studio; }

bool DISPLAY_has_full_detail_priority(MODEL_tag_t object, bool always_render) {
  // Full-detail priority needs both the caller's always_render and the model's own priority.
  return always_render && MODEL_has_full_detail_priority(object);
}

void DSS_LOD__reset_for_tests() { s = state_s{}; }
