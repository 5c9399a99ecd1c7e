// The curve evaluator: spline curves the modelling libraries define by
// tag (order, knot vector, weighted poles) and the points it evaluates on
// them.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

using SAMPLER_point_t = std::array<double, 3>;

// A pole with its weight (x, y, z, w); w > 0.
struct SAMPLER_pole_t {
  double x, y, z, w;
};

// Defines (or redefines) the spline of a curve. Refused (false, nothing
// changed) unless order >= 2, there are at least `order` poles, the knot
// vector has poles + order values, never decreasing, with a domain of
// positive length, and every weight is above 0.
bool SAMPLER_define_spline(std::uint32_t curve, int order, const std::vector<double> &knots,
                           const std::vector<SAMPLER_pole_t> &poles);
// Forgets a curve's spline.
void SAMPLER_delete_spline(std::uint32_t curve);

// The curve's points at each distinct knot value of its domain, in
// parameter order (a spline defined here, else the model's); empty for a
// curve without a spline.
std::vector<SAMPLER_point_t> EVC_ask_unique_knot_points(std::uint32_t curve);
// The curve's point at parameter t (clamped to its domain); false for a
// curve without a spline.
bool EVC_evaluate(std::uint32_t curve, double t, SAMPLER_point_t *point);

// Back to no curves, as a process starts.
void SAMPLER_reset_session();

// ---- The evaluator's curve of a model object ----
// Knot vector (n + k values), pole count n, order k, closure flag and the
// weighted poles (x w, y w, z w, w).
struct EVC_curve_s {
  int n = 0;
  int k = 0;
  int closed = 0;
  std::vector<double> knots;
  std::vector<double> poles;
};
// The evaluator curve of a spline (one defined here, else the model's);
// null for an object without one. Freed by evcrvf.
EVC_curve_s *evcrvu(std::uint32_t object);
// The curve's point at t (clamped to its domain).
void evcrve(const EVC_curve_s *curve, double t, double out[3]);
void evcrvf(EVC_curve_s *curve);
// The i-th Greville abscissa: the mean of knots i + 1 to i + k - 1.
double BCEV_calc_ith_Greville_abscissa(int n, int k, const double *knots, int i);

// ---- The curve evaluator ----
// An evaluator of a curve: a line, arc, ellipse (conic of subtype 2) or
// spline of the model, or the line or arc of a solid edge (model units,
// where its body lies unplaced). Each keeps its own parameter range
// (EVC_ask_curve_limits): a line's runs from 0 to 1 (a kernel edge's from
// 0 to its length), an arc's and an ellipse's over their angles, a
// spline's over its knot domain. Null for an object that is no such
// curve; freed by EVC_free.
struct EVC_evaluator_s;
EVC_evaluator_s *EVC_initialize(std::uint32_t curve);
void EVC_free(EVC_evaluator_s *evaluator);
// The parameter range t0, t1; false for no evaluator.
bool EVC_ask_curve_limits(const EVC_evaluator_s *evaluator, double *t0, double *t1);
// The curve's point at a parameter (clamped to its range).
void EVC_evaluate(const EVC_evaluator_s *evaluator, double parameter, double point[3]);
// The same point and the curve's first derivative there (along increasing
// parameter; a spline's by differences over a small step of its range).
void EVC_evaluate(const EVC_evaluator_s *evaluator, double parameter, double point[3], double derivative[3]);
// The parameter and point of the curve nearest a point in space; false for
// no evaluator or a non-finite point.
bool EVC_ask_closest_point(const EVC_evaluator_s *evaluator, const double point[3], double *parameter,
                           double closest[3]);
// The parameter of the curve's point nearest `view_point` as seen through a
// 4x4 matrix (row by row, applied to column points, each coordinate divided
// by w): nearest in X and Y, whatever the depth.
double EVC_ask_parm_of_closest_point_4x4(const EVC_evaluator_s *evaluator, const double view_point[3],
                                         const double matrix[16]);
// The same for a model point seen through a view's orientation (rows X, Y,
// Z; Z towards the eye).
double EVC_ask_parm_of_closest_point(const EVC_evaluator_s *evaluator, const double point[3],
                                     const double matrix[9]);
// A parameter as a fraction of the curve's range (0 its start, 1 its end);
// 0 for a range of no length.
double EVC_normalize_parameter(const EVC_evaluator_s *evaluator, double parameter);
// The curve's point at a parameter, as EVC_evaluate, and the range's length.
void EVC_ask_point(const EVC_evaluator_s *evaluator, double parameter, double point[3]);
double EVC_ask_range(const EVC_evaluator_s *evaluator);
