// Bodies met by the nearest search become kernel targets, view by view,
// placed by their occurrence's transform and their display transform, and
// their hits join the search's chain with their depth in the view.
#include "seli/pick/solids/solids_internal.h"

#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "mxkernel/kernel.h"
#include "numerics/mtx.h"
#include "kvui/base/reports.h"
#include "modeldoc/model/entity_types.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int COMPONENT = 63;
constexpr int BODY = 0;
constexpr int FACE = 2;
constexpr int EDGE = 3;
constexpr int TRANSFORM_ERROR = 930026;

// Counters the trace reports: calls, and transform-creation errors.
int g_calls = 0;
int g_transform_errors = 0;

std::uint64_t key_of(tag_t body, tag_t true_object, int view) {
  // Tags stay below 2^28 in a model, views below 2^8.
  return (static_cast<std::uint64_t>(body) << 36) ^ (static_cast<std::uint64_t>(true_object) << 8) ^
         static_cast<std::uint64_t>(view & 0xff);
}

int kind_of(const SEL_selected_object_s &object) {
  if (object.type == COMPONENT)
    return SEL_SHAPE_COMPONENT;
  if (object.type != RM_SOLID_TYPE)
    return SEL_SHAPE_OTHER;
  switch (object.subtype) {
  case EDGE: return SEL_SHAPE_EDGE;
  case FACE: return SEL_SHAPE_FACE;
  case BODY: return SEL_SHAPE_BODY;
  default: return SEL_SHAPE_OTHER;
  }
}

// The view z of a model point: larger is nearer the eye.
double depth_in_view(int view, const double model[3]) {
  double m[16];
  DSS_VIEW_ask_4x4(static_cast<std::uint32_t>(view), m);
  const double z = m[8] * model[0] + m[9] * model[1] + m[10] * model[2] + m[11];
  double w = m[12] * model[0] + m[13] * model[1] + m[14] * model[2] + m[15];
  if (std::fabs(w) < SEL_W_MIN)
    w = w < 0 ? -SEL_W_MIN : SEL_W_MIN;
  return z / w;
}

// The occurrence's placement (or none) followed by the display transform in
// the view with its translation in kernel units. A transform made here goes
// on the record's list.
int SEL__combine_transform(SEL__data_t *data, MTX4_s display, std::uint32_t placement, std::uint32_t *out) {
  for (int row = 0; row < 3; ++row)
    display.m[4 * row + 3] *= data->model_to_kernel;
  MTX4_s combined = display;
  if (placement != 0) {
    MTX4_s placed{};
    if (const int error = KI_outran(placement, placed.m); error != KI_OK)
      return error;
    MTX4_multiply(&placed, &display, &combined);
  }
  if (const int error = KI_cretfm(combined.m, out); error != KI_OK)
    return error;
  data->trans_list.push_back(*out);
  return KI_OK;
}

// The kernel transform of a target; the occurrence's own stays its own.
int target_transform(SEL__data_t *data, tag_t body, std::uint32_t *out) {
  const std::uint32_t placement = OCC_is_occurrence(body) ? PX_transform_of_occurrence(body) : 0;
  SEL_view_data_s view{static_cast<tag_t>(data->view), static_cast<tag_t>(data->view)};
  MTX4_s display{};
  if (!SEL_ask_obj_transform(body, &view, &display)) {
    *out = placement;
    return KI_OK;
  }
  return SEL__combine_transform(data, display, placement, out);
}

// Takes the record's view and pick box from a candidate.
void take_view(SEL__data_t *data, const SEL__solid_candidate_s &c) {
  if (SEL__solid_release_pick_box(data, c))
    return;
  data->view = c.view;
  std::copy(c.point, c.point + 3, data->point);
  const double b = solid_pick::model_radius(c);
  data->box[0] = c.point[0] - b;
  data->box[1] = c.point[1] - b;
  data->box[2] = c.point[0] + b;
  data->box[3] = c.point[1] + b;
}

bool boxes_overlap(const double a[4], const double b[4]) {
  return !(a[2] < b[0] || b[2] < a[0] || a[3] < b[1] || b[3] < a[1]);
}

void start_targets(SEL__data_t *data) {
  data->bodies.clear();
  data->true_eids.clear();
  data->targets.clear();
  data->transforms.clear();
}

} // namespace

SEL__data_t::~SEL__data_t() {
  for (std::uint32_t transform : trans_list)
    KI_delent(transform);
}

bool SEL__add_solid_to_list(SEL__solid_list_s *list, const SEL__pick_s *pick, tag_t body,
                            tag_t true_object) {
  if (list == nullptr || pick == nullptr)
    return false;
  if (!list->seen.insert(key_of(body, true_object, pick->vseq)).second)
    return false;
  SEL__solid_candidate_s c{};
  std::copy(pick->point, pick->point + 3, c.point);
  c.radius = pick->unit_on_screen > 0 ? pick->aperture / pick->unit_on_screen : pick->aperture;
  c.aperture = pick->aperture;
  const double b = c.radius;
  c.box[0] = c.point[0] - b;
  c.box[1] = c.point[1] - b;
  c.box[2] = c.point[0] + b;
  c.box[3] = c.point[1] + b;
  c.body = body;
  c.true_object = true_object;
  c.view = pick->vseq;
  list->candidates.push_back(c);
  return true;
}

bool SEL__select_solids(KVUI_selection_s *context, const SEL__solid_list_s *list,
                        SEL__shape_chain_t *chain, int *error) {
  if (error != nullptr)
    *error = 0;
  if (context == nullptr || list == nullptr || chain == nullptr || list->candidates.empty())
    return false;
  ++g_calls;
  const SEL_filter_s saved_filter = context->filter;
  struct restore_filter {
    KVUI_selection_s *c;
    const SEL_filter_s &f;
    ~restore_filter() { c->filter = f; }
  } restore{context, saved_filter};

  SEL__data_t data;
  MK_ask_scale_factors(&data.kernel_to_model, &data.model_to_kernel);
  std::vector<SEL_selected_object_s> found;
  auto shoot = [&] {
    if (data.targets.empty())
      return;
    SEL__filter_solids(context, &data);
    found.insert(found.end(), data.objects.begin(), data.objects.end());
    start_targets(&data);
  };
  bool first = true;
  for (const SEL__solid_candidate_s &c : list->candidates) {
    if (first) {
      take_view(&data, c);
      first = false;
    } else if (c.view != data.view) {
      shoot();
      take_view(&data, c);
    }
    if (c.radius > data.box[2] - data.point[0] && !boxes_overlap(data.box, c.box))
      continue;
    const std::uint32_t target = es7010_occ(c.body);
    if (target == 0)
      continue; // a body the kernel does not hold (no shape in the model)
    std::uint32_t transform = 0;
    if (const int code = target_transform(&data, c.body, &transform); code != KI_OK) {
      ++g_transform_errors;
      if (kvui::checking())
        kvui::report(std::source_location::current(),
                     "%d Mantix error from transform creation\nSEL__select_solids: pxform error %d (%d/%d)",
                     TRANSFORM_ERROR, code, g_transform_errors, g_calls);
      if (error != nullptr)
        *error = code;
      return false;
    }
    data.targets.push_back(target);
    data.transforms.push_back(transform);
    data.bodies.push_back(c.body);
    data.true_eids.push_back(c.true_object);
  }
  shoot();
  for (const SEL_selected_object_s &object : found) {
    SEL__shape_node_s node{object, kind_of(object), object.distanceSquared,
                           depth_in_view(object.view, object.abspoint)};
    chain->push_back(node);
  }
  return !found.empty();
}
