// The curve library's answers about a curve's ends, plane and centre, and
// the display's mapping of model points into a view, as the chaining and
// arc-centre code uses them. Curves are lines, arcs and ellipses with
// geometry ("line=", "arc=", "conic=" in a model file); a curve given only
// its two end points on the work coordinate system ("ends=") is taken as
// the straight run between them, and so is an edge of a body given by its
// loops ("loop" lines). The work coordinate system of this model
// is the absolute one.
#pragma once
#include <cstdint>

using MODEL_tag_t = std::uint32_t;

// The curve's start and end points (model coordinates) and its parameters
// there; false for an object that is no curve.
bool e7009(MODEL_tag_t curve, double start[3], double end[3], double parameters[2]);
// The direction of increasing parameter at the start and at the end (not
// normalised); false for an object that is no curve.
bool em23(MODEL_tag_t curve, double start_tangent[3], double end_tangent[3]);
// Whether the curve lies in the XY plane of the work coordinate system.
bool em19(MODEL_tag_t curve);
// Which end of the curve lies nearer the pick position (device coordinates
// of the view): 0 its start, 1 its end, -1 for no curve or no view.
int EM_find_closest_end_given_mtx(MODEL_tag_t curve, int view, const double pick[2]);
// The centre of an arc or ellipse (model coordinates); false for others.
bool em0210(MODEL_tag_t curve, double centre[3]);
// A model point in a view's device coordinates (x, y; z the depth); the
// point unchanged for an unknown view.
void map501(int view, const double model[3], double out[3]);
// A direction of the model in the axes of the work coordinate system.
void map11(const double model[3], double out[3]);

// The modelling library's kind of a solid edge (its form: 3002 circular,
// 3003 elliptical), 0 for anything that is no edge; and the centre of a
// circular or elliptical edge given by its arc or ellipse (false for
// others).
inline constexpr int PX_EDGE_CIRCULAR = 3002;
inline constexpr int PX_EDGE_ELLIPTICAL = 3003;
int PX_edge_ask_type(MODEL_tag_t edge);
bool PX_curve_ask_centre(MODEL_tag_t edge, double centre[3]);
