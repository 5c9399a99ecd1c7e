// The working record of one nearest-object search, shared by the search,
// the kernel pick of solid bodies and the occlusion test: the candidate
// list being built, the bodies met by the pick-map walk (picked later
// along the pick ray) and the chain of hits those picks leave.
#pragma once
#include <kvui/sel.h>
#include <kvui/sel_pick.h>

#include "seli/pick/solids/solids.h"

struct SEL__nearest_work_s {
  SEL_list_s *list = nullptr;   // the context's candidate list
  SEL__solid_list_s solids;     // bodies to pick along the ray
  int view = -1;                // -1 every view of the pick, else one view
  SEL__shape_chain_t chain;     // hits, in the order they were made
  int reserved = 0;
};
