// Where point-like objects of the kinematics, routing and part display
// libraries lie: a joint's origin nearest a point, a marker's location,
// a routing object's attachment and control points, and a pattern's
// placed point nearest a point. Read from the objects' words in a model
// file: a joint (type 86) has its origin in point= or its two origins as
// the ends of line=; a marker (type 97) its location in marker= or point=;
// routing objects (types 220, 221, 225) their point in point=.
#pragma once
#include <cstdint>

using MODEL_tag_t = std::uint32_t;

bool KMC_get_joint_closest_origin(MODEL_tag_t joint, const double near[3], double origin[3]);
bool KMC_get_marker_location(MODEL_tag_t marker, double location[3]);
// A routing object's attachment point (the object's type is passed as the
// routing library takes it).
bool ROUTE_ask_object_attn_point(MODEL_tag_t object, int type, double point[3]);
// A routing control object's stock point and control point (the second
// output), both its point here.
bool ROUTE_select_object_control_pt(MODEL_tag_t object, int type, double stock[3], double control[3]);
// The placed point of a pattern instance nearest `near`; false for no
// pattern or a pattern part without points.
bool b405(MODEL_tag_t pattern, const double near[3], double location[3]);
