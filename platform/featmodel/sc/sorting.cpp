// Sorting services: ends and end tangents of curves and edges, loops of
// wireframes meeting end to end, the self-crossing test, degenerate
// curves, and octree filing.
#include "featmodel/sc/sorting.h"
#include "sc_internal.h"

#include <cmath>
#include <unordered_map>

#include "modeldoc/display/octree.h"

namespace {

using scm::distance;
using point_t = std::array<double, 3>;

// Squared-length threshold below which a vector or a segment's direction counts as zero. Both unit
// and segments_distance_sq use it.
constexpr double TINY_TANGENT = 1e-20;

// Scales v to unit length in place. A vector whose squared length is at most TINY_TANGENT is left
// as it is, so a zero tangent stays zero instead of becoming NaN.
void unit(double v[3]) {
  const double n = std::hypot(v[0], v[1], v[2]);
  if (n * n > TINY_TANGENT)
    for (int i = 0; i < 3; ++i)
      v[i] /= n;
}

// Sum of the piece lengths of a polyline; zero for fewer than two points.
double length_of(const std::vector<point_t> &points) {
  double length = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    length += distance(points[i - 1].data(), points[i].data());
  return length;
}

// Ends within the tolerance count as one node.
class nodes_c {
public:
  // The tolerance is raised to at least scm::SLACK. A zero chaining tolerance therefore still
  // merges ends that coincide to within SLACK, and the cell width never becomes zero.
  explicit nodes_c(double tolerance) : tolerance_(std::max(tolerance, scm::SLACK)) {}
  // Returns the index of an earlier point within tolerance_ + SLACK of p, or files p as a new
  // node. Cells are 2 * tolerance wide, so any match lies in p's cell or one of its 26 neighbours.
  // The first match found wins, so the answer depends on the order points came in.
  int node_of(const point_t &p) {
    const long long c[3] = {cell(p[0]), cell(p[1]), cell(p[2])};
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy)
        for (long long dz = -1; dz <= 1; ++dz) {
          // Cells are keyed by hash alone. Cells whose hashes collide share one bucket, which
          // costs extra distance checks but gives no wrong match, since each candidate is
          // measured.
          const auto at = cells_.find(hash(c[0] + dx, c[1] + dy, c[2] + dz));
          if (at == cells_.end())
            continue;
          for (int n : at->second)
            if (distance(points_[static_cast<std::size_t>(n)].data(), p.data()) <= tolerance_ + scm::SLACK)
              return n;
        }
    // New node indexes count up from 0 in order of first sight, which lets SC_sort_wireframes grow
    // at_node as nodes appear.
    points_.push_back(p);
    const int n = static_cast<int>(points_.size()) - 1;
    cells_[hash(c[0], c[1], c[2])].push_back(n);
    return n;
  }

private:
  // Example: with tolerance 0.5 the cell is 1 wide, so 2.3 falls in cell 2 and -0.2 in cell -1,
  // since floor rounds down rather than toward zero.
  long long cell(double v) const { return static_cast<long long>(std::floor(v / (2 * tolerance_))); }
  static std::uint64_t hash(long long x, long long y, long long z) {
    return static_cast<std::uint64_t>(x) * 73856093u ^ static_cast<std::uint64_t>(y) * 19349663u ^
           static_cast<std::uint64_t>(z) * 83492791u;
  }
  double tolerance_;
  std::vector<point_t> points_;
  std::unordered_map<std::uint64_t, std::vector<int>> cells_;
};

} // namespace

namespace scm {
// Squared distance between segments p0-p1 and q0-q1, and the points.
double segments_distance_sq(const point_t &p0, const point_t &p1, const point_t &q0, const point_t &q1, point_t *on_p) {
  // d1 and d2 are the segment directions and r runs from q0 to p0. The s and t below are the
  // parameters of the closest points along p and q, each kept in [0, 1].
  double d1[3], d2[3], r[3];
  for (int i = 0; i < 3; ++i) {
    d1[i] = p1[i] - p0[i];
    d2[i] = q1[i] - q0[i];
    r[i] = p0[i] - q0[i];
  }
  auto dot = [](const double *a, const double *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
  double s = 0, t = 0;
  // Both segments are points, so the distance is the one between p0 and q0.
  if (a <= TINY_TANGENT && e <= TINY_TANGENT) {
    s = t = 0;
  } else if (a <= TINY_TANGENT) {
    // p is a point: q0 + t * d2 is the projection of p0 onto q, clamped to the segment.
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    const double c = dot(d1, r);
    if (e <= TINY_TANGENT) {
      // q is a point: project q0 onto p and clamp.
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      const double b = dot(d1, d2), denom = a * e - b * b;
      // Parallel segments, whose denom is near zero, start from s = 0 and let t follow.
      s = denom > TINY_TANGENT ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
      // t for the s found. When t falls off q it is clamped to that end of q, and s is recomputed
      // against it.
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  double d2sum = 0;
  for (int i = 0; i < 3; ++i) {
    const double x = p0[i] + s * d1[i], y = q0[i] + t * d2[i];
    (*on_p)[static_cast<std::size_t>(i)] = x;
    d2sum += (x - y) * (x - y);
  }
  // Example: p from (0,0,0) to (2,0,0) and q from (1,1,0) to (1,3,0) give s = 0.5 and t = -0.5,
  // clamped to 0. s stays 0.5, on_p is (1,0,0) and the result is 1.
  return d2sum;
}

} // namespace scm

// Fails, leaving *p untouched, for a null p or a polyline of fewer than two points. Otherwise
// every field is reset first.
bool SC_sort_ask_curve_properties(SC_tag_t curve, SC_sort_curve_properties_s *p) {
  const std::vector<point_t> points = scm::polyline(curve);
  if (points.size() < 2 || p == nullptr)
    return false;
  *p = SC_sort_curve_properties_s{};
  // Polyline tangents run from the first point to the second at the start, and from the
  // second-last point to the last at the end, both along the curve's direction.
  const point_t &a = points.front(), &b = points.back();
  const point_t &a1 = points[1], &b1 = points[points.size() - 2];
  for (int i = 0; i < 3; ++i) {
    p->start[i] = a[static_cast<std::size_t>(i)];
    p->end[i] = b[static_cast<std::size_t>(i)];
    p->start_tangent[i] = a1[static_cast<std::size_t>(i)] - a[static_cast<std::size_t>(i)];
    p->end_tangent[i] = b[static_cast<std::size_t>(i)] - b1[static_cast<std::size_t>(i)];
  }
  // A curve's own tangents where it has them: the first and last pieces of
  // a round curve's polyline turn off them by half a piece's angle.
  double start_tangent[3], end_tangent[3];
  if (scm::end_derivatives(curve, start_tangent, end_tangent)) {
    std::copy_n(start_tangent, 3, p->start_tangent);
    std::copy_n(end_tangent, 3, p->end_tangent);
  }
  // Normalised whichever source supplied them; a zero-length end piece leaves a zero tangent.
  unit(p->start_tangent);
  unit(p->end_tangent);
  p->length = length_of(points);
  // Closed needs some length, so a curve collapsed to a point is not reported closed.
  p->closed = p->length > scm::SLACK && distance(p->start, p->end) <= scm::SLACK;
  return true;
}

// closed may be null; start and end are written only on success.
bool SC_sort_ask_end_points(SC_tag_t curve, double start[3], double end[3], bool *closed) {
  SC_sort_curve_properties_s p{};
  if (!SC_sort_ask_curve_properties(curve, &p))
    return false;
  std::copy_n(p.start, 3, start);
  std::copy_n(p.end, 3, end);
  if (closed != nullptr)
    *closed = p.closed;
  return true;
}

// With sense false the curve's end goes to start and its start to end: the ends as met when
// running the curve backwards.
bool SC_sort_ask_end_points_1(SC_tag_t curve, bool sense, double start[3], double end[3]) {
  bool closed = false;
  return sense ? SC_sort_ask_end_points(curve, start, end, &closed) : SC_sort_ask_end_points(curve, end, start, &closed);
}

// A curve whose properties cannot be read counts as degenerate, as does one whose polyline length
// is at most the tolerance.
bool SC_sort_is_curve_degenerate(SC_tag_t curve, double distance_tolerance) {
  SC_sort_curve_properties_s p{};
  return !SC_sort_ask_curve_properties(curve, &p) || p.length <= distance_tolerance;
}

// loops must be non-null; it is cleared first and stays empty on every error. Each entity's two
// ends become nodes of one nodes_c, and at_node lists the entities touching each node.
int SC_sort_wireframes(int count, const SC_tag_t *entities, double chaining_tolerance, bool keep_order,
                       std::vector<SC_sort_loop_s> *loops) {
  loops->clear();
  // A negative or non-finite tolerance is refused before any entity is read.
  if (!std::isfinite(chaining_tolerance) || chaining_tolerance < 0)
    return SC_ERR_BAD_VALUE;
  if (count <= 0 || entities == nullptr)
    return 0;
  const std::size_t n = static_cast<std::size_t>(count);
  nodes_c nodes(chaining_tolerance);
  std::vector<std::array<int, 2>> ends(n);
  std::vector<std::vector<std::size_t>> at_node;
  for (std::size_t i = 0; i < n; ++i) {
    SC_sort_curve_properties_s p{};
    if (!SC_sort_ask_curve_properties(entities[i], &p))
      return SC_ERR_BAD_ENTITY;
    ends[i] = {nodes.node_of({p.start[0], p.start[1], p.start[2]}), nodes.node_of({p.end[0], p.end[1], p.end[2]})};
    for (int node : ends[i]) {
      if (static_cast<std::size_t>(node) >= at_node.size())
        at_node.resize(static_cast<std::size_t>(node) + 1);
      // The back() check files an entity once at a node both its ends share, so a closed curve
      // gives that node one entry, not two.
      if (at_node[static_cast<std::size_t>(node)].empty() || at_node[static_cast<std::size_t>(node)].back() != i)
        at_node[static_cast<std::size_t>(node)].push_back(i);
    }
  }
  if (keep_order) {
    SC_sort_loop_s loop;
    for (std::size_t i = 0; i < n; ++i) {
      // keep_order keeps the given order and only picks senses. An entity runs forward when its
      // end meets either end of the next one. The last entity runs forward when its start meets
      // the one before it, or when it is the only one.
      const bool sense = i + 1 < n ? (ends[i][1] == ends[i + 1][0] || ends[i][1] == ends[i + 1][1])
                                   : (i == 0 || ends[i][0] == ends[i - 1][0] || ends[i][0] == ends[i - 1][1]);
      loop.wireframes.push_back({entities[i], sense});
    }
    // Closed when the first entity's start meets either end of the last one.
    loop.closed = n > 1 && (ends[0][0] == ends[n - 1][0] || ends[0][0] == ends[n - 1][1]);
    loops->push_back(std::move(loop));
    return 0;
  }
  std::vector<bool> used(n, false);
  // The other entity at a node where exactly two meet.
  auto continuation = [&](std::size_t from, int node) -> long {
    const auto &here = at_node[static_cast<std::size_t>(node)];
    if (here.size() != 2)
      return -1;
    const std::size_t other = here[0] == from ? here[1] : here[0];
    return used[other] ? -1 : static_cast<long>(other);
  };
  for (std::size_t first = 0; first < n; ++first) {
    if (used[first])
      continue;
    used[first] = true;
    std::vector<SC_sort_wireframe_s> forward{{entities[first], true}};
    // Grows the chain forward from the first unused entity's end, flipping each next entity so its
    // start lies at the current tail.
    int tail = ends[first][1];
    for (long next = continuation(first, tail); next >= 0; next = continuation(static_cast<std::size_t>(next), tail)) {
      const std::size_t x = static_cast<std::size_t>(next);
      used[x] = true;
      const bool sense = ends[x][0] == tail;
      forward.push_back({entities[x], sense});
      tail = sense ? ends[x][1] : ends[x][0];
    }
    int head = ends[first][0];
    std::vector<SC_sort_wireframe_s> backward;
    // Then grows backward from the start. head != tail stops this once the forward walk has come
    // round, so a ring is walked only once.
    for (long next = continuation(first, head); next >= 0 && head != tail;
         next = continuation(static_cast<std::size_t>(next), head)) {
      const std::size_t x = static_cast<std::size_t>(next);
      used[x] = true;
      const bool sense = ends[x][1] == head;
      backward.push_back({entities[x], sense});
      head = sense ? ends[x][0] : ends[x][1];
    }
    SC_sort_loop_s loop;
    loop.wireframes.assign(backward.rbegin(), backward.rend());
    loop.wireframes.insert(loop.wireframes.end(), forward.begin(), forward.end());
    // Example: A 0→1, B 1→2 and C 2→0 give forward A, B, C with the tail back at 0. At node 0 both
    // A and C are used, so the backward walk adds nothing and the loop is closed. A single entity
    // counts as closed only when both its ends share a node.
    loop.closed = head == tail && at_node[static_cast<std::size_t>(head)].size() == 2 &&
                  (loop.wireframes.size() > 1 || ends[first][0] == ends[first][1]);
    loops->push_back(std::move(loop));
  }
  return 0;
}

// Answers true as soon as the candidate comes within tolerance of a member anywhere but at an end
// both share, or when one candidate end touches more than one member. The candidate is skipped if
// listed. A null member list, or a candidate of fewer than two points, answers false.
bool SC_sort_check_self_intersection(int count, const SC_tag_t *members, SC_tag_t candidate,
                                     double chaining_tolerance) {
  const std::vector<point_t> c = scm::polyline(candidate);
  if (c.size() < 2 || members == nullptr)
    return false;
  const double tol = std::max(chaining_tolerance, scm::SLACK);
  const point_t &c0 = c.front(), &c1 = c.back();
  int meets[2] = {0, 0}; // members met at each of the candidate's ends
  for (int m = 0; m < count; ++m) {
    if (members[m] == candidate)
      continue;
    const std::vector<point_t> p = scm::polyline(members[m]);
    if (p.size() < 2)
      continue;
    for (std::size_t i = 1; i < p.size(); ++i)
      for (std::size_t j = 1; j < c.size(); ++j) {
        point_t at{};
        // Every piece of the member is tested against every piece of the candidate, so the cost
        // grows with the product of their point counts.
        if (scm::segments_distance_sq(p[i - 1], p[i], c[j - 1], c[j], &at) > tol * tol)
          continue;
        // Touching where the two meet end to end is no crossing.
        const bool at_shared_end = (distance(at.data(), c0.data()) <= tol || distance(at.data(), c1.data()) <= tol) &&
                                   (distance(at.data(), p.front().data()) <= tol ||
                                    distance(at.data(), p.back().data()) <= tol);
        if (!at_shared_end)
          return true;
      }
    // Members that merely touch at ends are counted per candidate end.
    for (int e = 0; e < 2; ++e) {
      const point_t &end = e == 0 ? c0 : c1;
      if (distance(end.data(), p.front().data()) <= tol || distance(end.data(), p.back().data()) <= tol)
        ++meets[e];
    }
  }
  // An end may meet one free end of the chain; meeting two members there
  // branches off where they join.
  return meets[0] > 1 || meets[1] > 1;
}

// Files each curve under its axis-aligned box, with minimum x, y, z first and maximum after.
// Curves with no polyline points are skipped, and a null octree or curve list adds nothing.
void SC_add_to_octree(OCTR_octree_s *octree, int count, const SC_tag_t *curves) {
  for (int i = 0; i < count && curves != nullptr && octree != nullptr; ++i) {
    const std::vector<point_t> p = scm::polyline(curves[i]);
    if (p.empty())
      continue;
    double box[6] = {p[0][0], p[0][1], p[0][2], p[0][0], p[0][1], p[0][2]};
    for (const point_t &q : p)
      for (int k = 0; k < 3; ++k) {
        box[k] = std::min(box[k], q[static_cast<std::size_t>(k)]);
        box[k + 3] = std::max(box[k + 3], q[static_cast<std::size_t>(k)]);
      }
    OCTR_add_object(octree, curves[i], box);
  }
}
