// The table of the object dispatcher's cases, one measurement per entity
// type, and what the cases share.
#include "seli/pick/objects/dist_dispatch.h"

#include <array>

#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/pick_records.h"

namespace {

using case_table_t = std::array<SEL__dist_case_fn_t, SEL__DIST_TYPE_COUNT>;

// Filled by static objects of the files that measure each kind, so built on
// first use whatever order the files load in.
case_table_t &cases() {
  static case_table_t table{};
  return table;
}

} // namespace

bool SEL__register_dist_case(int type, SEL__dist_case_fn_t measure) {
  if (type < 0 || type >= SEL__DIST_TYPE_COUNT)
    return false;
  cases()[static_cast<std::size_t>(type)] = measure;
  return true;
}

SEL__dist_case_fn_t SEL__ask_dist_case(int type) {
  if (type < 0 || type >= SEL__DIST_TYPE_COUNT)
    return nullptr;
  return cases()[static_cast<std::size_t>(type)];
}

SEL_view_data_s SEL__pick_view_data() {
  return SEL_view_data_s{entsel.view, DISPLAY_ask_tag_of_active_vseq(static_cast<int>(entsel.view))};
}

bool SEL__request_ask_transform(const SEL_dist_request_s *request, MTX4_s *out) {
  const SEL_view_data_s view = SEL__pick_view_data();
  return request != nullptr && SEL_ask_obj_transform(request->object, &view, out);
}

SEL__entsel_frame_guard::SEL__entsel_frame_guard() : perspective_factor_(entsel.f) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      rotation_[i][j] = entsel.R[i][j];
}

SEL__entsel_frame_guard::~SEL__entsel_frame_guard() {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      entsel.R[i][j] = rotation_[i][j];
  entsel.f = perspective_factor_;
}
