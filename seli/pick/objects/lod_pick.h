// Picking a body drawn as its level-of-detail box.
#pragma once
#include <kvui/sel_pick.h>

// The hit a box pick leaves as the current candidate's application data:
// after its first word the distance (-1 for an exact hit) and the depth.
struct SEL_lod_hit_s {
  int reserved;
  double value;
  double depth;
};

// Whether the view draws the body at reduced detail.
bool SEL__lod_applies(int view_sequence, tag_t body);
// Measures the context's current candidate on its box; on a hit the hit
// record becomes the candidate's application data.
bool SEL__lod_dist_sq(SEL__pick_s *pick, SEL_z_check_s *zc, double *distance, double nearest[2]);
