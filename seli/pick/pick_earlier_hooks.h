// Where picking, the pick map and inferred points of both releases hand
// over to the earlier release's own steps, which it registers
// (earlier/pick/pick_hooks.cpp). Callers reach these only in the earlier
// release (`if constexpr (kvui::earlier_release)`); this header tests no
// release.
#pragma once
#include <kvui/sel.h>
#include <kvui/sel_pick.h>

// The clipping part of a pick, rectangle or polygon traversal.
struct SEL__traversal_clip_s {
  tag_t view;
  int front_status;
  int back_status;
  bool prepared;
  bool second;
  double limits[2]; // front, back
  double view_direction[3];
};

// A candidate of the edge-chaining step.
struct SEL__chain_candidate_s {
  SEL_selected_object_s object;
  double ends[2][3];
  int hit[4];
  int end;
};

namespace kvui::earlier_pick {

struct hooks_s {
  // The clipping set-up of a traversal.
  void (*setup_view_clipping)(SEL__traversal_clip_s *traversal) = nullptr;
  // The chaining candidate handed on.
  void (*init_chain_candidate)(SEL__chain_candidate_s *candidate, const double ends[2][3], const int hit[4],
                               const SEL_selected_object_s *object, int end) = nullptr;
  // The parameter and point of a curve nearest a position as seen along the
  // view; false for an object that is no curve.
  bool (*closest_point_on_curve)(int view, tag_t curve, const double position[3], double point[3],
                                 double *parameter) = nullptr;
  // The point of an object by its type; false (the point as it was) for any
  // other object or one whose point is not known.
  bool (*ask_object_point)(tag_t object, tag_t second, double point[3]) = nullptr;
  // Deletes what was logged for deletion, without update.
  void (*delete_no_update)() = nullptr;
};
inline constinit hooks_s hooks{};

} // namespace kvui::earlier_pick
