// The model file reader over arbitrary text: a file is loaded whole or
// refused with a reason, and whatever loads answers every question about
// its objects without looping or reading out of bounds; objects with
// geometry are measured by the pick kernels in every view.
#include <cstddef>
#include <cstdint>
#include <string>

#include <cmath>

#include "modeldoc/geometry.h"
#include "modeldoc/model.h"
#include "modeldoc/pick_records.h"
#include <kvui/sel_pick.h>

namespace {

// Measures an object's geometry from a pick near its box: a kernel that
// calls it a hit gives a distance that is a number.
void measure(MODEL_tag_t object, const double pick[2]) {
  SEL_selected_object_s candidate{};
  candidate.eid = object;
  SEL_z_check_s zc{};
  zc.candidate = &candidate;
  double d = SEL_DIST_START, nearest[2] = {0, 0};
  double a[3], b[3], arc[6];
  auto check = [&](bool hit) {
    if (hit && std::isnan(d))
      __builtin_trap();
    d = SEL_DIST_START;
  };
  if (ES_ask_coordinates_of_point(object, a))
    check(SEL_dist_sq_to_point(a, pick, &zc, &d, nearest));
  if (ES_ask_coordinates_of_line(object, a, b))
    check(SEL_dist_sq_to_line(a, b, pick, &zc, &d, nearest));
  if (ES_ask_data_of_arc(object, arc)) {
    const SEL_arc_data_s data{arc[0], arc[1], {arc[2], arc[3], arc[4]}, arc[5]};
    check(SEL_dist_sq_to_arc(0, nullptr, nullptr, pick, &data, &zc, true, &d, nearest, nullptr));
  }
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  if (ES_is_object_conic(object))
    check(SEL__dist_sq_to_conic(object, subtype, nullptr, &zc, true, &d, nearest, nullptr, pick, nullptr));
  check(SEL_dist_sq_to_spline(object, pick, &zc, &d, nearest));
}

struct walk_s {
  int count = 0;
  int view = 0;
};

bool visit(MODEL_tag_t object, void *data) {
  auto *walk = static_cast<walk_s *>(data);
  ++walk->count;
  double box[4];
  if (MODEL_has_geometry(object) && DSS_IIF_lookup_box(walk->view, object, box) &&
      DSS_VIEW_load_entsel(walk->view)) {
    const double pick[2] = {box[0] / entsel.s + entsel.T[0], box[1] / entsel.s + entsel.T[1]};
    measure(object, pick);
  }
  OCC_is_below(object, ASSY_ask_root_occurrence());
  OCC_ask_part_occurrence(object);
  PART_ask_part_of_object(object);
  GROUP_ask_first_owning_group(object);
  return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  MODEL__reset_for_tests();
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::string error;
  if (MODEL_load_text(text.c_str(), &error) != 0) {
    if (error.empty())
      __builtin_trap(); // a refusal always says why
    return 0;
  }
  walk_s walk;
  for (walk.view = 0; walk.view <= 3; ++walk.view)
    DSS_IIF_cycle_view(walk.view, visit, &walk);
  return 0;
}
