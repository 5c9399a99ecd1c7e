// The model file reader over arbitrary text: a file is loaded whole or
// refused with a reason, and whatever loads answers every question about
// its objects without looping or reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "modeldoc/model.h"
#include "modeldoc/object_pieces.h"

namespace {

// Every question the drawing libraries answer about an object's pieces.
void ask_pieces(MODEL_tag_t object) {
  double p[4][3] = {};
  double origin[3] = {};
  ANN_ask_origin(object, origin);
  for (int k = 1; k <= 3; ++k)
    for (int i = 1, n = es2682(object, k); i <= n; ++i) {
      double ends[4];
      for (int j = 1, s = ANN_LINE_ask_segment_count(object, i); k == 1 && j <= s; ++j)
        ANN_LINE_ask_end_points(object, i, j, ends);
      for (int j = 1, s = ANN_ARC_ask_segment_count(object, i); k == 2 && j <= s; ++j)
        ANN_ARC_ask_angles_of_segment(object, i, j, ends);
      ANN_text_block_s block{};
      double height = 0, corners[4][2];
      if (k == 3 && es_ftn_ask_txtbl1_data(object, i, &block, &height))
        DIM__compute_box_corners(&block, corners);
    }
  ANNOT_for_all_leaders(object, [](MODEL_tag_t leader, void *) {
    LEADER_for_all_segments(leader, [](const double *, const double *, void *) {}, nullptr);
  }, nullptr);
  ANNOT_ask_box(object, p);
  for (int position = 4, length = 0; (length = es1321(object, position)) > 0;)
    position += length + 1;
  for (int e = PTHDSP_ask_first_event(object); e >= 0; e = PTHDSP_step(object, e, 1))
    PTHDSP_ask_event(object, e);
  const float *f = nullptr;
  const double *d = nullptr;
  int count = 0;
  FACET_ask_vertices(object, &f, &d, &count);
  const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  FACET_hit_record_s hit{};
  FACET_find_face_for_selection(object, m, nullptr, nullptr, 1, 1, &hit);
  ROUTE_port_s port{};
  ROUTE_ask_port(object, &port);
  KMC_ask_cable_jnt_atten_point(object, p);
  TOL_FEAT_ask_box(object, 1, p);
}

bool visit(MODEL_tag_t object, void *data) {
  auto *count = static_cast<int *>(data);
  ++*count;
  OCC_is_below(object, ASSY_ask_root_occurrence());
  OCC_ask_part_occurrence(object);
  PART_ask_part_of_object(object);
  GROUP_ask_first_owning_group(object);
  ask_pieces(object);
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
  int count = 0;
  for (int view = 0; view <= 3; ++view)
    DSS_IIF_cycle_view(view, visit, &count);
  // Pieces are asked of objects whatever views show them.
  for (MODEL_tag_t tag = 1; tag <= 128; ++tag)
    ask_pieces(tag);
  return 0;
}
