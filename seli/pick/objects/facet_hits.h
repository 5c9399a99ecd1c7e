// What both releases' facet-body picks do with their hit record: a found
// hit is kept with the candidate in the selection area, the pick is its own
// nearest point, and the hit's model point is read back.
#pragma once
#include <cstring>

#include "basesvc/memory/sm.h"
#include <kvui/sel.h>

namespace sel::facets {

template <typename Hit>
bool keep_hit(SEL_selected_object_s *candidate, const Hit &hit, bool found, const double pick[2], double *dist,
              double nearest[2]) {
  if (found)
    if (void *block = SM_alloc_in_area(SM_ask_selection_area(), sizeof hit); block != nullptr) {
      std::memcpy(block, &hit, sizeof hit);
      candidate->appl_data = block;
    }
  *dist = 0;
  nearest[0] = pick[0];
  nearest[1] = pick[1];
  return found;
}

template <typename Hit> bool hit_point(const void *hit, double point[3]) {
  if (hit == nullptr)
    return false;
  std::memcpy(point, static_cast<const Hit *>(hit)->point, sizeof(double) * 3);
  return true;
}

} // namespace sel::facets
