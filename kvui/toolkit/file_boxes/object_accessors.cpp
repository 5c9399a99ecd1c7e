// Two small questions about model objects that other parts of the system
// share: whether the part display accepts an object, and a curve's knot
// point nearest a given point.
#include <memory>
#include <vector>

#include <kvui/bui.h>
#include "modeldoc/model/model.h"
#include "modeltools/knots.h"
#include "modelview/display_kinds.h"
#include "sampler/curves.h"

void b236(std::uint32_t tag, int *result) {
  if (result == nullptr)
    return;
  int type = 0;
  int subtype = 0;
  RM_ask_entity_type_and_subtype(tag, &type, &subtype);
  *result = b2361(type, subtype) ? 0 : 1;
}

void bc_disp_control_points(std::uint32_t curve, const double point[3], double knot_point[3],
                            int *index, int *status) {
  if (status == nullptr)
    return;
  const std::vector<SAMPLER_point_t> knots = EVC_ask_unique_knot_points(curve);
  if (knots.empty() || point == nullptr) {
    *status = -1;
    return;
  }
  const int count = static_cast<int>(knots.size());
  const auto points = std::make_unique<double[][3]>(knots.size());
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k)
      points[i][k] = knots[i][k];
  double picked[3];
  const int place = j0915(point, count, points.get(), picked);
  if (knot_point != nullptr)
    for (int k = 0; k < 3; ++k)
      knot_point[k] = picked[k];
  if (index != nullptr)
    *index = place;
  *status = 0;
}
