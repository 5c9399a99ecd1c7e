// The rules every snap test shares: the transformed point, within
// tolerance, the store and stop rules, the nearer end, the closest point
// along the view and the inside test of arc centres, and the methods that
// several kinds try alike (end points, intersection).
#pragma once
#include <cstdint>

#include "kvui/graphics/snap/infer_pt_kinds.h"
#include "modeldoc/model/entity_types.h"

namespace infer_pt {

class snap_test_s {
public:
  // `fallback` says whether the kind's curve fallback is allowed (points
  // not within tolerance are then dropped rather than kept inexact).
  snap_test_s(const snap_inputs_s &in, bool fallback);

  const snap_inputs_s &in() const { return in_; }
  INFER_PT_data_s *record() const { return in_.record; }
  bool has(std::int32_t methods) const { return (in_.record->methods_mask & methods) != 0; }
  bool option(std::int32_t bit) const { return (in_.record->options & bit) != 0; }
  bool found() const { return found_; }
  bool exact() const { return exact_; }
  // The stop rule: an exact snap ends the test unless every point is wanted.
  bool stop() const { return exact_ && !option(INFER_PT_OPT_ALL_POINTS); }

  // A point through the display transform (projective, w clamped away from 0).
  void transformed(const double p[3], double out[3]) const;
  bool within(const double p[3]) const;
  // The store rule for a point a method computed; true when it was stored.
  bool offer(const double p[3], INFER_PT_snap_type_t type, std::int32_t data_int = 0,
             const double *data = nullptr);
  // A point stored in the record itself whatever was stored before (the
  // records after it stay).
  void overwrite(const double p[3], INFER_PT_snap_type_t type, bool exact, std::int32_t data_int = 0,
                 const double *data = nullptr);
  // Drops the records after the head.
  void free_after_head();

  // Squared screen distance from the cursor to a point (transformed first).
  double screen_distance2(const double p[3]) const;
  // The cursor as the view sees it (its orientation, no translation), and
  // the view's 4x4 after the display transform.
  void seen_cursor(double out[3]) const;
  void view_4x4(double out[16]) const;
  // The point of the curve closest to the cursor along the view and its
  // parameter; false for a curve the evaluator does not take or whose
  // range has no length or is not finite.
  bool closest_along_view(tag_t curve, double *parameter, double point[3]) const;
  // Whether the cursor lies strictly nearer the centre than the curve
  // point does, on the screen.
  bool cursor_inside(const double centre[3], const double on_curve[3]) const;

  // End points (ENDP or CTRL): the nearer end tested; with `second_end`
  // and every point wanted, the other end too when exact.
  void try_ends(bool second_end);
  // Intersection with the second object (INTX) when the rules allow it.
  void try_intersection();

private:
  const snap_inputs_s &in_;
  bool fallback_;
  bool found_ = false;
  bool exact_ = false;
  void store_in(INFER_PT_data_s *record, const double p[3], INFER_PT_snap_type_t type, bool exact,
                std::int32_t data_int, const double *data);
};

// The final steps of splines and solid edges, reached whatever the earlier
// methods stored: an arc-like curve's centre, tangent and curve point
// (`spline` tells a spline from a solid edge).
void arc_like_steps(snap_test_s &test, bool spline);

// The object types the tests tell apart.
inline constexpr int TYPE_POINT = 2, TYPE_LINE = 3, TYPE_ARC = 5, TYPE_CONIC = 6, TYPE_SPLINE = 9,
                     TYPE_PATTERN = 10, TYPE_ANNOTATION = 25, TYPE_CSYS = 45,
                     TYPE_FACETED = 139;
inline constexpr int SUBTYPE_ELLIPSE = 2, SUBTYPE_FACE = 2, SUBTYPE_EDGE = 3;

} // namespace infer_pt
