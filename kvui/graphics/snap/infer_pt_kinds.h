// The snap test of each object kind, which rectification dispatches to,
// and what it hands them: the record, the objects, the cursor in the
// pick's view, the tolerance and the display transform.
#pragma once
#include <cstdint>

#include <kvui/infer_pt.h>

namespace infer_pt {

struct snap_inputs_s {
  INFER_PT_data_s *record;
  tag_t object;            // a trace line already replaced by its shape curve
  tag_t second;            // null when there is none
  int type;                // after a solid edge's classification by its curve
  int subtype;
  bool solid_edge;         // a solid's edge tested as a line, arc or conic
  int vseq;                // the view sequence of the pick
  double cursor_view[3];   // the cursor's screen position in view coordinates
  double tolerance;        // half the selection ball, a model length in the view
  const double *transform; // the object's display transform (16 doubles), or null
  int second_curve_class;  // the evaluation library's class of the second object, 0 none
  bool ends_allowed;       // false for a closed curve without option bit 3
};

// Each returns true when it stored a snap in the record (and perhaps in
// further records of its chain).
bool snap_point_like(const snap_inputs_s &in);
bool snap_line(const snap_inputs_s &in);
bool snap_arc_or_conic(const snap_inputs_s &in);
bool snap_spline(const snap_inputs_s &in);
bool snap_solid(const snap_inputs_s &in);
bool snap_faceted(const snap_inputs_s &in);
bool snap_routing_control(const snap_inputs_s &in);
bool snap_tolerance_feature(const snap_inputs_s &in);
bool snap_annotation(const snap_inputs_s &in);
bool snap_simulation(const snap_inputs_s &in);

// Where the object and the second meet by the annotation library's rules
// (annotations of the kinds that meet, not retained, one a centreline);
// false when they may not or do not meet.
bool annotation_intersection(const snap_inputs_s &in, double point[3]);

// The evaluation library's curve class of an object (at least 2 can be
// intersected; 0 for what is no curve) and its closure (2: closed).
int ask_curve_class(tag_t object);
int ask_closure(tag_t object);
// The parameter t of the curve's point nearest `point` and the curve's
// limits t0 and t1 (the curve evaluator's); false for no curve.
bool ask_closest_parameter(tag_t curve, const double point[3], double *t, double *t0, double *t1);
// The shape curve of a trace line.
tag_t ask_traceline_shape(tag_t trace_line);

} // namespace infer_pt
