// Simulation edges measured through the curve evaluator over their own
// line or arc.
#include "sampler/sim_geometry.h"

#include <algorithm>
#include <cmath>

#include "modeldoc/geometry/geometry.h"
#include "modeldoc/model/model.h"
#include "sampler/curve_queries.h"
#include "sampler/curves.h"

namespace {

// Quadrant points are whole multiples of QUARTER_TURN in an arc edge's own parameter, which
// AskQuadrantPoint takes as its angle.
constexpr double TWO_PI = 6.283185307179586;
constexpr double QUARTER_TURN = TWO_PI / 4;
constexpr int QUADRANTS = 4;
// AskIntersection sees through this matrix, so points are compared by their model X and Y.
constexpr double IDENTITY_4X4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

bool is_edge(std::uint32_t object) {
  int type = 0, subtype = 0;
  RM_ask_entity_type_and_subtype(object, &type, &subtype);
  return type == SIM_GEOMETRY_TYPE && subtype == SIM_EDGE_SUBTYPE;
}

// The edge's evaluator and range, freed with it; empty for no edge or a
// range without length.
class edge_curve_s {
public:
  // A range that is not finite or has t1 <= t0 frees the evaluator at once, so every ok() curve
  // has t1_ > t0_ and fraction() never divides by zero.
  explicit edge_curve_s(std::uint32_t edge) : e_(is_edge(edge) ? EVC_initialize(edge) : nullptr) {
    if (e_ != nullptr && !(EVC_ask_curve_limits(e_, &t0_, &t1_) && std::isfinite(t0_) && std::isfinite(t1_) &&
                           t1_ > t0_)) {
      EVC_free(e_);
      e_ = nullptr;
    }
  }
  ~edge_curve_s() { EVC_free(e_); }
  edge_curve_s(const edge_curve_s &) = delete;
  edge_curve_s &operator=(const edge_curve_s &) = delete;

  bool ok() const { return e_ != nullptr; }
  const EVC_evaluator_s *get() const { return e_; }
  double t0() const { return t0_; }
  double t1() const { return t1_; }
  // Maps the edge's 0-to-1 parameter onto the evaluator's range after clamping: with range 2 to 4,
  // 0.25 gives 2.5 and 1.5 gives 4.
  double own(double parameter) const { return t0_ + std::clamp(parameter, 0.0, 1.0) * (t1_ - t0_); }
  double fraction(double t) const { return (t - t0_) / (t1_ - t0_); }

private:
  EVC_evaluator_s *e_;
  double t0_ = 0, t1_ = 0;
};

// An arc edge's data (start and end angle, centre in its frame, radius)
// and frame; false for another edge.
bool arc_of(std::uint32_t edge, double data[6], double frame[9]) {
  // The comma expression fetches the frame only once the arc data was found, and still yields
  // true, so the frame never decides the answer.
  return is_edge(edge) && ES_ask_data_of_arc(edge, data) && (ES_ask_matrix_values_of_entity(edge, frame), true);
}

double sweep_of(const double data[6]) {
  // A sweep of zero or less wraps once: start 5.5 and end 0.5 give 1.28 radians, and equal angles
  // give a full turn.
  const double sweep = data[1] - data[0];
  return sweep <= 0 ? sweep + TWO_PI : sweep;
}

} // namespace

bool SFEDGE_is_geom_closed(std::uint32_t edge) { return is_edge(edge) && em05(edge) == EM_CURVE_CLOSED; }

bool SF_edge_evaluate(std::uint32_t edge, double parameter, double point[3]) {
  const edge_curve_s curve(edge);
  // A NaN parameter would pass through std::clamp unchanged, so it is refused here.
  if (!curve.ok() || !std::isfinite(parameter))
    return false;
  EVC_evaluate(curve.get(), curve.own(parameter), point);
  return true;
}

bool CAEGEOM_edge_ask_vertices(std::uint32_t edge, double start[3], double end[3]) {
  return is_edge(edge) && !SFEDGE_is_geom_closed(edge) && em20(edge, start, end);
}

bool CAEUtilEdge::LineClosestPt(std::uint32_t edge, const double view_point[3], const double matrix[16],
                                double *parameter, double point[3]) {
  const edge_curve_s curve(edge);
  if (!curve.ok())
    return false;
  const double t = EVC_ask_parm_of_closest_point_4x4(curve.get(), view_point, matrix);
  EVC_evaluate(curve.get(), t, point);
  *parameter = curve.fraction(t);
  return true;
}

bool CAEUtilEdge::AskQuadrantPoint(std::uint32_t edge, double parameter, double tolerance, double point[3],
                                   int *quadrant) {
  double data[6], frame[9];
  const edge_curve_s curve(edge);
  if (!curve.ok() || !arc_of(edge, data, frame) || !std::isfinite(parameter))
    return false;
  const double angle = curve.own(parameter);
  // First and last bound the quarter turns within tolerance of the range: with range 0.1 to 2.0
  // and tolerance 0.2, first is 0 and last is 1, and a parameter of 0.9 is angle 1.81, which
  // rounds to 1 and gives quadrant 2.
  const double first = std::ceil((curve.t0() - tolerance) / QUARTER_TURN);
  const double last = std::floor((curve.t1() + tolerance) / QUARTER_TURN);
  if (first > last)
    return false;
  const double nearest = std::clamp(std::round(angle / QUARTER_TURN), first, last);
  // A multiple that lies outside the range by less than the tolerance is clamped to the range's
  // end by EVC_evaluate.
  EVC_evaluate(curve.get(), nearest * QUARTER_TURN, point);
  const long k = std::lround(nearest);
  *quadrant = static_cast<int>(((k % QUADRANTS) + QUADRANTS) % QUADRANTS) + 1;
  return true;
}

int CAEUtilEdge::AskGeomType(std::uint32_t edge, double tolerance) {
  double data[6], frame[9];
  // Arcs are tested first; only an edge that is not an arc is classed by em51 as a line or other.
  if (arc_of(edge, data, frame))
    return sweep_of(data) >= TWO_PI - tolerance ? CAE_GEOM_CIRCLE : CAE_GEOM_ARC;
  const edge_curve_s curve(edge);
  if (!curve.ok())
    return CAE_GEOM_NONE;
  return em51(edge) == EM_CLASS_LINE ? CAE_GEOM_LINE : CAE_GEOM_OTHER;
}

bool CAEUtilEdge::AskCentre(std::uint32_t edge, double centre[3]) {
  double data[6], frame[9];
  if (!arc_of(edge, data, frame))
    return false;
  for (int i = 0; i < 3; ++i)
    centre[i] = frame[i] * data[2] + frame[3 + i] * data[3] + frame[6 + i] * data[4];
  return true;
}

int CaeEdgeEdgePair::AskIntersection(double (*points)[3], int room) const {
  double start[3], end[3], meeting[3];
  // The first edge's start serves as the view point, so of several meetings the one nearest that
  // start is kept; a room below 1 writes nothing.
  if (room < 1 || !is_edge(first_) || !is_edge(second_) || !em20(first_, start, end) ||
      em10(first_, second_, start, IDENTITY_4X4, meeting) != EM_FOUND)
    return 0;
  std::copy_n(meeting, 3, points[0]);
  return 1;
}

bool CAE_POINT_calc_edge_parms(std::uint32_t edge, const double point[3], double *parameter) {
  const edge_curve_s curve(edge);
  double t = 0, closest[3];
  if (!curve.ok() || !EVC_ask_closest_point(curve.get(), point, &t, closest))
    return false;
  *parameter = curve.fraction(t);
  return true;
}

bool CAE_POINT_calc_curve_point(std::uint32_t edge, double parameter, double point[3]) {
  return SF_edge_evaluate(edge, parameter, point);
}
