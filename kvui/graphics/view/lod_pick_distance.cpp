// Picking an object drawn as its level-of-detail box: a pick inside one of
// the box faces turned to the viewer is exact, anything else is measured to
// the nearest edge of the box's outline as the view shows it.
#include <array>
#include <cmath>
#include <vector>

#include "basesvc/errors/debug.h"
#include "basesvc/errors/error.h"
#include "kvui/base/reports.h"
#include "kvui/graphics/view/lod_internal.h"
#include "modeldoc/geometry/geometry.h"
#include "modeldoc/display/view_placement.h"
#include "numerics/mtx.h"
#include <kvui/sel_pick.h>

namespace {

constexpr double TOLERANCE = 1e-10;     // unit vectors, angles and ties
constexpr double NUMBER_TOLERANCE = 1e-10; // coordinates this small are 0
// Smallest magnitude allowed for the homogeneous w in project, so a point at w 0 is not divided by
// zero.
constexpr double W_MIN = 1e-19;
constexpr double PI = 3.14159265358979323846;
constexpr int FACES = 6;
// A box shows at most three faces to a viewer, so the face search stops at three.
constexpr int MAX_FORWARD = 3;

// The six faces by their corners; face f is opposite face 5 - f.
constexpr int FACE[FACES][4] = {{6, 5, 4, 7}, {6, 7, 3, 2}, {6, 2, 1, 5},
                                {0, 3, 7, 4}, {0, 4, 5, 1}, {0, 1, 2, 3}};
// The twelve edges by index, for the edge two faces share.
constexpr int EDGE[12][2] = {{6, 7}, {6, 5}, {7, 4}, {4, 5}, {6, 2}, {7, 3},
                             {2, 3}, {1, 5}, {1, 2}, {0, 4}, {0, 3}, {0, 1}};

using point3 = std::array<double, 3>;

// Tracing needs both a checking run and the selection debug token switched on.
bool tracing() { return kvui::checking() && RDEBUG_ask_flag(dss_lod::TOKEN_SELECTION, RDEBUG_FLAG_ON); }

void trace(const char *format, auto... args) {
  if (tracing())
    ERROR_lprintf(format, args...);
}

point3 sub(const double a[3], const double b[3]) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// The angle from `n` to `d` about `axis`, in 0..2 pi.
double angle_about(const point3 &n, const double d[3], const point3 &axis) {
  // The sine is the cross product's component along axis and the cosine is the dot product, so
  // atan2 gives a signed angle. A negative angle is moved up by 2 pi, so −pi/2 becomes 3 pi/2.
  const point3 c{n[1] * d[2] - n[2] * d[1], n[2] * d[0] - n[0] * d[2], n[0] * d[1] - n[1] * d[0]};
  const double sine = c[0] * axis[0] + c[1] * axis[1] + c[2] * axis[2];
  const double cosine = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
  const double a = std::atan2(sine, cosine);
  return a < 0 ? a + 2 * PI : a;
}

// A face counts as forward when the direction lies within a quarter turn of its normal, built from
// the edges c2→c3 and c2→c1. A face with an edge of near-zero length never counts.
bool forward(const double corners[8][3], int face, const double direction[3]) {
  const double *c1 = corners[FACE[face][0]], *c2 = corners[FACE[face][1]], *c3 = corners[FACE[face][2]];
  double u[3], v[3];
  const point3 a = sub(c3, c2), b = sub(c1, c2);
  if (!VEC3_unitize(a.data(), TOLERANCE, u) || !VEC3_unitize(b.data(), TOLERANCE, v))
    return false;
  const point3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double angle = angle_about(n, direction, {u[0], u[1], u[2]});
  // The two ranges sit either side of 0 on the 0..2 pi scale: below pi/2, or above 3 pi/2.
  return (angle > -TOLERANCE && angle < PI / 2 - TOLERANCE) ||
         (angle > 3 * PI / 2 + TOLERANCE && angle < 2 * PI + TOLERANCE);
}

// Screen x, y and depth of a model point.
point3 project(const double m[16], const double p[3]) {
  double w = m[12] * p[0] + m[13] * p[1] + m[14] * p[2] + m[15];
  // A w within W_MIN of zero is pushed out to ±W_MIN with its sign kept, and an exact 0 goes to
  // +W_MIN. This gives huge but finite coordinates.
  if (w > -W_MIN && w < W_MIN)
    w = w >= 0 ? W_MIN : -W_MIN;
  return {(m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3]) / w,
          (m[4] * p[0] + m[5] * p[1] + m[6] * p[2] + m[7]) / w,
          (m[8] * p[0] + m[9] * p[1] + m[10] * p[2] + m[11]) / w};
}

double zeroed(double v) { return std::fabs(v) <= NUMBER_TOLERANCE ? 0 : v; }

// Whether the pick lies in the projected face (its outline counts).
bool inside_face(const point3 screen[8], int face, const double pick[2]) {
  // Corners are shifted so the pick sits at the origin. The fifth entry repeats the first to close
  // the loop.
  double x[5], y[5];
  for (int i = 0; i < 4; ++i) {
    x[i] = zeroed(screen[FACE[face][i]][0]) - pick[0];
    y[i] = zeroed(screen[FACE[face][i]][1]) - pick[1];
  }
  x[4] = x[0];
  y[4] = y[0];
  // Crossing test. location flips sign for each edge that crosses the pick's row on the +x side,
  // so an odd count ends at −1, which means inside. For a pick inside a square, only the right
  // edge crosses.
  int location = 1;
  for (int i = 0; i < 4; ++i) {
    const double x1 = x[i], y1 = y[i], x2 = x[i + 1], y2 = y[i + 1];
    const bool down = y1 >= 0 && 0 > y2, up = y1 < 0 && 0 <= y2;
    // An edge that crosses the row at the pick itself, with its ends on opposite sides in x, puts
    // the pick on the outline.
    if ((down || up) && std::fabs((y1 - y2) * x1 - (x1 - x2) * y1) < NUMBER_TOLERANCE && x1 * x2 < 0)
      return true; // on the outline
    if ((down && (y1 - y2) * x1 > (x1 - x2) * y1) || (up && (x2 - x1) * y1 < (y2 - y1) * x1))
      location = -location;
  }
  return location < 1;
}

// The depth of the face's plane under the pick.
double face_depth(const point3 screen[8], int face, const double pick[2]) {
  const point3 &p1 = screen[FACE[face][1]], &p2 = screen[FACE[face][2]], &p0 = screen[FACE[face][0]];
  const point3 a{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  const point3 b{p0[0] - p1[0], p0[1] - p1[1], p0[2] - p1[2]};
  const point3 n{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  if (std::fabs(n[2]) <= TOLERANCE) // a face seen edge-on
    return p1[2];
  // Solves the plane through three projected corners for z at the pick's x and y.
  return p1[2] - (n[0] * (pick[0] - p1[0]) + n[1] * (pick[1] - p1[1])) / n[2];
}

// The depth of the point of a projected edge nearest the pick.
double edge_depth(const point3 &s, const point3 &e, const double pick[2]) {
  // Example: s (0, 0, 1), e (10, 0, 3) and a pick at (5, 2) give t = 0.5 and depth 2. A t outside
  // 0..1, or a segment of near-zero length, takes the depth of the nearer end.
  const double dx = e[0] - s[0], dy = e[1] - s[1];
  const double length_sq = dx * dx + dy * dy;
  const double ds = (pick[0] - s[0]) * (pick[0] - s[0]) + (pick[1] - s[1]) * (pick[1] - s[1]);
  const double de = (pick[0] - e[0]) * (pick[0] - e[0]) + (pick[1] - e[1]) * (pick[1] - e[1]);
  if (length_sq > TOLERANCE) {
    const double t = ((pick[0] - s[0]) * dx + (pick[1] - s[1]) * dy) / length_sq;
    if (t >= -TOLERANCE && t <= 1 + TOLERANCE)
      return s[2] + t * (e[2] - s[2]);
  }
  return ds <= de ? s[2] : e[2];
}

// An edge is shared when each of its ends is a corner of both faces, which makes four hits. Faces
// 0 and 1 share corners 6 and 7, which is edge 0. Opposite faces share no edge and give −1.
int shared_edge(int f, int g) {
  for (int e = 0; e < 12; ++e) {
    int hits = 0;
    for (int k = 0; k < 4; ++k)
      for (int end : EDGE[e])
        hits += (FACE[f][k] == end ? 1 : 0) + (FACE[g][k] == end ? 1 : 0);
    if (hits == 4)
      return e;
  }
  return -1;
}

bool touches(int face, int corner) {
  for (int c : FACE[face])
    if (c == corner)
      return true;
  return false;
}

// The outline of the forward faces as corner pairs.
std::vector<std::array<int, 2>> outside_edges(const std::vector<int> &faces) {
  std::vector<std::array<int, 2>> edges;
  auto face_edges = [](int f, auto keep) {
    std::vector<std::array<int, 2>> out;
    for (int k = 0; k < 4; ++k) {
      const std::array<int, 2> e{FACE[f][k], FACE[f][(k + 1) % 4]};
      if (keep(e))
        out.push_back(e);
    }
    return out;
  };
  auto same = [](const std::array<int, 2> &e, int edge) {
    return (e[0] == EDGE[edge][0] && e[1] == EDGE[edge][1]) || (e[0] == EDGE[edge][1] && e[1] == EDGE[edge][0]);
  };
  // One face gives all four of its edges.
  if (faces.size() == 1)
    return face_edges(faces[0], [](const auto &) { return true; });
  // Two adjacent faces give their eight edges less the shared edge taken from each face, which
  // leaves six.
  if (faces.size() == 2 && faces[0] != faces[1] && faces[0] != 5 - faces[1]) {
    const int shared = shared_edge(faces[0], faces[1]);
    for (int f : faces)
      for (const auto &e : face_edges(f, [&](const auto &x) { return !same(x, shared); }))
        edges.push_back(e);
    return edges;
  }
  // Three mutually adjacent faces drop the two edges of each face that meet at their common
  // corner, which leaves six. A repeated or opposite face, no faces, or any other count gives no
  // edges.
  if (faces.size() == 3) {
    for (int i = 0; i < 3; ++i)
      for (int j = i + 1; j < 3; ++j)
        if (faces[i] == faces[j] || faces[i] == 5 - faces[j])
          return {};
    int common = -1;
    for (int c = 0; c < 8 && common < 0; ++c)
      if (touches(faces[0], c) && touches(faces[1], c) && touches(faces[2], c))
        common = c;
    for (int f : faces)
      for (const auto &e : face_edges(f, [&](const auto &x) { return x[0] != common && x[1] != common; }))
        edges.push_back(e);
  }
  return edges;
}

} // namespace

bool DSS_LOD_ask_distance_squared(tag_t object, DSS_LOD_pick_request_s *request, double *distance_squared,
                                  double pick_point[2]) {
  double corners[8][3];
  if (request == nullptr || distance_squared == nullptr || pick_point == nullptr ||
      !DSS_LOD_ask_object_box(object, corners))
    return false;
  const int view = request->view_sequence;
  const tag_t view_tag = DISPLAY_ask_tag_of_active_vseq(view);
  double orientation[9], m[16];
  DSS_VIEW_ask_3x3(view_tag, orientation);
  DSS_VIEW_ask_4x4(view_tag, m);
  // The view direction is the third row of the 3×3 orientation.
  const double *direction = orientation + 6;

  std::vector<int> faces;
  for (int f = 0; f < FACES && static_cast<int>(faces.size()) < MAX_FORWARD; ++f)
    if (forward(corners, f, direction))
      faces.push_back(f);
  trace("  DSS_LOD: find_forward_faces returns\n     count: %d\n", static_cast<int>(faces.size()));
  point3 screen[8];
  // Projected once here, for the inside test and for the depths.
  for (int i = 0; i < 8; ++i)
    screen[i] = project(m, corners[i]);

  const double *pick = request->position;
  bool computed = false;
  // The first forward face that contains the pick wins with distance 0, the pick itself as the
  // point, and the face plane's depth.
  for (int f : faces) {
    if (!inside_face(screen, f, pick))
      continue;
    *distance_squared = 0;
    pick_point[0] = pick[0];
    pick_point[1] = pick[1];
    request->depth = face_depth(screen, f, pick);
    computed = true;
    break;
  }
  if (!computed) {
    const auto edges = outside_edges(faces);
    trace("  DSS_LOD: find_outside_edges returns\n      edge_count: %d\n", static_cast<int>(edges.size()));
    // Example: pick_radius 6 and screen_scale 2 give reach 3, so only edges within squared
    // distance 9 can be kept. A scale of 0 or less uses the radius unchanged.
    const double reach = request->screen_scale > 0 ? request->pick_radius / request->screen_scale
                                                   : request->pick_radius;
    double best = reach * reach;
    SEL_z_check_s unchecked{}; // no depth limits when the caller gives none
    SEL_z_check_s *zc = request->z_check != nullptr ? request->z_check : &unchecked;
    for (const auto &e : edges) {
      double d = SEL_DIST_START, nearest[2] = {0, 0};
      const bool kept =
          SEL_dist_sq_to_line(corners[e[0]], corners[e[1]], pick, zc, &d, nearest);
      // An edge replaces the best when it comes within TOLERANCE of it, so among near-equal edges
      // the later one wins. The outputs hold the last winner's point and depth.
      if (!kept || !(best + TOLERANCE > d))
        continue;
      best = d;
      *distance_squared = d;
      pick_point[0] = nearest[0];
      pick_point[1] = nearest[1];
      request->depth = edge_depth(screen[e[0]], screen[e[1]], pick);
      computed = true;
    }
  }
  trace("DSS_LOD_ask_distance_squared: was_computed (%s), object (%u)\n", computed ? "true" : "false",
        object);
  // False when request, an output pointer or the box is missing, or when no edge comes within
  // reach.
  return computed;
}
