// Spline curves by tag and their evaluation (rational de Boor).
#include "sampler/curves.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "modeldoc/geometry/geometry.h"

namespace {

// Each pole keeps cartesian x, y, z with its weight w; evaluate and evcrvu multiply by w to reach
// homogeneous form. sound requires knots.size() == poles.size() + order, so the parameter domain
// runs from knots[order - 1] to knots[poles.size()].
struct spline_s {
  int order = 0;
  std::vector<double> knots;
  std::vector<SAMPLER_pole_t> poles;

  // Example: order 3 with 4 poles has 7 knots, so the domain is knots[2] to knots[4].
  double start() const { return knots[order - 1]; }
  double end() const { return knots[poles.size()]; }
};

// The map is allocated once and never deleted, so it stays usable even during static destruction.
std::unordered_map<std::uint32_t, spline_s> &curves() {
  static auto *all = new std::unordered_map<std::uint32_t, spline_s>;
  return *all;
}

// Rejects order below 2, too few poles, a knot count other than poles + order, non-finite or
// decreasing knots, an empty domain, and any pole with a non-finite value or a weight that is not
// positive.
bool sound(int order, const std::vector<double> &knots, const std::vector<SAMPLER_pole_t> &poles) {
  if (order < 2 || poles.size() < static_cast<std::size_t>(order) ||
      knots.size() != poles.size() + order)
    return false;
  if (!std::all_of(knots.begin(), knots.end(), [](double k) { return std::isfinite(k); }) ||
      !std::is_sorted(knots.begin(), knots.end()))
    return false;
  if (!(knots[poles.size()] > knots[order - 1]))
    return false;
  return std::all_of(poles.begin(), poles.end(), [](const SAMPLER_pole_t &p) {
    return p.w > 0 && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
           std::isfinite(p.w);
  });
}

// de Boor's algorithm on the homogeneous poles.
SAMPLER_point_t evaluate(const spline_s &c, double t) {
  t = std::clamp(t, c.start(), c.end());
  const int n = static_cast<int>(c.poles.size());
  const int p = c.order - 1;
  // The knot span [knots[span], knots[span + 1]) holding t; the domain's
  // end belongs to the last non-empty span.
  int span = p;
  // Example: order 3, knots 0 0 0 1 2 2 2 and t = 1.5: span steps from 2 to 3 and stops, since
  // knots[4] = 2 > 1.5; at t = 2 the n - 1 bound stops it at 3 as well.
  while (span < n - 1 && t >= c.knots[span + 1])
    ++span;
  std::vector<std::array<double, 4>> d(p + 1);
  for (int j = 0; j <= p; ++j) {
    const SAMPLER_pole_t &pole = c.poles[span - p + j];
    d[j] = {pole.x * pole.w, pole.y * pole.w, pole.z * pole.w, pole.w};
  }
  // Each round blends neighbours from the top down, so d[j - 1] still holds the previous round's
  // value; after p rounds d[p] is the point.
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      const int i = span - p + j;
      const double denominator = c.knots[i + p - r + 1] - c.knots[i];
      // A zero-length knot interval gives weight 0 rather than a division by zero.
      const double a = denominator > 0 ? (t - c.knots[i]) / denominator : 0;
      for (int k = 0; k < 4; ++k)
        d[j][k] = (1 - a) * d[j - 1][k] + a * d[j][k];
    }
  const std::array<double, 4> &h = d[p];
  // Positive weights keep h[3] above zero.
  return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
}

} // namespace

bool SAMPLER_define_spline(std::uint32_t curve, int order, const std::vector<double> &knots,
                           const std::vector<SAMPLER_pole_t> &poles) {
  if (!sound(order, knots, poles))
    return false;
  // Defining an existing tag replaces its spline.
  curves()[curve] = spline_s{order, knots, poles};
  return true;
}

void SAMPLER_delete_spline(std::uint32_t curve) { curves().erase(curve); }

// Returns the curve's point at each distinct knot value inside the domain, using the registry
// first and the model's spline otherwise.
std::vector<SAMPLER_point_t> EVC_ask_unique_knot_points(std::uint32_t curve) {
  spline_s c;
  const auto found = curves().find(curve);
  if (found != curves().end()) {
    c = found->second;
  } else {
    // The model's spline of the object, when it has one.
    EVC_curve_s *model = evcrvu(curve);
    if (model == nullptr)
      return {};
    c.order = model->k;
    c.knots = model->knots;
    // The model's poles are homogeneous, four doubles each, so each is divided back by its weight.
    for (std::size_t i = 0; i + 3 < model->poles.size(); i += 4) {
      const double w = model->poles[i + 3];
      c.poles.push_back({model->poles[i] / w, model->poles[i + 1] / w, model->poles[i + 2] / w, w});
    }
    evcrvf(model);
  }
  std::vector<SAMPLER_point_t> points;
  double last = 0;
  // Example: order 3, knots 0 0 0 1 1 2 2 2 (5 poles) visits knots[2..5] = 0 1 1 2, giving points
  // at 0, 1 and 2.
  for (std::size_t i = c.order - 1; i <= c.poles.size(); ++i) {
    if (!points.empty() && c.knots[i] == last)
      continue;
    last = c.knots[i];
    points.push_back(evaluate(c, last));
  }
  return points;
}

bool EVC_evaluate(std::uint32_t curve, double t, SAMPLER_point_t *point) {
  const auto found = curves().find(curve);
  if (found == curves().end() || point == nullptr)
    return false;
  *point = evaluate(found->second, t);
  return true;
}

void SAMPLER_reset_session() { curves().clear(); }

// Returns a heap curve with homogeneous poles that the caller releases with evcrvf; registry
// splines were already checked by sound, while model data is checked here.
EVC_curve_s *evcrvu(std::uint32_t object) {
  spline_s c;
  const auto found = curves().find(object);
  bool closed = false;
  if (found != curves().end()) {
    c = found->second;
  } else {
    ES_spline_data_s data;
    if (!ES_ask_spline_data(object, &data))
      return nullptr;
    c.order = data.order;
    c.knots = data.knots;
    for (std::size_t i = 0; i + 3 < data.poles.size(); i += 4)
      c.poles.push_back({data.poles[i], data.poles[i + 1], data.poles[i + 2], data.poles[i + 3]});
    // Only model data can mark a curve closed.
    closed = data.closed;
    if (!sound(c.order, c.knots, c.poles))
      return nullptr;
  }
  constexpr int EVALUATOR_ORDER_MAX = 16;
  // evcrve holds at most 16 homogeneous points on the stack, so higher orders are refused here.
  if (c.order > EVALUATOR_ORDER_MAX)
    return nullptr;
  auto *curve = new EVC_curve_s;
  curve->n = static_cast<int>(c.poles.size());
  curve->k = c.order;
  curve->closed = closed ? 1 : 0;
  curve->knots = c.knots;
  for (const SAMPLER_pole_t &p : c.poles)
    curve->poles.insert(curve->poles.end(), {p.x * p.w, p.y * p.w, p.z * p.w, p.w});
  return curve;
}

void evcrve(const EVC_curve_s *curve, double t, double out[3]) {
  // de Boor's algorithm on the homogeneous poles, without allocating.
  constexpr int ORDER_MAX = 16;
  const int n = curve->n, p = curve->k - 1;
  const double *knots = curve->knots.data();
  // Expects a curve built by evcrvu: poles as four doubles each and an order no greater than 16.
  t = std::clamp(t, knots[p], knots[n]);
  int span = p;
  while (span < n - 1 && t >= knots[span + 1])
    ++span;
  std::array<std::array<double, 4>, ORDER_MAX> d{};
  for (int j = 0; j <= p && j < ORDER_MAX; ++j)
    for (int k = 0; k < 4; ++k)
      d[j][k] = curve->poles[4 * (span - p + j) + k];
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      const int i = span - p + j;
      const double denominator = knots[i + p - r + 1] - knots[i];
      const double a = denominator > 0 ? (t - knots[i]) / denominator : 0;
      for (int k = 0; k < 4; ++k)
        d[j][k] = (1 - a) * d[j - 1][k] + a * d[j][k];
    }
  for (int k = 0; k < 3; ++k)
    out[k] = d[p][k] / d[p][3];
}

void evcrvf(EVC_curve_s *curve) { delete curve; }

// The first argument is unused; the abscissa is the mean of the k - 1 knots after i, e.g. k = 3
// averages knots[i + 1] and knots[i + 2].
double BCEV_calc_ith_Greville_abscissa(int, int k, const double *knots, int i) {
  if (k < 2)
    return knots[i];
  double sum = 0;
  for (int j = i + 1; j <= i + k - 1; ++j)
    sum += knots[j];
  return sum / (k - 1);
}
