// The bookkeeping of one area selection that the object callbacks share.
#pragma once
#include <unordered_set>

#include "seli/pick/area/area_internal.h"

namespace kvui::area {

// Groups already decided in this selection: taken and refused.
struct run_s {
  std::unordered_set<tag_t> groups_taken;
  std::unordered_set<tag_t> groups_refused;
};

bool type_of_is(tag_t object, int type);

} // namespace kvui::area

// Whether a component, a group member or a solid passes the area: unless
// the bounds verdict takes it whole, the line test, the area test or the
// box test; then the depth check.
bool SEL__area_object_test(SEL__pick_s *pick, tag_t object);
