// The working record of one nearest-object search, shared by the search,
// the kernel pick of solid bodies and the occlusion test: the candidate
// list being built, the bodies met by the pick-map walk (picked later
// along the pick ray) and the chain of hits those picks leave.
#pragma once
#include <kvui/sel.h>
#include <kvui/sel_pick.h>

#include <vector>

// A body met by the walk, picked later through the modelling kernel.
struct SEL__solid_candidate_s {
  double point[3];  // pick point, pick-view coordinates
  double radius;    // pick radius
  double box[4];    // pick box: x min, y min, x max, y max
  tag_t body;
  tag_t true_object; // what the pick map holds for the body (its component, ...)
  int view;
};

// What a hit node stands for.
enum SEL__shape_kind_e : int {
  SEL_SHAPE_EDGE = 0,
  SEL_SHAPE_FACE = 1,
  SEL_SHAPE_BODY = 2,
  SEL_SHAPE_COMPONENT = 3,
};

// A face pierced by the pick ray carries this value instead of a distance.
inline constexpr double SEL_SHAPE_PIERCED = -1.0;

// One hit of the wire path or of the kernel pick.
struct SEL__shape_node_s {
  SEL_selected_object_s object;
  int kind;     // SEL__shape_kind_e
  double value; // the hit's distance; SEL_SHAPE_PIERCED for a pierced face
  double depth; // view z of the hit point, larger is nearer to the eye
};

// Solid candidates grow by this many records at a time.
inline constexpr int SEL_SOLID_CANDIDATE_GROWTH = 16;

struct SEL__nearest_work_s {
  SEL_list_s *list = nullptr;                    // the context's candidate list
  std::vector<SEL__solid_candidate_s> solids;    // bodies to pick along the ray
  int view = -1;                                 // -1 every view of the pick, else one view
  std::vector<SEL__shape_node_s> chain;          // hits, in the order they were made
  int reserved = 0;
};

// Records a body met by the walk as a solid candidate of the search whose
// working record is the pick's list data; true when it was taken.
bool SEL__add_solid_to_list(SEL__pick_s *pick, tag_t object, tag_t true_object);
// Picks the solid candidates along the pick ray, appending hits to the
// chain; 0 or the kernel's error code.
int SEL__select_solids(SEL__nearest_work_s *work, KVUI_selection_s *context);
